/*
 * Guards the whole-reply cache in both directions: a reply is checked through a throwaway envelope
 * before it is stored, and a stored object is wrapped back into a JSON value when read.
 */
#include "api/HVReplyCache.h"

#include "api/HVBaseModel.h"
#include "core/HVCache.h"

namespace hv {

void HVReplyCache::save(const boost::json::value& reply, int dataType, const std::optional<std::string>& dataKey) {
  if (!reply.is_object()) return;
  HVBaseModel envelope;
  envelope.parseBaseDateWithDic(&reply, HVReplySource::stored);
  // The envelope exists only for this check and is then discarded.
  if (envelope.hasExpiredToken()) return;
  HVCache::saveCacheWithData(&reply.get_object(), dataType, dataKey);
}

std::optional<boost::json::value> HVReplyCache::read(int dataType, const std::optional<std::string>& dataKey) {
  auto cached = HVCache::getCacheWidthDataType(dataType, dataKey);
  if (!cached) return std::nullopt;
  return boost::json::value(std::move(*cached));
}

}  // namespace hv
