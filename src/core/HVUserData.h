#pragma once
// The session store: one record per user who logged in on the device, and which is current.
#include <boost/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class HVUserData {
 public:
  static HVUserData& sharedInstance();

  // A copy of the whole session dictionary.
  boost::json::object data() const;
  // The current record's key: a uid as text, or "-1" when nobody is logged in.
  std::string currentUid() const;
  // Text of an entry of the current record; nothing when the record or the entry is missing or null.
  std::optional<std::string> currentUserValue(std::string_view key) const;

  // Quiet logout: the uid's token and secret become empty texts and nobody is current.
  void noNotificationClearUserSetWithUid(const boost::json::value* uid);

  // Replaces the whole session dictionary (empty: nobody logged in).
  void resetForTesting(boost::json::object data = {});

  HVUserData(const HVUserData&) = delete;
  HVUserData& operator=(const HVUserData&) = delete;

 private:
  HVUserData();

  mutable std::mutex mutex_;
  boost::json::object data_;
  std::string currentUid_;
};

}  // namespace hv
