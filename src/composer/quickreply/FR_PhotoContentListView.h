#pragma once
#include <optional>
#include <string>
#include <vector>

#include "composer/quickreply/FR_PhotoContentView.h"

namespace hv {

class FR_PhotoContentListViewDelegate {
 public:
  virtual ~FR_PhotoContentListViewDelegate() = default;
  virtual void FR_PhotoContentListDidPreVieWithIndex(int index) = 0;
  virtual void FR_PhotoContentListDidRemoveClip() = 0;
};

// The row of photos picked for the next quick reply, floating above the panel; a tap asks for the preview at
// that photo. A clip the reply carries rides at its end, where a tap plays or stops it and its cross takes it out.
class FR_PhotoContentListView : public ui::View, public FR_PhotoContentItemDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 70;
  static double widthFor(std::size_t count) { return static_cast<double>(50 * count + 5 * (count + 1)); }

  explicit FR_PhotoContentListView(const std::vector<ui::PhotoAsset>& assets);
  ~FR_PhotoContentListView() override;

  void UpdateImagesWithNewArray(const std::vector<ui::PhotoAsset>& assets);
  // Takes the photos out; a clip stays.
  void clearContent();
  void contentPhotoItemDoDelPhoto(FR_PhotoContentView& item) override;
  void setClip(const std::optional<std::string>& path);

  // Nothing after clearContent; empty when made without photos.
  const std::optional<std::vector<ui::PhotoAsset>>& contentArray() const { return contentArray_; }
  const std::optional<std::string>& clip() const { return clip_; }
  // Neither a photo nor a clip.
  bool holdsNothing() const { return (!contentArray_ || contentArray_->empty()) && !clip_; }
  FR_PhotoContentListViewDelegate* delegate = nullptr;  // not owned
  std::vector<FR_PhotoContentView*> items() const;
  ui::View* clipView() const { return clipView_; }
  ui::Button* clipPlayButton() const { return clipPlay_; }
  ui::Button* clipRemoveButton() const { return clipRemove_; }
  bool clipPlays() const { return clipWaves_ && clipWaves_->isAnimating(); }

 private:
  void removeItems();
  void layoutItems();
  void buildClipView();
  void playOrStopClip();
  void showClipIdle();
  void removeClip();

  std::optional<std::vector<ui::PhotoAsset>> contentArray_ = std::vector<ui::PhotoAsset>{};
  std::optional<std::string> clip_;
  ui::ImageView* bgImageView_ = nullptr;
  ui::View* clipView_ = nullptr;
  ui::Button* clipPlay_ = nullptr;
  ui::ImageView* clipWaves_ = nullptr;
  ui::Button* clipRemove_ = nullptr;
};

}  // namespace hv
