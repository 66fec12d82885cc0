/*
 * Turns the strip's button codes into focus changes and delegate calls, and slides the bar up and
 * down in its host. A send passes the login check, then the blank check, and then reaches the
 * delegate as text; the host answers with fastPublishViewSendSucceed and, after a failure,
 * restoreText. The backdrop's hidden flag doubles as the open state that the back keys ask for, so
 * code that opens or closes the input has to keep it in step.
 */
#include "web/info/HVInfoFastReplyView.h"

#include <QString>
#include <algorithm>

#include "core/HVGlobal.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/TextView.h"

namespace hv {
namespace {

constexpr double kInfoBarMoveSeconds = 0.3;

// Nothing but white space, of any kind: such a comment is refused.
bool infoBarIsBlank(const std::string& text) {
  // Tests characters, not bytes, so a full-width space counts as blank. An empty text does too, as
  // all_of is true for an empty range.
  const QString shown = QString::fromStdString(text);
  return std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

HVInfoFastReplyView::HVInfoFastReplyView(ui::View& host, int titleButtonType, bool needGaryColor)
    : ui::View({0, host.height() - FR_FastPublishToolView::kHeight, host.width(), host.height()}) {
  toolView_ = new FR_FastPublishToolView({0, 0, host.width(), FR_FastPublishToolView::kHeight}, titleButtonType, false);
  toolView_->delegate = this;
  addSubview(toolView_);
  bgButton_ = new ui::Button(host.bounds());
  bgButton_->setBackgroundColor(needGaryColor ? ui::Color::black().withAlpha(0.45) : ui::Color::clear());
  bgButton_->setHidden(true);
  bgButton_->addAction([this](ui::Control&) { showInit(); }, ui::TouchUpInside);
  // The backdrop is a child of the host, not of this view, hence the QPointer and the null checks.
  // It goes in before the host adds the bar, which therefore lies above it.
  host.addSubview(bgButton_);
}

void HVInfoFastReplyView::HV_FastPublishViewButtonAction(int code) {
  switch (code) {
    case kFastPublishSend:
      // True from the check means nobody is logged in: the send stops and the button is enabled
      // again. A delegate that does not answer the check goes straight to sending.
      if (delegate && delegate->respondsTo(HV_FastPublishViewDelegate::CheckUserLogin) &&
          delegate->HV_FastPublishViewCheckUserLogin()) {
        return fastPublishViewCanSend();
      }
      return DosendButtonClick();
    case kFastPublishText:
      HV_FastPublishViewBeActive();
      return fastPublishBecomeFirstResponder();
    case kFastPublishShare:
      if (delegate && delegate->respondsTo(HV_FastPublishViewDelegate::DoShare)) delegate->HV_FastPublishViewDoShare();
      return;
    default:
      return;
  }
}

void HVInfoFastReplyView::DosendButtonClick() {
  if (!delegate || !delegate->respondsTo(HV_FastPublishViewDelegate::DoSendWithText)) return;
  // A copy, because the delegate may clear the text view while it still uses this text.
  const std::string text = toolView_->textView()->text();
  if (infoBarIsBlank(text)) {
    fastPublishViewCanSend();
    (new ui::AlertView(HVLocalizedString("fast_repy_notnil"), "", nullptr, HVLocalizedString("fast_repy_sure")))
        ->show();
    return;
  }
  delegate->HV_FastPublishViewDoSendWithText(text);
}

void HVInfoFastReplyView::fastPublishViewSendSucceed() {
  // showInit takes the strip's height as its resting offset, so the one-line height has to be set
  // before it.
  toolView_->setH(FR_FastPublishToolView::kHeight);
  showInit();
  toolView_->textView()->setText({});
  fastPublishViewCanSend();
}

void HVInfoFastReplyView::fastPublishViewCanSend() { toolView_->sendBtn()->setEnabled(true); }

// Closes the input but keeps the draft. The offset is the strip's present height, so a strip that
// has grown still shows in full.
void HVInfoFastReplyView::showInit() {
  if (bgButton_) bgButton_->setHidden(true);
  toolView_->textView()->resignFirstResponder();
  toolView_->fastPublishToolViewInit();
  setToolViewMoveOffSet(toolView_->h());
}

// The offset is how much of the bar rises above the host's bottom edge: with a height of 600, an
// offset of 40 gives y 560 and one of 300 gives y 300. The QPointer covers a view destroyed before
// the animation block runs.
void HVInfoFastReplyView::setToolViewMoveOffSet(double offset) {
  QPointer<HVInfoFastReplyView> self(this);
  ui::Animation::animateWithDuration(kInfoBarMoveSeconds, [self, offset] {
    if (self) self->setFrame({self->x(), self->h() - offset, self->w(), self->h()});
  });
}

void HVInfoFastReplyView::fastPublishBecomeFirstResponder() {
  toolView_->fastPublishToolViewEndVoiceToText();
  toolView_->textView()->becomeFirstResponder();
}

void HVInfoFastReplyView::restoreText(const std::string& text) {
  toolView_->resetText(text + toolView_->textView()->text());
}

void HVInfoFastReplyView::HV_FastPublishViewBeActive() {
  if (bgButton_) bgButton_->setHidden(false);
  toolView_->fastPublishToolViewInit();
}

}  // namespace hv
