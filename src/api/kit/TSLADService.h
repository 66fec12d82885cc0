#pragma once
// The have-ad and get-ad requests, each falling back to its last good reply kept in user defaults.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/kit/TSLADModel.h"

namespace hv {

class TSLADService {
 public:
  static constexpr const char* kPositionCacheKey = "tsl_ad_position";
  static constexpr const char* kGroupCacheKey = "tsl_ad_group";

  TSLADService(std::string baseUrl, std::string appKey, std::string channelNo, std::int64_t userId);

  std::string requestHaveAd() const;
  std::string requestGetAd() const;
  std::shared_ptr<TSLADPositionModel> haveAd() const;
  std::optional<TSLADList> getAd() const;

  // The reply to use: the live one when it came, else the stored one. A reply is stored only when
  // it is a JSON object; a stored value that is not text counts as none.
  static std::string replyOrCached(const std::string& reply, const char* cacheKey);

 private:
  std::string request(const char* path, bool withPosition) const;

  std::string baseUrl_, appKey_, channelNo_;
  std::int64_t userId_;
};

}  // namespace hv
