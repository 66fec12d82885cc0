/*
 * Shows n items as n + 2 pages side by side, with a copy of the last item in front and a copy of
 * the first behind, so a swipe past either end lands on a familiar picture. Timer steps, swipes
 * and dot taps all just move the scroll offset; scrollViewDidScroll derives the page, title and
 * dots from it. When a swipe settles on a copy, the offset jumps unanimated to the matching
 * original.
 */
#include "widgets/HVScrollFlashView.h"

#include <QPointer>
#include <cmath>

#include "core/HVGlobal.h"
#include "core/MainThread.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "widgets/HVPageControl.h"

namespace hv {

HVScrollFlashView::HVScrollFlashView(const ui::Rect& frame, std::vector<Item> items, std::string cellStyle)
    : ui::View(frame), items_(std::move(items)), cellStyle_(std::move(cellStyle)) {
  // Returns before build, so scroll_, title_ and dots_ stay null; startTimer checks scroll_ and
  // therefore starts nothing.
  if (items_.empty()) {
    auto* placeholder = new ui::ImageView(bounds());
    placeholder->setContentMode(ui::ContentMode::ScaleAspectFill);
    placeholder->setImage(ui::Image::named("fr_forum_adgg_bg.png"));
    addSubview(placeholder);
    return;
  }
  build();
}

HVScrollFlashView::~HVScrollFlashView() { stopTimer(); }

void HVScrollFlashView::build() {
  const int n = static_cast<int>(items_.size());
  const double width = w();
  const double height = h();
  std::vector<Item> pages;
  // Items A, B, C become pages C, A, B, C, A, so item k sits on page k + 1.
  pages.push_back(items_.back());
  pages.insert(pages.end(), items_.begin(), items_.end());
  pages.push_back(items_.front());

  scroll_ = new ui::ScrollView(ui::Rect{0, 0, width, height});
  scroll_->setPagingEnabled(true);
  scroll_->setShowsHorizontalScrollIndicator(false);
  scroll_->setShowsVerticalScrollIndicator(false);
  scroll_->setScrollsToTop(false);
  scroll_->setContentSize({(n + 2) * width, height});
  scroll_->setDelegate(this);
  addSubview(scroll_);
  for (int i = 0; i < n + 2; ++i) {
    auto* picture = new ui::ImageView(ui::Rect{i * width, 0, width, height});
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->setTag(i);
    picture->setImageWithURL(
        HVxgsizeReplacingByBig(CheckHttpURLReplaceHttpBaseWithString(pages[static_cast<std::size_t>(i)].picPath)),
        ui::Image::named("fr_forum_adgg_bg.png"));
    picture->setUserInteractionEnabled(true);
    new ui::TapGestureRecognizer(picture, [this, i](ui::GestureRecognizer&) {
      if (delegate) delegate->ScrollerFlashViewDidClicked(i);
    });
    scroll_->addSubview(picture);
  }
  // Opens on page 1, the first real item. The delegate is already set while dots_ is still null,
  // which is why scrollViewDidScroll returns early in that state.
  scroll_->setContentOffset({width, 0});

  auto* strip = new ui::View(ui::Rect{0, height - kStripHeight, width, kStripHeight});
  strip->setBackgroundColor(ui::Color::patternImage(ui::Image::named("fr_forum_card_bg1")));
  // The title gives up 10 points per dot plus 65 fixed points: with three items on a 320-point
  // banner it is 225 wide.
  title_ = new ui::Label(ui::Rect{11, 2, width - (n * 10 + 40) - 25, 20});
  title_->setTextColor(ui::Color::white());
  title_->setFont(ui::Font::systemFont(16));
  title_->setText(items_.front().title);
  strip->addSubview(title_);
  addSubview(strip);

  dots_ = new HVPageControl(1);
  dots_->defersCurrentPageDisplay = true;
  dots_->setOnColor(ui::Color::skin("fr_forum_portal_picture_button_h"));
  dots_->setOffColor(ui::Color::skin("fr_forum_portal_picture_button_n"));
  dots_->setIndicatorDiameter(6);
  dots_->setIndicatorSpace(6);
  dots_->setNumberOfPages(n);
  // Each item fewer than five moves the centre 6 points right: a "card" with three items gets 90 +
  // 12 = 102.
  const double shift = (cellStyle_ == "card" ? 90 : 110) + (5 - n) * 6;
  dots_->setCenter({width / 2 + shift, height - 10});
  dots_->addAction(
      [this](ui::Control&) {
        // The + 1 skips the copy on page 0.
        scroll_->setContentOffset({(dots_->currentPage() + 1) * w(), 0}, true);
      },
      ui::ValueChanged);
  addSubview(dots_);
}

void HVScrollFlashView::didMoveToSuperview() {
  if (superview() != nullptr) {
    startTimer();
  } else {
    stopTimer();
  }
}

void HVScrollFlashView::startTimer() {
  // Being moved to another parent must not start a second timer beside a running one.
  if (scroll_ == nullptr || isTimerRunning()) return;
  // A step already posted to the main thread can outlive the view, and invalidating the timer does
  // not recall it; the QPointer is null by then and the step is dropped.
  QPointer<HVScrollFlashView> self(this);
  timer_ = ui::Timer::scheduledTimerWithTimeInterval(kInterval, true, [self](ui::Timer&) {
    MainThread::instance().post([self] {
      if (self) self->advance();
    });
  });
}

void HVScrollFlashView::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void HVScrollFlashView::advance() {
  const double offset = scroll_->contentOffset().x;
  // With three items 320 wide the offset goes 320, 640, 960; since 960 is not below 3 * 320, the
  // next step returns to 320 without animation.
  if (offset < static_cast<double>(items_.size()) * w()) {
    scroll_->setContentOffset({offset + w(), 0}, true);
  } else {
    scroll_->setContentOffset({w(), 0}, false);
  }
}

void HVScrollFlashView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double width = scrollView.w();
  if (width <= 0 || dots_ == nullptr) return;  // still being built
  const int n = static_cast<int>(items_.size());
  // Rounds to the nearest page, switching at the halfway point: at width 320, offset 479 gives
  // page 1 and 480 gives page 2.
  currentPageIndex_ = static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
  int item = currentPageIndex_ - 1;
  dots_->setCurrentPage(item);
  // The copies lie outside the item range, n behind and -1 in front; wrapping them keeps the title
  // lookup inside items_.
  if (item >= n) item = 0;
  if (item < 0) item = n - 1;
  title_->setText(items_[static_cast<std::size_t>(item)].title);
  dots_->updateCurrentPageDisplay();
}

void HVScrollFlashView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const int n = static_cast<int>(items_.size());
  // Copy and original show the same picture, so the jump is not seen and the next swipe has a
  // neighbour on both sides.
  if (currentPageIndex_ == 0) scrollView.setContentOffset({n * scrollView.w(), 0}, false);
  if (currentPageIndex_ == n + 1) scrollView.setContentOffset({scrollView.w(), 0}, false);
}

void HVScrollFlashView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { dots_->updateCurrentPageDisplay(); }

}  // namespace hv
