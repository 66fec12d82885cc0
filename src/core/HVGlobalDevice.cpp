// What the helpers read of the machine, the build's information and the network
// (declared in HVGlobal.h).
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unordered_map>

namespace hv {
namespace {

// What one probe tries and how long it waits for each address. The port and time-out here stand
// when the settings give no usable value.
struct ProbeTarget {
  std::string host;
  int port = 80;
  int timeoutMilliseconds = 5000;
};

// The mutex and the override it guards live inside functions, so they are made on first use and do
// not depend on the order in which globals are initialised. Touch probeOverride only with this
// mutex held.
std::mutex& probeMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<ProbeTarget>& probeOverride() {
  static std::optional<ProbeTarget> target;
  return target;
}

ProbeTarget resourceTarget() {
  const auto settings = HVResources::readJson("network.json");
  const json::value* root = settings ? &*settings : nullptr;
  ProbeTarget target;
  target.host = textIfPresent(hv_getObjectForKey(root, "reachabilityHost")).value_or("");
  if (const auto port = int32IfInRange(hv_getObjectForKey(root, "reachabilityPort"))) target.port = *port;
  // Whole milliseconds within a day; anything else keeps the default.
  const auto milliseconds = doubleOf(hv_getObjectForKey(root, "reachabilityTimeoutSeconds")) * 1000;
  // 2.5 seconds become 2500, while 0.0005 seconds give 0.5 and keep the default 5000. Checking the
  // range first also keeps the conversion to int defined, and a NaN fails both comparisons.
  if (milliseconds >= 1 && milliseconds <= 86400000) target.timeoutMilliseconds = static_cast<int>(milliseconds);
  return target;
}

ProbeTarget probeTarget() {
  {
    // The lock covers only copying the override; the settings file is read after it is released,
    // so a slow read does not block a thread setting a probe.
    std::lock_guard lock(probeMutex());
    if (probeOverride()) return *probeOverride();
  }
  return resourceTarget();
}

void overrideProbe(std::optional<ProbeTarget> target) {
  std::lock_guard lock(probeMutex());
  probeOverride() = std::move(target);
}

// Tries one address without blocking in connect: the socket is non-blocking, so a connection still
// being made reports EINPROGRESS and poll does the waiting. The socket is closed whatever the
// result, as only reachability matters.
bool connectsWithin(const addrinfo& address, int timeoutMilliseconds) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return false;
  bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd waiting{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // A socket becomes writable when connecting fails as well as when it succeeds, so SO_ERROR has
    // to tell the two apart. A poll that times out returns 0 and counts as not connected.
    connected = ::poll(&waiting, 1, timeoutMilliseconds) == 1 &&
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  ::close(fd);
  return connected;
}

// A credential's fixed prefix: the first two characters, or every "tencent" for QQ.
std::string withoutPrefix(std::string_view name, std::string scheme) {
  // "ab123" gives "123"; two characters or fewer give the empty text, which the caller treats as
  // no credential.
  if (name == "fr_wechat_secret" || name == "fr_weibo_appid") return scheme.size() > 2 ? scheme.substr(2) : "";
  if (name == "fr_tencent_appid") {
    // Each search starts from the beginning again, so a match formed by an erasure goes too:
    // "tentencentcent" becomes "tencent", then nothing.
    for (auto at = scheme.find("tencent"); at != std::string::npos; at = scheme.find("tencent")) scheme.erase(at, 7);
  }
  return scheme;
}

}  // namespace

std::string deviceModelForIdentifier(std::string_view identifier) {
  // The views point at string literals, which last as long as the program, so the map owns no
  // text.
  static const std::unordered_map<std::string_view, std::string_view> models = {
      {"iPhone1,1", "iPhone 2G (A1203)"},
      {"iPhone1,2", "iPhone 3G (A1241/A1324)"},
      {"iPhone2,1", "iPhone 3GS (A1303/A1325)"},
      {"iPhone3,1", "iPhone 4 (A1332)"},
      {"iPhone3,2", "iPhone 4 (A1332)"},
      {"iPhone3,3", "iPhone 4 (A1349)"},
      {"iPhone4,1", "iPhone 4S (A1387/A1431)"},
      {"iPhone5,1", "iPhone 5 (A1428)"},
      {"iPhone5,2", "iPhone 5 (A1429/A1442)"},
      {"iPhone5,3", "iPhone 5c (A1456/A1532)"},
      {"iPhone5,4", "iPhone 5c (A1507/A1516/A1526/A1529)"},
      {"iPhone6,1", "iPhone 5s (A1453/A1533)"},
      {"iPhone6,2", "iPhone 5s (A1457/A1518/A1528/A1530)"},
      {"iPhone7,1", "iPhone 6 Plus (A1522/A1524)"},
      {"iPhone7,2", "iPhone 6 (A1549/A1586)"},
      {"iPod1,1", "iPod Touch 1G (A1213)"},
      {"iPod2,1", "iPod Touch 2G (A1288)"},
      {"iPod3,1", "iPod Touch 3G (A1318)"},
      {"iPod4,1", "iPod Touch 4G (A1367)"},
      {"iPod5,1", "iPod Touch 5G (A1421/A1509)"},
      {"iPad1,1", "iPad 1G (A1219/A1337)"},
      {"iPad2,1", "iPad 2 (A1395)"},
      {"iPad2,2", "iPad 2 (A1396)"},
      {"iPad2,3", "iPad 2 (A1397)"},
      {"iPad2,4", "iPad 2 (A1395+New Chip)"},
      {"iPad2,5", "iPad Mini 1G (A1432)"},
      {"iPad2,6", "iPad Mini 1G (A1454)"},
      {"iPad2,7", "iPad Mini 1G (A1455)"},
      {"iPad3,1", "iPad 3 (A1416)"},
      {"iPad3,2", "iPad 3 (A1403)"},
      {"iPad3,3", "iPad 3 (A1430)"},
      {"iPad3,4", "iPad 4 (A1458)"},
      {"iPad3,5", "iPad 4 (A1459)"},
      {"iPad3,6", "iPad 4 (A1460)"},
      {"iPad4,1", "iPad Air (A1474)"},
      {"iPad4,2", "iPad Air (A1475)"},
      {"iPad4,3", "iPad Air (A1476)"},
      {"iPad4,4", "iPad Mini 2G (A1489)"},
      {"iPad4,5", "iPad Mini 2G (A1490)"},
      {"iPad4,6", "iPad Mini 2G (A1491)"},
      {"i386", "iPhone Simulator"},
      {"x86_64", "iPhone Simulator"},
  };
  const auto found = models.find(identifier);
  return std::string(found == models.end() ? identifier : found->second);
}

std::string HVGetCurrentDeviceModel() {
  utsname machine{};
  if (::uname(&machine) != 0) return {};
  // A machine reporting "x86_64" is named "iPhone Simulator"; a name the table lacks, such as
  // "aarch64", comes back as it is.
  return deviceModelForIdentifier(machine.machine);
}

std::string HVGetInfoDicKeyWithStr(std::string_view name) {
  const auto info = HVResources::readJson("Info.json");
  const auto* types = info ? hv_getObjectForKey(*info, "CFBundleURLTypes") : nullptr;
  if (!types || !types->is_array()) return {};
  for (const auto& entry : types->get_array()) {
    const auto* entryName = hv_getObjectForKey(entry, "CFBundleURLName");
    // The first entry with this name decides: each path below returns, so a later entry of the
    // same name is not consulted.
    if (!entryName || !entryName->is_string() || entryName->get_string() != name) continue;
    const auto* scheme = hv_objectAtIndex(hv_getObjectForKey(entry, "CFBundleURLSchemes"), 0);
    // isEmpty also covers a missing scheme, so it must come before the pointer is used. A number
    // other than 0 is not empty, hence the separate string test.
    if (isEmpty(scheme) || !scheme->is_string()) return {};
    std::string text(scheme->get_string());
    if (text.find("Tessaly") != std::string::npos) return {};
    text = withoutPrefix(name, std::move(text));
    // Tested after the prefix is cut, because a placeholder may stand behind it: for a name that
    // loses two characters, "ab{KEY}" becomes "{KEY}" and gives nothing.
    if (text.empty() || text.starts_with('{')) return {};
    return text;
  }
  return {};
}

bool isConnectionAvailable() {
  const ProbeTarget target = probeTarget();
  if (target.host.empty()) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(target.host.c_str(), std::to_string(target.port).c_str(), &hints, &found) != 0) return false;
  bool reachable = false;
  // Tries the resolved addresses, IPv4 or IPv6, in order until one connects. Each gets the full
  // time-out, so two silent ones can hold the caller for 10 seconds at the default 5000
  // milliseconds, besides the time taken to resolve the name.
  for (const addrinfo* address = found; address && !reachable; address = address->ai_next) {
    reachable = connectsWithin(*address, target.timeoutMilliseconds);
  }
  ::freeaddrinfo(found);
  return reachable;
}

void setConnectionProbe(std::string host, int port) {
  // Starts from the settings to keep their time-out, then replaces host and port. The result is a
  // snapshot: while it is in force, probes do not read the settings file.
  ProbeTarget target = resourceTarget();
  target.host = std::move(host);
  target.port = port;
  overrideProbe(target);
}

void setConnectionProbeForTesting(std::string host, int port) {
  // Clearing the override makes the next probe read the settings file again.
  if (host.empty()) return overrideProbe(std::nullopt);
  overrideProbe(ProbeTarget{std::move(host), port, 2000});
}

}  // namespace hv
