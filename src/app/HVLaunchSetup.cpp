/*
 * Sets process-wide state before the app launches: the XDG folders, one base address copied into
 * every service table, the chat port and the allocator's mapping bound.
 */
#include "app/HVLaunchSetup.h"

#include <malloc.h>

#include <cstdlib>

#include "api/HVIncomingURL.h"
#include "api/kit/TSLKitSettings.h"
#include "api/live/ZVAPI_Data.h"
#include "core/HVGlobal.h"
#include "core/VIDAZ_Data.h"
#include "share/FRSGlobals.h"

namespace hv {

namespace {

// Whether the network is there is asked of the site itself, which may be a machine with no way out.
void probeSite(const std::string& base) {
  const auto parts = HVURLParts::parse(base);
  if (!parts || parts->port <= 0) return;
  std::string host = parts->host;
  // An IPv6 host comes bracketed in a URL, while a socket address is bare: "[::1]" becomes "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  setConnectionProbe(host, parts->port);
}

}  // namespace

// Made absolute first, so a later change of working directory can't move the folders; the final 1
// overwrites values inherited from the environment.
void HVUseDataFolder(const std::filesystem::path& folder) {
  const auto absolute = std::filesystem::absolute(folder);
  setenv("XDG_DATA_HOME", (absolute / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (absolute / "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (absolute / "config").c_str(), 1);
}

// Give the base without a trailing slash, as each suffix added here brings its own.
void HVUseSite(const std::string& base) {
  auto& table = VIDAZ_Data::sharedVIDAZ_Data();
  table.setSiteBase(base);
  table.setServiceBase(base);
  table.setPlatformBase(base);
  table.setWeChatBase(base);
  auto& kit = TSLKitSettings::shared();
  kit.setAdBaseUrl(base + "/");
  kit.setWeatherBaseUrl(base + "/dp/");
  kit.setGeocoderUrls(base + "/geocoder/v2/", base + "/maps/api/geocode/json");
  FRSSetBaseUrls(base, base);
  ZVAPI_Data::sharedInstance().setBaseAddress(base);
  probeSite(base);
}

void HVUseLiveChatPort(int port) { ZVAPI_Data::sharedInstance().setChatPort(port); }

// Setting the threshold at all stops glibc from adjusting it, even at 128 KiB, its usual starting
// value.
void HVReturnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

}  // namespace hv
