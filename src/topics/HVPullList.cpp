/*
 * Supplies the parts that pull list screens share: delayed calls for the loader, the error text,
 * the load-failed cover and the top ad banner. The loader reports failure or success to the cover,
 * whose retry button starts a new load through the callback it was given.
 */
#include "topics/HVPullList.h"

#include "api/kit/TSLADModel.h"
#include "framework/HVAppGlobals.h"
#include "kit/TSLADView.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVIndicatorView.h"

namespace hv {

// Only the timer is filled in; fetches keep the default global queue.
HVListLoaderEnvironment pullListEnvironment(const void* owner) {
  HVListLoaderEnvironment environment;
  environment.after = [owner](double seconds, std::function<void()> call) {
    ui::DelayedCall::performAfterDelay(seconds, std::move(call), owner);
  };
  return environment;
}

void showListError(const std::string& text) { HVAlertViewShowWithTitleAutoDismiss(text, 1); }

// The cover is its own delegate, so a press on the indicator's retry button arrives in
// indicatorViewLoadFail().
class HVListFailureCover::Cover : public HVIndicatorView, public HVIndicatorViewDelegate {
 public:
  Cover(const ui::Rect& frame, std::function<void()> retry) : HVIndicatorView(frame), retry_(std::move(retry)) {
    setDelegate(this);
  }
  void indicatorViewLoadFail() override {
    // Set before the retry, so that a result arriving during the call isn't overwritten by the
    // loading state.
    setIndicatorType(Loading);
    if (retry_) retry_();
  }
  // Only its retry button takes touches: a pull on the list under it still reloads.
  ui::View* hitTest(ui::Point point) override {
    ui::View* hit = HVIndicatorView::hitTest(point);
    return hit == retryButton() ? hit : nullptr;
  }

 private:
  std::function<void()> retry_;
};

HVListFailureCover::HVListFailureCover(ui::View& list, std::function<void()> retry)
    : list_(list), retry_(std::move(retry)) {}

HVListFailureCover::~HVListFailureCover() {
  // The pointer is null if the cover was already deleted along with its host view.
  if (cover_) cover_->deleteLater();
}

void HVListFailureCover::show(bool failed) {
  if (!failed) {
    if (cover_) cover_->setIndicatorType(HVIndicatorView::Hidden);
    return;
  }
  if (!cover_) {
    ui::View* host = list_.superview();
    // A list not yet in a view shows no cover; the next failure tries again.
    if (!host) return;
    cover_ = new Cover(list_.frame(), retry_);
    cover_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    host->addSubview(cover_);
  }
  cover_->setIndicatorType(HVIndicatorView::Failed);
}

void addListTopBanner(ui::TableView& table) {
  auto* nav = HVAppGlobals::shared().navigationController();
  auto* banner = new TSLADView(nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this())
                                   : std::weak_ptr<ui::ViewController>());
  // Starts with no height; the kit's view sets its own once it has an ad.
  banner->setFrame({0, 0, ui::Screen::main().bounds().width(), 0});
  banner->showAdWithPosition(kkADPositionTopicListTop);
  table.setTableHeaderView(banner);
}

}  // namespace hv
