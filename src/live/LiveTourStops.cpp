#include "live/LiveTourStops.h"

#include "core/HVOperationQueue.h"
#include "framework/HVNavigationHelper.h"
#include "live/ZVLiveListView.h"
#include "platform/NavigationController.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"

namespace hv {
namespace {

using ui::testing::TourContext;

ZVLiveListView* shownLiveList(TourContext& t) {
  auto* top = t.navigation().topViewController();
  const auto lists = top ? ui::testing::findViews<ZVLiveListView>(top->view()) : std::vector<ZVLiveListView*>();
  return lists.empty() ? nullptr : lists.front();
}

}  // namespace

void addLiveTourStops() {
  ui::testing::TourStops::shared().add(900, "live-list", [](TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToZorvikLiveListAndModel(nullptr);
    ZVLiveListView* list = nullptr;
    t.pumpUntil([&] {
      list = shownLiveList(t);
      return list && list->videoListModel() && HVOperationQueue::GlobalQueue().operationCount() == 0;
    });
    if (!list || !list->videoListModel()) return t.skip();
    t.advance(1);
    t.pumpUntil([] { return false; }, 0.5);  // the covers arrive
    t.snapshot("live-list");
  });
}

}  // namespace hv
