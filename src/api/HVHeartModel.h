#pragma once
#include "api/HVBaseModel.h"
#include "api/HVHeartExternInfoModel.h"
#include "api/HVHeartPmInfoModel.h"
#include "api/HVHeartReplyAtInfoModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace hv {

// What is new for the logged-in user. A part the reply lacks, or sends as something other
// than an object (a list for pmInfos), stays absent.
class HVHeartModel : public HVBaseModel {
 public:
  std::shared_ptr<HVHeartExternInfoModel> externInfoModel;
  std::shared_ptr<HVHeartReplyAtInfoModel> replyInfoModel;
  std::shared_ptr<HVHeartReplyAtInfoModel> atInfoModel;
  std::shared_ptr<HVHeartReplyAtInfoModel> friendInfoModel;
  std::optional<std::vector<HVHeartPmInfoModel>> pmInfos;  // elements that are not objects are skipped

  void parseHeartWithBody(const boost::json::value* body);
};

}  // namespace hv
