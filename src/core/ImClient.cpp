/*
 * Holds the one shared chat client behind a lock; instance() hands out a shared copy, null until
 * one is set, which stays valid after a replacement.
 */
#include "core/ImClient.h"

#include <mutex>

namespace hv {
namespace {

std::mutex& imClientLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<ImClient>& imClientInstance() {
  static std::shared_ptr<ImClient> client;
  return client;
}

}  // namespace

std::shared_ptr<ImClient> ImClient::instance() {
  std::lock_guard lock(imClientLock());
  return imClientInstance();
}

void ImClient::setInstance(std::shared_ptr<ImClient> client) {
  std::lock_guard lock(imClientLock());
  imClientInstance() = std::move(client);
}

}  // namespace hv
