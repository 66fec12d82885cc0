#pragma once
// Turns a QQ or WeChat identity into a forum login: asks the WeChat app for a code and exchanges it, or takes
// the identity the QQ web page caught; then asks the forum whether that identity has an account, and either
// stores the login or hands the identity to the binding screen. One platform login runs at a time.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/HVExotericTerraceModel.h"
#include "api/HVSocialLibraries.h"
#include "core/HVOwner.h"

namespace hv {

class HVPlatformLoginHelp {
 public:
  static constexpr const char* kQQPlatform = "20";
  static constexpr const char* kWeChatPlatform = "30";
  static constexpr const char* kWeChatScope = "snsapi_userinfo";

  // What the accounts screens show; every call comes on the main thread.
  struct Events {
    std::function<void(bool shown)> loading;
    // rs false: the text to show is errorInfo when alert is set, else the lookup's failure text. registerNum 1:
    // not bound yet (openId and oauthToken given for binding). Otherwise the login is stored already.
    std::function<void(std::shared_ptr<HVExotericTerraceModel>)> finished;
    // A one-second toast of an attempt that never reached the forum.
    std::function<void(const std::string& text)> toast;
  };

  static HVPlatformLoginHelp& sharedInstance();

  // The events reach the screen only while its owner lives; a login that ends after the
  // screen is gone still stores its session but calls nothing.
  void setEvents(const HVOwner& owner, Events events);

  static bool isQQInstalled();
  static bool isWXInstalled();

  // Asks the WeChat app for a code under a fresh random state; a build with a WeChat secret but no WeChat
  // app toasts instead.
  void postWeChatLoginRequest();
  // The WeChat app's answer, from the app's URL entry: only the pending request's answer counts, once. A code
  // goes on to the exchange; a refusal is for the caller to show.
  enum class AuthAnswer { Ignored, Refused, Accepted };
  AuthAnswer onWeChatAuthResponse(const HVSocialLibraries::Response& response);
  // Shows the loading view and queues the exchange and lookup on the shared queue.
  void getWeChatOpenIDWithCode(const std::string& code);
  // The identity the QQ web page caught: shows the loading view and queues the lookup.
  void getQQLoginWithOpenID(const std::string& openId, const std::string& token);
  // A login between its start and its end.
  bool isBusy() const { return busy_; }

  // The exchange and the lookup; runs on a queue thread.
  std::shared_ptr<HVExotericTerraceModel> requestToWechat(const std::string& code);
  // The forum lookup, storing the login of a bound identity; runs on a queue thread.
  static std::shared_ptr<HVExotericTerraceModel> getPlatformLoginInfo(const std::string& openId,
                                                                      const std::string& token,
                                                                      const std::string& platformId);

  void resetForTesting();

 private:
  HVPlatformLoginHelp() = default;
  Events events() const;
  void queue(std::function<std::shared_ptr<HVExotericTerraceModel>()> body);

  struct State;
  std::shared_ptr<State> state_;
  std::optional<std::string> pendingState_;
  bool busy_ = false;
};

}  // namespace hv
