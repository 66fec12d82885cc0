/*
 * Registers demo stops that each open a list, wait for its first cards or rows and then for the
 * queue and the pictures to settle. The wall's own stops share wallStop, which opens a portal for
 * "newslist" and board 5 for other types; the two big-photo stops open different views and wait on
 * rows() instead.
 */
#include "topics/wall/HVWallTour.h"

#include <string>

#include "core/HVOperationQueue.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/HVTopicsTour.h"
#include "topics/portal/HVPortalsListComponentView.h"
#include "topics/wall/HVTopicPhotoListComponentView.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// Loads settle, then the pictures of the shown cards arrive (the site draws the big ones slowly).
void settleWall(TourContext& t) {
  // One idle moment is not enough: time passing can start new work, so the queue must come to rest
  // three times before the pictures are awaited.
  for (int round = 0; round < 3; ++round) {
    t.advance(0.5);
    t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  }
  waitForPictures(t);
}

// Board 5's topics all carry pictures: a text-only topic's card has an empty picture area.
void wallStop(int order, const std::string& name, const std::string& type, const std::string& style) {
  // The stop runs after wallStop has returned, so it takes its own copies of type and style.
  ui::testing::TourStops::shared().add(order, name, [type, style](TourContext& t) {
    HVBaseComponentView* view =
        type == "newslist" ? openTourPortal(t, type, style) : openTourList(t, type, style, "5", "编程");
    auto* wall = dynamic_cast<HVTopicPhotoListComponentView*>(view);
    t.advance(0.3);
    // A view of another class casts to null; the check keeps it from being dereferenced.
    t.pumpUntil([wall] { return wall && !wall->cards().empty(); });
    settleWall(t);
  });
}

}  // namespace

void addWallTourStops() {
  wallStop(480, "picture-wall-image", "topiclistSimple", "image");
  wallStop(481, "picture-wall-image2", "topiclistSimple", "image2");
  wallStop(482, "picture-wall-news-image2", "newslist", "image2");
  ui::testing::TourStops::shared().add(432, "topic-list-imageBig", [](TourContext& t) {
    auto* list = dynamic_cast<HVTopicListComponentView*>(openTourList(t, "topiclistSimple", "imageBig", "2", "茶馆"));
    t.advance(0.3);
    t.pumpUntil([list] { return list && !list->rows().empty(); });
    settleWall(t);
  });
  ui::testing::TourStops::shared().add(443, "portal-list-imageBig", [](TourContext& t) {
    auto* list = dynamic_cast<HVPortalsListComponentView*>(openTourPortal(t, "newslist", "imageBig"));
    t.advance(0.3);
    t.pumpUntil([list] { return list && !list->rows().empty(); });
    settleWall(t);
  });
}

}  // namespace hv
