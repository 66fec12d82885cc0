// The forum client: launches against the configured site into its tabs in a phone-sized window, or, with
// --tour, plays the demo tour headless and writes its pictures.
#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "api/HVInstanceMessage.h"
#include "app/AppDelegate.h"
#include "app/HVCommandLine.h"
#include "app/HVLaunchSetup.h"
#include "app/HVRunEnd.h"
#include "app/HVScreenLayers.h"
#include "app/HVTourRunner.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"
#include "core/HVSecretStore.h"
#include "core/MainThread.h"
#include "framework/HVAppGlobals.h"
#include "platform/AnimationClock.h"
#include "platform/Application.h"
#include "platform/LauncherBadge.h"
#include "platform/QtMainThread.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "platform/WebView.h"

namespace {

// A run on the same data folder ends within 2 s once asked; a loaded machine may take longer.
constexpr auto kLastRunEndingBound = std::chrono::seconds(10);

// What this start was asked to hand over: the push file's map (a file that holds none is reported and
// skipped) and the address.
hv::HVInstanceMessage messageOf(const hv::HVCommandLine& line) {
  hv::HVInstanceMessage message;
  message.url = line.openUrl;
  if (line.push) {
    std::ifstream in(*line.push, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto payload =
        bytes.str().size() <= hv::HVInstanceMessage::kMaxBytes ? hv::parseJson(bytes.str()) : std::nullopt;
    if (payload && payload->is_object()) {
      message.push = payload->as_object();
    } else {
      std::cerr << "hvforum: " << line.push->string() << " holds no push payload (a JSON map); skipped\n";
    }
  }
  return message;
}

// A message from a later start reaches the app as the platform's push or address callback.
void deliver(const std::string& bytes) {
  const auto message = hv::HVInstanceMessage::decode(bytes);
  if (!message) return qWarning("single instance: message not understood");
  auto& application = ui::Application::shared();
  if (message->push) application.deliverRemoteNotification(*message->push);
  if (message->url) application.deliverOpenURL(*message->url, "hvforum");
  if (auto* window = hv::HVAppGlobals::shared().window()) {
    window->raise();
    window->activateWindow();
  }
}

// Launches, then plays the tour or runs the event loop; `launched` runs once the app can take messages, `ending` once
// the member's run is asked to end.
int run(const hv::HVCommandLine& line, const hv::HVInstanceMessage& message, const std::function<void()>& launched,
        const std::function<void()>& ending) {
  hv::AppDelegate delegate;
  if (line.tour) {
    delegate.didFinishLaunchingWithOptions({message.push, message.url});
    launched();
    const int written = hv::runTour(*line.tour);
    std::cout << written << " tour pictures in " << line.tour->string() << "\n";
    return written > 0 ? 0 : 1;
  }
  hv::HVRunEnd end(ending);
  const ui::QuitSignals quitSignals([&end] { end.request(); });
  delegate.didFinishLaunchingWithOptions({message.push, message.url});
  launched();
  return end.runLoop();
}

}  // namespace

int main(int argc, char** argv) {
  hv::HVReturnLargeBlocksWhenFreed();
  const auto line = hv::HVCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << "hvforum: " << line.error
              << "\nusage: hvforum [--site URL] [--chat-port PORT] [--data DIR] [--tour DIR] [--push FILE]"
                 " [--open-url URL]\n";
    return 2;
  }
  if (line.tour) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (line.data) hv::HVUseDataFolder(*line.data);
  // Before the session store first opens: its key lives in the store chosen here.
  hv::HVSecretStore::chooseAtStart();
  ui::WebView::prepareEngine();
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("hvforum"));
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);
  if (line.site) hv::HVUseSite(*line.site);
  if (line.chatPort) hv::HVUseLiveChatPort(*line.chatPort);
  hv::registerAllScreens();
  if (line.tour) {
    ui::AnimationClock::shared().runManually();
  } else {
    ui::AnimationClock::shared().runInRealTime();
    ui::Application::shared().setOpener(&ui::Application::openOnDesktop);
  }
  const auto message = messageOf(line);
  // Messages that come while launching wait until the app can show them.
  std::vector<std::string> early;
  bool launched = false;
  ui::SingleInstance inbox([&](const std::string& bytes) { launched ? deliver(bytes) : early.push_back(bytes); });
  // The desktop's launcher shows the badge of the client that runs (not the tour's, which has no desktop).
  std::optional<ui::LauncherBadge> launcher;
  if (!line.tour) {
    const auto folder = hv::HVPaths::libraryDirectory();
    switch (inbox.start(ui::SingleInstance::nameFor(folder.string()), message.encode(), folder / "hvforum.lock",
                        kLastRunEndingBound)) {
      case ui::SingleInstance::Start::HandedOver:
        return 0;
      case ui::SingleInstance::Start::StillTaken:
        std::cerr << "hvforum: the last run on " << folder.string() << " is still ending; start again later\n";
        return 1;
      case ui::SingleInstance::Start::Own:
        break;
    }
    ui::Application::shared().followSystemState();
    launcher.emplace("hvforum.desktop");
    ui::Application::shared().setBadgePublisher([&launcher](int badge) { launcher->publish(badge); });
  }
  const int code = run(
      line, message,
      [&] {
        launched = true;
        for (const auto& bytes : early) deliver(bytes);
      },
      [&inbox] { inbox.close(); });
  // Screens let go of their views late; they must be gone before the application takes the web engine down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ui::Application::shared().setBadgePublisher(nullptr);
  return code;
}
