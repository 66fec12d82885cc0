#include "widgets/ZLAttributedLabel.h"

#include <algorithm>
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

namespace {

std::unique_ptr<ui::AttributedTextLayout> layOut(const HVAttributedText& text, const ui::Font& font,
                                                 const ui::Color& color, double leading, double kerning, double width) {
  std::vector<ui::AttributedRun> runs;
  runs.push_back({0, text.text.size(), font, color});
  std::vector<ui::InlineSlot> inlineSlots;
  for (const auto& image : text.images) {
    inlineSlots.push_back({image.location, static_cast<double>(image.width), static_cast<double>(image.height)});
  }
  // Kerning acts in whole points, as a signed 8-bit value.
  const double whole = std::clamp(std::trunc(kerning), -128.0, 127.0);
  return std::make_unique<ui::AttributedTextLayout>(text.text, runs, std::move(inlineSlots), width, leading, whole);
}

}  // namespace

std::unique_ptr<ui::AttributedTextLayout> ZLAttributedLabel::makeLayout(double width) const {
  return layOut(text_, font_, textColor_, leading_, kerning_, width);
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
  return fittedSize(text_, font_, leading_, kerning_, size);
}

ui::Size ZLAttributedLabel::fittedSize(const HVAttributedText& text, const ui::Font& font, double leading,
                                       double kerning, ui::Size size) {
  if (text.text.empty()) return {};
  const ui::Size fitted = layOut(text, font, ui::Color::black(), leading, kerning, size.width)->size();
  return {std::floor(std::min(fitted.width, size.width) + 1), std::floor(std::min(fitted.height, size.height) + 1)};
}

void ZLAttributedLabel::layoutSubviews() { layout(); }

void ZLAttributedLabel::drawRect(QPainter& painter, const ui::Rect&) { layout().draw(painter, {0, 0}); }

}  // namespace hv
