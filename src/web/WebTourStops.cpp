/*
 * Adds the web screens to the testing tour as numbered, named stops, each a function that brings a
 * screen into the state to be pictured. The helpers open a site page, sign in before opening a
 * screen, or run a search. Stops wait in two ways: pumpUntil lets events run until a condition
 * holds or its limit passes, for loads and requests, and advance moves the tour's clock, for
 * animations.
 */
#include "web/WebTourStops.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "api/HVLoginService.h"
#include "core/HVGlobal.h"
#include "core/HVOperationQueue.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVNavigationHelper.h"
#include "platform/AlertPanel.h"
#include "platform/CameraPicker.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "web/HVWebViewController.h"
#include "web/search/HVSearchTopicListComponentView.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hv {
namespace {

using ui::testing::TourContext;

// Without a site base the path comes back alone.
std::string siteAddress(const std::string& path) {
  return VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or("") + path;
}

// A browser screen on a site page, once the page has loaded and drawn.
std::shared_ptr<HVWebViewController> openPage(TourContext& t, const std::string& path) {
  auto page = std::make_shared<HVWebViewController>(siteAddress(path));
  t.navigation().pushViewController(page, false);
  // Read only after the push, since the component does not exist until the screen's loadView has
  // run.
  auto* web = page->webAppComponentView()->webView();
  // Not loading is also true of a view that has yet to begin, so an address is required as well.
  t.pumpUntil([web] { return !web->isLoading() && !web->currentURL().empty(); }, 20);
  // A finished load does not mean that the page has been painted, hence the second wait.
  t.pumpUntil([web] { return !ui::testing::drawsBlank(web); }, 10);
  t.advance(0.5);
  return page;
}

// An invitation screen as a member sees it, once its answer has been drawn.
void showAsMember(TourContext& t, const std::function<void()>& open) {
  // Signing in comes before opening, so that the requests the screen makes are already a member's.
  HVLoginService().loginAppWithUserName("阿强", "123456", "1", std::nullopt, std::nullopt);
  open();
  // An empty queue stands for the screen's requests being done; the half second after it leaves
  // time for drawing.
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
}

std::shared_ptr<HVComponentModel> activity() {
  auto component = std::make_shared<HVComponentModel>();
  component->type = "invite";
  component->title = HVLocalizedString("invite_activity_inviteactivity");
  component->extParams = std::make_shared<HVExtParamsModel>();
  component->extParams->topicId = "1";
  return component;
}

// The search screen after a search: its banner under the field, then the hits.
void showSearchResults(TourContext& t) {
  auto component = std::make_shared<HVComponentModel>();
  component->type = "search";
  HVNavigationHelper::HVNavigationHelperPushToSearch(component);
  t.advance(0.6);
  auto* top = t.navigation().topViewController();
  auto* search = top ? ui::testing::findView<HVSearchTopicListComponentView>(top->view()) : nullptr;
  // The search screen may not be the one on top, and then the stop is skipped instead of picturing
  // another screen.
  if (!search) return t.skip();
  search->textfield()->setText("谢谢");
  search->searchAction();
  // Ends with the first rows, or after the limit when the search finds nothing.
  t.pumpUntil([search] { return !search->tableDataArr().empty(); }, 10);
  t.advance(0.5);
  t.pumpUntil([] { return false; }, 1.0);  // the banner's and the rows' pictures come from the site
}

}  // namespace

