#include "web/WebTourStops.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "core/HVGlobal.h"
#include "core/VIDAZ_Data.h"
#include "platform/AlertPanel.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "web/HVWebViewController.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hv {
namespace {

using ui::testing::TourContext;

std::string siteAddress(const std::string& path) { return VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or("") + path; }

// A browser screen on a site page, once the page has loaded and drawn.
std::shared_ptr<HVWebViewController> openPage(TourContext& t, const std::string& path) {
  auto page = std::make_shared<HVWebViewController>(siteAddress(path));
  t.navigation().pushViewController(page, false);
  auto* web = page->webAppComponentView()->webView();
  t.pumpUntil([web] { return !web->isLoading() && !web->currentURL().empty(); }, 20);
  t.pumpUntil([web] { return !ui::testing::drawsBlank(web); }, 10);
  t.advance(0.5);
  return page;
}

}  // namespace

void addWebTourStops() {
  auto& tour = ui::testing::TourStops::shared();
  tour.add(800, "web-page", [](TourContext& t) { openPage(t, "/web/bridge.html"); });
  tour.add(801, "web-page-menu", [](TourContext& t) {
    auto page = openPage(t, "/web/bridge.html");
    page->loadTopBarButton(boost::json::parse(
        R"({"button2":{"type":"refresh"},"more":[{"name":"分享","value":"share"},{"name":"复制链接","value":"copy"},)"
        R"({"name":"扫一扫","value":"scan"}]})"));
    page->doSelectedMore();
    t.advance(0.5);
  });
  // The confirm waits in a loop of its own: the picture is taken, and the panel answered, from inside it.
  tour.add(802, "web-page-confirm", [](TourContext& t) {
    auto page = openPage(t, "/web/panels.html");
    auto shown = std::make_shared<QPointer<ui::AlertPanel>>();
    const int observer = ui::AlertPanel::addShowObserver([shown](ui::AlertPanel& panel) { *shown = &panel; });
    QTimer::singleShot(1000, [&t, shown] {
      t.snapshot("web-page-confirm");
      if (*shown) (*shown)->dismissWithClickedButtonIndex(0, false);
    });
    page->webAppComponentView()->webView()->evaluateJavaScript("setTimeout(ask, 0)", nullptr);
    t.pumpUntil([] { return false; }, 3);
    ui::AlertPanel::removeShowObserver(observer);
  });
}

}  // namespace hv
