/*
 * Draws a row of titles or images inside a scroll view and marks the selected one with a stripe
 * and, in one style, a box. All geometry rests on segmentWidth_, which updateSegmentsRects
 * computes and which drawing, indicator frames and touch handling share, so it has to run before
 * redraw whenever the size or the segments change. A touch becomes an index,
 * setSelectedSegmentIndex stores it, scrolls and moves the indicators, and notifyChange tells the
 * listeners.
 */
#include "widgets/HVSegmentedControl.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/TextLayout.h"

namespace hv {

// Every segment's cell and title, in one pass per redraw.
class HVSegmentedControl::TitlesView : public ui::View {
 public:
  explicit TitlesView(HVSegmentedControl& control) : control_(control) { setUserInteractionEnabled(false); }

 protected:
  void drawRect(QPainter& painter, const ui::Rect&) override {
    if (control_.type == Images) {
      drawImages(painter);
      return;
    }
    for (const DrawnTitle& title : control_.drawnTitles()) {
      // The cell fills the full title height, while title.frame is only as high as the text line.
      const ui::Rect cell{title.frame.x(), 0, title.frame.width(), control_.titlesHeight()};
      painter.fillRect(QRectF(cell.x(), cell.y(), cell.width(), cell.height()), control_.titleLayerColor.toQColor());
      // Only the size differs for a selected title; the family comes from textFont even when
      // selectedTextFont names another.
      const ui::Font font = ui::Font::fontWithName(control_.textFont.familyName(), title.pointSize);
      ui::TextLayout(title.text, font, title.frame.width(), 1, ui::LineBreakMode::TruncatingTail)
          .draw(painter, title.frame, ui::TextAlignment::Center, title.color);
    }
  }

 private:
  void drawImages(QPainter& painter) {
    const double segment = control_.segmentWidth();
    const double indicator = control_.selectionIndicatorHeight;
    const double height = control_.h();
    for (std::size_t i = 0; i < control_.sectionImages.size(); ++i) {
      const bool selected = static_cast<int>(i) == control_.selectedSegmentIndex();
      // A selected segment without its own selected image keeps the normal one.
      const ui::Image& image = selected && i < control_.sectionSelectedImages.size() ? control_.sectionSelectedImages[i]
                                                                                     : control_.sectionImages[i];
      const ui::Size size = image.size();
      const double x = static_cast<double>(i) * segment + (segment - size.width) / 2;
      // Centres the image half an indicator height below the middle: in a 44-point control with a
      // 4-point indicator the centre is at 24, so a 20-point image starts at 14.
      const double y = (height - indicator) / 2 + indicator - size.height / 2;
      image.draw(painter, ui::Rect{x, y, size.width, size.height});
    }
  }

  HVSegmentedControl& control_;
};

HVSegmentedControl::HVSegmentedControl(const ui::Rect& frame) : ui::Control(frame) { setUp(); }

// The control starts without a size; the segments are measured once it joins a parent or is given
// a frame through drawControlWithFrame.
HVSegmentedControl::HVSegmentedControl(std::vector<std::string> titles) : HVSegmentedControl(ui::Rect{}) {
  sectionTitles = std::move(titles);
  type = Text;
}

HVSegmentedControl::HVSegmentedControl(std::vector<ui::Image> images, std::vector<ui::Image> selectedImages)
    : HVSegmentedControl(ui::Rect{}) {
  sectionImages = std::move(images);
  sectionSelectedImages = std::move(selectedImages);
  type = Images;
}

void HVSegmentedControl::setUp() {
  setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleRightMargin);
  setBackgroundColor(ui::Color::clear());
  backgroundView_ = new ui::ImageView();
  addSubview(backgroundView_);
  scrollView_ = new HVSegmentedScrollView();
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setScrollsToTop(false);
  scrollView_->setBackgroundColor(ui::Color::clear());
  addSubview(scrollView_);
  // Box, titles and stripe are only created here; redraw attaches them to the scroll view.
  box_ = new ui::View();
  box_->setAlpha(0.2);
  box_->setBorderWidth(1);
  box_->setUserInteractionEnabled(false);
  titlesView_ = new TitlesView(*this);
  stripe_ = new ui::View();
  stripe_->setUserInteractionEnabled(false);
}

int HVSegmentedControl::numberOfSegments() const {
  return static_cast<int>(type == Text ? sectionTitles.size() : sectionImages.size());
}

