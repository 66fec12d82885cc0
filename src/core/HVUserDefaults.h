#pragma once
// Small preferences kept across runs in a JSON file in the user's config folder. Keys that
// hold credentials go to the secret store instead, so the file never carries a secret.
#include <boost/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class HVUserDefaults {
 public:
  static constexpr std::string_view kHeartTimeInterval = "heart_timeInterval";
  static constexpr std::string_view kUserAgent = "UserAgent";           // registered, never written
  static constexpr std::string_view kUserAgentHeader = "User-Agent";
  static constexpr std::string_view kZVUserToken = "ZVUserToken";       // secret
  static constexpr std::string_view kZVUserSecret = "ZVUserSecret";     // secret
  static constexpr std::string_view kZVUserId = "ZVUserId";
  static constexpr std::string_view kShareCurrentPlatform = "FerrunShareSDK_CurrentPlatform";
  // "%@_msg_userlist": the conversation list of one user.
  static std::string msgUserListKey(std::string_view uid);

  static HVUserDefaults& standardUserDefaults();

  // The stored value, else the registered default, else nothing.
  std::optional<boost::json::value> objectForKey(std::string_view key) const;
  // The value when it is a text.
  std::optional<std::string> stringForKey(std::string_view key) const;
  // The value read by the integer rule; 0 when unset.
  std::int64_t integerForKey(std::string_view key) const;

  // Written through to disk at once; a failed write keeps the value for this run.
  void setObject(const boost::json::value& value, std::string_view key);
  void removeObjectForKey(std::string_view key);
  // Answers for keys that hold nothing; kept in memory only.
  void registerDefaults(const boost::json::object& defaults);

  // Forgets what was read, so the next use reads the file under the current folders.
  static void resetForTesting();

 private:
  void loadIfNeeded() const;
  void persist() const;

  mutable std::mutex mutex_;
  mutable bool loaded_ = false;
  mutable boost::json::object values_;
  boost::json::object registered_;
};

}  // namespace hv
