/*
 * Signs a member in without a login request: the site database opens the session, then the
 * client's stored user data is reset to match it.
 */
#include "ClientSession.h"

#include "SiteAccounts.h"
#include "core/HVUserData.h"

namespace forumsite {

void logInClient(SiteDb& db, std::int64_t uid) {
  SiteAccounts::createTables(db);  // already there when the account handlers run
  const auto session = SiteAccounts::openSession(db, uid);
  const auto account = SiteAccounts::account(db, uid);
  const auto id = std::to_string(uid);
  boost::json::object record{{"uid", id}, {"token", session.at("token")}, {"secret", session.at("secret")}};
  if (account) {
    record["userName"] = account->at("username");
    record["avator"] = account->at("avatar");
  }
  // currentUid must equal the record's own key, so uid 7 gives "currentUid": "7" beside a record
  // under "7".
  hv::HVUserData::sharedInstance().resetForTesting({{"currentUid", id}, {id, std::move(record)}});
}

}  // namespace forumsite
