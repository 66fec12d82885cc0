/*
 * Collects the values that live requests have in common into a fresh JSON map, which the services
 * then extend with their own keys. Everything is read again at each call, so a newly stored token
 * or position shows up in the next request.
 */
#include "api/live/ZVHTTPDictionary.h"

#include "api/HVServiceSupport.h"
#include "api/live/ZVLiveCredentials.h"
#include "core/HVPackageInfo.h"
#include "core/HVUserDefaults.h"

#include <sys/utsname.h>

namespace hv {
namespace {

void zvSetObject(boost::json::object& body, const std::optional<std::string>& value, std::string_view key) {
  if (value) body[key] = *value;
}

std::optional<std::string> zvSystemVersion() {
  utsname name{};
  if (::uname(&name) != 0) return std::nullopt;
  return std::string(name.release);
}

}  // namespace

boost::json::object ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody() {
  // One load supplies both token and secret, so a bind that stores new ones meanwhile cannot split
  // the pair.
  const auto credentials = ZVLiveCredentials::load();
  const auto& defaults = HVUserDefaults::standardUserDefaults();
  const auto device = HVServiceSupport::deviceValue("IMSI");
  boost::json::object body;
  zvSetObject(body, credentials.token, "token");
  zvSetObject(body, credentials.secret, "secret");
  zvSetObject(body, HVPackageInfo::buildVersion(), "version");
  // The same device value goes out under both spellings, and both keys are left out when there is
  // none.
  zvSetObject(body, device, "imsi");
  zvSetObject(body, device, "imse");
  body["platType"] = "ios";
  zvSetObject(body, defaults.stringForKey("ZVUserLongitude"), "lng");
  zvSetObject(body, defaults.stringForKey("ZVUserLatitude"), "lat");
  zvSetObject(body, zvSystemVersion(), "sysVersion");
  return body;
}

}  // namespace hv
