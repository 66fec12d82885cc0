// Registration, login, logout, account switch, phone codes, social-platform binding,
// profile and password changes, and profile pages.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SiteReplies.h"
#include "QQLogin.h"
#include "SiteSwitches.h"

#include <openssl/rand.h>

#include <string>

namespace forumsite {
namespace {

using R = SiteReplies;
using A = SiteAccounts;

// Runs before the routes are added, since the handlers query these tables without checking for
// them.
void createAccountTables(SiteDb& db) {
  A::createTables(db);
  // The phone number is the key, so only its latest code exists; asking for a new one replaces the
  // old.
  db.exec(
      "CREATE TABLE IF NOT EXISTS sms_codes (mobile TEXT PRIMARY KEY, code TEXT NOT NULL, "
      "verified INTEGER NOT NULL DEFAULT 0, sent_at INTEGER NOT NULL DEFAULT 0)");
  // The check on id allows a single row, the site's current time in seconds.
  db.exec("CREATE TABLE IF NOT EXISTS site_clock (id INTEGER PRIMARY KEY CHECK (id = 1), now INTEGER NOT NULL)");
  db.exec("CREATE TABLE IF NOT EXISTS phone_checked_members (uid INTEGER PRIMARY KEY)");
  // One platform identity leads to one account, while an account may have several identities.
  db.exec(
      "CREATE TABLE IF NOT EXISTS platform_bindings (platform TEXT NOT NULL, openid TEXT NOT NULL, "
      "uid INTEGER NOT NULL, PRIMARY KEY (platform, openid))");
  db.exec(
      "CREATE TABLE IF NOT EXISTS follows (uid INTEGER NOT NULL, target INTEGER NOT NULL, "
      "PRIMARY KEY (uid, target))");
  db.exec(
      "CREATE TABLE IF NOT EXISTS blacklist (uid INTEGER NOT NULL, target INTEGER NOT NULL, "
      "PRIMARY KEY (uid, target))");
}

// Joins four random bytes into a 32-bit number and keeps its last six decimal digits. The zeros in
// front matter: bytes 0, 0, 1, 2 make 258, which becomes "000258".
std::string sixDigits() {
  unsigned char bytes[4] = {};
  RAND_bytes(bytes, sizeof bytes);
  std::uint32_t value = 0;
  for (const unsigned char byte : bytes) value = value << 8 | byte;
  value %= 1000000;
  auto text = std::to_string(value);
  return std::string(6 - text.size(), '0') + text;
}

// Both limits are in seconds of the site clock, not of real time.
constexpr std::int64_t kResendSeconds = 120;
constexpr std::int64_t kCodeLifeSeconds = 600;

// Reads 0 until advanceSiteClock has stored a time. The code checks use only differences between
// two readings, so the starting point does not matter.
std::int64_t siteNow(SiteDb& db) {
  const auto rows = db.query("SELECT now FROM site_clock WHERE id = 1");
  return rows.empty() ? 0 : rows.front().at("now").as_int64();
}

// A phone number counts as checked once its latest code was confirmed.
bool mobileVerified(SiteDb& db, const std::string& mobile, const std::string& code) {
  // The request has to repeat the confirmed code; the phone number alone is not enough.
  // sendMobileCode sets verified back to 0, which ends the standing of an earlier code.
  return !db.query("SELECT 1 FROM sms_codes WHERE mobile = ? AND code = ? AND verified = 1", {mobile, code}).empty();
}

// Opens the session first, because its token is part of the login fields.
boost::json::value sessionReply(SiteDb& db, std::int64_t uid, std::string_view info) {
  return R::success(A::loginFields(db, uid, A::openSession(db, uid)), info);
}

boost::json::value registration(SiteDb& db, const RecordedRequest& request) {
  NewAccount account{R::typedField(request, "username").value_or(""), R::typedField(request, "password").value_or(""),
                     R::typedField(request, "email").value_or(""), R::fieldOr(request, "mobile"), 0};
  // A fast registration ignores the name and password that were sent, so the check for empty
  // values applies only to the other branch.
  if (R::fieldOr(request, "fastRegister") == "1") {
    // The server names a fast account itself; only its token ever logs it in.
    account.userName = "游客" + sixDigits();
    account.password = sixDigits() + sixDigits();
  } else if (account.userName.empty() || account.password.empty()) {
    return R::failure("用户名和密码不能为空");
  }
  // The phone number is optional, but a given one must have been confirmed. This stands before
  // createAccount so that a refusal leaves no account behind.
  if (!account.mobile.empty() && !mobileVerified(db, account.mobile, R::fieldOr(request, "code"))) {
    return R::failure("手机号未通过验证");
  }
  const auto uid = A::createAccount(db, account);
  if (!uid) return R::failure("用户名已存在");
  return sessionReply(db, *uid, "注册成功");
}

// Returns isValidation so that a client can tell two refusals apart: 0 after a wrong password, 1
// when the password was right but a phone check is still due.
boost::json::value login(SiteDb& db, const RecordedRequest& request) {
  const auto mobile = R::field(request, "mobile");
  // The presence of the field counts, not its content: an empty number is looked up like any other
  // and refused, since sendMobileCode stores only numbers of 11 digits.
  if (mobile && !mobileVerified(db, *mobile, R::fieldOr(request, "code"))) {
    return R::failure("手机号未通过验证");
  }
  // A confirmed phone does not replace the password; name and password are checked either way.
  const auto uid = A::checkPassword(db, R::typedField(request, "username").value_or(""),
                                    R::typedField(request, "password").value_or(""));
  if (!uid) {
    auto refused = R::failure("用户名或密码错误");
    refused.as_object()["isValidation"] = 0;
    return refused;
  }
  // Comes after the password check, so the request for a phone check is seen only by someone who
  // knows the password. A login that brings a confirmed number has already passed above.
  if (!mobile && !db.query("SELECT 1 FROM phone_checked_members WHERE uid = ?", {*uid}).empty()) {
    auto check = R::failure("请先验证手机号");
    check.as_object()["isValidation"] = 1;
    return check;
  }
  auto reply = sessionReply(db, *uid, "");
  reply.as_object()["isValidation"] = 0;
  return reply;
}

boost::json::value logout(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t) {
    // The session to close is named by the token in the request, so the member's uid is not
    // needed.
    A::closeSession(db, R::fieldOr(request, "accessToken"));
    return R::success({}, "已退出登录");
  });
}

