#include "widgets/ZLAttributedLabel.h"

#include <cmath>
#include <limits>

namespace hv {

ZLAttributedLabel::ZLAttributedLabel(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
}

void ZLAttributedLabel::setAttString(HVAttributedText text) {
  text_ = std::move(text);
  invalidate();
}

void ZLAttributedLabel::setFont(const ui::Font& font) {
  font_ = font;
  invalidate();
}

void ZLAttributedLabel::setTextColor(const ui::Color& color) {
  textColor_ = color;
  invalidate();
}

void ZLAttributedLabel::setKerning(double kerning) {
  kerning_ = kerning;
  invalidate();
}

void ZLAttributedLabel::setLeading(double leading) {
  leading_ = leading;
  invalidate();
}

void ZLAttributedLabel::invalidate() {
  layout_.reset();
  imageInfo_.clear();
  setNeedsLayout();
  update();
}

std::unique_ptr<ui::AttributedTextLayout> ZLAttributedLabel::makeLayout(double width) const {
  std::vector<ui::AttributedRun> runs;
  runs.push_back({0, text_.text.size(), font_, textColor_});
  std::vector<ui::InlineSlot> inlineSlots;
  for (const auto& image : text_.images) {
    inlineSlots.push_back({image.location, static_cast<double>(image.width), static_cast<double>(image.height)});
  }
  // Kerning acts in whole points, as a signed 8-bit value.
  const double kerning = std::clamp(std::trunc(kerning_), -128.0, 127.0);
  return std::make_unique<ui::AttributedTextLayout>(text_.text, runs, std::move(inlineSlots), width, leading_, kerning);
}

const ui::AttributedTextLayout& ZLAttributedLabel::layout() {
  if (!layout_ || layoutWidth_ != w()) {
    layout_ = makeLayout(w());
    layoutWidth_ = w();
    imageInfo_.clear();
    const auto& rects = layout_->slotRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (rects[i] && rects[i]->maxY() <= h() + 0.5) imageInfo_.push_back({text_.images[i].fileName, *rects[i]});
    }
  }
  return *layout_;
}

const std::vector<ZLAttributedLabel::ImageInfo>& ZLAttributedLabel::imageInfoArr() {
  layout();
  return imageInfo_;
}

ui::Size ZLAttributedLabel::sizeThatFits(ui::Size size) const {
  if (text_.text.empty()) return {};
  const ui::Size fitted = makeLayout(size.width)->size();
  return {std::floor(std::min(fitted.width, size.width) + 1), std::floor(std::min(fitted.height, size.height) + 1)};
}

void ZLAttributedLabel::layoutSubviews() { layout(); }

void ZLAttributedLabel::drawRect(QPainter& painter, const ui::Rect&) { layout().draw(painter, {0, 0}); }

}  // namespace hv
