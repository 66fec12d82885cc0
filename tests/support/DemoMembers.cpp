/*
 * Logs a demo member in by calling the client's own login service, and reads the SMS code for a
 * phone number straight from the site's database.
 */
#include "support/DemoMembers.h"

#include "ForumSite.h"
#include "api/HVLoginService.h"

namespace hvtest {

std::shared_ptr<hv::HVLoginServiceModel> logInAs(const std::string& userName, const std::string& password) {
  hv::HVLoginService service;
  return service.loginAppWithUserName(userName, password, "1", std::nullopt, std::nullopt);
}

std::string smsCodeSentTo(forumsite::ForumSite& site, const std::string& mobile) {
  const auto rows = site.db().query("SELECT code FROM sms_codes WHERE mobile = ?", {mobile});
  // front() needs a row, so an empty result is caught first and gives the empty text.
  return rows.empty() ? std::string() : std::string(rows.front().at("code").as_string());
}

}  // namespace hvtest
