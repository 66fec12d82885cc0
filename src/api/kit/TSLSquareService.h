#pragma once
// The square page's module list from the ad server; not cached.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/kit/TSLSquareModel.h"

namespace hv {

class TSLSquareServiceHelper {
 public:
  // Nothing for a reply that is not a JSON object or whose "rs" is 0 or missing.
  static std::optional<TSLSquareList> getSquareListWithJson(std::string_view json);
};

class TSLSquareService {
 public:
  TSLSquareService(std::string baseUrl, std::string appKey, std::int64_t userId);

  std::string requestSquare() const;
  std::optional<TSLSquareList> getSquare() const;

 private:
  std::string baseUrl_, appKey_;
  std::int64_t userId_;
};

}  // namespace hv
