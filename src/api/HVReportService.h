#pragma once
// A member's report about a user, a topic or a post.
#include "api/HVBaseModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVReportService {
 public:
  // reason: the report text, "[reason]own words"; idType: "user", "thread" or "post".
  std::shared_ptr<HVBaseModel> getReportWithId(const std::string& id, const std::string& reason,
                                               const std::string& idType);
  boost::json::value requestReportWithId(const std::string& id, const std::string& reason, const std::string& idType);
};

}  // namespace hv
