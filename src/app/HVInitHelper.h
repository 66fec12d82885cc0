#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/HVConfigModel.h"
#include "core/HVOwner.h"

namespace hv {

// The start-up sequencer: makes the shared queue, starts the ads, the position, the settings request and the
// silent login, then fetches the site configuration while the main loop keeps turning, and installs it (or a
// fallback) before returning. Main thread only.
class HVInitHelper {
 public:
  static HVInitHelper& sharedInstance();

  void initData();
  // The ad kit reads the web engine's agent, so it starts only after the first tab frame, not in initData.
  void initAd();

  // Keeps the push token and tells the push service and the forum whose device it is; nothing without a token.
  void registerForRemoteNotifications(const std::optional<std::string>& token);
  // Login and logout alike: the kept token goes out again with the new user (or none).
  void onChangeUserLogin();
  const std::optional<std::string>& devToken() const { return devToken_; }
  void resetForTesting() { devToken_.reset(); }

  // The configuration completion: the reply's model, or the built-in fallback with its alerts; installs it.
  void installConfig(std::shared_ptr<HVConfigModel> model);
  // Whether a server of this version is older than this client.
  static bool isLowerVersion(const std::string& clientVersion, const std::optional<std::string>& serverVersion);
  // The agent the app's web views send, made from the web engine's version without starting the engine.
  static std::string webAgent();

 private:
  void userLocation();
  void setUserAgent();
  void userLogin();
  void initConfig();

  HVOwner owner_;
  std::optional<std::string> devToken_;
  std::uint64_t tokenUploads_ = 0;  // main thread only
};

}  // namespace hv
