#include "framework/HVMessageManager.h"

#include <string>

#include "api/HVMsgDBHelper.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "platform/Application.h"

namespace hv {

namespace {
constexpr std::string_view kName = "HVMessageManager";
}

HVMessageManager& HVMessageManager::sharedInstance() {
  static HVMessageManager manager;
  return manager;
}

void HVMessageManager::addObserver(const void* target, int state, Observer observer) {
  // One registration per target and name: states a target already observes are kept in the filter.
  HVNotificationCenter::addObserver(reinterpret_cast<const char*>(target) + state, kName,
                                    [state, observer = std::move(observer)](const HVNotification& note) {
                                      if (note.object != std::to_string(state)) return;
                                      observer(state, static_cast<int>(integerOf(note.userInfo.if_contains("value"))));
                                    });
}

void HVMessageManager::removeObserver(const void* target) {
  for (int state = 0; state <= kStateUnreadCount; ++state) {
    HVNotificationCenter::removeObserver(reinterpret_cast<const char*>(target) + state);
  }
}

void HVMessageManager::postState(int state, int value) {
  HVNotificationCenter::post({std::string(kName), std::to_string(state), {{"value", value}}});
}

void HVMessageManager::notificationMessageTag() {
  int unread = 0;
  const auto uid = HVUserData::sharedInstance().currentUserValue("uid");
  if (uid) {
    for (const auto& [other, count] : HVMsgDBHelper::sharedInstance().getCacheUserNumberNewMsagWithUserId(*uid)) {
      unread += std::atoi(count.c_str());
    }
  }
  ui::Application::shared().setApplicationIconBadgeNumber(unread);
  postState(kStateUnreadCount, unread);
}

}  // namespace hv
