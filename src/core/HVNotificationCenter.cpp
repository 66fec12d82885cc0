/*
 * Keeps one process-wide list of registrations behind a mutex and delivers each notification to
 * the registrations of the same name. A post is either handed to the main thread or run at once by
 * postNow, where both ways meet. Delivery works on a snapshot taken under the lock and calls the
 * observers after releasing it, so an observer may add, remove or post without deadlock. The
 * methods for single notifications just fix the name and pass on to the general ones.
 */
#include "core/HVNotificationCenter.h"

#include "core/MainThread.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace hv {
namespace {

struct Registration {
  // Serves as an identity: it is compared with other pointers and not dereferenced. The owner has
  // to remove its registrations before it goes away, since nothing here notices that it is gone.
  const void* target;
  std::string name;
  HVNotificationCenter::Observer observer;
  // Cleared on removal so a delivery already under way skips an observer that left.
  std::atomic<bool> active{true};
};

struct Registry {
  std::mutex mutex;
  // Shared pointers let a delivery's snapshot keep a registration, and the observer being called,
  // alive after it has been erased from this list. The order is that of adding, which is also the
  // order of delivery.
  std::vector<std::shared_ptr<Registration>> registrations;

  template <class Match>
  void removeIf(Match match) {
    std::lock_guard lock(mutex);
    // The stable partition keeps the remaining observers in delivery order and leaves the removed
    // ones intact at the tail. std::remove_if would not do, because its tail may hold moved-from
    // pointers and the next step dereferences them.
    auto gone = std::stable_partition(registrations.begin(), registrations.end(),
                                      [&](const auto& r) { return !match(*r); });
    std::for_each(gone, registrations.end(), [](const auto& r) { r->active = false; });
    registrations.erase(gone, registrations.end());
  }

  // Copies the matching pointers so that the lock is free again before any observer runs.
  std::vector<std::shared_ptr<Registration>> observersOf(std::string_view name) {
    std::lock_guard lock(mutex);
    std::vector<std::shared_ptr<Registration>> found;
    for (const auto& r : registrations) {
      if (r->name == name) found.push_back(r);
    }
    return found;
  }
};

Registry& registry() {
  static Registry instance;
  return instance;
}

HVNotification named(std::string_view name, std::optional<std::string> object, boost::json::object userInfo) {
  return HVNotification{std::string(name), std::move(object), std::move(userInfo)};
}

}  // namespace

// Duplicates are not checked: a target added twice under one name is called twice for each
// notification, and one removal drops both registrations.
void HVNotificationCenter::addObserver(const void* target, std::string_view name, Observer observer) {
  auto registration = std::make_shared<Registration>();
  registration->target = target;
  registration->name = std::string(name);
  registration->observer = std::move(observer);
  std::lock_guard lock(registry().mutex);
  registry().registrations.push_back(std::move(registration));
}

// Does not wait for an observer already running on another thread; it just prevents calls that
// have not yet passed the check of the active flag.
void HVNotificationCenter::removeObserver(const void* target, std::string_view name) {
  registry().removeIf([&](const Registration& r) { return r.target == target && r.name == name; });
}

void HVNotificationCenter::removeObserver(const void* target) {
  registry().removeIf([&](const Registration& r) { return r.target == target; });
}

void HVNotificationCenter::post(HVNotification notification) {
  // Observers are looked up when the task runs, not here. One added between the post and its
  // delivery still hears the notification, and one removed in between does not.
  MainThread::instance().post([notification = std::move(notification)] { postNow(notification); });
}

void HVNotificationCenter::postNow(const HVNotification& notification) {
  for (const auto& registration : registry().observersOf(notification.name)) {
    // The flag is read again right before each call. If A and B are both in the snapshot and A
    // removes B while being called, B is skipped although the snapshot still holds it.
    if (registration->active) registration->observer(notification);
  }
}

