/*
 * Fetches the square page's modules with one POST to the ad server and turns the reply into a
 * list. getSquare() joins the two steps, while the parser needs nothing but the text. A refused
 * reply gives nothing and an accepted one without modules an empty list, so callers can tell the
 * two apart.
 */
#include "api/kit/TSLSquareService.h"

#include <algorithm>
#include <limits>

#include "api/kit/TSLHttpClientUtil.h"
#include "api/kit/TSLKitJson.h"
#include "core/HVJson.h"

namespace hv {
namespace {

// A plain cast would wrap: 4294967297 would become 1 and pass for a real act. Clamping gives
// 2147483647 instead.
int squareInt32(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::optional<TSLSquareList> TSLSquareServiceHelper::getSquareListWithJson(std::string_view json) {
  const auto parsed = parseJson(json);
  const auto* reply = parsed ? kitObject(&*parsed) : nullptr;
  if (!reply || kitInteger(*reply, "rs") == 0) return std::nullopt;
  TSLSquareList modules;
  const auto* list = reply->if_contains("sdList");
  if (!list || !list->is_array()) return modules;
  for (const auto& element : list->get_array()) {
    const auto* map = kitObject(&element);
    // One malformed element does not cost the whole list; the others keep their order.
    if (!map) continue;
    modules.push_back({kitText(*map, "mn"), kitText(*map, "mpic"), kitInteger(*map, "mid"),
                       squareInt32(kitInteger(*map, "act")), squareInt32(kitInteger(*map, "native_cat"))});
  }
  return modules;
}

TSLSquareService::TSLSquareService(std::string baseUrl, std::string appKey, std::int64_t userId)
    : baseUrl_(std::move(baseUrl)), appKey_(std::move(appKey)), userId_(userId) {}

std::string TSLSquareService::requestSquare() const {
  return TSLADHttpClientUtil::doPostRequestWithUrl(
      "clientapi/m/getSquare.do", baseUrl_,
      boost::json::object{{"ak", appKey_}, {"po", "7001"}, {"uid", userId_}, {"ut", 0}});
}

std::optional<TSLSquareList> TSLSquareService::getSquare() const {
  return TSLSquareServiceHelper::getSquareListWithJson(requestSquare());
}

}  // namespace hv