// Accounts that share the member's (non-empty) phone number.
boost::json::array repeatList(SiteDb& db, std::int64_t uid) {
  boost::json::array names;
  // Joins the accounts table with itself: a is the member, b the others with the same number.
  // Without the test for an empty number, all accounts that have no phone would count as one
  // group.
  for (const auto& row : db.query(
           "SELECT b.username FROM accounts a JOIN accounts b ON a.mobile = b.mobile AND a.uid <> b.uid "
           "WHERE a.uid = ? AND a.mobile <> '' ORDER BY b.uid",
           {uid})) {
    names.push_back(boost::json::object{{"userName", row.at("username")}});
  }
  return names;
}

// No password is asked for; being in repeatList is what permits the switch, so a change to that
// query also changes who may switch to whom.
boost::json::value switchAccount(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto name = R::fieldOr(request, "username");
    for (const auto& entry : repeatList(db, uid)) {
      // The name was just read from the accounts table, which is why the uid is used without a
      // check.
      if (entry.at("userName").as_string() == name) return sessionReply(db, *A::uidOfName(db, name), "");
    }
    return R::failure("不能切换到该账号");
  });
}

// Serves two kinds of request: type "password" changes the password and ends there, while anything
// else updates gender and avatar.
boost::json::value updateUser(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    if (R::fieldOr(request, "type") == "password") {
      const auto account = A::account(db, uid);
      // The current password is checked again even though the member is logged in, under the name
      // stored for the uid rather than one from the request.
      if (!A::checkPassword(db, account->at("username").as_string(), R::typedField(request, "oldPassword").value_or(""))) {
        return R::failure("原密码错误");
      }
      const auto newPassword = R::typedField(request, "newPassword").value_or("");
      if (newPassword.empty()) return R::failure("新密码不能为空");
      A::setPassword(db, uid, newPassword);
      // Ends all sessions of the member, including the one making this request. It must come
      // before sessionReply, which would otherwise have its new token deleted at once.
      db.run("DELETE FROM sessions WHERE uid = ?", {uid});
      return sessionReply(db, uid, "密码修改成功");
    }
    // The default of -1 lies outside 0 to 2, so a missing gender leaves the stored one alone. An
    // out-of-range value is skipped in the same way, and the reply still reports success.
    const auto gender = R::integerField(request, "gender", -1);
    if (gender >= 0 && gender <= 2) db.run("UPDATE accounts SET gender = ? WHERE uid = ?", {gender, uid});
    if (const auto avatar = R::field(request, "avatar")) {
      db.run("UPDATE accounts SET avatar = ? WHERE uid = ?", {*avatar, uid});
    }
    return R::success({}, "修改成功");
  });
}

