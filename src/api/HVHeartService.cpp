/*
 * Sends two separate heartbeats through the shared request helper. The forum one is requested and
 * parsed into a model by getHeartModel; the platform one is assembled from package, device and
 * user values, and its reply is handed back unparsed.
 */
#include "api/HVHeartService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVUserData.h"

namespace hv {

namespace {

constexpr std::int32_t kForumHeartCode = 116;
constexpr std::int32_t kPlatformHeartCode = 112;

}  // namespace

json::value HVHeartService::requestHeartInfo() {
  return HVServiceSupport::request(kForumHeartCode, HVServiceSupport::commonBody());
}

// The base fields must be read first because rs decides whether the body is looked at. A failed
// reply still gives a model, with its notice parts absent.
std::shared_ptr<HVHeartModel> HVHeartService::parseDateWith(const json::value* reply) {
  auto model = std::make_shared<HVHeartModel>();
  model->parseBaseDateWithDic(reply);
  if (model->rs) model->parseHeartWithBody(hv_getObjectForKey(reply, "body"));
  return model;
}

std::shared_ptr<HVHeartModel> HVHeartService::getHeartModel() {
  const auto reply = requestHeartInfo();
  return parseDateWith(&reply);
}

json::value HVHeartService::requestTessalyHeartInfo() {
  // The app-builder's service learns which installation and user are alive, never their credentials.
  auto body = HVServiceSupport::bodyForAppBuilder();
  HVServiceSupport::setText(body, HVPackageInfo::bundleIdentifier(), "packageName");
  HVServiceSupport::setText(body, HVPackageInfo::displayName(), "appName");
  // Sent as text, while the two values below are numbers.
  body["sdkType"] = "1";
  body["forumType"] = 7;
  body["platType"] = 5;
  HVServiceSupport::setText(body, HVServiceSupport::deviceValue("IMSI"), "imsi");
  HVServiceSupport::setText(body, HVUserData::sharedInstance().currentUserValue("uid"), "userId");
  return HVServiceSupport::request(kPlatformHeartCode, body);
}

}  // namespace hv
