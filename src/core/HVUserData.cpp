#include "core/HVUserData.h"

#include "core/HVJson.h"

namespace hv {
namespace {

constexpr std::string_view kNobody = "-1";
constexpr std::string_view kCurrentUid = "currentUid";

}  // namespace

HVUserData& HVUserData::sharedInstance() {
  static HVUserData instance;
  return instance;
}

HVUserData::HVUserData() { resetForTesting(); }

boost::json::object HVUserData::data() const {
  std::lock_guard lock(mutex_);
  return data_;
}

std::string HVUserData::currentUid() const {
  std::lock_guard lock(mutex_);
  return currentUid_;
}

std::optional<std::string> HVUserData::currentUserValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto* record = data_.if_contains(currentUid_);
  return record ? textIfPresent(hv_getObjectForKey(record, key)) : std::nullopt;
}

void HVUserData::noNotificationClearUserSetWithUid(const boost::json::value* uid) {
  std::lock_guard lock(mutex_);
  const bool hasUid = uid && !uid->is_null();
  const std::string key = hasUid ? textOf(uid) : std::string(kNobody);
  boost::json::object record;
  if (const auto* stored = data_.if_contains(key); stored && stored->is_object()) record = stored->get_object();
  record["token"] = "";
  record["secret"] = "";
  if (hasUid) record["uid"] = *uid;
  data_[key] = std::move(record);
  currentUid_ = kNobody;
  data_[kCurrentUid] = kNobody;
}

void HVUserData::resetForTesting(boost::json::object data) {
  std::lock_guard lock(mutex_);
  data_ = std::move(data);
  const auto current = textIfPresent(data_.if_contains(kCurrentUid));
  currentUid_ = current.value_or(std::string(kNobody));
  data_[kCurrentUid] = currentUid_;
}

}  // namespace hv
