#pragma once
// The one-line comment bar under an article and its comment list: the quick-reply strip lifted above the
// keyboard, a tap-to-close backdrop while typing, blank texts refused. It sends nothing itself: its host does,
// told through the quick-reply delegate.
#include <QPointer>

#include "composer/quickreply/FR_FastPublishToolView.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "platform/Button.h"

namespace hv {

class HVInfoFastReplyView : public ui::View, public FR_FastPublishToolViewDelegate, public FR_FastPublishToolViewHost {
 public:
  // Hangs from the bottom of `host` (whose height it takes, only its top 40 points inside it); the host adds it.
  HVInfoFastReplyView(ui::View& host, int titleButtonType, bool needGaryColor);

  HV_FastPublishViewDelegate* delegate = nullptr;  // not owned

  void HV_FastPublishViewButtonAction(int code) override;
  void setToolViewMoveOffSet(double offset) override;

  void DosendButtonClick();
  // After the host took the text: empty, one line, keyboard down, send usable.
  void fastPublishViewSendSucceed();
  void fastPublishViewCanSend();
  void showInit();
  // The open input covers the page, its back button with it: the back keys close the input first.
  bool isOpenFrontLayer() const override { return bgButton_ && !bgButton_->isHidden(); }
  void closeForBack() override { showInit(); }
  void fastPublishBecomeFirstResponder();
  // A send that failed: its text comes back ahead of whatever was typed since.
  void restoreText(const std::string& text);

  FR_FastPublishToolView* toolView() const { return toolView_; }
  ui::Button* bgButton() const { return bgButton_; }

 private:
  void HV_FastPublishViewBeActive();

  FR_FastPublishToolView* toolView_ = nullptr;
  QPointer<ui::Button> bgButton_;
};

}  // namespace hv