// A table name cannot be a bound parameter, so it becomes part of the SQL text; callers must pass
// fixed names. The direction matters: from is the member who follows or blocks, to is the target.
bool related(SiteDb& db, std::string_view table, std::int64_t from, std::int64_t to) {
  return !db.query("SELECT 1 FROM " + std::string(table) + " WHERE uid = ? AND target = ?", {from, to}).empty();
}

// The statement must take the uid as its single parameter and return one row with a column n, as
// count(*) does.
std::int64_t countOf(SiteDb& db, std::string_view sql, std::int64_t uid) {
  return db.query(sql, {uid}).front().at("n").as_int64();
}

boost::json::array credits(const boost::json::object& account) {
  return {boost::json::object{{"type", "credits"}, {"title", "积分"}, {"data", account.at("score")}},
          boost::json::object{{"type", "extcredits2"}, {"title", "金币"}, {"data", account.at("gold")}}};
}

boost::json::value userInfo(SiteDb& db, const RecordedRequest& request) {
  const auto viewer = A::caller(db, request);
  // Only an expired token is refused here. Callers who are not members may read profiles, but the
  // relations below are then all 0.
  if (viewer.check == A::Check::Expired) return R::expiredToken();
  // Without a userId the caller's own profile is meant.
  const auto uid = R::integerField(request, "userId", viewer.uid);
  const auto account = A::account(db, uid);
  if (!account) return R::failure("用户不存在");
  const bool own = viewer.check == A::Check::Member && viewer.uid == uid;
  const bool follows = viewer.check == A::Check::Member && related(db, "follows", viewer.uid, uid);
  // Friends are two members who follow each other. The reverse direction is queried only if the
  // first one holds.
  const bool friends = follows && related(db, "follows", uid, viewer.uid);
  // The accounts sharing the phone number are listed only for the owner; others get an empty list.
  // The email address further down follows the same rule.
  boost::json::object body{
      {"repeatList", own ? repeatList(db, uid) : boost::json::array{}},
      {"profileList", boost::json::array{boost::json::object{{"type", "signature"}, {"title", "签名"},
                                                             {"data", account->at("signature")}}}},
      {"creditList", credits(*account)},
      {"creditShowList", credits(*account)}};
  return R::success({{"flag", 1},
                     {"is_black", viewer.check == A::Check::Member && related(db, "blacklist", viewer.uid, uid) ? 1 : 0},
                     {"isFriend", friends ? 1 : 0},
                     {"is_follow", follows ? 1 : 0},
                     {"icon", account->at("avatar")},
                     {"name", account->at("username")},
                     {"email", own ? account->at("email") : boost::json::value("")},
                     {"status", 1},
                     {"gender", account->at("gender")},
                     {"score", account->at("score")},
                     {"gold_num", account->at("gold")},
                     {"topic_num", 0},
                     {"photo_num", countOf(db, "SELECT count(*) AS n FROM album_photos WHERE uid = ?", uid)},
                     {"reply_posts_num", 0},
                     {"essence_num", 0},
                     {"follow_num", countOf(db, "SELECT count(*) AS n FROM follows WHERE uid = ?", uid)},
                     {"friend_num", countOf(db,
                                            "SELECT count(*) AS n FROM follows f JOIN follows g ON f.target = g.uid "
                                            "AND g.target = f.uid WHERE f.uid = ?",
                                            uid)},
                     {"userTitle", account->at("title")},
                     {"body", std::move(body)}});
}

