#include <string>

#include "core/HVOperationQueue.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicsTour.h"
#include "topics/boards/HVBoardListSplitComponentView.h"

namespace hv {

namespace {

using ui::testing::TourContext;

void settle(TourContext& t) {
  t.advance(0.3);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
}

void splitStop(int order, const std::string& name, int tab) {
  ui::testing::TourStops::shared().add(order, name, [tab](TourContext& t) {
    auto* split = dynamic_cast<HVBoardListSplitComponentView*>(openTourList(t, "forumlist", "boardSplit", "", "版块"));
    settle(t);
    if (split && tab != HVBoardListSplitComponentView::kFollowedTab) split->buttonClickTopicListCategoryWithIndex(tab);
    t.advance(0.5);
  });
}

}  // namespace

void addMemberListsTourStops() {
  splitStop(450, "board-split-followed", HVBoardListSplitComponentView::kFollowedTab);
  splitStop(451, "board-split-category", 1);
}

}  // namespace hv
