/*
 * Drives the pull-up footer as a small state machine fed by the list's scroll events. Dragging
 * past the content's end switches between Normal and Pulling; letting go far enough enters
 * Loading, opens a bottom inset and tells the delegate. The owner must then report the outcome,
 * which closes the inset and sets the next state. state_ decides what is shown, while isLoading_
 * keeps a second request from starting during a load.
 */
#include "widgets/LoadMoreTableFooterView.h"

#include <algorithm>
#include <cmath>

#include "core/HVGlobal.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace hv {

namespace {
// Indexed by State, so the order must follow the enum from Pulling to NoPermission.
const char* const kStateKeys[] = {"pull_more_release", "pull_more_normal", "pull_more_loading",
                                  "pull_more_finish",  "pull_more_nodata", "pull_more_noperm"};
}  // namespace

LoadMoreTableFooterView::LoadMoreTableFooterView(const ui::Rect& frame, const std::string& arrowImageName,
                                                 const ui::Color& textColor)
    : ui::View(frame) {
  const double w = frame.width();
  setBackgroundColor(ui::Color::clear());

  statusLabel_ = new ui::Label(ui::Rect{0, 20, w, 20});
  statusLabel_->setAutoresizingMask(ui::FlexibleWidth);
  statusLabel_->setFont(ui::Font::boldSystemFont(13));
  statusLabel_->setTextAlignment(ui::TextAlignment::Center);
  statusLabel_->setTextColor(textColor);
  addSubview(statusLabel_);

  arrow_ = new ui::ImageView(ui::Rect{25, 10, 30, 55});
  arrow_->setContentMode(ui::ContentMode::ScaleAspectFit);
  if (!arrowImageName.empty()) arrow_->setImage(ui::Image::named(arrowImageName));
  addSubview(arrow_);

  activity_ = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::Gray);
  activity_->setFrame(ui::Rect{25, 22, 20, 20});
  addSubview(activity_);

  // Comes last because it uses the label, the arrow and the spinner created above.
  setState(Normal);
}

LoadMoreTableFooterView::LoadMoreTableFooterView(const ui::Rect& frame)
    : LoadMoreTableFooterView(frame, "", ui::Color::black()) {}

void LoadMoreTableFooterView::setBackgroundImage(const std::string& imageName) {
  setContentsImage(ui::Image::named(imageName));
}

void LoadMoreTableFooterView::setState(int state) {
  if (state >= Pulling && state <= NoPermission) statusLabel_->setText(HVLocalizedString(kStateKeys[state]));
  switch (state) {
    case Pulling:
      ui::Animation::animateWithDuration(kFlipDuration, [this] { arrow_->setTransform(QTransform()); });
      break;
    case Normal:
      if (state_ == Pulling) {
        ui::Animation::animateWithDuration(kFlipDuration, [this] { arrow_->setTransform(ui::makeRotation(M_PI)); });
      }
      activity_->stopAnimating();
      ui::Animation::performWithoutAnimation([this] {
        arrow_->setHidden(false);
        arrow_->setTransform(ui::makeRotation(M_PI));
      });
      break;
    case Loading:
      activity_->startAnimating();
      ui::Animation::performWithoutAnimation([this] { arrow_->setHidden(true); });
      break;
    // The three end states show only their text, with neither arrow nor spinner.
    case Finished:
    case NoData:
    case NoPermission:
      arrow_->setHidden(true);
      activity_->stopAnimating();
      break;
    default:
      break;
  }
  state_ = state;
}

double LoadMoreTableFooterView::scrollViewOffsetFromBottom(const ui::ScrollView& scrollView) {
  const double content = scrollView.contentSize().height;
  // Content 1000 high in a view of 600 scrolled to 500 gives 1000 - 1100 = -100, a pull of 100.
  // Content of 200 in the same view gives 0 at rest, because the smaller height is used.
  return content - (scrollView.contentOffset().y + std::min(scrollView.bounds().height(), content));
}

double LoadMoreTableFooterView::visibleTableHeightDiffWithBoundsHeight(const ui::ScrollView& scrollView) {
  const double visible = scrollView.bounds().height();
  return visible - std::min(visible, scrollView.contentSize().height);
}

void LoadMoreTableFooterView::setBottomInset(ui::ScrollView& scrollView, double bottom, double duration) {
  ui::ScrollView* target = &scrollView;
  auto apply = [target, bottom] {
    ui::EdgeInsets inset = target->contentInset();
    // Only the bottom changes; the other edges are read when the block runs, so an inset held by a
    // header stays.
    inset.bottom = bottom;
    target->setContentInset(inset);
  };
  if (duration > 0) {
    ui::Animation::animateWithDuration(duration, apply);
  } else {
    apply();
  }
}

void LoadMoreTableFooterView::prfRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
  const double d = scrollViewOffsetFromBottom(scrollView);
  if (state_ == Loading) {
    // The inset follows the pull up to 60: 30 points past the end give 30, and 90 give 60. For
    // content shorter than the view the empty space is added, so a gap of 400 makes these 430 and
    // 460. Back at the end it drops to 0.
    const double pull = d > 0 ? 0 : std::min(-d, kLoadingInset);
    setBottomInset(scrollView, pull == 0 ? 0 : pull + visibleTableHeightDiffWithBoundsHeight(scrollView), 0);
    return;
  }
  // Outside loading only a finger changes the state, so the spring back after letting go does not.
  if (!scrollView.isDragging()) return;
  // Both comparisons are strict, so at exactly 65 points the state stays as it is, though letting
  // go there still triggers.
  if (state_ == Pulling && d > -kTriggerDistance && d < 0 && !isLoading_) {
    setState(Normal);
  } else if (state_ == Normal && d < -kTriggerDistance && !isLoading_) {
    setState(Pulling);
  }
  if (scrollView.contentInset().bottom != 0) setBottomInset(scrollView, 0, 0);
}

void LoadMoreTableFooterView::prfRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
  if (scrollViewOffsetFromBottom(scrollView) <= -kTriggerDistance && !isLoading_) {
    // Loading is entered before the delegate is told, so a delegate that finishes at once is not
    // overwritten by a late Loading state.
    startAnimatingWithScrollView(scrollView);
    if (delegate_) delegate_->loadMoreTableFooterDidTriggerLoadMore(*this);
  }
}

void LoadMoreTableFooterView::startAnimatingWithScrollView(ui::ScrollView& scrollView) {
  isLoading_ = true;
  setState(Loading);
  setBottomInset(scrollView, visibleTableHeightDiffWithBoundsHeight(scrollView) + kLoadingInset, kInsetDuration);
}

void LoadMoreTableFooterView::prfRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView,
                                                                               int pullState) {
  // pullState is the state to show next; any value but Loading lets a new request start. The inset
  // closes in either case.
  isLoading_ = pullState == Loading;
  setBottomInset(scrollView, 0, kInsetDuration);
  setState(pullState);
}

void LoadMoreTableFooterView::onLoadMoreView() {
  // Asks for a page without touching the state or the inset, unlike a pull.
  if (delegate_) delegate_->loadMoreTableFooterDidTriggerLoadMore(*this);
}

}  // namespace hv