boost::json::value sendMobileCode(SiteDb& db, const RecordedRequest& request) {
  const auto mobile = R::fieldOr(request, "mobile");
  // Requires exactly 11 characters, all digits. smsInbox also depends on this, as it writes the
  // number into its page as it is.
  if (mobile.size() != 11 || mobile.find_first_not_of("0123456789") != std::string::npos) {
    return R::failure("手机号格式不正确");
  }
  const auto now = siteNow(db);
  const auto sent = db.query("SELECT sent_at FROM sms_codes WHERE mobile = ?", {mobile});
  // A number without an earlier code passes at once. With a code sent at 0, a request at 119 is
  // refused and one at 120 goes through.
  if (!sent.empty() && now - sent.front().at("sent_at").as_int64() < kResendSeconds) {
    return R::failure("验证码已发送，请稍后再试");
  }
  // Replacing deletes the old row and inserts a new one, which resets verified and gives a new
  // rowid. smsInbox needs that rowid to put the latest code first when several were sent at the
  // same clock time.
  db.run("INSERT OR REPLACE INTO sms_codes (mobile, code, verified, sent_at) VALUES (?, ?, 0, ?)",
         {mobile, sixDigits(), now});
  return R::success({}, "验证码已发送");
}

// The demo has no phones: the codes the site "sent" are read on this page, newest first.
RawReply smsInbox(SiteDb& db) {
  std::string messages;
  for (const auto& row : db.query("SELECT mobile, code FROM sms_codes ORDER BY sent_at DESC, rowid DESC LIMIT 20")) {
    messages += "<li>" + std::string(row.at("mobile").as_string()) + "：验证码 <b>" +
                std::string(row.at("code").as_string()) + "</b></li>";
  }
  if (messages.empty()) messages = "<li>还没有发出的验证码</li>";
  return {"text/html; charset=utf-8",
          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>短信收件箱</title></head><body>"
          "<h2>短信收件箱</h2><ul>" +
              messages + "</ul></body></html>"};
}

// Marks the code as confirmed but keeps the row, because registration and login look for it
// afterwards through mobileVerified.
boost::json::value checkMobileCode(SiteDb& db, const RecordedRequest& request) {
  const auto mobile = R::fieldOr(request, "mobile");
  const auto code = R::fieldOr(request, "code");
  const auto rows = db.query("SELECT sent_at FROM sms_codes WHERE mobile = ? AND code = ?", {mobile, code});
  if (code.empty() || rows.empty()) return R::failure("验证码错误");
  // A code still counts at exactly 600 seconds and has expired at 601.
  if (siteNow(db) - rows.front().at("sent_at").as_int64() > kCodeLifeSeconds) return R::failure("验证码已过期");
  db.run("UPDATE sms_codes SET verified = 1 WHERE mobile = ?", {mobile});
  return R::success({}, "验证成功");
}

// Identities count only with a token the site's QQ page or the WeChat endpoint issued for them.
bool identityValid(SiteDb& db, const RecordedRequest& request) {
  // Platform "20" is checked against the QQ identities and "30" against the WeChat tokens; other
  // values are refused before any lookup. The token and the openId must belong together, so a
  // token issued for one identity does not prove another.
  const auto platform = R::fieldOr(request, "platformId");
  const auto openId = R::fieldOr(request, "openId");
  if (openId.empty() || (platform != "20" && platform != "30")) return false;
  if (platform == "20") return qqIdentityIssued(db, openId, R::fieldOr(request, "oauthToken"));
  return !db.query("SELECT 1 FROM wechat_tokens WHERE access_token = ? AND openid = ?",
                   {R::fieldOr(request, "oauthToken"), openId})
              .empty();
}

// Does not look at the token itself, so callers must run identityValid first.
std::optional<std::int64_t> boundUid(SiteDb& db, const RecordedRequest& request) {
  const auto rows = db.query("SELECT uid FROM platform_bindings WHERE platform = ? AND openid = ?",
                             {R::fieldOr(request, "platformId"), R::fieldOr(request, "openId")});
  if (rows.empty()) return std::nullopt;
  return rows.front().at("uid").as_int64();
}

// Looks up a platform identity. A bound one is logged in at once with register 0. An unbound one
// gets register 1 and its openId and token back, the values platformSave expects in the next step.
boost::json::value platformInfo(SiteDb& db, const RecordedRequest& request) {
  if (!identityValid(db, request)) return R::failure("授权已失效，请重新授权");
  const auto uid = boundUid(db, request);
  if (!uid) {
    return R::success({{"body", {{"register", 1}, {"openId", R::fieldOr(request, "openId")},
                                 {"oauthToken", R::fieldOr(request, "oauthToken")}}}});
  }
  auto fields = A::loginFields(db, *uid, A::openSession(db, *uid));
  fields["register"] = 0;
  return R::success({{"body", std::move(fields)}});
}

