#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ScrollView.h"

namespace ui {
class ImageView;
}

namespace hv {

class HVSegmentedControl;

// The strip's scroll view: a tap goes on to the control, a drag scrolls the strip.
class HVSegmentedScrollView : public ui::ScrollView {
  Q_OBJECT

 public:
  using ui::ScrollView::ScrollView;
};

// The horizontal tab strip above a pager: equal-width segments of titles (or images), one selected and marked
// by an indicator, scrolling sideways when they do not fit. All titles are drawn by one view.
class HVSegmentedControl : public ui::Control {
  Q_OBJECT

 public:
  enum Type { Text = 0, Images = 1 };
  enum SelectionStyle { TextWidthStripe = 0, FullWidthStripe = 1, Box = 2, FixedWidthStripe = 3 };
  enum IndicatorLocation { OverTitles = 0, BelowTitles = 1 };
  static constexpr double kAnimationDuration = 0.3;

  explicit HVSegmentedControl(const ui::Rect& frame = {});
  explicit HVSegmentedControl(std::vector<std::string> sectionTitles);
  HVSegmentedControl(std::vector<ui::Image> sectionImages, std::vector<ui::Image> sectionSelectedImages);

  void drawControlWithFrame(const ui::Rect& frame, const ui::Image& backgroundImage);
  void setSectionTitleArray(std::vector<std::string> titles);
  void setSectionImageArray(std::vector<ui::Image> images);

  void setSelectedSegmentIndex(int index);
  void setSelectedSegmentIndex(int index, bool animated);
  void setSelectedSegmentIndex(int index, bool animated, bool notify);
  int selectedSegmentIndex() const { return selected_; }
  int numberOfSegments() const;
  double segmentWidth() const { return segmentWidth_; }

  // Stored only; the array setters above also lay the segments out.
  std::vector<std::string> sectionTitles;
  std::vector<ui::Image> sectionImages;
  std::vector<ui::Image> sectionSelectedImages;
  std::function<void(int index)> indexChangeBlock;
  bool scrollEnabled = true;
  int visitSize = 0;
  int selectionStyle = TextWidthStripe;
  int selectionIndicatorLocation = OverTitles;
  int type = Text;
  ui::Font textFont = ui::Font::systemFont(18);
  ui::Font selectedTextFont = ui::Font::systemFont(20);
  ui::Color textColor = ui::Color::black();
  ui::Color selectedTextColor = ui::Color::black();
  ui::Color selectionIndicatorColor = ui::Color::clear();
  ui::Color titleLayerColor = ui::Color::clear();
  double selectionIndicatorHeight = 2;
  double selectionIndicatorWidth = 0;
  ui::EdgeInsets segmentEdgeInset{0, 10, 0, 10};

  HVSegmentedScrollView* scrollView() const { return scrollView_; }
  ui::ImageView* backgroundView() const { return backgroundView_; }
  ui::View* selectionIndicatorStripLayer() const { return stripe_; }
  ui::View* selectionIndicatorBoxLayer() const { return box_; }
  ui::Rect frameForSelectionIndicator() const;
  ui::Rect frameForFillerSelectionIndicator() const;
  // The title drawn at an index, its frame in the strip and its colour, for tests and pictures.
  struct DrawnTitle {
    std::string text;
    ui::Rect frame;
    ui::Color color;
    double pointSize;
  };
  std::vector<DrawnTitle> drawnTitles() const;

  void touchesEnded(const ui::Touch& touch) override;

 protected:
  void didMoveToSuperview() override;

 private:
  class TitlesView;
  void setUp();
  void updateSegmentsRects();
  double measuredWidth(int index) const;
  double titlesHeight() const;
  void notifyChange();
  void redraw();
  void placeIndicators();

  HVSegmentedScrollView* scrollView_;
  ui::ImageView* backgroundView_;
  TitlesView* titlesView_;
  ui::View* stripe_;
  ui::View* box_;
  int selected_ = 0;
  double segmentWidth_ = 0;
};

}  // namespace hv
