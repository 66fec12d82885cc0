/*
 * Gathers the app's and the device's details into the parameter list for share requests.
 */
#include "share/FRSDevice.h"

#include <QLocale>

#include "api/kit/TSLKitDevice.h"
#include "core/HVPackageInfo.h"
#include "core/HVUserDefaults.h"

namespace hv {

std::vector<std::pair<std::string, std::string>> FRSDevice::commonParameters() {
  const auto& device = TSLKitDevice::shared();
  std::string country = QLocale::territoryToCode(QLocale::system().territory()).toStdString();
  // Missing values are sent as empty strings, so all eight keys are present; only an unknown
  // territory gets a real default, "CN". "version" is the system's version, not the app's.
  return {{"packageName", HVPackageInfo::bundleIdentifier().value_or("")},
          {"appKey", HVUserDefaults::standardUserDefaults().stringForKey(kAppKey).value_or("")},
          {"imei", getCFUUID()},
          {"lan", device.language()},
          {"cty", country.empty() ? std::string("CN") : country},
          {"ua", device.model()},
          {"version", device.systemVersion()},
          {"platType", "5"}};
}

std::string FRSDevice::getCFUUID() { return TSLKitDevice::shared().deviceId(); }

}  // namespace hv
