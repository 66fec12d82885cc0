/*
 * Lays out and draws one attributed text whose image slots leave room for pictures. The setters
 * store a value and drop the cached layout; layout() builds it again when drawing, a layout pass
 * or a caller next asks. The cached layout goes with the width its lines were broken at, and the
 * image rectangles are worked out from it once per layout. fittedSize and sizeThatFits measure
 * with a layout they throw away, while fitWithin keeps its own so that showing the label at the
 * returned size can reuse it.
 */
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
  imageInfoStale_ = false;
  setNeedsLayout();
  setNeedsDisplay();
}

namespace {

// Measuring and drawing both come through here, so they break lines alike. Kerning 1.9 acts as 1,
// -1.9 as -1 and 200 as 127.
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

// Lines break the same at any width from the widest line's up to the width they were broken at.
bool ZLAttributedLabel::layoutHolds(double width) const {
  // With lines broken at 300 and the widest 120, a width from 120 to 300 keeps the layout, while
  // 301 could let a word move up. layout_ must be set, which layout() checks first.
  return width == layoutWidth_ || (width >= layout_->size().width && width <= layoutWidth_);
}

void ZLAttributedLabel::adopt(std::unique_ptr<ui::AttributedTextLayout> made, double width) {
  layout_ = std::move(made);
  layoutWidth_ = width;
  imageInfo_.clear();
  imageInfoStale_ = true;
}

const ui::AttributedTextLayout& ZLAttributedLabel::layout() {
  if (!layout_ || !layoutHolds(w())) adopt(makeLayout(w()), w());
  if (imageInfoStale_) {
    const auto& rects = layout_->slotRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      // rects runs parallel to text_.images, as layOut adds one slot per image in order. A slot
      // without a rectangle, or ending more than half a point below the label, gets no entry, so
      // the height must be set before asking.
      if (rects[i] && rects[i]->maxY() <= h() + 0.5) imageInfo_.push_back({text_.images[i].fileName, *rects[i]});
    }
    imageInfoStale_ = false;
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

namespace {

ui::Size roundedFit(ui::Size fitted, ui::Size within) {
  // Clamping comes before the added point: 120.4 within 300 gives 121, and so does 120.
  return {std::floor(std::min(fitted.width, within.width) + 1), std::floor(std::min(fitted.height, within.height) + 1)};
}

}  // namespace

ui::Size ZLAttributedLabel::fittedSize(const HVAttributedText& text, const ui::Font& font, double leading,
                                       double kerning, ui::Size size) {
  // roundedFit would turn even a zero size into one point by one, so empty text returns early.
  if (text.text.empty()) return {};
  return roundedFit(layOut(text, font, ui::Color::black(), leading, kerning, size.width)->size(), size);
}

ui::Size ZLAttributedLabel::fitWithin(ui::Size size) {
  if (text_.text.empty()) return {};
  adopt(makeLayout(size.width), size.width);
  return roundedFit(layout_->size(), size);
}

void ZLAttributedLabel::layoutSubviews() { layout(); }

void ZLAttributedLabel::drawRect(QPainter& painter, const ui::Rect&) { layout().draw(painter, {0, 0}); }

}  // namespace hv
