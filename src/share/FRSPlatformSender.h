#pragma once
// Turns the share item into each social app's message and hands it over. Pictures named by address are fetched
// first, off the main thread (http and https only, 10 seconds each); one that fails or does not decode is left
// out and the message goes without it.
#include <optional>
#include <string>

#include "api/HVSocialLibraries.h"
#include "share/FRShareItem.h"

namespace hv {

class FRSPlatformSender {
 public:
  // WeChat chat (scene 0) or moments (scene 1).
  static void sendToWeChat(const FRShareItem& item, int scene);
  // QQ or its Qzone; texts and pictures always go to QQ. QQ's immediate result shows in an alert.
  static void sendToQQ(const FRShareItem& item, bool qzone);
  static void sendToWeibo(const FRShareItem& item);

  // The messages without their pictures; nothing for a message type the app does not take.
  static std::optional<HVSocialLibraries::Message> weChatMessage(const FRShareItem& item, int scene);
  static std::optional<HVSocialLibraries::Message> qqMessage(const FRShareItem& item, bool qzone);
  static std::optional<HVSocialLibraries::Message> weiboMessage(const FRShareItem& item);
  // The QQ result alert's message; empty for none.
  static std::string qqResultMessage(long result);
};

}  // namespace hv
