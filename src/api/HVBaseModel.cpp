/*
 * Reads the common envelope out of a reply and reacts to an expired token. Parsing only posts
 * login to the main thread; login clears the current user and then runs the opener installed
 * through setLoginPageOpener, which a mutex guards.
 */
#include "api/HVBaseModel.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "core/MainThread.h"

#include <mutex>

namespace hv {
namespace {

std::mutex& openerMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void()>& loginPageOpener() {
  static std::function<void()> opener;
  return opener;
}

std::optional<std::string> headText(const boost::json::value* value) {
  if (!value || value->is_structured()) return std::nullopt;
  return textIfPresent(value);
}

}  // namespace

void HVBaseModel::parseBaseDateWithDic(const boost::json::value* reply, HVReplySource source) {
  if (!reply || !reply->is_object()) return;
  rs = booleanOf(hv_getObjectForKey(reply, "rs"));
  hasNext = booleanOf(hv_getObjectForKey(reply, "has_next"));
  const auto* head = hv_getObjectForKey(reply, "head");
  if (head && head->is_object()) {
    errorInfo = headText(hv_getObjectForKey(head, "errInfo"));
    errorCode = headText(hv_getObjectForKey(head, "errCode"));
    alert = booleanOf(hv_getObjectForKey(head, "alert"));
    version = headText(hv_getObjectForKey(head, "version"));
  }
  // Returning here also skips the expired-token check below.
  if (source == HVReplySource::stored) {
    alert = false;
    return;
  }
  if (hasExpiredToken()) MainThread::instance().post(&HVBaseModel::login);
}

void HVBaseModel::login() {
  auto& user = HVUserData::sharedInstance();
  // Several expired replies can queue this more than once; with the token gone, the later runs
  // stop here.
  if (isEmpty(user.currentUserValue("token"))) return;
  // A record stored without a uid is still the current one: clear it by its key.
  const std::string currentKey = user.currentUid();
  // uid points into this local copy, which has to outlive the clearing call.
  const auto record = user.data();
  const auto* uid = hv_getObjectForKey(record.if_contains(currentKey), "uid");
  const boost::json::value keyAsUid(currentKey);
  user.noNotificationClearUserSetWithUid(uid ? uid : &keyAsUid);
  std::function<void()> opener;
  {
    std::lock_guard lock(openerMutex());
    // Copied under the lock and called after it, since an opener that installs another one would
    // otherwise block on the same mutex.
    opener = loginPageOpener();
  }
  if (opener) opener();
}

void HVBaseModel::setLoginPageOpener(std::function<void()> opener) {
  std::lock_guard lock(openerMutex());
  loginPageOpener() = std::move(opener);
}

}  // namespace hv
