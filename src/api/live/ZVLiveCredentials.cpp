/*
 * Keeps the live token, secret and user id in HVUserDefaults, with one mutex held for the whole of
 * each call. A login bind writes them, and the base body of the live requests reads them back.
 */
#include "api/live/ZVLiveCredentials.h"

#include "core/HVUserDefaults.h"

#include <mutex>

namespace hv {
namespace {

// Created at first use, so it is ready even for a call made during static initialisation. The
// mutex is not recursive: a method holding it must not call another method of this class that
// takes it.
std::mutex& zvLiveCredentialsLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

ZVLiveCredentials::Values ZVLiveCredentials::load() {
  std::lock_guard lock(zvLiveCredentialsLock());
  const auto& defaults = HVUserDefaults::standardUserDefaults();
  return {defaults.stringForKey(HVUserDefaults::kZVUserToken), defaults.stringForKey(HVUserDefaults::kZVUserSecret),
          defaults.stringForKey(HVUserDefaults::kZVUserId)};
}

void ZVLiveCredentials::store(const std::string& token, const std::string& secret,
                              const std::optional<std::string>& userId) {
  // Held across all the writes, so load sees either the earlier values or the new ones, never a
  // mix.
  std::lock_guard lock(zvLiveCredentialsLock());
  auto& defaults = HVUserDefaults::standardUserDefaults();
  defaults.setObject(boost::json::string(token), HVUserDefaults::kZVUserToken);
  defaults.setObject(boost::json::string(secret), HVUserDefaults::kZVUserSecret);
  if (userId) defaults.setObject(boost::json::string(*userId), HVUserDefaults::kZVUserId);
}

// Asked for every chat line: the id alone, without a trip to the secret store.
std::string ZVLiveCredentials::userId() {
  std::lock_guard lock(zvLiveCredentialsLock());
  return HVUserDefaults::standardUserDefaults().stringForKey(HVUserDefaults::kZVUserId).value_or("");
}

}  // namespace hv