void HVSegmentedControl::drawControlWithFrame(const ui::Rect& frame, const ui::Image& backgroundImage) {
  setFrame(frame);
  backgroundView_->setImage(backgroundImage);
  // Grows the control so the titles keep the requested height: 40 points with a 5-point indicator
  // become 45, and titlesHeight() gives 40 again. Starting from the argument keeps repeated calls
  // from adding up.
  if (selectionIndicatorLocation == BelowTitles) {
    setFrame(ui::Rect{frame.x(), frame.y(), frame.width(), frame.height() + selectionIndicatorHeight});
  }
  if (numberOfSegments() > 0) updateSegmentsRects();
  redraw();
}

void HVSegmentedControl::setSectionTitleArray(std::vector<std::string> titles) {
  sectionTitles = std::move(titles);
  // Segment width depends on the count and, when scrolling, on the contents, so it is renewed
  // before anything is drawn with it.
  updateSegmentsRects();
  redraw();
}

void HVSegmentedControl::setSectionImageArray(std::vector<ui::Image> images) {
  sectionImages = std::move(images);
  updateSegmentsRects();
  redraw();
}

double HVSegmentedControl::measuredWidth(int index) const {
  // An index outside the list, such as the -1 of no selection, measures 0 instead of reading past
  // the array.
  if (index < 0 || index >= numberOfSegments()) return 0;
  const auto i = static_cast<std::size_t>(index);
  if (type == Images) return sectionImages[i].size().width;
  return ui::TextLayout::sizeOfLine(sectionTitles[i], textFont).width;
}

double HVSegmentedControl::titlesHeight() const {
  return h() - (selectionIndicatorLocation == BelowTitles ? selectionIndicatorHeight : 0);
}

void HVSegmentedControl::updateSegmentsRects() {
  const int count = numberOfSegments();
  scrollView_->setFrame(ui::Rect{0, 0, w(), h()});
  // Zero segments give width 0, which touchesEnded checks before dividing.
  segmentWidth_ = count > 0 ? w() / count : 0;
  if (scrollEnabled) {
    if (visitSize >= 1) {
      // visitSize sets how many segments fit the visible width: 4 on 320 points makes each 80,
      // whatever the titles measure.
      segmentWidth_ = w() / visitSize;
    } else {
      for (int i = 0; i < count; ++i) {
        // The widest segment sets the width for all, and none falls below the equal share. Three
        // segments on 300 points start at 100; a 110-point title with insets of 5 and 5 raises
        // each to 120, so the 360-point total scrolls.
        segmentWidth_ = std::max(segmentWidth_, measuredWidth(i) + segmentEdgeInset.left + segmentEdgeInset.right);
      }
    }
  }
  const double total = count * segmentWidth_;
  const bool scrolls = total > w() && scrollEnabled;
  scrollView_->setScrollEnabled(scrolls);
  scrollView_->setContentSize(scrolls ? ui::Size{total, h()} : size());
  // At least as wide as the control, so the drawing surface covers it even when the segments do
  // not.
  titlesView_->setFrame(ui::Rect{0, 0, std::max(total, w()), h()});
}

void HVSegmentedControl::didMoveToSuperview() {
  if (superview() != nullptr && numberOfSegments() > 0) {
    updateSegmentsRects();
    redraw();
  }
}

std::vector<HVSegmentedControl::DrawnTitle> HVSegmentedControl::drawnTitles() const {
  std::vector<DrawnTitle> titles;
  if (type != Text) return titles;
  const double height = h();
  const double d = selectionIndicatorLocation == BelowTitles ? selectionIndicatorHeight : 2;
  for (int i = 0; i < numberOfSegments(); ++i) {
    const std::string& text = sectionTitles[static_cast<std::size_t>(i)];
    const double textHeight = std::round(ui::TextLayout::sizeOfLine(text, textFont).height);
    // Centres the line in the height left above the stripe: 44 points less 4 leaves 40, and
    // 20-point text starts at 10. For other stripe positions a fixed 2 points is left out.
    const double y = std::round(((height - d) - textHeight) / 2);
    const bool selected = i == selected_;
    titles.push_back({text, ui::Rect{i * segmentWidth_, y, segmentWidth_, textHeight},
                      selected ? selectedTextColor : textColor,
                      selected ? selectedTextFont.pointSize() : textFont.pointSize()});
  }
  return titles;
}

ui::Rect HVSegmentedControl::frameForSelectionIndicator() const {
  const double height = selectionIndicatorHeight;
  const double y = bounds().height() - height;
  const double s = segmentWidth_;
  const double i = selected_;
  const double titleWidth = measuredWidth(selected_);
  // The stripe gets 5 points of overhang per side if that fits. In 100-point segments, a 60-point
  // title at index 1 gives x 115 and width 70, while a 95-point title gets exactly 95. A title
  // wider than its segment falls through to the full-width stripe below.
  if (selectionStyle == TextWidthStripe && titleWidth <= s) {
    const double x = i * s + s / 2 - titleWidth / 2;
    return titleWidth + 10 < s ? ui::Rect{x - 5, y, titleWidth + 10, height} : ui::Rect{x, y, titleWidth, height};
  }
  if (selectionStyle == FixedWidthStripe) {
    // Centred under the segment and raised 3 points from the bottom edge.
    return ui::Rect{i * s + s / 2 - selectionIndicatorWidth / 2, y - 3, selectionIndicatorWidth, height};
  }
  return ui::Rect{i * s, y, s, height};
}