void addWebTourStops() {
  auto& tour = ui::testing::TourStops::shared();
  tour.add(800, "web-page", [](TourContext& t) { openPage(t, "/web/bridge.html"); });
  tour.add(801, "web-page-menu", [](TourContext& t) {
    auto page = openPage(t, "/web/bridge.html");
    // There is no button1, so loadTopBarButton takes its menu branch: three rows under the more
    // button, with the refresh button to its left. The menu is created hidden and replaces the
    // default one, so doSelectedMore has to come afterwards.
    page->loadTopBarButton(boost::json::parse(
        R"({"button2":{"type":"refresh"},"more":[{"name":"分享","value":"share"},{"name":"复制链接","value":"copy"},)"
        R"({"name":"扫一扫","value":"scan"}]})"));
    page->doSelectedMore();
    t.advance(0.5);
  });
  // The confirm waits in a loop of its own: once its panel is up and faded in on the tour's clock, the picture is
  // taken, and the panel answered, from inside that loop.
  tour.add(802, "web-page-confirm", [](TourContext& t) {
    auto page = openPage(t, "/web/panels.html");
    bool answered = false;
    const int observer = ui::AlertPanel::addShowObserver([&t, &answered](ui::AlertPanel& panel) {
      // Put off with a zero timer so that it runs once the panel is up and its loop is turning.
      // The QPointer covers a panel that closes while the clock advances.
      QTimer::singleShot(0, [&t, &answered, shown = QPointer<ui::AlertPanel>(&panel)] {
        t.advance(0.5);
        t.snapshot("web-page-confirm");
        if (shown) shown->dismissWithClickedButtonIndex(0, false);
        answered = true;
      });
    });
    // The timeout lets the script evaluation return before the page asks; the confirm then opens
    // from the page's own event.
    page->webAppComponentView()->webView()->evaluateJavaScript("setTimeout(ask, 0)", nullptr);
    t.pumpUntil([&answered] { return answered; }, 20);
    // The observer refers to the local answered, so it has to go before this function returns.
    ui::AlertPanel::removeShowObserver(observer);
  });
  tour.add(825, "search-results", showSearchResults);
  tour.add(830, "article", [](TourContext& t) {
    showAsMember(t,
                 [] { HVNavigationHelper::HVNavigationHelperPushToInfoContentViewWithInfoId("3", nullptr, nullptr); });
  });
  tour.add(831, "article-comments", [](TourContext& t) {
    showAsMember(t, [] {
      HVNavigationHelper::HVNavigationHelperPushToInfoReplyListViewWithInfoId("3", "news", nullptr, nullptr);
    });
  });
  tour.add(832, "article-no-comments", [](TourContext& t) {
    showAsMember(t,
                 [] { HVNavigationHelper::HVNavigationHelperPushToInfoContentViewWithInfoId("2", nullptr, nullptr); });
  });
  tour.add(810, "qr-scanner", [](TourContext& t) {
    // Feeds the scanner a drawn 720 by 960 picture, so that the stop needs no real camera.
    ui::CameraPicker::setSourceFactory([] {
      return std::make_unique<ui::ImageCameraSource>(ui::Image(ui::testing::drawPhoto(57, {720, 960})));
    });
    HVNavigationHelper::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(false);
    t.advance(1.2);
    // The condition never holds, so events are handled for the whole half second.
    t.pumpUntil([] { return false; }, 0.5);
  });
  tour.add(811, "qr-scanner-no-camera", [](TourContext& t) {
    // Removes the picture source that the stop above may have set. If a camera is still available,
    // the state without one cannot be shown and the stop is skipped.
    ui::CameraPicker::setSourceFactory({});
    if (ui::CameraPicker::isCameraAvailable()) return t.skip();
    HVNavigationHelper::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(true);
    t.advance(0.6);
  });
  tour.add(820, "invite-activity", [](TourContext& t) {
    // The model is built inside the opening function, so after the sign-in.
    showAsMember(t, [] { HVNavigationHelper::HVNavigationHelperPushToInviteComponentModel(activity()); });
  });
  tour.add(821, "invite-face-to-face", [](TourContext& t) {
    showAsMember(t, [] { HVNavigationHelper::HVNavigationHelperPushToInviteFaceToFace(nullptr); });
  });
  tour.add(822, "invite-award",
           [](TourContext& t) { showAsMember(t, [] { HVNavigationHelper::HVNavigationHelperPushToMyAward("1"); }); });
}

}  // namespace hv
