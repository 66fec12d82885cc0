#pragma once
// The site's member accounts: passwords kept as salted PBKDF2 hashes, sessions as random
// token and secret pairs that tests can expire on demand.
#include "ForumSite.h"
#include "SiteDb.h"

#include <boost/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace forumsite {

struct NewAccount {
  std::string userName, password, email, mobile;
  int gender = 0;
};

class SiteAccounts {
 public:
  // The page where a demo member reads the sign-up codes the site would have sent by SMS.
  static constexpr std::string_view kSmsInboxPath = "/forum-site/sms";

  // Creates the tables and the demo members (uids 1 to 5, password "123456").
  static void createTables(SiteDb& db);

  // The demo's circle: 小明 (2) and 小红, 阿强 follow each other, 小明 follows the admin, 李雷 follows 小明 (his
  // friend request is still open). Tests start without follows and make their own.
  static void seedDemoFollows(SiteDb& db);

  // The new uid; nothing when the name is taken or empty.
  static std::optional<std::int64_t> createAccount(SiteDb& db, const NewAccount& account);
  // The uid when the name exists and the password matches.
  static std::optional<std::int64_t> checkPassword(SiteDb& db, std::string_view userName, std::string_view password);
  static bool setPassword(SiteDb& db, std::int64_t uid, std::string_view password);
  static std::optional<std::int64_t> uidOfName(SiteDb& db, std::string_view userName);
  // The account row without its password columns; nothing for an unknown uid.
  static std::optional<boost::json::object> account(SiteDb& db, std::int64_t uid);

  // A new session: {"token", "secret"}.
  static boost::json::object openSession(SiteDb& db, std::int64_t uid);
  static void closeSession(SiteDb& db, std::string_view token);
  // Every open session of the uid stops working (tests use it for the expired-token path).
  static void expireSessionsOf(SiteDb& db, std::int64_t uid);

  enum class Check { Member, Missing, Expired };
  struct Caller {
    Check check = Check::Missing;
    std::int64_t uid = 0;
  };
  // Who sent the request, from its accessToken and accessSecret.
  static Caller caller(SiteDb& db, const RecordedRequest& request);

  // Runs `work` for a signed-in caller; otherwise the not-logged-in or expired-token reply.
  static boost::json::value asMember(SiteDb& db, const RecordedRequest& request,
                                     const std::function<boost::json::value(std::int64_t uid)>& work);

  // Login reply fields of a session: token, secret, uid, avatar, userName.
  static boost::json::object loginFields(SiteDb& db, std::int64_t uid, const boost::json::object& session);
};

}  // namespace forumsite
