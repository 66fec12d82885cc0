/*
 * Draws one chat row as "name: content" in two colours over a dark box, or leaves it empty as a
 * spacer. setItems has the label shape the text, then sizes label and box from the result, while
 * getCellHeight measures the same line in the same font and width, so the two must change
 * together. A tap on the label goes to the chat view given with the latest setItems.
 */
#include "live/ZVChatRoomMessageViewCell.h"

#include <QPainter>

#include "core/HVJson.h"
#include "live/ZVChatRoomMessageView.h"
#include "live/ZVLiveGlobals.h"
#include "platform/AttributedTextLayout.h"
#include "platform/TapGestureRecognizer.h"
#include "richtext/HVAttributedText.h"

namespace hv {
namespace {

constexpr double kFontSize = 14;

// nameLength counts UTF-16 units, and the name's run takes one more for the colon: a name of 2
// units in a text of 7 gives runs of 3 and 4.
ui::AttributedTextLayout layOut(const std::u16string& text, std::size_t nameLength, const ui::Color& nameColor,
                                double width) {
  const auto font = ui::Font::systemFont(kFontSize);
  std::vector<ui::AttributedRun> runs;
  runs.push_back({0, std::min(nameLength + 1, text.size()), font, nameColor});
  if (text.size() > nameLength + 1) {
    runs.push_back({nameLength + 1, text.size() - nameLength - 1, font,
                    ZVSkinColorWithKeyWord("video_detail_chat_content_color")});
  }
  return ui::AttributedTextLayout(text, runs, {}, width);
}

}  // namespace

bool ZVChatMessageIsBlank(const ZVChatMessageModel& model) { return model.name.empty() && model.content.empty(); }

std::string ZVChatMessageLine(const ZVChatMessageModel& model) { return model.name + ": " + model.content; }

ui::Size ZVChatRoomMessageLabel::setText(const std::string& name, const std::string& content,
                                         const ui::Color& nameColor, double width) {
  // Must match ZVChatMessageLine, from which the row's height is measured.
  text_ = name + ": " + content;
  laidOut_.emplace(layOut(toUtf16(text_), toUtf16(name).size(), nameColor, width));
  update();
  return laidOut_->size();
}

void ZVChatRoomMessageLabel::clear() {
  text_.clear();
  uid = 0;
  laidOut_.reset();
  update();
}

ui::Size ZVChatRoomMessageLabel::measure(const std::string& text, double width) {
  // Colour does not change the size, so the split at 0 and the clear colour do no harm here.
  return layOut(toUtf16(text), 0, ui::Color::clear(), width).size();
}

void ZVChatRoomMessageLabel::drawRect(QPainter& painter, const ui::Rect&) {
  if (laidOut_) laidOut_->draw(painter, {0, 3});
}

ZVChatRoomMessageViewCell::ZVChatRoomMessageViewCell() : ui::TableViewCell(kReuseIdentifier) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  setBackgroundColor(ui::Color::clear());
  bgView_ = new ui::View();
  // The box is a sibling added before the label: it lies under the text, and its alpha does not
  // dim the text.
  bgView_->setBackgroundColor(ui::Color::black());
  bgView_->setAlpha(0.7);
  contentView()->addSubview(bgView_);
  contentLabel_ = new ZVChatRoomMessageLabel();
  contentLabel_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(contentLabel_);
  new ui::TapGestureRecognizer(contentLabel_, [this](ui::GestureRecognizer&) { onClickChatItem(); });
}

void ZVChatRoomMessageViewCell::setItems(const ZVChatMessageModel& model, double width, ZVChatRoomMessageView* target) {
  setW(width);
  parentTarget_ = target;
  // A reused cell may still hold an earlier message, so its text, uid, box colour and taps are all
  // reset; the path below turns the last two on again.
  if (ZVChatMessageIsBlank(model)) {
    contentLabel_->clear();
    contentLabel_->setUserInteractionEnabled(false);
    bgView_->setBackgroundColor(ui::Color::clear());
    return;
  }
  // With a width of 300 the text gets at most 284, and the box then runs from 10 to 300, 3 points
  // beyond the text on either side.
  const auto size =
      contentLabel_->setText(model.name, model.content,
                             ZVSkinColorWithKeyWord(model.isRecordClient ? "video_detail_chat_live_name_color"
                                                                         : "video_detail_chat_looker_name_color"),
                             width - 16);
  contentLabel_->setFrame({13, 5, size.width, size.height + 6});
  bgView_->setFrame({10, 5, size.width + 6, size.height + 6});
  bgView_->setBackgroundColor(ui::Color::black());
  contentLabel_->setUserInteractionEnabled(true);
  const boost::json::value openId(boost::json::string{model.openId});
  contentLabel_->uid = integerOf(&openId);
}

double ZVChatRoomMessageViewCell::getCellHeight(const ZVChatMessageModel& model, double width) {
  // A spacer is measured with a short sample text, as an empty one has no line to give it height.
  const auto text = ZVChatMessageIsBlank(model) ? std::string("你好") : ZVChatMessageLine(model);
  return ZVChatRoomMessageLabel::measure(text, width - 16).height + 10;
}

void ZVChatRoomMessageViewCell::onClickChatItem() {
  // The QPointer turns null once the chat view is destroyed, and the tap then does nothing.
  if (!parentTarget_) return;
  parentTarget_->closeKeyboard();
  parentTarget_->onClickChatItem(contentLabel_->uid);
}

}  // namespace hv
