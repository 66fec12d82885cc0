/*
 * Keeps the site's accounts and login sessions in its database and decides on whose behalf a
 * request runs. Passwords are stored as salted PBKDF2 hashes, which checkPassword derives again to
 * compare. openSession issues a token and secret pair, which caller matches against a request, and
 * asMember turns that result into either the member's work or a refusal. createTables must run
 * before the other methods, which hold no state outside the database.
 */
#include "SiteAccounts.h"

#include "SiteReplies.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace forumsite {

namespace {

// The count is not stored with the accounts, so changing it makes every hash already in a database
// fail to match.
constexpr int kIterations = 10000;

// Two digits a byte, high half first: 0xA7 gives indexes 10 and 7, "a7".
std::string hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

// The text is twice as long as the count asked for: 16 bytes give 32 characters. More than 32
// bytes, or a failing generator, throws.
std::string randomHex(std::size_t bytes) {
  std::array<unsigned char, 32> buffer{};
  if (bytes > buffer.size() || RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) {
    throw std::runtime_error("no random bytes");
  }
  return hex(buffer.data(), bytes);
}

// The salt goes in as its hex text, not as decoded bytes, and must be passed the same way when
// checking. The 32 derived bytes become 64 characters.
std::string passwordHash(std::string_view password, std::string_view salt) {
  std::array<unsigned char, 32> derived{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kIterations,
                        EVP_sha256(), static_cast<int>(derived.size()), derived.data()) != 1) {
    throw std::runtime_error("password hash failed");
  }
  return hex(derived.data(), derived.size());
}

bool sameText(std::string_view a, std::string_view b) {
  // Lengths are compared first because CRYPTO_memcmp reads the same number of bytes from both; its
  // running time does not depend on where they differ.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

struct DemoMember {
  std::int64_t uid;
  const char* name;
  int gender;
  const char* title;
  const char* signature;
  std::int64_t score, gold;
};

// The uids are fixed because seedDemoFollows refers to the members by number.
constexpr DemoMember kDemoMembers[] = {
    {1, "霍尔凡管理员", 1, "管理员", "欢迎来到霍尔凡社区", 1200, 300},
    {2, "小明", 1, "中级会员", "今天也要好好学习", 320, 45},
    {3, "小红", 2, "中级会员", "喜欢摄影和旅行", 280, 60},
    {4, "阿强", 1, "新手上路", "", 15, 2},
    {5, "李雷", 1, "新手上路", "Hello, world", 40, 8},
};

}  // namespace

void SiteAccounts::createTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS accounts (uid INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, "
      "salt TEXT NOT NULL, pwhash TEXT NOT NULL, email TEXT NOT NULL DEFAULT '', mobile TEXT NOT NULL DEFAULT '', "
      "avatar TEXT NOT NULL DEFAULT '', gender INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL DEFAULT '新手上路', "
      "signature TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0, gold INTEGER NOT NULL DEFAULT 0, "
      "created INTEGER NOT NULL DEFAULT (strftime('%s','now')))");
  db.exec(
      "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, secret TEXT NOT NULL, uid INTEGER NOT NULL, "
      "expired INTEGER NOT NULL DEFAULT 0)");
  // One existing account is enough to skip the seeding, so a restart on a kept database neither
  // duplicates nor resets the demo members.
  if (!db.query("SELECT uid FROM accounts LIMIT 1").empty()) return;
  // One joining time for every demo member, however long hashing their passwords takes, so lists ordered by
  // it stay in uid order.
  const auto joined = db.query("SELECT strftime('%s','now') AS now").front().at("now");
  // The demo members share one published password, so one salt and one hash serve them all: the hashing is
  // slow on purpose, and a site starts for every test. A member who changes it gets a salt of their own.
  const auto salt = randomHex(16);
  const auto hash = passwordHash("123456", salt);
  for (const auto& member : kDemoMembers) {
    db.run(
        "INSERT INTO accounts (uid, username, salt, pwhash, email, avatar, gender, title, signature, score, gold, "
        "created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {member.uid, member.name, salt, hash,
         "user" + std::to_string(member.uid) + "@demo.holvan", "/avatar/" + std::to_string(member.uid) + ".png",
         member.gender, member.title, member.signature, member.score, member.gold, joined});
  }
}

// Needs a follows table, which createTables here does not make. Members 2 and 3, and 2 and 4,
// follow each other, while 2 to 1 and 5 to 2 go one way.
void SiteAccounts::seedDemoFollows(SiteDb& db) {
  db.exec("INSERT OR IGNORE INTO follows (uid, target) VALUES (2, 3), (3, 2), (2, 4), (4, 2), (2, 1), (5, 2)");
}

