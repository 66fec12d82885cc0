/*
 * Builds and runs a looping picture banner. Items are collected first; drawSlideView then creates
 * the paging strip, the caption bar and its dots, and this class, as the strip's delegate,
 * supplies page views and hears which page is selected. Page numbers run far beyond the item
 * count, and page modulo drawnCount_ gives the item. Selecting a page restarts a one-shot timer
 * whose firing moves to the next page. Changing the items leaves the drawn pages as they are until
 * drawSlideView runs again.
 */
#include "kit/TSLSlideView.h"

#include <QPointer>
#include <cmath>

#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Timer.h"
#include "platform/Window.h"

namespace hv {

namespace {

ui::ImageView* dotAt(const ui::Rect& frame, const char* name) {
  auto* dot = new ui::ImageView(frame);
  dot->setImage(ui::Image::named(name));
  return dot;
}

}  // namespace

TSLSlideView::TSLSlideView(const ui::Rect& frame) : TSLSlideViewInterface(frame) {
  new ui::TapGestureRecognizer(this, [this](ui::GestureRecognizer&) { onclickItem(); });
}

TSLSlideView::~TSLSlideView() { stopTimer(); }

// An empty address or title is stored as no value, which later gives the placeholder picture or a
// blank caption. The item still counts and gets its own pages and dot.
void TSLSlideView::addSubInfoWithImageURL(const std::string& imageURL, const std::string& titleContent) {
  Item item;
  if (!imageURL.empty()) item.imagePath = imageURL;
  if (!titleContent.empty()) item.title = titleContent;
  dataArray_.push_back(std::move(item));
}

void TSLSlideView::clearSubInfos() { dataArray_.clear(); }

void TSLSlideView::drawSlideView() {
  // A redraw replaces what an earlier one built rather than stacking over it.
  removeDrawnViews();
  // Fixes the item count for this draw. Page modulo, dot positions and the wrap at the end all use
  // it, so items added or cleared later can't shift what a page number means.
  drawnCount_ = itemCount();
  if (drawnCount_ == 0) {
    drawPlaceholder();
    return;
  }
  imageScrollView_ = new TSLSlideScrollView(bounds());
  imageScrollView_->setPageDelegate(this);
  imageScrollView_->setPageCount(drawnCount_ * kPagesPerItem);
  addSubview(imageScrollView_);
  // The strip comes before the first page is chosen, because pageSelectedCurrentPosition returns
  // early while titleLabel_ is null.
  drawStrip();
  // The middle page always shows item 0: three items give 120 pages and a start at page 60, and 60
  // % 3 is 0. That leaves 20 full rounds on either side.
  imageScrollView_->setCurrentItem(drawnCount_ * kPagesPerItem / 2);
}

void TSLSlideView::drawStrip() {
  const double w = width();
  const int n = drawnCount_;
  titleBoxView_ = new ui::View({0, height() - kStripHeight, w, kStripHeight});
  addSubview(titleBoxView_);
  // Dots are placed from the right: with three items their left edges are w - 19, w - 28 and w -
  // 37, so dots_.front() belongs to the last item.
  for (int k = 1; k <= n; ++k) {
    dots_.push_back(dotAt({w - 10 - kDotPitch * k, 7, kDotPitch, 6}, "fr_forum_picture_rotate_n"));
    titleBoxView_->addSubview(dots_.back());
  }
  imageView_ = dotAt({w - 19, 7, kDotPitch, 6}, "fr_forum_picture_rotate_h");
  titleBoxView_->addSubview(imageView_);
  titleLabel_ = new ui::Label({10, 0, w - kDotPitch * n - 20, kStripHeight});
  titleLabel_->setBackgroundColor(ui::Color::clear());
  titleLabel_->setFont(ui::Font::systemFont(16));
  titleLabel_->setTextColor(ui::Color::white());
  titleBoxView_->addSubview(titleLabel_);
}

void TSLSlideView::drawPlaceholder() {
  placeholder_ = new ui::ImageView(bounds());
  placeholder_->setContentMode(ui::ContentMode::ScaleAspectFill);
  placeholder_->setClipsToBounds(true);
  placeholder_->setImage(ui::Image::named("fr_forum_portal_img"));
  addSubview(placeholder_);
}

// The label and the dots sit inside titleBoxView_, so their pointers are just cleared. The nulls
// matter: pageSelectedCurrentPosition and autoSlide test them to tell whether a banner is drawn.
void TSLSlideView::removeDrawnViews() {
  stopTimer();
  for (ui::View* view : std::initializer_list<ui::View*>{imageScrollView_, titleBoxView_, placeholder_}) {
    if (view == nullptr) continue;
    view->removeFromSuperview();
    delete view;
  }
  imageScrollView_ = nullptr;
  titleBoxView_ = nullptr;
  placeholder_ = nullptr;
  titleLabel_ = nullptr;
  imageView_ = nullptr;
  dots_.clear();
}

ui::View* TSLSlideView::pageItemViewWithPositon(int page) {
  auto* picture = new ui::ImageView(bounds());
  picture->setContentMode(ui::ContentMode::ScaleAspectFill);
  picture->setClipsToBounds(true);
  const ui::Image placeholder = ui::Image::named("fr_forum_portal_img");
  // With three drawn items page 61 gives item 1. With none the modulo would divide by zero, so
  // item 0 is taken.
  const int item = drawnCount_ > 0 ? page % drawnCount_ : 0;
  // Items cleared since the draw leave their pages with the placeholder.
  if (item < itemCount() && dataArray_[item].imagePath) {
    picture->setImageWithURL(*dataArray_[item].imagePath, placeholder);
  } else {
    picture->setImage(placeholder);
  }
  return picture;
}

void TSLSlideView::pageSelectedCurrentPosition(int page) {
  if (drawnCount_ == 0 || titleLabel_ == nullptr) return;
  currentPosition_ = page;
  const int n = drawnCount_;
  const int item = page % n;
  // Restarting here gives the new page a full interval, however it was reached.
  startTimer();
  const std::string title = item < itemCount() ? dataArray_[item].title.value_or("") : "";
  titleLabel_->setText(title);
  titleBoxView_->setContentsImage(isEmpty(title) ? ui::Image() : ui::Image::named("fr_forum_card_bg1"));
  QPointer<ui::ImageView> dot(imageView_);
  // Matches the spacing in drawStrip: with three items, item 0 lands at w - 37 and item 2 at w -
  // 19.
  const ui::Rect target{width() - (n - item) * kDotPitch - 10, 7, kDotPitch, 6};
  ui::Animation::animateWithDuration(0.3, [dot, target] {
    if (dot) dot->setFrame(target);
  });
}

// The timer fires once, so the pending one is dropped first and no two run side by side. The
// guarded pointer makes a firing after the banner's end do nothing.
void TSLSlideView::startTimer() {
  if (!isAutoSlide) return;
  stopTimer();
  QPointer<TSLSlideView> self(this);
  timer_ = ui::Timer::scheduledTimerWithTimeInterval(kAdvanceInterval, false, [self](ui::Timer&) {
    if (self) self->autoSlide();
  });
}

void TSLSlideView::stopTimer() {
  if (auto timer = timer_.lock()) timer->invalidate();
  timer_.reset();
}

bool TSLSlideView::isTimerRunning() const {
  const auto timer = timer_.lock();
  return timer && timer->isValid();
}

void TSLSlideView::autoSlide() {
  if (drawnCount_ == 0 || imageScrollView_ == nullptr) return;
  if (!isInWindow()) {
    // Out of sight (a covered screen or another tab): look again later instead of paging unseen.
    startTimer();
    return;
  }
  const int next = currentPosition_ + 1;
  // After the last page comes page 0. The page count is a multiple of drawnCount_, so the item
  // order holds: with three items page 119 shows item 2 and page 0 shows item 0.
  imageScrollView_->setCurrentItem(next < drawnCount_ * kPagesPerItem ? next : 0);
}

void TSLSlideView::onclickItem() {
  if (drawnCount_ == 0 || slideDelegate_ == nullptr) return;
  slideDelegate_->onClickSlideView(currentPosition_ % drawnCount_);
}

void TSLSlideView::didMoveToSuperview() {
  if (superview() == nullptr) {
    stopTimer();
  } else if (drawnCount_ > 0) {
    startTimer();
  }
}

// The topmost ancestor is a window only while the banner's view tree is attached to one.
bool TSLSlideView::isInWindow() { return dynamic_cast<ui::Window*>(rootView()) != nullptr; }

}  // namespace hv
