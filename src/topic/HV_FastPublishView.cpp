/*
 * Lays out an input with a send button and passes what is typed to a delegate. The button and the
 * return key both end in doSend, which leaves the input as it is. The host calls
 * fastPublishViewSendSucceed once the reply is through, so a failed one keeps its text. Focus
 * changes are reported as heights, while the bar's own frame stays at 50.
 */
#include "topic/HV_FastPublishView.h"

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "topic/HVTopicCellSupport.h"

namespace hv {

HV_FastPublishView::HV_FastPublishView() {
  const double w = topicScreenWidth();
  setFrame(ui::Rect(0, 0, w, kHeight));
  setBackgroundColor(ui::Color::fromHexString("#f4f4f4"));
  addSubview(hairlineView(ui::Rect(0, 0, w, 0.5)));
  input_ = new ui::TextField(ui::Rect(10, 8, w - 80, 34));
  input_->setBorderStyle(ui::BorderStyle::RoundedRect);
  input_->setFont(ui::Font::systemFont(15));
  input_->setPlaceholder(HVLocalizedString("HV_Topic_quick_reply_placeholder"));
  input_->setReturnKeyType(ui::ReturnKeyType::Send);
  input_->setDelegate(this);
  addSubview(input_);
  send_ = new ui::Button(ui::Rect(w - 62, 8, 52, 34));
  send_->setTitle(HVLocalizedString("HV_Topic_quick_reply_send"));
  send_->setTitleColor(ui::Color::white());
  send_->setBackgroundColor(ui::Color::fromHexString("#3380de"));
  send_->setCornerRadius(4);
  send_->addAction([this](ui::Control&) { doSend(); }, ui::TouchUpInside);
  addSubview(send_);
}

void HV_FastPublishView::attachTo(ui::View* host) {
  host->addSubview(this);
  // The host's height is read once, here, so the host needs its final size before this call.
  setY(host->h() - kHeight);
}

std::string HV_FastPublishView::text() const { return input_->text(); }

void HV_FastPublishView::fastPublishViewResetText(const std::string& text) {
  if (text.empty()) return;
  // Text typed meanwhile, even while it is being edited, stays after the text that comes back: neither is lost.
  const std::string typed = input_->text();
  // With "abc" coming back and "x" typed, the input holds "abc x".
  input_->setText(typed.empty() ? text : text + " " + typed);
}

void HV_FastPublishView::fastPublishViewSendSucceed() {
  input_->setText({});
  // Giving up the focus ends the editing, and through that the delegate hears of the idle height.
  input_->resignFirstResponder();
}

void HV_FastPublishView::fastPublishBecomeFirstResponder() { input_->becomeFirstResponder(); }

void HV_FastPublishView::doSend() {
  const auto text = input_->text();
  // Text of nothing but blanks isn't sent. Other text goes out untrimmed.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos || !delegate_) return;
  delegate_->HV_FastPublishViewDoSendWithText(text, {}, std::nullopt);
}

void HV_FastPublishView::textFieldDidBeginEditing(ui::TextField&) {
  if (delegate_) delegate_->HV_FastPublishViewChangeHightWith(kHeight);
}

bool HV_FastPublishView::textFieldShouldReturn(ui::TextField&) {
  doSend();
  return false;
}

void HV_FastPublishView::textFieldDidEndEditing(ui::TextField&) {
  if (delegate_) delegate_->HV_FastPublishViewChangeHightWith(40);
}

}  // namespace hv