// Binds an identity to an existing account, proven by its password, or to a newly created one. The
// identity is checked again because this is a request of its own and need not follow platformInfo.
boost::json::value platformSave(SiteDb& db, const RecordedRequest& request) {
  if (!identityValid(db, request)) return R::failure("授权已失效，请重新授权");
  // Checked before an account is created; otherwise the insert below would collide with the
  // table's key after the new account had been stored.
  if (boundUid(db, request)) return R::failure("该账号已绑定");
  const auto name = R::typedField(request, "username").value_or("");
  const auto password = R::typedField(request, "password").value_or("");
  std::optional<std::int64_t> uid;
  const auto act = R::fieldOr(request, "act");
  if (act == "bind") {
    uid = A::checkPassword(db, name, password);
    if (!uid) return R::failure("用户名或密码错误");
  } else if (act == "register") {
    if (name.empty() || password.empty()) return R::failure("用户名和密码不能为空");
    const auto gender = R::integerField(request, "gender", 0);
    // The fourth value, the phone number, stays empty, and a gender outside 0 to 2 is stored as 0.
    uid = A::createAccount(db, {name, password, R::typedField(request, "email").value_or(""), "",
                                gender >= 0 && gender <= 2 ? static_cast<int>(gender) : 0});
    if (!uid) return R::failure("用户名已存在");
  } else {
    return R::failure("未知操作");
  }
  // Reached only with a uid, since each failing branch above has returned.
  db.run("INSERT INTO platform_bindings (platform, openid, uid) VALUES (?, ?, ?)",
         {R::fieldOr(request, "platformId"), R::fieldOr(request, "openId"), *uid});
  return R::success({{"body", A::loginFields(db, *uid, A::openSession(db, *uid))}});
}

}  // namespace

// The first call stores the seconds themselves, which matches siteNow reading 0 before it; later
// calls add to them. Calls with 120 and then 30 leave the clock at 150.
void advanceSiteClock(SiteDb& db, std::int64_t seconds) {
  db.run("INSERT INTO site_clock (id, now) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET now = now + ?",
         {seconds, seconds});
}

// Makes login ask this member for a confirmed phone number. Calling it again for the same uid
// changes nothing.
void requirePhoneCheck(SiteDb& db, std::int64_t uid) {
  db.run("INSERT OR IGNORE INTO phone_checked_members (uid) VALUES (?)", {uid});
}

// The handlers keep a reference to the site's database, so it must live as long as the routes are
// in use.
void registerAccountHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  createAccountTables(db);
  site.route("URL_SUFFIX_FORUM_USER_REGIST", [&db](const RecordedRequest& r) { return registration(db, r); });
  // Login and logout share one address; the type field decides between them, and anything but
  // "logout" is treated as a login.
  site.route("URL_SUFFIX_LOGIN", [&db](const RecordedRequest& r) {
    return R::fieldOr(r, "type") == "logout" ? logout(db, r) : login(db, r);
  });
  site.route("URL_SUFFIX_CHANGE_USER", [&db](const RecordedRequest& r) { return switchAccount(db, r); });
  site.route("URL_SUFFIX_UPDATE_PASSWORD", [&db](const RecordedRequest& r) { return updateUser(db, r); });
  site.route("URL_SUFFIX_GET_FREND_USER_INFO", [&db](const RecordedRequest& r) { return userInfo(db, r); });
  site.route("URL_SUFFIX_GET_MOBILE_CODE", [&db](const RecordedRequest& r) { return sendMobileCode(db, r); });
  site.route("URL_SUFFIX_GO_MOBILE_TEST", [&db](const RecordedRequest& r) { return checkMobileCode(db, r); });
  site.routeFiles(A::kSmsInboxPath, [&db](const RecordedRequest&) -> std::optional<RawReply> { return smsInbox(db); });
  site.route("URL_SUFFIX_PLATFORM_INFO", [&db](const RecordedRequest& r) { return platformInfo(db, r); });
  site.route("URL_SUFFIX_PLATFORM_SAVE", [&db](const RecordedRequest& r) { return platformSave(db, r); });
}

}  // namespace forumsite
