/*
 * Declares a fixed-size thumbnail that loads its own picture and passes taps, with itself as the
 * argument, to whoever made it.
 */
#pragma once
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"

namespace hv {

class FR_PhotoContentView;

class FR_PhotoContentItemDelegate {
 public:
  virtual ~FR_PhotoContentItemDelegate() = default;
  virtual void contentPhotoItemDoDelPhoto(FR_PhotoContentView& item) = 0;
};

// One thumbnail of the quick-reply photo strip, a tap area over it.
class FR_PhotoContentView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kSide = 50;

  FR_PhotoContentView(FR_PhotoContentItemDelegate* delegate, ui::PhotoAsset asset);
  ~FR_PhotoContentView() override;

  const ui::PhotoAsset& asset() const { return asset_; }
  double sizeWidth() const { return kSide; }
  ui::ImageView* photoView() const { return photoView_; }
  ui::Button* delButton() const { return delButton_; }

 private:
  ui::ImageView* photoView_;
  ui::Button* delButton_;
  ui::PhotoAsset asset_;
  // Not owned, and called without a null check: it must be set and outlive the taps.
  FR_PhotoContentItemDelegate* delegate_;
  // Nonzero while a thumbnail load may still answer; 0 means none to cancel.
  ui::PhotoLibrary::Ticket ticket_ = 0;
};

}  // namespace hv
