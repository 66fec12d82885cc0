/*
 * Lays tab buttons in a horizontal scroll view and marks the chosen one with an arrow that sits
 * beside the scroll view, not inside it. Taps and selections from code both pass through
 * selectedAnimationMoveToIndex, which works out the strip's new offset, moves strip and arrow
 * together and restyles the buttons. Because the arrow does not scroll along, its x is the
 * button's x minus the strip's offset, and scrollViewDidScroll renews it during drags.
 */
#include "widgets/HVScrollSegmentView.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

namespace hv {

HVScrollSegmentView::HVScrollSegmentView(const ui::Rect& frame, const std::vector<std::string>& titles, bool isAllShow)
    : ui::View(frame), isAllShow_(isAllShow), count_(static_cast<int>(titles.size())) {
  // Leaves scrollView_ null and count_ at 0, which selectedAnimationMoveToIndex checks first; it
  // also keeps the divisions below away from zero.
  if (titles.empty()) return;
  const double screenWidth = ui::Screen::main().bounds().width();
  if (isAllShow_) {
    // Cut to whole points: seven titles get 45 each, 315 of the 320 in total.
    width_ = static_cast<double>(static_cast<int>(kBarWidth) / count_);
  } else {
    width_ = count_ <= 4 ? screenWidth / count_ : 80;
  }

  auto* background = new ui::ImageView({0, 0, kBarWidth, kButtonHeight});
  background->setImage(ui::Image::named("fr_forum_tab_style2_bg"));
  addSubview(background);

  scrollView_ = new ui::ScrollView({0, 0, kBarWidth, frame.height() - kArrowBand});
  scrollView_->setBackgroundColor(ui::Color::clear());
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(this);
  const double content = width_ * count_;
  scrollView_->setContentSize({isAllShow_ ? std::min(content, kBarWidth) : content, scrollView_->h()});
  scrollView_->setScrollEnabled(!isAllShow_);
  addSubview(scrollView_);

  for (int i = 0; i < count_; ++i) {
    auto* button = new ui::Button({i * width_, 0, width_, kButtonHeight});
    const auto& title = titles[static_cast<std::size_t>(i)];
    button->setTitle(title);
    button->setTitle(title, ui::StateHighlighted);
    button->setTitleColor(ui::Color::skin("fr_forum_tabbar_normal_color"));
    const ui::Color pressed = ui::Color::skin("fr_forum_tabbar_press_color");
    button->setTitleColor(pressed, ui::StateHighlighted);
    button->setTitleColor(pressed, ui::StateSelected);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(14));
    button->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    button->setTag(kFirstTag + i);
    button->addAction(
        [this](ui::Control& sender) {
          const int index = sender.tag() - kFirstTag;
          // The selection is updated before the delegate is told, so selectedIndex() already gives
          // the new tab there. Tapping the current tab again also reports.
          selectedAnimationMoveToIndex(index);
          if (delegate_) delegate_->HVSegmentScrollViewSelectedAnimationMoveToIndex(index);
        },
        ui::TouchUpInside);
    scrollView_->addSubview(button);
    buttons_.push_back(button);
  }
  selectedAnimationMoveToIndex(0);
}

// Returns the strip offset for a selected tab, given the present offset o. With 80-point tabs,
// choosing index 4 at offset 0 gives 80, which puts that tab at x 240, the last place on the bar.
// Choosing index 3 at offset 240 gives 160, so the tab moves from the left edge to x 80 and its
// left neighbour appears.
double HVScrollSegmentView::shiftedOffset(int index, double o) const {
  const double w = width_;
  switch (index) {
    case 0:
      return 0;
    case 1:
      return o > w ? o - w : o;
    case 2:
      return o == 2 * w ? w : o;
    case 3:
      return o == 3 * w ? 2 * w : o;
    case 4:
      return o < w ? w : o;
    case 5:
      return o < 2 * w ? 2 * w : o;
    case 6:
      return 3 * w;
    default:
      return o;
  }
}

void HVScrollSegmentView::selectedAnimationMoveToIndex(int index) {
  if (count_ == 0 || index < 0) return;
  // Built on the first selection and reused later. It covers a whole tab, so it takes no touches
  // and leaves them to the button beneath.
  if (!selectedTab_) {
    selectedTab_ = new ui::View({index * width_, 0, width_, h()});
    selectedTab_->setUserInteractionEnabled(false);
    const double screenWidth = ui::Screen::main().bounds().width();
    // 33 is 80 / 2 - 7, the same centring for the fixed 80-point tabs.
    const double arrowX = count_ <= 4 ? screenWidth / count_ / 2 - 7 : 33;
    arrow_ = new ui::ImageView({arrowX, scrollView_->h(), 15, kArrowBand});
    static_cast<ui::ImageView*>(arrow_)->setImage(ui::Image::named("fr_forum_tab_style2_arrow1"));
    selectedTab_->addSubview(arrow_);
    addSubview(selectedTab_);
  }
  selected_ = index;
  const double offset =
      isAllShow_ ? scrollView_->contentOffset().x : shiftedOffset(index, scrollView_->contentOffset().x);
  // Strip and arrow move in one animation towards the same offset, so they arrive together.
  ui::Animation::animateWithDuration(kMoveDuration, [this, index, offset] {
    // The arrow stays under its button wherever the strip has been shifted.
    selectedTab_->setX(index * width_ - offset);
    if (!isAllShow_) scrollView_->setContentOffset({offset, scrollView_->contentOffset().y});
  });
  restyle(index);
}

void HVScrollSegmentView::restyle(int index) {
  for (auto* button : buttons_) {
    button->titleLabel()->setFont(ui::Font::boldSystemFont(14));
    button->setSelected(false);
  }
  // An index without a button finds nothing here, leaving every tab unselected.
  if (auto* chosen = dynamic_cast<ui::Button*>(scrollView_->viewWithTag(kFirstTag + index))) {
    chosen->setSelected(true);
    chosen->titleLabel()->setFont(ui::Font::boldSystemFont(16));
  }
}

void HVScrollSegmentView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Moving the strip within the selection animation also scrolls it; setting x then would disturb
  // the arrow's own animation.
  if (!selectedTab_ || ui::Animation::isAnimating(*selectedTab_)) return;
  selectedTab_->setX(selected_ * width_ - scrollView.contentOffset().x);
}

}  // namespace hv
