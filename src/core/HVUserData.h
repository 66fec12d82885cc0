#pragma once
// The session store: one record per user who logged in on the device, and which is current,
// mirrored to the session file after every change. Every reader gets a copy taken under the
// store's lock. The token, secret and password are sealed in the file (HVSessionCipher).
#include "core/HVServerUserSettings.h"

#include <boost/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class HVUserData {
 public:
  using Text = std::optional<std::string>;
  // Fetches the server's user settings: the reply's body when the server said yes.
  using SettingsFetcher = std::function<std::optional<boost::json::object>()>;

  static constexpr std::string_view kNobody = "-1";

  static HVUserData& sharedInstance();

  // Every store below answers whether the session file now holds the change. When it does not
  // (a log line says why) the change stays in force in memory and goes out whole with the next
  // write that succeeds.

  // A copy of the whole session dictionary, secrets in the clear.
  boost::json::object data() const;
  bool setData(boost::json::object data);
  // The current record's key: a uid as text, or "-1" when nobody is logged in.
  std::string currentUid() const;
  // Text of an entry of the current record; nothing when the record or the entry is missing or null.
  std::optional<std::string> currentUserValue(std::string_view key) const;
  // A copy of the current record (empty when none); the record's settings become the current ones.
  boost::json::object getCurrentUserInforDic();

  // Stores a login; a missing argument keeps the stored value. With a token and a secret it
  // refreshes the settings and posts the login notification. The silent login's name is ignored.
  // A token or secret that is no credential (see isCredential) stores nothing and answers false.
  bool setUserName(const Text& userName, const Text& passWord, const Text& userID, const Text& userAvator,
                   const Text& token, const Text& secret);
  bool noNotificationSetUserName(const Text& userName, const Text& passWord, const Text& userID,
                                 const Text& userAvator, const Text& token, const Text& secret);
  // Stores a uid's profile figures and makes it current.
  bool setSex(const Text& sex, const Text& score, const Text& gold, const Text& userID);
  bool setReplyNoticeStatus(bool on);
  bool setReferMeStatus(bool on);
  bool setSoundAlertShow(bool on);
  bool setUserLocationShow(bool on);

  // Logout: token and secret emptied, the password dropped, nobody current, the file written
  // so, the live-video credentials emptied; a second write and the "loginout" notification
  // follow on the main thread.
  bool clearUserSetWithUid(const boost::json::value* uid);
  // The expired-token logout: the same without the main-thread tail and its notification.
  bool noNotificationClearUserSetWithUid(const boost::json::value* uid);
  void clearUserSetOnMainThread();
  bool saveToFile();

  // What a token or secret may be: empty (logged out) or up to 1024 printable ASCII characters
  // without blanks. Anything else would ride along in every request and could make them all fail.
  static bool isCredential(std::string_view text);

  // A login page is on screen (memory only).
  bool isLoginNow() const { return isLoginNow_; }
  void setIsLoginNow(bool isLoginNow) { isLoginNow_ = isLoginNow; }

  // The keychain slot that carries the device identifier.
  static bool saveKeyChainPassWord(std::string_view text);
  static std::optional<std::string> readKeyChainPassWord();
  static bool deletePassWord();

  // The credential of the start-up silent login (a build setting); logins under it never
  // become the session.
  static Text silentLoginCredential();

  // Server user settings. The fetcher is installed by the layer that owns the settings
  // service (the app, the test fixture); without one a refresh changes nothing.
  static void setUserSettingFetcher(SettingsFetcher fetcher);
  // Starts a refresh on the shared queue; the result is stored on the main thread.
  void loadData();
  std::shared_ptr<boost::json::object> getRefreshData();
  // A snapshot of the current settings with the accessors (forumSummaryShow … webviewTopbarMore)
  // and the per-board lookups.
  HVServerUserSettings userSettings() const;
  // The board's posting options; without settings starts a refresh and gives nothing.
  std::optional<TopicPropertyItems> getTopicPropertyWith(std::string_view boardId, bool forPost);

  // Replaces the session in memory only (empty: nobody logged in).
  void resetForTesting(boost::json::object data = {});
  // Reads the session file again, as a new launch does.
  void reloadFromFile();

  HVUserData(const HVUserData&) = delete;
  HVUserData& operator=(const HVUserData&) = delete;

 private:
  HVUserData();
  bool storeLogin(const Text& userName, const Text& passWord, const Text& userID, const Text& userAvator,
                  const Text& token, const Text& secret, bool notify);
  bool storeSwitch(std::string_view key, bool on);
  bool clearSession(const boost::json::value* uid);
  void storeRefreshedSettings(const boost::json::object& settings);

  // Callers hold mutex_.
  void adopt(boost::json::object data);
  void makeCurrent(std::string uid);
  boost::json::object takeCurrentRecord();
  // Changes the current record and writes the session file, unless the file already holds it all.
  bool updateCurrentRecord(const std::function<void(boost::json::object&)>& change);
  bool writeFile() const;

  mutable std::mutex mutex_;
  boost::json::object data_;
  // What the last good write put in the file; none once the session came from elsewhere.
  mutable std::optional<boost::json::object> written_;
  std::string currentUid_;
  std::optional<boost::json::object> currentUserSetting_;
  std::atomic<bool> isLoginNow_{false};
};

}  // namespace hv
