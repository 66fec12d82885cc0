#pragma once
#include "api/HVAboutModel.h"
#include "api/HVBaseModel.h"
#include "api/HVUpdataModel.h"

#include <boost/json/object.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// Uploads the user's position switch and the push token to the forum, and asks the update
// service about newer builds. Synchronous: run it off the main thread.
class HVSystemSettingService {
 public:
  std::shared_ptr<HVBaseModel> systemSetLocationWithHidden(bool hidden);
  std::shared_ptr<HVBaseModel> systemSetLocationWithDeviceToken(const std::string& deviceToken);
  std::shared_ptr<HVBaseModel> requestSettingWithDictionary(const boost::json::object& body);
  // Never null; a failed request gives isUpdateApp false and rs false.
  std::shared_ptr<HVUpdataModel> getUpdateNotice();

  // The running build's version code: "2.4.0" gives 20400, "1.2.13" gives 10213.
  static std::string getSystemVersionCode();
  static std::string versionCodeOf(std::optional<std::string_view> buildVersion);
  static std::shared_ptr<HVAboutModel> aboutWithName(std::string name, std::string desc);
};

}  // namespace hv
