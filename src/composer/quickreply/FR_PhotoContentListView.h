#pragma once
#include <optional>
#include <vector>

#include "composer/quickreply/FR_PhotoContentView.h"

namespace hv {

class FR_PhotoContentListViewDelegate {
 public:
  virtual ~FR_PhotoContentListViewDelegate() = default;
  virtual void FR_PhotoContentListDidPreVieWithIndex(int index) = 0;
};

// The row of photos picked for the next quick reply, floating above the panel; a tap asks for the preview at
// that photo.
class FR_PhotoContentListView : public ui::View, public FR_PhotoContentItemDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 70;
  static double widthFor(std::size_t count) { return static_cast<double>(50 * count + 5 * (count + 1)); }

  explicit FR_PhotoContentListView(const std::vector<ui::PhotoAsset>& assets);

  void UpdateImagesWithNewArray(const std::vector<ui::PhotoAsset>& assets);
  void clearContent();
  void contentPhotoItemDoDelPhoto(FR_PhotoContentView& item) override;

  // Nothing after clearContent; empty when made without photos.
  const std::optional<std::vector<ui::PhotoAsset>>& contentArray() const { return contentArray_; }
  FR_PhotoContentListViewDelegate* delegate = nullptr;  // not owned
  std::vector<FR_PhotoContentView*> items() const;

 private:
  void removeItems();

  std::optional<std::vector<ui::PhotoAsset>> contentArray_ = std::vector<ui::PhotoAsset>{};
  ui::ImageView* bgImageView_ = nullptr;
};

}  // namespace hv
