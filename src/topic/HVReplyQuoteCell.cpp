/*
 * Shows a quoted text on a stretched bubble picture and tells how tall its row is. layoutFor
 * measures without building a label, while setItems builds the label and takes its frame; both go
 * through postOf and layoutAround, so the height asked for and the height drawn agree. The first
 * height found stays in the model's textHight, where 0 means not measured yet.
 */
#include "topic/HVReplyQuoteCell.h"

#include <cmath>

#include "platform/ImageView.h"
#include "topic/HVTopicCellSupport.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

namespace {

ui::Image bubbleImage(int style) {
  if (style != 0 && style != 1) return {};
  const auto image = ui::Image::named(style == 1 ? "fr_forum_reply_bg2" : "fr_forum_reply_bg.png").withScale(2);
  // The caps keep the stretch near the right edge and at mid-height: a picture of 40 by 30 gets
  // caps of 38 and 15.
  return image.stretchable(std::floor(image.size().width - 2), std::floor(image.size().height / 2));
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // For "  ab " the first kept character is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters
  // stay.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

PostText HVReplyQuoteCell::postOf(const HVQuoteModel& model) {
  return {trimmed(model.quoteContent), topicFont(model.font.pointSize), {10, 10}, model.maxW - 20};
}

HVReplyQuoteCell::Layout HVReplyQuoteCell::layoutAround(const HVQuoteModel& model, PostText post,
                                                        const ui::Rect& text) {
  // A text 40 high gives a row of 60: the 10 above it comes from the origin in postOf, the other
  // 10 lies below.
  const double height = text.height() + 20;
  return {height, {model.frameOrigin.x, 0, model.maxW, height}, text, std::move(post)};
}

HVReplyQuoteCell::Layout HVReplyQuoteCell::layoutFor(const HVQuoteModel& model) {
  PostText post = postOf(model);
  const ui::Rect text = postTextFrame(post);
  return layoutAround(model, std::move(post), text);
}

double HVReplyQuoteCell::getQuoteCellHightWithItems(HVQuoteModel& model) {
  if (model.textHight == 0) model.textHight = layoutFor(model).height;
  return model.textHight;
}

HVReplyQuoteCell::HVReplyQuoteCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  makeWhiteRow(*this);
  bg_ = new ui::ImageView(ui::Rect(5, 0, topicScreenWidth() - 12, 30));
  addSubview(bg_);
}

void HVReplyQuoteCell::setItems(std::shared_ptr<HVQuoteModel> model, int bubbleStyle) {
  model_ = std::move(model);
  if (!model_) return;
  if (text_) {
    text_->removeFromSuperview();
    text_->deleteLater();
  }
  // The label measures as it lays out: its frame is the one layoutFor finds, so the text is laid out once here.
  PostText post = postOf(*model_);
  const auto label = layOutPostText(post, skinColor("fr_forum_text4_desc_normal_color"));
  const Layout layout = layoutAround(*model_, std::move(post), label->view()->frame());
  if (model_->textHight == 0) model_->textHight = layout.height;
  bg_->setImage(bubbleImage(bubbleStyle));
  bg_->setFrame(layout.bubble);
  text_ = label->view();
  bg_->addSubview(text_);
  setH(layout.height);
}

}  // namespace hv
