#pragma once
// The device's own identifier and the device dictionary the requests read it from: kept in
// Documents and in the keychain, so it survives losing either one.
#include <boost/json.hpp>

#include <mutex>
#include <optional>
#include <string>

namespace hv {

class HVDeviceIdentity {
 public:
  static HVDeviceIdentity& sharedInstance();

  // The device id, made and stored on first need.
  std::string getCFUUID();
  // A copy of the device dictionary: FORUMID, IMSI, FORUMKEY and, after a fix, the position.
  boost::json::object data();
  // The position store's write: both coordinates as "%f" texts.
  void setPosition(double longitude, double latitude);

  // Forgets the dictionary so the next use rebuilds it under the current folders.
  void resetForTesting();

 private:
  HVDeviceIdentity() = default;
  boost::json::object& dictionary();

  std::mutex mutex_;
  std::mutex idMutex_;  // taken inside mutex_ when the dictionary is built, never the other way
  std::optional<boost::json::object> data_;
};

}  // namespace hv
