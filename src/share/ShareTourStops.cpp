/*
 * Registers three scripted stops that drive the real share screens against the demo server and
 * take snapshots. The helpers build on each other: openComposer opens the topic page, raises the
 * share grid, taps the one-key tile and waits for the sites to arrive. The stops share the grid's
 * sheet, the installed-app flags and the bindings kept by the server, so what one leaves behind
 * can show in the next.
 */
#include "share/ShareTourStops.h"

#include <boost/json/parse.hpp>
#include <memory>
#include <string>

#include "api/HVSocialLibraries.h"
#include "core/HVHttpTransport.h"
#include "core/HVOperationQueue.h"
#include "framework/HVNavigationHelper.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "share/FRSDevice.h"
#include "share/FRSGlobals.h"
#include "share/FRSShareAppController.h"
#include "share/FR_ShareSyncSeleController.h"
#include "share/HVShareFerrunHelp.h"
#include "share/HVSyncSettingController.h"
#include "share/QWActionView.h"
#include "share/QWGridMenu.h"
#include "share/ShareNewInputViewController.h"

namespace hv {
namespace {

using ui::testing::TourContext;

constexpr const char* kDemoTopic = "3";
constexpr const char* kAppKey = "Hq7bDemoSite2";

void idle(TourContext& t) {
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  // Runs after the queue is empty, to give time to work that finished operations leave for the
  // main loop.
  t.advance(1);
}

void installApps(bool installed) {
  for (const auto app : {HVSocialLibraries::App::WeChat, HVSocialLibraries::App::QQ, HVSocialLibraries::App::Weibo}) {
    HVSocialLibraries::shared().setInstalled(app, installed);
  }
}

HVShareMode demoTopic() {
  const std::string base = FRSBaseUrl();
  return {"周末一起去爬山吧", "天气转凉，正是登高的好时候。", base + "/forum-site/topic/" + kDemoTopic,
          base + "/forum-site/photo/3_xgsize.png"};
}

// The topic page, as the router opens it.
void openTopic(TourContext& t) {
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(std::nullopt, kDemoTopic,
                                                                                    std::nullopt, false, nullptr, nullptr);
  idle(t);
}

QWGridMenu* shownGrid() {
  auto& sheet = QWActionView::sharedActionView();
  // The empty test has to come before back(), which is undefined on an empty container. The cast
  // gives null when the top menu is not a grid.
  return sheet.superview() && !sheet.menus().empty() ? dynamic_cast<QWGridMenu*>(sheet.menus().back()) : nullptr;
}

// Does nothing when no grid is up, so a failed opening shows later as a missing composer.
void tapTile(int code) {
  if (auto* grid = shownGrid()) {
    for (auto* cell : grid->items()) {
      if (cell->button()->tag() == code) cell->button()->sendActionsForControlEvents(ui::TouchUpInside);
    }
  }
}

// Binds demo sites for this device as the member's browser would on their pages.
void bindDemoSites(std::initializer_list<std::int64_t> sites) {
  const std::string base = FRSBaseUrl();
  // Asked first to learn which member the server ties to this device, since the bind call needs
  // that id.
  const auto list = HVHttpTransport::exchangeGet(
      base + "/share/weibo/wbList.do?imei=" + FRSDevice::getCFUUID() + "&appKey=" + kAppKey, 10, 10);
  boost::system::error_code error;
  const auto reply = boost::json::parse(list.body.value_or(""), error);
  if (error || !reply.is_object() || !reply.as_object().contains("userId")) return;
  // Serializing turns a numeric id such as 12 into "12"; a JSON string would keep its quotes.
  const std::string member = boost::json::serialize(reply.as_object().at("userId"));
  for (const auto site : sites) {
    HVHttpTransport::exchangeGet(base + "/share/bind/allow.do?mark=" + std::to_string(site) + "&userId=" + member, 10,
                                 10);
  }
}

// Gives null if there is no root, nothing is presented, or something other than the share
// container is presented.
ShareNewInputViewController* shownComposer(TourContext& t) {
  auto* root = t.window().rootViewController();
  auto* container = root ? dynamic_cast<FRSShareAppController*>(root->presentedViewController()) : nullptr;
  return container ? container->composer() : nullptr;
}

ShareNewInputViewController* openComposer(TourContext& t) {
  openTopic(t);
  HVShareFerrunHelp::sharedInstance().sharePhotoWithPhotoUrl(demoTopic().shareIcon, nullptr, [](int, bool) {});
  t.advance(1);
  tapTile(kShareOneKey);
  t.advance(1);
  ShareNewInputViewController* page = nullptr;
  t.pumpUntil([&] {
    page = shownComposer(t);
    // Waits for exactly six rows, so a change in the number of demo sites has to be matched here.
    // The page is looked up again on each poll because the composer may not be up yet.
    return page && page->siteList() && page->siteList()->items().size() == 6;
  });
  idle(t);
  return page;
}

void closeComposer(TourContext& t) {
  // Guarded so that it can be called when no composer is showing; the idle wait runs either way.
  if (shownComposer(t)) t.window().rootViewController()->dismissViewControllerAnimated(false);
  idle(t);
}

}  // namespace

void addShareTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(850, "share-grid", [](TourContext& t) {
    installApps(true);
    openTopic(t);
    HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(demoTopic(), [](int, bool) {});
    t.advance(1);
    t.snapshot("share-grid");
    // The sheet is shared, so a grid left up would still be found by shownGrid() in a later stop.
    if (auto* grid = shownGrid()) QWActionView::sharedActionView().dismissMenu(grid, false);
    installApps(false);
  });
  stops.add(851, "share-composer", [](TourContext& t) {
    // Done before the composer opens, so that the list it loads already reports these two sites as
    // bound.
    bindDemoSites({2, 5});
    auto* page = openComposer(t);
    if (!page) return t.skip();
    for (auto* cell : ui::testing::findViews<HVSyncSiteTableViewCell>(page->siteList()->tableView())) {
      // Presses just the rows that are bound but not selected; rows already Selected are left as
      // they are.
      if (cell->siteSyncType() == SyncSiteFeed::Bound) cell->siteButton()->sendActionsForControlEvents(ui::TouchUpInside);
    }
    // The picture arrives separately from the site rows, so it needs its own wait before the
    // snapshot.
    t.pumpUntil([page] { return !page->imagePreview()->image().isNull(); });
    idle(t);
    t.snapshot("share-composer");
    closeComposer(t);
  });
  stops.add(852, "share-bind-page", [](TourContext& t) {
    auto* page = openComposer(t);
    if (!page) return t.skip();
    // Stays 0 when no site is unbound. No bind page is requested then, so the cast below gives
    // null and the stop is skipped before this value is used.
    std::int64_t unbound = 0;
    for (const auto& item : page->siteList()->items()) {
      if (item.siteSyncType1 == SyncSiteFeed::Unbound) {
        unbound = item.siteId1;
        page->siteList()->doSetSyncSiteWithSiteId(item.siteId1, item.siteUrl1);
        // One site is enough, and stopping here keeps a second bind page from being requested.
        break;
      }
    }
    t.advance(1);
    auto* bind = page->navigationController()
                     ? dynamic_cast<HVSyncSettingController*>(page->navigationController()->topViewController())
                     : nullptr;
    if (!bind) return t.skip();
    auto* web = bind->webView();
    // The load starts a moment after the request, so an empty address means it has not begun.
    t.pumpUntil([web] { return !web->isLoading() && !web->currentURL().empty(); }, 20);
    // A page can finish loading before anything is painted, so this waits for visible content as
    // well.
    t.pumpUntil([web] { return !ui::testing::drawsBlank(web); }, 10);
    idle(t);
    t.snapshot("share-bind-page");
    bindDemoSites({unbound});  // the member allows on the page
    // Passes the success address straight to the controller's web view callback, in place of a
    // real navigation. The binding above comes first, so the server already has it when the
    // controller reacts.
    bind->webViewShouldStartLoad(*bind->webView(), FRSBaseUrl() + "/share/bind/success.jsp",
                                 ui::WebViewNavigationType::Other);
    t.advance(1);
    idle(t);
    t.snapshot("share-bind-success");
    closeComposer(t);
  });
}

}  // namespace hv