std::optional<std::int64_t> SiteAccounts::createAccount(SiteDb& db, const NewAccount& account) {
  // An empty or taken name gives no account, checked before the slow hashing.
  if (account.userName.empty() || uidOfName(db, account.userName)) return std::nullopt;
  const auto salt = randomHex(16);
  // The insert names no uid, so SQLite assigns one; columns left out, such as title and score,
  // take the table's defaults.
  return db.run(
      "INSERT INTO accounts (username, salt, pwhash, email, mobile, gender) VALUES (?, ?, ?, ?, ?, ?)",
      {account.userName, salt, passwordHash(account.password, salt), account.email, account.mobile, account.gender});
}

std::optional<std::int64_t> SiteAccounts::uidOfName(SiteDb& db, std::string_view userName) {
  const auto rows = db.query("SELECT uid FROM accounts WHERE username = ?", {userName});
  if (rows.empty()) return std::nullopt;
  return rows.front().at("uid").as_int64();
}

// An unknown name and a wrong password give the same empty result. The given password is hashed
// with the account's stored salt, since another salt would give another hash.
std::optional<std::int64_t> SiteAccounts::checkPassword(SiteDb& db, std::string_view userName,
                                                        std::string_view password) {
  const auto rows = db.query("SELECT uid, salt, pwhash FROM accounts WHERE username = ?", {userName});
  if (rows.empty()) return std::nullopt;
  const auto& row = rows.front();
  if (!sameText(passwordHash(password, row.at("salt").as_string()), row.at("pwhash").as_string())) {
    return std::nullopt;
  }
  return row.at("uid").as_int64();
}

bool SiteAccounts::setPassword(SiteDb& db, std::int64_t uid, std::string_view password) {
  const auto salt = randomHex(16);
  // Salt and hash change in one statement, so no reader finds a new salt beside the old hash.
  db.run("UPDATE accounts SET salt = ?, pwhash = ? WHERE uid = ?", {salt, passwordHash(password, salt), uid});
  return true;
}

// Leaves out the salt and hash, so the row can go into replies.
std::optional<boost::json::object> SiteAccounts::account(SiteDb& db, std::int64_t uid) {
  auto rows = db.query(
      "SELECT uid, username, email, mobile, site_address(avatar) AS avatar, gender, title, signature, score, gold, "
      "created FROM accounts WHERE uid = ?",
      {uid});
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// Each login adds a row and leaves the member's other sessions as they are.
boost::json::object SiteAccounts::openSession(SiteDb& db, std::int64_t uid) {
  boost::json::object session{{"token", randomHex(16)}, {"secret", randomHex(16)}};
  db.run("INSERT INTO sessions (token, secret, uid) VALUES (?, ?, ?)", {session["token"], session["secret"], uid});
  return session;
}

void SiteAccounts::closeSession(SiteDb& db, std::string_view token) {
  db.run("DELETE FROM sessions WHERE token = ?", {token});
}

void SiteAccounts::expireSessionsOf(SiteDb& db, std::int64_t uid) {
  // The rows stay but are marked, and caller refuses them just as it refuses a token whose row
  // closeSession deleted.
  db.run("UPDATE sessions SET expired = 1 WHERE uid = ?", {uid});
}

SiteAccounts::Caller SiteAccounts::caller(SiteDb& db, const RecordedRequest& request) {
  const auto token = SiteReplies::field(request, "accessToken");
  const auto secret = SiteReplies::field(request, "accessSecret");
  // No token means a visitor who is not logged in, which is kept apart from a token that no longer
  // works.
  if (!token || token->empty()) return {};
  const auto rows = db.query("SELECT uid, secret, expired FROM sessions WHERE token = ?", {*token});
  // An unknown token, an expired session, a missing secret and a wrong one all count as expired,
  // with uid 0.
  if (rows.empty() || rows.front().at("expired").as_int64() != 0 || !secret ||
      !sameText(*secret, rows.front().at("secret").as_string())) {
    return {Check::Expired, 0};
  }
  return {Check::Member, rows.front().at("uid").as_int64()};
}

// The work runs only for a matched session and receives the uid from the session's row, not from a
// field of the request.
boost::json::value SiteAccounts::asMember(SiteDb& db, const RecordedRequest& request,
                                          const std::function<boost::json::value(std::int64_t uid)>& work) {
  const auto who = caller(db, request);
  switch (who.check) {
    case Check::Member: return work(who.uid);
    case Check::Expired: return SiteReplies::expiredToken();
    case Check::Missing: break;
  }
  return SiteReplies::notLoggedIn();
}

boost::json::object SiteAccounts::loginFields(SiteDb& db, std::int64_t uid, const boost::json::object& session) {
  const auto row = account(db, uid);
  // The session must hold both token and secret, as openSession returns it, because at throws on
  // an absent key. For a uid without an account, the avatar and name are left out.
  boost::json::object fields{{"token", session.at("token")}, {"secret", session.at("secret")}, {"uid", uid}};
  if (row) {
    fields["avatar"] = row->at("avatar");
    fields["userName"] = row->at("username");
  }
  return fields;
}

}  // namespace forumsite
