/*
 * Drives the pull-down header from the list's scroll events. Dragging below the top switches
 * between Normal and Pulling, and letting go past the trigger distance enters Loading, holds the
 * content down with a top inset and tells the delegate. A refresh can also be started from code.
 * Either way the owner must report the end, which returns the header to Normal and closes the
 * inset. The delegate also says whether a load is running and when data last arrived.
 */
#include "widgets/PRFRefreshTableHeaderView.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "core/HVGlobal.h"
#include "core/HVUserDefaults.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace hv {

namespace {
// Indexed by State, in the enum's order.
const char* const kHeaderStateKeys[] = {"pull_refresh_release", "pull_refresh_normal", "pull_refresh_loading"};

// Gives local time as two-digit year, month and day with a 24-hour clock, 14 characters that fit
// the buffer. localtime_r fills the local struct instead of storage shared between threads.
std::string shortDateTime(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%y/%m/%d %H:%M", &local);
  return text;
}
}  // namespace

PRFRefreshTableHeaderView::PRFRefreshTableHeaderView(const ui::Rect& frame, const std::string& arrowImageName,
                                                     const ui::Color& textColor)
    : ui::View(frame) {
  const double w = frame.width();
  const double h = frame.height();
  setAutoresizingMask(ui::FlexibleWidth);
  setBackgroundColor(ui::Color::clear());

  lastUpdatedLabel_ = new ui::Label(ui::Rect{0, h - 30, w, 20});
  lastUpdatedLabel_->setAutoresizingMask(ui::FlexibleWidth);
  lastUpdatedLabel_->setFont(ui::Font::systemFont(12));
  lastUpdatedLabel_->setTextColor(textColor);
  lastUpdatedLabel_->setShadowColor(ui::Color::fromWhite(0.9));
  lastUpdatedLabel_->setShadowOffset({0, 1});
  lastUpdatedLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(lastUpdatedLabel_);

  statusLabel_ = new ui::Label(ui::Rect{0, h - 48, w, 20});
  statusLabel_->setAutoresizingMask(ui::FlexibleWidth);
  statusLabel_->setFont(ui::Font::boldSystemFont(13));
  statusLabel_->setTextColor(textColor);
  statusLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(statusLabel_);

  // The arrow's top is 65 above the bottom edge, so the whole arrow is in view just as the pull
  // reaches the trigger distance.
  arrow_ = new ui::ImageView(ui::Rect{25, h - 65, 30, 55});
  arrow_->setContentMode(ui::ContentMode::ScaleAspectFit);
  if (!arrowImageName.empty()) arrow_->setImage(ui::Image::named(arrowImageName));
  addSubview(arrow_);

  activity_ = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::Gray);
  activity_->setFrame(ui::Rect{25, h - 48, 20, 20});
  addSubview(activity_);

  // Needs all the subviews above. No delegate is set yet, so the date line starts empty.
  setState(Normal);
}

PRFRefreshTableHeaderView::PRFRefreshTableHeaderView(const ui::Rect& frame)
    : PRFRefreshTableHeaderView(frame, "", ui::Color::black()) {}

void PRFRefreshTableHeaderView::setBackgroundImage(const std::string& imageName) {
  setContentsImage(ui::Image::named(imageName));
}

std::string PRFRefreshTableHeaderView::textForState(int state) const {
  // Custom texts count only when there are exactly three; otherwise the localized ones are used.
  // Neither path checks the index, so state must be 0 to 2.
  if (statusTexts_.size() == 3) return statusTexts_[state];
  return HVLocalizedString(kHeaderStateKeys[state]);
}

// The state is taken before the arrow turns: opening an animation block during a list's spring back moves the
// list and calls back into the scroll handler, which must find the new state or it starts the turn again.
void PRFRefreshTableHeaderView::setState(int state) {
  const int previous = std::exchange(state_, state);
  switch (state) {
    case Pulling:
      statusLabel_->setText(textForState(Pulling));
      ui::Animation::animateWithDuration(kFlipDuration, [this] { arrow_->setTransform(ui::makeRotation(M_PI)); });
      break;
    case Normal:
      // The turn back is animated only when leaving Pulling; from Loading the arrow was hidden.
      if (previous == Pulling) {
        ui::Animation::animateWithDuration(kFlipDuration, [this] { arrow_->setTransform(QTransform()); });
      }
      statusLabel_->setText(textForState(Normal));
      activity_->stopAnimating();
      ui::Animation::performWithoutAnimation([this] {
        arrow_->setHidden(false);
        arrow_->setTransform(QTransform());
      });
      refreshLastUpdatedDate();
      break;
    case Loading:
      statusLabel_->setText(textForState(Loading));
      activity_->startAnimating();
      ui::Animation::performWithoutAnimation([this] { arrow_->setHidden(true); });
      break;
    default:
      break;
  }
}

