/*
 * Splits a live reply into its result map on success, or its error code, text and alert flag
 * otherwise.
 */
#include "api/live/ZVBaseModel.h"

#include "api/live/ZVReading.h"

namespace hv {

void ZVBaseModel::parseBaseDateWithDic(const boost::json::value& reply) {
  const auto* map = reply.if_object();
  if (!map) return;
  rs = zvFlag(*map, "rs");
  if (rs) {
    if (const auto* value = map->if_contains("result"); value && value->is_object()) result = value->get_object();
    return;
  }
  errorCode = zvText(*map, "errorCode");
  errorInfo = zvText(*map, "errorDesc");
  // hasExpiredToken() reads errorCode, so that field has to be filled first.
  alert = zvFlag(*map, "type") && !hasExpiredToken();
}

const boost::json::object& ZVBaseModel::resultMap() const {
  // Static, so the returned reference outlives the call.
  static const boost::json::object kEmpty;
  return result ? *result : kEmpty;
}

}  // namespace hv
