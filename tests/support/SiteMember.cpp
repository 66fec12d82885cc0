/*
 * Opens a session for the uid directly in the site's database and stores its token and secret in
 * the client's user data, so that both sides agree on the login without a request.
 */
#include "support/SiteMember.h"

#include "SiteAccounts.h"
#include "core/HVUserData.h"

namespace hvtest {

void logInDemoMember(forumsite::ForumSite& site, std::int64_t uid) {
  forumsite::SiteAccounts::createTables(site.db());  // already there when the account handlers run
  const auto session = forumsite::SiteAccounts::openSession(site.db(), uid);
  const auto account = forumsite::SiteAccounts::account(site.db(), uid);
  const auto id = std::to_string(uid);
  boost::json::object record{{"uid", id}, {"token", session.at("token")}, {"secret", session.at("secret")}};
  // A uid without an account still gets its session record, just without a name and picture.
  if (account) {
    record["userName"] = account->at("username");
    record["avator"] = account->at("avatar");
  }
  // The record is stored under its own uid and currentUid points to it: for uid 2, currentUid is
  // "2" and the key "2" holds the record.
  hv::HVUserData::sharedInstance().resetForTesting({{"currentUid", id}, {id, std::move(record)}});
}

}  // namespace hvtest
