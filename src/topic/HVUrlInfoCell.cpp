/*
 * Shows a link's text as an underlined label with an untitled button of the same frame on top, and
 * hands the link to the opener on a tap. Both the height query and the filling go through
 * layoutFor, so the row's height and the label's frame agree.
 */
#include "topic/HVUrlInfoCell.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/TextLayout.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicLinkOpener.h"
#include "widgets/HVSmallLabels.h"

namespace hv {

namespace {

const ui::Font& linkFont() {
  static const ui::Font font = ui::Font::systemFont(16);
  return font;
}

}  // namespace

HVUrlInfoCell::Layout HVUrlInfoCell::layoutFor(const HVContentUrlInfo& item) {
  // Wraps at characters because a long address may have no spaces to break at. The top margin is
  // repeated below: text 40 high at y = 10 gives a row of 60.
  const double textHeight =
      ui::TextLayout::sizeOfText(item.infor.value_or(""), linkFont(), {item.maxW, 999}, ui::LineBreakMode::CharWrap)
          .height;
  return {textHeight + 2 * item.frameOrigin.y, {item.frameOrigin.x, item.frameOrigin.y, item.maxW, textHeight}};
}

HVUrlInfoCell::HVUrlInfoCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  setBackgroundColor(ui::Color::clear());
  setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3")));
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  label_ = new HVUnderLineLabel(ui::Rect(20, 20, topicScreenWidth() - 40, 0));
  addSubview(label_);
  // Width and height here are provisional, since setItems gives the button the label's frame.
  btn_ = new ui::Button(ui::Rect(20, 0, topicScreenWidth() / 2, 44));
  btn_->addAction([this](ui::Control&) { urlButtonClick(); }, ui::TouchUpInside);
  addSubview(btn_);
}

void HVUrlInfoCell::setItems(std::shared_ptr<HVContentUrlInfo> item) {
  item_ = std::move(item);
  // With null the old text and height stay, but a tap no longer does anything.
  if (!item_) return;
  const Layout layout = layoutFor(*item_);
  label_->shouldShowLine = true;
  label_->setFrame(layout.label);
  label_->setUnderLineLabelText(item_->infor.value_or(""), linkFont().pointSize());
  btn_->setFrame(layout.label);
  setH(layout.height);
}

void HVUrlInfoCell::urlButtonClick() {
  if (item_) HVTopicLinkOpener::openPostLink(item_->url.value_or(""), style_);
}

}  // namespace hv
