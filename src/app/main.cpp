// The forum client: launches against the configured site into its tabs in a phone-sized window, or, with
// --tour, plays the demo tour headless and writes its pictures.
#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "api/kit/TSLKitSettings.h"
#include "app/AppDelegate.h"
#include "app/HVCommandLine.h"
#include "app/HVScreenLayers.h"
#include "app/HVTourRunner.h"
#include "core/HVJson.h"
#include "core/HVSecretStore.h"
#include "core/MainThread.h"
#include "core/VIDAZ_Data.h"
#include "platform/AnimationClock.h"
#include "platform/Application.h"
#include "platform/QtMainThread.h"
#include "platform/WebView.h"

namespace {

void useDataFolder(const std::filesystem::path& folder) {
  const auto absolute = std::filesystem::absolute(folder);
  setenv("XDG_DATA_HOME", (absolute / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (absolute / "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (absolute / "config").c_str(), 1);
}

void useSite(const std::string& base) {
  auto& table = hv::VIDAZ_Data::sharedVIDAZ_Data();
  table.setSiteBase(base);
  table.setServiceBase(base);
  table.setPlatformBase(base);
  table.setWeChatBase(base);
  auto& kit = hv::TSLKitSettings::shared();  // the site stands in for the kit's services too
  kit.setAdBaseUrl(base + "/");
  kit.setWeatherBaseUrl(base + "/dp/");
  kit.setGeocoderUrls(base + "/geocoder/v2/", base + "/maps/api/geocode/json");
}

hv::LaunchOptions launchOptions(const hv::HVCommandLine& line) {
  hv::LaunchOptions options;
  options.url = line.openUrl;
  if (line.push) {
    std::ifstream in(*line.push);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto payload = hv::parseJson(bytes.str());
    if (payload && payload->is_object()) options.remoteNotification = payload->as_object();
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto line = hv::HVCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << "hvforum: " << line.error
              << "\nusage: hvforum [--site URL] [--data DIR] [--tour DIR] [--push FILE] [--open-url URL]\n";
    return 2;
  }
  if (line.tour) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (line.data) useDataFolder(*line.data);
  // Before the session store first opens: its key lives in the store chosen here.
  hv::HVSecretStore::chooseAtStart();
  ui::WebView::prepareEngine();
  QApplication app(argc, argv);
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);
  if (line.site) useSite(*line.site);
  hv::registerAllScreens();
  if (line.tour) {
    ui::AnimationClock::shared().runManually();
  } else {
    ui::AnimationClock::shared().runInRealTime();
    ui::Application::shared().setOpener(&ui::Application::openOnDesktop);
  }
  hv::AppDelegate delegate;
  delegate.didFinishLaunchingWithOptions(launchOptions(line));
  if (line.tour) {
    const int written = hv::runTour(*line.tour);
    std::cout << written << " tour pictures in " << line.tour->string() << "\n";
    return written > 0 ? 0 : 1;
  }
  return QApplication::exec();
}
