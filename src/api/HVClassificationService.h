#pragma once
#include "api/HVClassificationModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

// Fetches the field definitions of one classified-topic sort id (request code 41).
class HVClassificationService {
 public:
  std::shared_ptr<HVClassificationModel> getClasificationWithSortid(const std::optional<std::string>& sortid) const;
  static std::shared_ptr<HVClassificationModel> parseDataWithDic(const boost::json::value* reply);
};

}  // namespace hv
