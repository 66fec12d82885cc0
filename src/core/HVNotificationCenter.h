#pragma once
// The app's own cross-screen notifications: one add, remove and post per name, delivered on
// the main thread so posters on queue threads reach screen code safely.
#include <boost/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

struct HVNotification {
  std::string name;
  std::optional<std::string> object;
  boost::json::object userInfo;  // empty when the notification carries none
};

class HVNotificationCenter {
 public:
  using Observer = std::function<void(const HVNotification&)>;

  static constexpr std::string_view HVUserLoginNotification = "HVUserLoginNotification";
  static constexpr std::string_view HVTopicDetailsNotification = "HVTopicDetailsNotification";
  static constexpr std::string_view HVAtFriendNotification = "HVAtFriendNotification";
  static constexpr std::string_view HVSendTopicCallBackNotification = "HVSendTopicCallBackNotification";
  static constexpr std::string_view HVMobileVerificationNotification = "HVMobileVerificationNotification";
  static constexpr std::string_view HVQRCodeCallBackNotification = "HVQRCodeCallBackNotification";

  // By name, for any sender. A target may observe many names; removal by target and name
  // leaves its other registrations, removal by target alone drops them all.
  static void addObserver(const void* target, std::string_view name, Observer observer);
  static void removeObserver(const void* target, std::string_view name);
  static void removeObserver(const void* target);

  // Delivers later on the main thread, in the order of the calls; safe from any thread.
  static void post(HVNotification notification);
  // Delivers now, on the caller's thread, to every observer before returning.
  static void postNow(const HVNotification& notification);

  static void addObserverHVUserLoginNotificationWithTaget(const void* target, Observer observer);
  static void removeObserverHVUserLoginNotificationWithTaget(const void* target);
  static void postHVUserLoginNotification();
  static void postHVUserLoginOutNotification();

  // Observers get every topic-detail notification, whatever its object.
  static void addObserverHVTopicDetailNotificationWithTaget(const void* target, Observer observer);
  static void removeObserverHVTopicDetailNotificationWithTaget(const void* target);
  static void postHVUserTopicDetailNotificationWithObject(std::optional<std::string> object,
                                                          boost::json::object userInfo);

  static void addObserverHVAtFriendNotificationWithTaget(const void* target, Observer observer);
  static void removeObserverHVAtFriendNotificationWithTaget(const void* target);
  static void postHVAtFriendNotificationWithUserInfo(boost::json::object userInfo);

  static void addObserverHVSendTopicCallBackNotificationWithTaget(const void* target, Observer observer);
  static void removeObserverHVSendTopicCallBackNotificationWithTaget(const void* target);
  static void postHVSendTopicCallBackNotificationWithObject(std::optional<std::string> object,
                                                            boost::json::object userInfo);

  static void addObserverHVMobileVerificationNotificationWithTaget(const void* target, Observer observer);
  static void removeObserverHVMobileVerificationNotificationWithTaget(const void* target);
  static void postHVMobileVerificationNotificationWithObject(std::optional<std::string> object,
                                                             boost::json::object userInfo);

  static void addObserverHVQRCodeCallBackNotificationWithTaget(const void* target, Observer observer);
  static void removeObserverHVQRCodeCallBackNotificationWithTaget(const void* target);
  static void postHVQRCodeCallBackNotificationWithObject(std::optional<std::string> object,
                                                         boost::json::object userInfo);

  static void resetForTesting();
};

}  // namespace hv
