/*
 * Holds the process-wide location service, with a do-nothing one in its place until another is
 * installed, and passes its reports to the registered observers.
 */
#include "core/TSLLocationManager.h"

#include <algorithm>
#include <atomic>

namespace hv {
namespace {

TSLLocationManager& idle() {
  static TSLLocationManager manager;
  return manager;
}

std::atomic<TSLLocationManager*>& installedManager() {
  static std::atomic<TSLLocationManager*> manager{nullptr};
  return manager;
}

}  // namespace

TSLLocationManager& TSLLocationManager::sharedInstance() {
  TSLLocationManager* manager = installedManager().load(std::memory_order_acquire);
  return manager ? *manager : idle();
}

void TSLLocationManager::setSharedInstance(TSLLocationManager* manager) {
  installedManager().store(manager, std::memory_order_release);
}

void TSLLocationManager::addObserver(const void* target, Observer observer) {
  std::lock_guard lock(mutex_);
  observers_.emplace_back(target, std::move(observer));
}

void TSLLocationManager::removeObserver(const void* target) {
  std::lock_guard lock(mutex_);
  std::erase_if(observers_, [&](const auto& entry) { return entry.first == target; });
}

void TSLLocationManager::postLocation(const std::shared_ptr<const TSLLocationModel>& location) {
  // The list is copied under the lock and called after its release: mutex_ is not recursive, so an
  // observer that adds or removes one from its callback would deadlock otherwise. One removed
  // meanwhile may still get this report.
  std::vector<Observer> current;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : observers_) current.push_back(entry.second);
  }
  for (const auto& observer : current) observer(location);
}

}  // namespace hv
