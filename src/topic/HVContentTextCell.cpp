/*
 * Measures and shows one block of post text, and copies it on a long press. Measuring and showing
 * both start from postOf and end in layoutAround, so the height the table is told and the height
 * the row takes follow the same rule. Filling the row throws away the old label and recogniser and
 * makes new ones.
 */
#include "topic/HVContentTextCell.h"

#include "core/HVGlobal.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/MenuController.h"
#include "platform/Pasteboard.h"
#include "platform/Toast.h"
#include "topic/HVTopicCellSupport.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

namespace {

constexpr double kKerning = 1.2;

}  // namespace

PostText HVContentTextCell::postOf(const HVContentTextInfo& item) {
  return {item.infor, topicFont(item.font.pointSize), {item.frameOrigin.x, item.frameOrigin.y}, item.maxW, kKerning};
}

// The top margin is repeated below: text 40 high at y 8 makes a row of 56.
HVContentTextCell::Layout HVContentTextCell::layoutAround(PostText post, const ui::Rect& text) {
  return {text.height() + 2 * text.y(), text, std::move(post)};
}

HVContentTextCell::Layout HVContentTextCell::layoutFor(const HVContentTextInfo& item) {
  PostText post = postOf(item);
  // Measured before the move on the next line empties post.
  const ui::Rect text = postTextFrame(post);
  return layoutAround(std::move(post), text);
}

double HVContentTextCell::getHVContentTextCellHightWithItem(HVContentTextInfo& item) {
  // While textHight is positive, a changed font, width or text is not noticed; set it back to 0 to
  // have the item measured again.
  if (item.textHight > 0) return item.textHight;
  item.textHight = layoutFor(item).height;
  return item.textHight;
}

HVContentTextCell::HVContentTextCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  makeWhiteRow(*this);
}

void HVContentTextCell::resetHVContentTextCellWithItem(std::shared_ptr<HVContentTextInfo> item) {
  item_ = std::move(item);
  // deleteLater leaves the objects alive until the event loop runs, so the view is taken out and
  // the recogniser switched off at once. The QPointers turn null when the objects go, which keeps
  // these tests valid on the next fill.
  if (text_) {
    text_->removeFromSuperview();
    text_->deleteLater();
  }
  if (longPress_) {
    longPress_->setEnabled(false);
    longPress_->deleteLater();
  }
  if (!item_) return;
  // The label measures as it lays out: its frame is the one layoutFor finds, so the text is laid out once here.
  PostText post = postOf(*item_);
  const auto label = layOutPostText(post, skinColor(kHVTopicTextColor));
  const Layout layout = layoutAround(std::move(post), label->view()->frame());
  text_ = label->view();
  addSubview(text_);
  setH(layout.height);
  longPress_ = new ui::LongPressGestureRecognizer(this, [this](ui::GestureRecognizer& r) { longPress(r); });
}

void HVContentTextCell::longPress(ui::GestureRecognizer& recognizer) {
  // A press passes through several states; acting on Began alone opens the menu once for each
  // press.
  if (recognizer.state() != ui::GestureRecognizer::State::Began || !text_) return;
  auto& menu = ui::MenuController::shared();
  menu.setMenuItems({{HVLocalizedString("HV_Topic_Cell_Copy"), [this] { handleCopyCell(); }}});
  menu.setTargetRect(text_->frame(), this);
  menu.setMenuVisible(true, true);
}

void HVContentTextCell::handleCopyCell() {
  if (!item_) return;
  ui::Pasteboard::general().setString(item_->infor);
  ui::Toast::show(HVLocalizedString("webView_copy_seccess"), 0.6);
}

}  // namespace hv
