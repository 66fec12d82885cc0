// The client's side of bench_app_start: the client as main() starts it, without the hand-over socket, until its
// first tab's frame is written to a PNG; with "tabs", after every tab was opened. Arguments: the site's address,
// the data folder, the PNG and "first" or "tabs". Exits 0 when the picture was written.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppDelegate.h"
#include "app/HVLaunchSetup.h"
#include "app/HVScreenLayers.h"
#include "core/HVSecretStore.h"
#include "core/MainThread.h"
#include "framework/HVBottomTabBarController.h"
#include "platform/AnimationClock.h"
#include "platform/QtMainThread.h"
#include "platform/WebView.h"
#include "platform/Window.h"

namespace {

constexpr int kTabSettleMs = 1500;

// Lets the loop run for a while: replies, pictures and layout land.
void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The client as main() starts it, without the hand-over socket; "tabs" opens every tab before the picture.
int clientChild(const std::string& site, const std::string& data, const std::string& png, bool everyTab) {
  hv::HVReturnLargeBlocksWhenFreed();
  hv::HVUseDataFolder(data);
  hv::HVSecretStore::chooseAtStart();
  ui::WebView::prepareEngine();
  static int argc = 1;
  static char name[] = "hvforum";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);
  hv::HVUseSite(site);
  hv::registerAllScreens();
  ui::AnimationClock::shared().runInRealTime();
  auto* delegate = new hv::AppDelegate();  // left to the process's end, as in the app
  delegate->didFinishLaunchingWithOptions({});
  if (everyTab) {
    auto& tabBar = *delegate->globalTabBar();
    for (std::size_t i = 0; i < tabBar.viewControllers().size(); ++i) {
      tabBar.setSelectedIndex(static_cast<int>(i));
      settle(kTabSettleMs);
    }
  }
  return delegate->window()->writePng(png, 2) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int status = clientChild(argv[1], argv[2], argv[3], std::string(argv[4]) == "tabs");
  std::fflush(nullptr);
  std::_Exit(status);  // the picture is written: what is measured ends here
}
