#pragma once
// The site's demo members and a short way to log in as one of them.
#include "api/HVLoginServiceModel.h"

#include <memory>
#include <string>

namespace forumsite {
class ForumSite;
}

namespace hvtest {

inline constexpr const char* kDemoPassword = "123456";
inline constexpr const char* kXiaoMing = "小明";  // uid 2
inline constexpr const char* kXiaoHong = "小红";  // uid 3

// Logs in through the login service, as the login screen does.
std::shared_ptr<hv::HVLoginServiceModel> logInAs(const std::string& userName,
                                                 const std::string& password = kDemoPassword);

// The code the site sent by SMS to a phone number, as the member would read it.
std::string smsCodeSentTo(forumsite::ForumSite& site, const std::string& mobile);

}  // namespace hvtest