void PRFRefreshTableHeaderView::refreshLastUpdatedDate() {
  const auto when = delegate_ ? delegate_->prfRefreshTableHeaderDataSourceLastUpdated(*this) : std::nullopt;
  if (!when) {
    lastUpdatedLabel_->setText({});
    return;
  }
  std::string text = "Last Updated: " + shortDateTime(*when);
  lastUpdatedLabel_->setText(text);
  // What is stored is the displayed line with its prefix, not a time value. When there is no date,
  // the earlier return leaves the stored line as it was.
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(text), kLastRefreshKey);
}

bool PRFRefreshTableHeaderView::delegateIsLoading() {
  // Without a delegate nothing counts as loading, so pulls still change the state.
  return delegate_ != nullptr && delegate_->prfRefreshTableHeaderDataSourceIsLoading(*this);
}

void PRFRefreshTableHeaderView::prfRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
  const double y = scrollView.contentOffset().y;
  if (state_ == Loading) {
    // The inset follows the content while it loads: an offset of -40 gives 40, -100 is held to 60,
    // and 20 gives 0, so the list can scroll up over the header.
    const double top = std::min(std::max(-y, 0.0), kLoadingInset);
    scrollView.setContentInset({top, 0, 0, 0});
    return;
  }
  // Only a drag changes the state; movement after letting go is ignored.
  if (!scrollView.isDragging()) return;
  const bool loading = delegateIsLoading();
  // Both tests are strict, so an offset of exactly -65 keeps the current state, while letting go
  // there does start a refresh.
  if (state_ == Pulling && y > -kTriggerDistance && y < 0 && !loading) {
    setState(Normal);
  } else if (state_ == Normal && y < -kTriggerDistance && !loading) {
    setState(Pulling);
  }
  if (scrollView.contentInset().top != 0) scrollView.setContentInset({});
}

void PRFRefreshTableHeaderView::prfRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
  // A second pull during a load must not ask again.
  if (state_ == Loading) return;
  if (scrollView.contentOffset().y <= -kTriggerDistance && !delegateIsLoading()) {
    // Loading is set before the delegate is told, so a delegate that finishes at once ends in
    // Normal and not in Loading.
    setState(Loading);
    ui::ScrollView* target = &scrollView;
    ui::Animation::animateWithDuration(kInsetDuration, [target] { target->setContentInset({kLoadingInset, 0, 0, 0}); });
    if (delegate_) delegate_->prfRefreshTableHeaderDidTriggerRefresh(*this);
  }
}

void PRFRefreshTableHeaderView::prfRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
  // Loading no more before the list moves, or its scrolling would hold the inset open.
  setState(Normal);
  ui::ScrollView* target = &scrollView;
  ui::Animation::animateWithDuration(kInsetDuration, [target] {
    target->setContentInset({});
    // A list at rest above its top would keep the header open; a finger still on it lets it go later.
    const ui::Point at = target->contentOffset();
    // An offset of -60 goes to 0, while a list scrolled down to 300 stays where the user left it.
    if (at.y < 0 && !target->isDragging()) target->setContentOffset({at.x, 0});
  });
}

// Starts a refresh without a pull and without asking whether one is running, so callers must avoid
// overlapping loads. The flag only decides whether the list slides down; the delegate is told in
// both cases.
void PRFRefreshTableHeaderView::onRefreshWithRefreshViewState(bool animated) {
  setState(Loading);
  if (animated) {
    // A header that is not directly inside a scroll view has nothing to move.
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(superview())) {
      ui::Animation::animateWithDuration(kInsetDuration, [scroll] {
        scroll->setContentInset({kLoadingInset, 0, 0, 0});
      });
    }
  }
  if (delegate_) delegate_->prfRefreshTableHeaderDidTriggerRefresh(*this);
}

}  // namespace hv
