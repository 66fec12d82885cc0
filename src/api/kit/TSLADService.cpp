/*
 * Posts the two ad requests and passes each reply, or the stored one in its place, to
 * TSLADServiceHelper for reading. Both requests go through one private builder and differ in their
 * path and in the "po" field. Each kind of reply has its own key in user defaults, so stored
 * position rules are not read as ads.
 */
#include "api/kit/TSLADService.h"

#include "api/kit/TSLADServiceHelper.h"
#include "api/kit/TSLHttpClientUtil.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserDefaults.h"

namespace hv {

TSLADService::TSLADService(std::string baseUrl, std::string appKey, std::string channelNo, std::int64_t userId)
    : baseUrl_(std::move(baseUrl)), appKey_(std::move(appKey)), channelNo_(std::move(channelNo)), userId_(userId) {}

std::string TSLADService::request(const char* path, bool withPosition) const {
  boost::json::object params{{"ak", appKey_}, {"ch", channelNo_}, {"uid", userId_}};
  if (withPosition) params["po"] = 99;
  return TSLADHttpClientUtil::doPostRequestWithUrl(path, baseUrl_, std::move(params));
}

std::string TSLADService::requestHaveAd() const { return request("clientapi/m/haveAd.do", false); }
std::string TSLADService::requestGetAd() const { return request("clientapi/m/getAd.do", true); }

std::string TSLADService::replyOrCached(const std::string& reply, const char* cacheKey) {
  auto& defaults = HVUserDefaults::standardUserDefaults();
  if (reply != kkResponseConnectionFail && !isEmpty(std::string_view(reply))) {
    const auto parsed = parseJson(reply);
    if (parsed && parsed->is_object()) {
      // The raw text is stored, not the parsed value, so a stored reply later takes the same way
      // through the helper as a live one.
      defaults.setObject(boost::json::string(reply), cacheKey);
      return reply;
    }
  }
  // With nothing stored the result is "", which holds no JSON object, so haveAd gives null and
  // getAd gives no list.
  return defaults.stringForKey(cacheKey).value_or("");
}

std::shared_ptr<TSLADPositionModel> TSLADService::haveAd() const {
  return TSLADServiceHelper::getAdPositionWithJson(replyOrCached(requestHaveAd(), kPositionCacheKey));
}

std::optional<TSLADList> TSLADService::getAd() const {
  return TSLADServiceHelper::getAdListWithJson(replyOrCached(requestGetAd(), kGroupCacheKey));
}

}  // namespace hv
