/*
 * Adds one tour stop for each tab of two site modules, the gallery and the news. A stop finds its
 * module by title in the site's configuration, opens it through the navigation helper, selects the
 * tab and waits, first for the list's items and then for its pictures. It skips itself when the
 * module or its tab strip isn't there.
 */
#include <memory>
#include <string>

#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVSecondaryNavViewController.h"
#include "platform/NavigationController.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/HVTopicsTour.h"
#include "topics/portal/HVPortalsListComponentView.h"
#include "topics/wall/HVTopicPhotoListComponentView.h"
#include "widgets/HVSegmentedControl.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// Opens the site's module of that title as its row on the discover page does; null when the site has none.
HVSecondaryNavViewController* openModuleTitled(TourContext& t, const std::string& title) {
  // The module list comes with the site's configuration, so without one there is nothing to
  // search.
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  if (!config) return nullptr;
  for (const auto& module : config->moduleList) {
    if (!module || module->title != title) continue;
    auto link = std::make_shared<HVComponentModel>();
    link->type = "moduleRef";
    link->extParams = std::make_shared<HVExtParamsModel>();
    link->extParams->moduleId = std::to_string(module->moduleId);
    HVNavigationHelper::HVNavigationHelperPushToModule(link);
    t.advance(0.5);
    // Null as well when the module opened on a screen of another kind, such as one without tabs.
    return dynamic_cast<HVSecondaryNavViewController*>(t.navigation().topViewController());
  }
  return nullptr;
}

// The first kind of list found in the page decides, even if it is empty. A page that is missing
// these lists counts as empty, so the caller goes on waiting up to its limit.
bool hasItems(ui::View* page) {
  if (auto* wall = ui::testing::findView<HVTopicPhotoListComponentView>(page)) return !wall->cards().empty();
  if (auto* topics = ui::testing::findView<HVTopicListComponentView>(page)) return !topics->rows().empty();
  if (auto* portal = ui::testing::findView<HVPortalsListComponentView>(page)) return !portal->rows().empty();
  return false;
}

// The member taps the tab in the module's strip; the stop ends once its list and pictures are in.
void tabStop(int order, const std::string& name, const std::string& module, int tab) {
  // The title and the tab are captured by value, because the stop runs after this call has
  // returned.
  ui::testing::TourStops::shared().add(order, name, [module, tab](TourContext& t) {
    auto* page = openModuleTitled(t, module);
    if (!page || !page->segmentedControl()) return t.skip();
    page->segmentedControl()->setSelectedSegmentIndex(tab, false, true);
    t.advance(0.5);
    // The tab's page is asked for anew on each check, as it may not exist yet right after the
    // switch.
    t.pumpUntil([page, tab] { return hasItems(page->pageScroll()->getCurrentItem(tab)); });
    t.advance(0.5);
    // Items come before their pictures, so the queue is drained once the list is filled, and the
    // pictures are waited for last.
    t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
    t.advance(0.5);
    waitForPictures(t);
  });
}

}  // namespace

// Tabs are counted from 0 in the order of the module's strip. The stop names describe the layout
// expected there, but only the index selects it, so a change of the site's tab order has to be
// followed here.
void addLayoutListsTourStops() {
  tabStop(490, "gallery-tab-image", "图集", 0);
  tabStop(491, "gallery-tab-image2", "图集", 1);
  tabStop(492, "gallery-tab-imageBig", "图集", 2);
  tabStop(493, "news-tab-flat", "资讯", 0);
  tabStop(494, "news-tab-card", "资讯", 1);
  tabStop(495, "news-tab-neteaseNews", "资讯", 2);
  tabStop(496, "news-tab-imageBig", "资讯", 3);
  tabStop(497, "news-tab-image", "资讯", 4);
  tabStop(498, "news-tab-image2", "资讯", 5);
}

}  // namespace hv
