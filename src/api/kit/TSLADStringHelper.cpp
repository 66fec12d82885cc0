/*
 * Builds ad addresses on the base address in TSLKitSettings, which is read anew at each call. A
 * picture address gets a size suffix chosen by display type, while a click link gathers the ad
 * fields, the target and the ad's ids into one query.
 */
#include "api/kit/TSLADStringHelper.h"

#include "api/kit/TSLHttpClientUtil.h"
#include "api/kit/TSLKitSettings.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {
namespace {

// Null stands for a display type with no picture variant, such as kkADDTLongText; the address is
// then returned unchanged.
const char* variantOf(int dt) {
  switch (dt) {
    case kkADDTLongImage:
      return "320x50";
    case kkADDTShortImage:
      return "160x50";
    case kkADDTBigImage:
      return "320x380";
    case kkADDTImageOrText:
      return "100x100";
    case kkADDTSearch:
      return "576x288";
    case kkADDTBigImageList:
      return "640x192";
    default:
      return nullptr;
  }
}

// The extension of the address's last path segment, "" when it has none.
std::string extensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

}  // namespace

std::string TSLADStringHelper::formatImageURLWithPath(const std::string& path, int dt) {
  const std::string base = TSLKitSettings::shared().adBaseUrl();
  const char* variant = variantOf(dt);
  // An empty base needs its own test, because find with an empty text matches every path at 0 and
  // would add the suffix to pictures of other hosts.
  if (base.empty() || !variant || path.find(base) == std::string::npos) return path;
  return path + "." + variant + "." + extensionOf(path);
}

std::string TSLADStringHelper::createAdUrlWithADModel(const TSLADModel& model, const std::string& du) {
  boost::json::object params;
  TSLADHttpClientUtil::addAdParams(params, false);
  // These are set after addAdParams, so they win over an ad field of the same name.
  params["du"] = du;
  params["aid"] = model.aid;
  params["po"] = model.po;
  const auto station = HVResources::readJson("Station-Setting.json");
  const auto* key = station ? hv_getObjectForKey(*station, "ForumKey") : nullptr;
  if (key && key->is_string()) params["ak"] = key->get_string();
  return TSLKitSettings::shared().adBaseUrl() + "clientapi/m/linkAd.do?" + TSLHttpClientUtil::queryWithParams(params);
}

}  // namespace hv
