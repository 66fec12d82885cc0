#pragma once
// Stands in for the WeChat, QQ and Weibo client libraries, which Linux has no app for: the app ids the app
// registered, the messages sent to each app (recorded, pictures as bytes), and the answers the apps send back
// to the app's callback scheme. An answer is "SCHEME://auth?code=C&errCode=N&state=S" (a WeChat login) or
// "SCHEME://send?" with the platform's result: "errCode" (WeChat), "result" (QQ), "statusCode" (Weibo).
// Whether an app is installed is the user-defaults setting "HVSocialAppsInstalled" (off unless set), which
// tests and the tour may override per app.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    std::string state;  // a login's: the state its request carried
  };
  // One authorization request handed to the WeChat app.
  struct AuthRequest {
    std::string scope, state;
  };

  // One message handed to an app: a text, a picture, or a web page with its thumbnail.
  struct Message {
    enum class Kind { Text, Image, WebPage };
    App app = App::WeChat;
    Kind kind = Kind::Text;
    int scene = 0;       // WeChat: 0 a chat, 1 the moments
    bool qzone = false;  // QQ: to its Qzone
    std::string text, title, description, url;
    std::string imageBytes, thumbBytes;
  };
  // QQ's immediate results.
  static constexpr long kQQSent = 0;
  static constexpr long kQQMissing = 1;
  static constexpr std::string_view kInstalledSetting = "HVSocialAppsInstalled";

  static HVSocialLibraries& shared();

  bool isInstalled(App app) const;
  void setInstalled(App app, bool installed) { installed_[app] = installed; }

  // Sending: an app that is not installed takes nothing (QQ says so by its result). An app that took a message
  // answers through its callback address on the next turn of the main thread, with the answer set for it
  // (success unless set; nothing when set to none).
  void sendWeChat(Message message);
  void sendWeibo(Message message);
  long sendQQ(Message message);
  const std::vector<Message>& sentMessages() const { return sent_; }
  void setQQResult(long result) { qqResult_ = result; }
  void setAnswer(App app, std::optional<long> code) { answers_[app] = code; }
  // The app's own callback address of a send answer with this code ("" for an app not registered).
  std::string sendAnswerURL(App app, long code) const;
  // Where the apps' answers go: the platform's URL entry into the app, set at start.
  void setAnswerOpener(std::function<bool(const std::string& url)> opener) { opener_ = std::move(opener); }
  // Sends the app's answer now, as if its app had come back.
  bool answer(App app, long code) const;

  // Asks the WeChat app to authorize a login. An installed app answers through its callback address on the
  // next turn of the main thread: with a fresh code the site's token endpoint accepts (one per request,
  // "member.N") unless an answer is set, with the set code, or with a refusal (errCode -4) when set to none.
  void sendAuthRequest(const std::string& scope, const std::string& state);
  const std::vector<AuthRequest>& authRequests() const { return authRequests_; }
  void setAuthAnswer(std::optional<std::string> code) { authAnswer_ = std::move(code); }
  // Sends this query as the WeChat app's authorization answer now, as if the app had come back with it.
  bool answerAuth(const std::string& query) const;

  void registerApp(App app, std::string appId);
  bool isRegistered(App app) const { return appIds_.count(app) > 0; }
  // The callback scheme of an app id: the WeChat id itself, "tencent" or "wb" before the others.
  static std::string callbackScheme(App app, std::string_view appId);

  // The library's URL handler: the answer a registered app sent to its own scheme; nothing for anything else
  // (another scheme, an unknown kind, a missing result).
  std::optional<Response> handleOpenURL(App app, const HVURLParts& url) const;

  void resetForTesting();

 private:
  void took(Message message);

  std::map<App, std::string> appIds_;
  std::map<App, bool> installed_;
  std::map<App, std::optional<long>> answers_;
  std::vector<Message> sent_;
  long qqResult_ = kQQSent;
  std::function<bool(const std::string&)> opener_;
  std::vector<AuthRequest> authRequests_;
  std::optional<std::optional<std::string>> authAnswer_;
};

}  // namespace hv
