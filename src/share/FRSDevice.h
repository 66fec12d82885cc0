#pragma once
// What every request of the share kit says about the app and the device, in the order it is sent.
#include <string>
#include <utility>
#include <vector>

namespace hv {

struct FRSDevice {
  static constexpr std::string_view kAppKey = "FerrunShareSDK_AppKey";
  // packageName, appKey, imei, lan, cty, ua, version, platType.
  static std::vector<std::pair<std::string, std::string>> commonParameters();
  // The app's own device id (one file for both).
  static std::string getCFUUID();
};

}  // namespace hv
