#pragma once
// Stands in for the WeChat, QQ and Weibo client libraries: the app ids the app registered, and the answers their
// apps send back to the app's callback scheme. An answer is "SCHEME://auth?code=C&errCode=N" (a WeChat login)
// or "SCHEME://send?" with the platform's result: "errCode" (WeChat), "result" (QQ), "statusCode" (Weibo).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "api/HVIncomingURL.h"

namespace hv {

class HVSocialLibraries {
 public:
  enum class App { WeChat, QQ, Weibo };
  struct Response {
    enum class Kind { Auth, Send };
    App app = App::WeChat;
    Kind kind = Kind::Send;
    long code = -1;  // 0 is success
    std::string authCode;
  };

  static HVSocialLibraries& shared();

  void registerApp(App app, std::string appId);
  bool isRegistered(App app) const { return appIds_.count(app) > 0; }
  // The callback scheme of an app id: the WeChat id itself, "tencent" or "wb" before the others.
  static std::string callbackScheme(App app, std::string_view appId);

  // The library's URL handler: the answer a registered app sent to its own scheme; nothing for anything else
  // (another scheme, an unknown kind, a missing result).
  std::optional<Response> handleOpenURL(App app, const HVURLParts& url) const;

  void resetForTesting() { appIds_.clear(); }

 private:
  std::map<App, std::string> appIds_;
};

// The share kit's registration: the app ids of the build's URL types (Info.json), each with its library.
void registerAppToWebSite();

}  // namespace hv
