/*
 * Ties the class name of each list screen to a factory that builds it for a given frame, so the
 * screen registry can create bodies from a name alone. It then has each group of lists add its
 * demo tour stops. The factories capture nothing, so they depend on no state from the time of
 * registration.
 */
#include "topics/TopicsRegistration.h"

#include "framework/HVScreenRegistry.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/HVTopicsTour.h"
#include "topics/albums/HVAlbumListComponentView.h"
#include "topics/albums/HVPhotoListComponentView.h"
#include "topics/board/HVBoardPageTour.h"
#include "topics/board/HVTopicListComplexComponentView.h"
#include "topics/boards/HVBoardListComponentView.h"
#include "topics/boards/HVBoardListSplitComponentView.h"
#include "topics/member/HVPeripheryTopicListComponentView.h"
#include "topics/member/HVUserCentTopicListComponentView.h"
#include "topics/portal/HVPortalTour.h"
#include "topics/portal/HVPortalsListComponentView.h"
#include "topics/wall/HVTopicPhotoListComponentView.h"
#include "topics/wall/HVWallTour.h"

namespace hv {

void registerTopicsScreens() {
  auto& registry = HVScreenRegistry::shared();
  // The compiler checks the class in the factory but not the string beside it: when a screen is
  // renamed, the key and whoever asks for it have to change together. The factory returns a newly
  // made view and keeps no hold on it.
  registry.registerBody("HVTopicListComponentView",
                        [](const ui::Rect& frame) { return new HVTopicListComponentView(frame); });
  registry.registerBody("HVBoardListComponentView",
                        [](const ui::Rect& frame) { return new HVBoardListComponentView(frame); });
  registry.registerBody("HVBoardListSplitComponentView",
                        [](const ui::Rect& frame) { return new HVBoardListSplitComponentView(frame); });
  registry.registerBody("HVTopicListComplexComponentView",
                        [](const ui::Rect& frame) { return new HVTopicListComplexComponentView(frame); });
  registry.registerBody("HVAlbumListComponentView",
                        [](const ui::Rect& frame) { return new HVAlbumListComponentView(frame); });
  registry.registerBody("HVPhotoListComponentView",
                        [](const ui::Rect& frame) { return new HVPhotoListComponentView(frame); });
  registry.registerBody("HVUserCentTopicListComponentView",
                        [](const ui::Rect& frame) { return new HVUserCentTopicListComponentView(frame); });
  registry.registerBody("HVPeripheryTopicListComponentView",
                        [](const ui::Rect& frame) { return new HVPeripheryTopicListComponentView(frame); });
  registry.registerBody("HVPortalsListComponentView",
                        [](const ui::Rect& frame) { return new HVPortalsListComponentView(frame); });
  registry.registerBody("HVTopicPhotoListComponentView",
                        [](const ui::Rect& frame) { return new HVTopicPhotoListComponentView(frame); });
  // Adding these stops opens no screen: each one is stored as a callback with its order number,
  // and its list is built when the callback runs.
  addTopicsTourStops();
  addMemberListsTourStops();
  addLayoutListsTourStops();
  addBoardPageTourStops();
  addPortalTourStops();
  addWallTourStops();
}

}  // namespace hv
