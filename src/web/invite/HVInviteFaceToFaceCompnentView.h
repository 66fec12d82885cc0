#pragma once
// The face-to-face invitation: a caption and the QR code of the app's download page, for the person invited to
// scan from this screen.
#include "framework/HVBaseComponentView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class HVInviteFaceToFaceCompnentView : public HVBaseComponentView {
 public:
  explicit HVInviteFaceToFaceCompnentView(const ui::Rect& frame);

  ui::Label* caption() const { return caption_; }
  ui::ImageView* codeView() const { return codeView_; }

 private:
  ui::Label* caption_ = nullptr;
  ui::ImageView* codeView_ = nullptr;
};

}  // namespace hv
