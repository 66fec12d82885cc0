#pragma once
// The WeChat half of the social login, as far as the app core needs it: exchanges the code
// the WeChat app returned, asks the forum whether that identity has an account, and either
// stores the login or hands the identity to the binding screen.
#include <functional>
#include <memory>
#include <string>

#include "api/HVExotericTerraceModel.h"
#include "core/HVOwner.h"

namespace hv {

class HVPlatformLoginHelp {
 public:
  // What the accounts screens show; every call comes on the main thread.
  struct Events {
    std::function<void(bool shown)> loading;
    // rs false with the error text; registerNum 1: not bound yet (openId and oauthToken
    // given for binding); otherwise the login is stored already.
    std::function<void(std::shared_ptr<HVExotericTerraceModel>)> finished;
  };

  static HVPlatformLoginHelp& sharedInstance();

  // The events reach the screen only while its owner lives; a login that ends after the
  // screen is gone still stores its session but calls nothing.
  void setEvents(const HVOwner& owner, Events events);
  // Shows the loading view and queues the exchange on the shared queue.
  void getWeChatOpenIDWithCode(const std::string& code);
  // The exchange and the lookup; runs on a queue thread.
  std::shared_ptr<HVExotericTerraceModel> requestToWechat(const std::string& code);

 private:
  HVPlatformLoginHelp() = default;
  Events events() const;

  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace hv
