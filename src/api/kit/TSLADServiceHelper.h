#pragma once
// The two ad replies read into models; a reply that is not a JSON object gives nothing, and a wrong-typed
// field reads as 0 or empty.
#include <memory>
#include <optional>
#include <string_view>

#include "api/kit/TSLADModel.h"

namespace hv {

class TSLADServiceHelper {
 public:
  static std::shared_ptr<TSLADPositionModel> getAdPositionWithJson(std::string_view json);
  static std::optional<TSLADList> getAdListWithJson(std::string_view json);
};

}  // namespace hv