ui::Rect HVSegmentedControl::frameForFillerSelectionIndicator() const {
  return ui::Rect{selected_ * segmentWidth_, 0, segmentWidth_, h()};
}

// Rebuilds what the strip shows: the box behind, the titles, the stripe on top.
void HVSegmentedControl::redraw() {
  stripe_->setBackgroundColor(selectionIndicatorColor);
  box_->setBackgroundColor(selectionIndicatorColor);
  box_->setBorderColor(selectionIndicatorColor);
  backgroundView_->setFrame(ui::Rect{0, 0, w(), type == Text ? titlesHeight() : h()});
  for (ui::View* v : std::initializer_list<ui::View*>{box_, titlesView_, stripe_}) {
    // Views already attached are left alone, so repeated redraws add nothing; the two calls after
    // the loop set the stacking order.
    if (v->superview() == nullptr) scrollView_->addSubview(v);
  }
  scrollView_->sendSubviewToBack(box_);
  scrollView_->bringSubviewToFront(stripe_);
  placeIndicators();
  titlesView_->setNeedsDisplay();
}

// Reads selected_ and segmentWidth_ afresh, so it serves both redraw and the selection animation.
// With no selection both indicators are hidden and their frames are left as they were.
void HVSegmentedControl::placeIndicators() {
  const bool none = selected_ == -1;
  stripe_->setHidden(none);
  box_->setHidden(none || selectionStyle != Box);
  if (none) return;
  stripe_->setFrame(frameForSelectionIndicator());
  box_->setFrame(frameForFillerSelectionIndicator());
}

void HVSegmentedControl::setSelectedSegmentIndex(int index) { setSelectedSegmentIndex(index, false, false); }

void HVSegmentedControl::setSelectedSegmentIndex(int index, bool animated) {
  setSelectedSegmentIndex(index, animated, false);
}

void HVSegmentedControl::setSelectedSegmentIndex(int index, bool animated, bool notify) {
  // Stored before anything else because the drawing, the indicator frames and the listeners all
  // read it.
  selected_ = index;
  titlesView_->setNeedsDisplay();
  if (index == -1) {
    placeIndicators();
    return;
  }
  const double center = index * segmentWidth_ + segmentWidth_ / 2;
  // Asks for a control-wide area centred on the segment: at width 300 with 100-point segments,
  // index 4 asks for 300 to 600.
  scrollView_->scrollRectToVisible(ui::Rect{center - w() / 2, 0, w(), h()}, animated);
  const bool stripeShown = !stripe_->isHidden() && stripe_->superview() != nullptr;
  if (animated && stripeShown) {
    // Listeners hear of the change before the stripe moves; if one selects another segment,
    // placeIndicators still reads the latest index.
    if (notify) notifyChange();
    ui::Animation::animateWithDuration(kAnimationDuration, 0, {.curve = ui::AnimationCurve::Linear},
                                       [this] { placeIndicators(); });
    return;
  }
  // The first animated selection shows the stripe and always notifies, as hosts expect.
  if (animated) notify = true;
  redraw();
  if (notify) notifyChange();
}

void HVSegmentedControl::notifyChange() {
  // The control event needs a parent view, but the block is called even without one.
  if (superview() != nullptr) sendActionsForControlEvents(ui::ValueChanged);
  if (indexChangeBlock) indexChangeBlock(selected_);
}

void HVSegmentedControl::touchesEnded(const ui::Touch& touch) {
  ui::Control::touchesEnded(touch);
  const ui::Point p = touch.locationInView(this);
  // A finger lifted outside the control selects nothing.
  if (!bounds().contains(p) || segmentWidth_ <= 0) return;
  // Adding the scroll offset turns the touch into a place in the whole strip: x 250 at offset 100
  // with 100-point segments is index 3.
  const int index = static_cast<int>((p.x + scrollView_->contentOffset().x) / segmentWidth_);
  // Past the last segment (more visible slots than segments) nothing is there to select.
  if (index >= numberOfSegments() || index == selected_) return;
  // Reached only for a segment that is not yet selected, so tapping the current one neither
  // animates nor notifies.
  setSelectedSegmentIndex(index, true, true);
}

}  // namespace hv
