#pragma once
// The QQ or WeChat identity a binding or platform sign-up page works for, taken from its element, and the
// request both pages end in.
#include <functional>
#include <memory>
#include <string>

#include "api/HVHVRegistCompleteModel.h"
#include "core/HVOwner.h"

namespace hv {

struct HVComponentViewBaseModel;

struct HVPlatformIdentity {
  std::string openID, OauthToken, platformNum;

  // Items 0 to 2 of the element's platform values; a missing one stays empty.
  static HVPlatformIdentity of(const std::shared_ptr<HVComponentViewBaseModel>& element);
};

// What a page reads from its fields on the main thread before the request is queued.
struct HVPlatformForm {
  std::string userName, passWord, email, sex;
};

// Queues the site's binding or platform sign-up ("bind" or "register"), which stores the login on success; the
// alert says how it went (the site's text when the reply asks for it, else the key for the outcome) and
// `succeeded` runs after a success, while `owner` lives.
void sendPlatformForm(const HVOwner& owner, const HVPlatformIdentity& identity, const HVPlatformForm& form,
                      const std::string& act, const char* successKey, const char* failureKey,
                      std::function<void(bool ok)> done);

}  // namespace hv