// Login and logout share this one name, so an observer tells them apart by the object, "login" or
// "loginout".
void HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(const void* target, Observer observer) {
  addObserver(target, HVUserLoginNotification, std::move(observer));
}
void HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(const void* target) {
  removeObserver(target, HVUserLoginNotification);
}
void HVNotificationCenter::postHVUserLoginNotification() {
  post(named(HVUserLoginNotification, "login", {}));
}
// Unlike the login post, this one has run every active observer by the time it returns, and on the
// caller's thread, so the caller can rely on their work being done.
void HVNotificationCenter::postHVUserLoginOutNotification() {
  postNow(named(HVUserLoginNotification, "loginout", {}));
}

void HVNotificationCenter::addObserverHVTopicDetailNotificationWithTaget(const void* target, Observer observer) {
  addObserver(target, HVTopicDetailsNotification, std::move(observer));
}
void HVNotificationCenter::removeObserverHVTopicDetailNotificationWithTaget(const void* target) {
  removeObserver(target, HVTopicDetailsNotification);
}
void HVNotificationCenter::postHVUserTopicDetailNotificationWithObject(std::optional<std::string> object,
                                                                       boost::json::object userInfo) {
  post(named(HVTopicDetailsNotification, std::move(object), std::move(userInfo)));
}

void HVNotificationCenter::addObserverHVAtFriendNotificationWithTaget(const void* target, Observer observer) {
  addObserver(target, HVAtFriendNotification, std::move(observer));
}
void HVNotificationCenter::removeObserverHVAtFriendNotificationWithTaget(const void* target) {
  removeObserver(target, HVAtFriendNotification);
}
// Carries no object; whatever observers need has to be in userInfo.
void HVNotificationCenter::postHVAtFriendNotificationWithUserInfo(boost::json::object userInfo) {
  post(named(HVAtFriendNotification, std::nullopt, std::move(userInfo)));
}

void HVNotificationCenter::addObserverHVSendTopicCallBackNotificationWithTaget(const void* target,
                                                                               Observer observer) {
  addObserver(target, HVSendTopicCallBackNotification, std::move(observer));
}
void HVNotificationCenter::removeObserverHVSendTopicCallBackNotificationWithTaget(const void* target) {
  removeObserver(target, HVSendTopicCallBackNotification);
}
void HVNotificationCenter::postHVSendTopicCallBackNotificationWithObject(std::optional<std::string> object,
                                                                         boost::json::object userInfo) {
  post(named(HVSendTopicCallBackNotification, std::move(object), std::move(userInfo)));
}

void HVNotificationCenter::addObserverHVMobileVerificationNotificationWithTaget(const void* target,
                                                                                Observer observer) {
  addObserver(target, HVMobileVerificationNotification, std::move(observer));
}
void HVNotificationCenter::removeObserverHVMobileVerificationNotificationWithTaget(const void* target) {
  removeObserver(target, HVMobileVerificationNotification);
}
void HVNotificationCenter::postHVMobileVerificationNotificationWithObject(std::optional<std::string> object,
                                                                          boost::json::object userInfo) {
  post(named(HVMobileVerificationNotification, std::move(object), std::move(userInfo)));
}

void HVNotificationCenter::addObserverHVQRCodeCallBackNotificationWithTaget(const void* target,
                                                                            Observer observer) {
  addObserver(target, HVQRCodeCallBackNotification, std::move(observer));
}
void HVNotificationCenter::removeObserverHVQRCodeCallBackNotificationWithTaget(const void* target) {
  removeObserver(target, HVQRCodeCallBackNotification);
}
void HVNotificationCenter::postHVQRCodeCallBackNotificationWithObject(std::optional<std::string> object,
                                                                      boost::json::object userInfo) {
  post(named(HVQRCodeCallBackNotification, std::move(object), std::move(userInfo)));
}

// Also clears the active flags, so a delivery under way skips the observers it has not reached.
// Notifications already queued on the main thread are not withdrawn and would reach observers
// added before they run.
void HVNotificationCenter::resetForTesting() {
  registry().removeIf([](const Registration&) { return true; });
}

}  // namespace hv
