// The in-app browser pushed on a site page to the page's first painted frame, against a bare QWebEngineView
// loading the same page in the same run; the engine is loaded before either is timed. "Painted" is the page's
// second animation frame after its load, marked in its title, the same way on both sides.
#include <benchmark/benchmark.h>

#include <QWebEngineView>
#include <memory>
#include <string>

#include "LocalSite.h"
#include "RatioReporter.h"
#include "framework/HVAppGlobals.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "web/HVWebViewController.h"
#include "web/WebRegistration.h"

namespace {

constexpr const char* kMarkPainted =
    "requestAnimationFrame(function () { requestAnimationFrame(function () { document.title = 'painted'; }); });";

hvbench::LocalSite& local() {
  static hvbench::LocalSite site = [] {
    ui::testing::ensureApplication();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    return hvbench::LocalSite("web-browser");
  }();
  return site;
}

std::string pageAddress() { return local().site().baseUrl() + "/web/invite-rule.html"; }

bool pumpFor(const std::function<bool()>& done) { return ui::testing::pumpUntil(done, std::chrono::seconds(30)); }

// The engine's process started and the page fetched once, before anything is timed.
void loadEngine() {
  static const bool loaded = [] {
    const auto address = QUrl(QString::fromStdString(pageAddress()));
    QWebEngineView view;
    bool done = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { done = true; });
    view.load(address);
    return pumpFor([&] { return done; });
  }();
  (void)loaded;
}

// The app's window with a navigation stack, as the browser is pushed onto.
struct AppWindow {
  AppWindow() {
    static const bool registered = (hv::registerWebScreens(), true);
    (void)registered;
    tabBar->setViewControllers({std::make_shared<ui::ViewController>()});
    nav->setNavigationBarHidden(true, false);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    hv::HVAppGlobals::shared().setWindow(&window);
    hv::HVAppGlobals::shared().setRoot(tabBar, nav);
  }
  ~AppWindow() { hv::HVAppGlobals::shared().resetForTesting(); }
  ui::Window window;
  std::shared_ptr<ui::TabBarController> tabBar = std::make_shared<ui::TabBarController>();
  std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(tabBar);
};

void BM_BrowserPushToPaint(benchmark::State& state) {
  loadEngine();
  AppWindow app;
  for (auto _ : state) {
    auto page = std::make_shared<hv::HVWebViewController>(pageAddress());
    page->setNeedBackBtn(true);
    app.nav->pushViewController(page, false);
    ui::WebView* web = page->webAppComponentView()->webView();
    if (!pumpFor([&] { return !web->isLoading() && !web->currentURL().empty(); })) {
      state.SkipWithError("the page did not load");
      break;
    }
    web->evaluateJavaScript(kMarkPainted, nullptr);
    if (!pumpFor([&] { return web->title() == "painted"; })) {
      state.SkipWithError("the page never painted");
      break;
    }
    state.PauseTiming();
    app.nav->popViewControllerAnimated(false);
    page.reset();
    ui::testing::pumpEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BrowserPushToPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareEngineViewToPaint(benchmark::State& state) {
  loadEngine();
  for (auto _ : state) {
    auto view = std::make_unique<QWebEngineView>();
    view->resize(320, 568);
    view->show();
    bool loaded = false;
    QObject::connect(view.get(), &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view->load(QUrl(QString::fromStdString(pageAddress())));
    if (!pumpFor([&] { return loaded; })) {
      state.SkipWithError("the page did not load");
      break;
    }
    view->page()->runJavaScript(QString::fromLatin1(kMarkPainted));
    if (!pumpFor([&] { return view->title() == QStringLiteral("painted"); })) {
      state.SkipWithError("the page never painted");
      break;
    }
    state.PauseTiming();
    view.reset();
    ui::testing::pumpEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareEngineViewToPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_BrowserPushToPaint/real_time", "BM_BareEngineViewToPaint/real_time"}});
}
