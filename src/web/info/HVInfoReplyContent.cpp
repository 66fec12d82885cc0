/*
 * Measures and shows a comment's body from its JSON items. A single walk, replyLayout, decides
 * which items appear and how tall they are; heightOf runs it with a visitor that does nothing,
 * setItems with one that places the views, so both answer the same height for the same width. The
 * quote box and its label are made once and reused, while the text labels are built anew on each
 * fill and kept in replyLabels_ so that clearLabel can remove them.
 */
#include "web/info/HVInfoReplyContent.h"

#include "core/HVJson.h"
#include "widgets/HVSmallLabels.h"

namespace hv {
namespace {

constexpr double kReplyQuoteFont = 13;
constexpr double kReplyTextFont = 14;
constexpr double kReplyItemSpace = 15;

enum class ReplyPart { Quote, Text, Skipped };

// Without a quote the type is not looked at and the item is text. With one, "10" is the quote, "0"
// a text, and another type is left out and takes no height.
ReplyPart replyPartOf(const boost::json::value& item, bool isQuote) {
  if (!isQuote) return ReplyPart::Text;
  const std::string type = textOf(hv_getObjectForKey(item, "type"));
  if (type == "10") return ReplyPart::Quote;
  return type == "0" ? ReplyPart::Text : ReplyPart::Skipped;
}

// An item without a text is measured as an empty one, not dropped.
double replyTextHeight(const boost::json::value& item, double fontSize, double width) {
  const auto text = textIfPresent(hv_getObjectForKey(item, "infor")).value_or("");
  return HVUILabel::HVUILabelGetSizeWithText(text, ui::Font::systemFont(fontSize), width).height;
}

// Walks the shown items in order with the height each takes.
template <class Visit>
double replyLayout(const std::optional<boost::json::value>& items, bool isQuote, double width, Visit visit) {
  // Traced with a quote 16 high and a text 20 high: the quote is visited at top 0 and the height
  // becomes 16 + 15 = 31; the text is visited at top 31 and the height becomes 31 + 20 + 15 = 66,
  // the result. Missing or non-array items give 0.
  double height = 0;
  if (!items || !items->is_array()) return height;
  for (const auto& item : items->get_array()) {
    // Comes before the type is decided, since an empty object would otherwise take up space as a
    // text.
    if (!item.is_object() || item.get_object().empty()) continue;
    const ReplyPart part = replyPartOf(item, isQuote);
    if (part == ReplyPart::Skipped) continue;
    const double fontSize = part == ReplyPart::Quote ? kReplyQuoteFont : kReplyTextFont;
    // The labels in setItems are also 20 narrower than the body. The two must match, or the text
    // would wrap differently from how it was measured.
    const double h = replyTextHeight(item, fontSize, width - 20);
    visit(part, item, height, h);
    height += h + kReplyItemSpace;
  }
  return height;
}

}  // namespace

HVInfoReplyContent::HVInfoReplyContent(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  const ui::Image box = ui::Image::named("fr_forum_reply_bg2");
  quoteBox_ = new ui::ImageView({0, 0, frame.width(), 0});
  quoteBox_->setImage(box.stretchable(box.size().width - 2, box.size().height / 2));
  addSubview(quoteBox_);
  quoteLabel_ = new ui::Label({10, 8, frame.width() - 20, 0});
  quoteLabel_->setNumberOfLines(0);
  quoteLabel_->setFont(ui::Font::systemFont(kReplyQuoteFont));
  quoteLabel_->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  quoteBox_->addSubview(quoteLabel_);
}

double HVInfoReplyContent::heightOf(const std::optional<boost::json::value>& items, bool isQuote, double width) {
  return replyLayout(items, isQuote, width, [](ReplyPart, const boost::json::value&, double, double) {});
}

void HVInfoReplyContent::clearLabel() {
  // Back to no height, so a quoting comment that has no quote item shows no box from the last
  // fill.
  quoteBox_->setFrame({0, 0, width(), 0});
  quoteLabel_->setText("");
  for (auto* label : replyLabels_) label->removeFromSuperview();
  replyLabels_.clear();
}

double HVInfoReplyContent::setItems(const std::optional<boost::json::value>& items, bool isQuote) {
  // Has to precede the walk, which adds labels and would leave the previous comment's labels among
  // them.
  clearLabel();
  quoteBox_->setHidden(!isQuote);
  return replyLayout(items, isQuote, width(),
                     [this](ReplyPart part, const boost::json::value& item, double top, double h) {
                       const auto text = textIfPresent(hv_getObjectForKey(item, "infor")).value_or("");
                       if (part == ReplyPart::Quote) {
                         // The box covers the text and its 15 points of spacing: a quote 16 high
                         // gets a box of 31, with 8 above the label and 7 below.
                         quoteBox_->setFrame({0, top, width(), h + kReplyItemSpace});
                         quoteLabel_->setFrame({10, 8, width() - 20, h});
                         quoteLabel_->setText(text);
                         return;
                       }
                       // Uses the same 8 points above: a text visited at top 31 is drawn at y 39,
                       // and 7 points of its spacing remain beneath.
                       auto* label = new ui::Label({0, top + 8, width() - 20, h});
                       label->setNumberOfLines(0);
                       label->setFont(ui::Font::systemFont(kReplyTextFont));
                       label->setTextColor(ui::Color::skin("fr_forum_text3_content_normal_color"));
                       label->setText(text);
                       addSubview(label);
                       replyLabels_.push_back(label);
                     });
}

}  // namespace hv
