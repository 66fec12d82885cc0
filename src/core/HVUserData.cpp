/*
 * Keeps the login session in memory as one JSON object, with records under their uids and
 * "currentUid" naming the active one, and writes it to disk with the secrets sealed. Construction
 * reads the file through opened() and adopt(). Logins, figures, switches and refreshed settings
 * then go through updateCurrentRecord(), which changes a copy of the record, puts it back and
 * calls writeFile(). One non-recursive mutex guards the dictionary, the current uid and the
 * settings copy, so the helpers that expect it to be held must not lock it again. Notifications
 * and refreshes start after it is released.
 */
#include "core/HVUserData.h"

#include "core/HVAtomicFile.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVKeyChain.h"
#include "core/HVLog.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/HVResources.h"
#include "core/HVSessionCipher.h"
#include "core/HVUserDefaults.h"
#include "core/MainThread.h"

#include <algorithm>

namespace hv {
namespace {

constexpr std::string_view kCurrentUid = "currentUid";
constexpr std::string_view kSecretFields[] = {"token", "secret", "passWord"};
constexpr std::string_view kKeyChainItem = "org.hvforum.client.keychain";
constexpr std::string_view kKeyChainEntry = "org.hvforum.client.keychain.deviceId";

std::filesystem::path sessionFile() { return HVPaths::documentsDirectory() / "hvuserInfo.dat"; }

std::mutex& fetcherMutex() {
  static std::mutex mutex;
  return mutex;
}

HVUserData::SettingsFetcher& fetcher() {
  static HVUserData::SettingsFetcher installed;
  return installed;
}

// Applies `change` to the secret fields of every record of a session dictionary.
template <class Change>
void forEachSecret(boost::json::object& session, Change change) {
  for (auto& entry : session) {
    // "currentUid" sits beside the records as a plain text, so entries that are no objects are
    // passed over.
    if (!entry.value().is_object()) continue;
    auto& record = entry.value().get_object();
    // The loop runs over the field names and not over the record, so `change` may erase the field
    // it is given.
    for (const auto field : kSecretFields) {
      if (auto* value = record.if_contains(field); value && value->is_string()) change(record, field, value->get_string());
    }
  }
}

// The file form: secrets sealed, or left out when no key could be kept.
boost::json::object sealed(boost::json::object session) {
  // `session` is a copy: data_ keeps its secrets in the clear while this form goes to the file.
  const auto cipher = HVSessionCipher::withStoredKey(true);
  forEachSecret(session, [&](boost::json::object& record, std::string_view field, const boost::json::string& text) {
    if (cipher) {
      record[field] = cipher->seal(text);
    } else {
      // Without a cipher the field is dropped, not written in the clear; a later launch finds the
      // record without it.
      record.erase(field);
    }
  });
  return session;
}

// A secret that does not open (lost key, altered file) reads as never stored. One sealed under
// the key a run without the desktop's secret service kept in the file store opens with that
// key, and the caller learns that it did.
boost::json::object opened(boost::json::object session, bool& usedPreviousKey) {
  const auto cipher = HVSessionCipher::withStoredKey(false);
  const auto previous = HVSessionCipher::withPreviousKey();
  forEachSecret(session, [&](boost::json::object& record, std::string_view field, const boost::json::string& text) {
    // Text that carries no seal is kept as read and passes through sealed() with the next write.
    if (!HVSessionCipher::isSealed(text)) return;
    auto plain = cipher ? cipher->open(text) : std::nullopt;
    if (!plain && previous) {
      plain = previous->open(text);
      // One secret opened with the previous key is enough; a later one that needs no such help
      // does not clear the flag.
      usedPreviousKey = usedPreviousKey || plain.has_value();
    }
    if (plain) {
      record[field] = *plain;
    } else {
      record.erase(field);
    }
  });
  return session;
}

std::optional<boost::json::object> settingsOf(const boost::json::object& record) {
  const auto* settings = record.if_contains("userSetting");
  if (!settings || !settings->is_object()) return std::nullopt;
  return settings->get_object();
}

// A missing value leaves the stored entry alone, but an empty text counts as a value and
// overwrites it.
void setIfGiven(boost::json::object& record, std::string_view key, const HVUserData::Text& value) {
  if (value) record[key] = *value;
}

}  // namespace

HVUserData& HVUserData::sharedInstance() {
  static HVUserData instance;
  return instance;
}

HVUserData::HVUserData() { reloadFromFile(); }

void HVUserData::reloadFromFile() {
  std::lock_guard lock(mutex_);
  // The lock is already held, so no write of this store is under way while leftovers are removed.
  if (const auto removed = HVAtomicFile::removeLeftovers(sessionFile())) {
    HVLog::line("Removed " + std::to_string(removed) + " leftover session file(s) of interrupted writes");
  }
  const auto bytes = HVAtomicFile::read(sessionFile());
  auto parsed = bytes ? parseJson(*bytes) : std::nullopt;
  bool usedPreviousKey = false;
  // A file that is missing, does not parse or holds something other than an object gives an empty
  // session, which adopt() turns into nobody logged in.
  adopt(parsed && parsed->is_object() ? opened(std::move(parsed->as_object()), usedPreviousKey)
                                      : boost::json::object{});
  // Secrets opened under the file store's key are sealed again under the current store's; only
  // then may that key go.
  if (!usedPreviousKey) {
    HVSessionCipher::forgetPreviousKey();
  } else if (writeFile() && HVSessionCipher::withStoredKey(false)) {
    HVSessionCipher::forgetPreviousKey();
    HVLog::line("Session secrets sealed again under a key of the desktop's secret service; the file key is removed");
  }
}

// A session without a usable current uid starts with nobody logged in.
void HVUserData::adopt(boost::json::object data) {
  data_ = std::move(data);
  // The new content has not been compared with the file, so the next updateCurrentRecord() must
  // write even if it changes nothing.
  written_.reset();
  const auto* current = data_.if_contains(kCurrentUid);
  const bool usable = current && (current->is_string() || current->is_number());
  // The uid is copied out before makeCurrent() stores into data_, because an insertion may move
  // the entries `current` points into. The record is looked up afterwards for the same reason.
  makeCurrent(usable ? textOf(current) : std::string(kNobody));
  const auto* record = data_.if_contains(currentUid_);
  currentUserSetting_ = record && record->is_object() ? settingsOf(record->get_object()) : std::nullopt;
}

// Sets the member and the dictionary entry together, so that the next write names the same user as
// currentUid_. Writing is left to the caller.
void HVUserData::makeCurrent(std::string uid) {
  currentUid_ = std::move(uid);
  data_[kCurrentUid] = currentUid_;
}

// Returns a copy and removes nothing from data_, so a caller that changes the record must store it
// back. As a side effect, the settings of a record that exists become the current ones.
boost::json::object HVUserData::takeCurrentRecord() {
  const auto* record = data_.if_contains(currentUid_);
  if (!record || !record->is_object()) return {};
  currentUserSetting_ = settingsOf(record->get_object());
  return record->get_object();
}

bool HVUserData::updateCurrentRecord(const std::function<void(boost::json::object&)>& change) {
  auto record = takeCurrentRecord();
  change(record);
  // This also creates the record when the uid had none, for instance at a first login.
  data_[currentUid_] = std::move(record);
  // Every profile load stores the same figures again: a synced rewrite of them would only delay the screen.
  if (written_ && *written_ == data_) return true;
  return writeFile();
}

// The whole session goes out with every write, so the next one that succeeds carries what a
// failed one missed.
bool HVUserData::writeFile() const {
  if (HVAtomicFile::write(sessionFile(), prettyJson(sealed(data_)))) {
    // Set only after a good write, and in the clear like data_, so that the two can be compared
    // directly.
    written_ = data_;
    return true;
  }
  HVLog::line("Session file " + sessionFile().string() +
              " not written: the session is kept in memory and written whole with the next change");
  return false;
}

boost::json::object HVUserData::data() const {
  std::lock_guard lock(mutex_);
  return data_;
}

bool HVUserData::setData(boost::json::object data) {
  std::lock_guard lock(mutex_);
  adopt(std::move(data));
  return writeFile();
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

boost::json::object HVUserData::getCurrentUserInforDic() {
  std::lock_guard lock(mutex_);
  return takeCurrentRecord();
}

bool HVUserData::setUserName(const Text& userName, const Text& passWord, const Text& userID, const Text& userAvator,
                             const Text& token, const Text& secret) {
  return storeLogin(userName, passWord, userID, userAvator, token, secret, true);
}

bool HVUserData::noNotificationSetUserName(const Text& userName, const Text& passWord, const Text& userID,
                                           const Text& userAvator, const Text& token, const Text& secret) {
  return storeLogin(userName, passWord, userID, userAvator, token, secret, false);
}

bool HVUserData::storeLogin(const Text& userName, const Text& passWord, const Text& userID, const Text& userAvator,
                            const Text& token, const Text& secret, bool notify) {
  // The first test matters when both are missing: two empty optionals compare equal, and a login
  // without a name would be dropped whenever the setting is absent. A match answers true although
  // nothing is stored.
  if (userName && userName == silentLoginCredential()) return true;
  // Both are checked before the store is touched, so a refused login leaves the earlier session
  // whole. A missing one passes, and the log gets only the length, not the text.
  for (const auto* credential : {&token, &secret}) {
    if (*credential && !isCredential(**credential)) {
      HVLog::line("Login not stored: its token or secret (" + std::to_string((*credential)->size()) +
                  " bytes) is no credential");
      return false;
    }
  }
  bool written = false;
  {
    std::lock_guard lock(mutex_);
    // A login without a uid is kept under "-1", the same key that stands for nobody.
    const std::string key = userID.value_or(std::string(kNobody));
    makeCurrent(key);
    written = updateCurrentRecord([&](boost::json::object& record) {
      setIfGiven(record, "token", token);
      setIfGiven(record, "secret", secret);
      setIfGiven(record, "userName", userName);
      setIfGiven(record, "passWord", passWord);
      setIfGiven(record, "uid", userID);
      setIfGiven(record, "avator", userAvator);
    });
  }
  // The lock has ended with the block above: an observer that reads the store during the
  // notification would otherwise deadlock. The record is already in place, so it finds the new
  // login.
  if (notify && token && secret && !token->empty() && !secret->empty()) {
    loadData();
    HVNotificationCenter::postHVUserLoginNotification();
  }
  return written;
}

bool HVUserData::isCredential(std::string_view text) {
  constexpr std::size_t kLongest = 1024;
  // An empty text passes because all_of holds for no characters. Bytes from 0x80 up fail either
  // way: as a signed char they are negative and below the blank, as an unsigned one they exceed
  // 0x7F.
  return text.size() <= kLongest && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

bool HVUserData::setSex(const Text& sex, const Text& score, const Text& gold, const Text& userID) {
  std::lock_guard lock(mutex_);
  const std::string key = userID.value_or(std::string(kNobody));
  makeCurrent(key);
  return updateCurrentRecord([&](boost::json::object& record) {
    setIfGiven(record, "uid", userID);
    setIfGiven(record, "sex", sex);
    setIfGiven(record, "score", score);
    setIfGiven(record, "gold", gold);
  });
}

// The switch goes into the current record as the text "1" or "0"; with nobody logged in, that is
// the record under "-1".
bool HVUserData::storeSwitch(std::string_view key, bool on) {
  std::lock_guard lock(mutex_);
  return updateCurrentRecord([&](boost::json::object& record) { record[key] = on ? "1" : "0"; });
}

bool HVUserData::setReplyNoticeStatus(bool on) { return storeSwitch("messageRemind", on); }
bool HVUserData::setReferMeStatus(bool on) { return storeSwitch("AtRemind", on); }
bool HVUserData::setSoundAlertShow(bool on) { return storeSwitch("SoundAlert", on); }
bool HVUserData::setUserLocationShow(bool on) { return storeSwitch("locationShow", on); }

// One step under the lock: the record loses its credentials, nobody is current, and the file
// says so, so a run that ends before anything else is written starts logged out. The logout
// request has been sent by now, so the password is no longer needed either.
bool HVUserData::clearSession(const boost::json::value* uid) {
  const Text uidText = uid && !uid->is_null() ? Text(textOf(uid)) : std::nullopt;
  bool written = false;
  {
    std::lock_guard lock(mutex_);
    // The uid is made current only so that takeCurrentRecord() fetches its record. For "42", the
    // record is emptied and put back under "42", then "-1" becomes current, and a single write
    // carries both changes.
    makeCurrent(uidText.value_or(std::string(kNobody)));
    auto record = takeCurrentRecord();
    record["token"] = "";
    record["secret"] = "";
    record.erase("passWord");
    setIfGiven(record, "uid", uidText);
    data_[currentUid_] = std::move(record);
    makeCurrent(std::string(kNobody));
    written = writeFile();
  }
  // These two keys go to the secret store and need nothing from the session, so mutex_ is already
  // released here.
  auto& defaults = HVUserDefaults::standardUserDefaults();
  defaults.setObject("", HVUserDefaults::kZVUserSecret);
  defaults.setObject("", HVUserDefaults::kZVUserToken);
  return written;
}

bool HVUserData::clearUserSetWithUid(const boost::json::value* uid) {
  // The answer covers this first write only; the second one runs later on the main thread and its
  // result is not reported.
  const bool written = clearSession(uid);
  MainThread::instance().post([] { sharedInstance().clearUserSetOnMainThread(); });
  return written;
}

bool HVUserData::noNotificationClearUserSetWithUid(const boost::json::value* uid) { return clearSession(uid); }

void HVUserData::clearUserSetOnMainThread() {
  // saveToFile() takes and releases the lock itself, so the notification goes out with the store
  // free to be read.
  saveToFile();
  HVNotificationCenter::postHVUserLoginOutNotification();
}

bool HVUserData::saveToFile() {
  std::lock_guard lock(mutex_);
  return writeFile();
}

bool HVUserData::saveKeyChainPassWord(std::string_view text) {
  return HVKeyChain::save(kKeyChainItem, boost::json::object{{kKeyChainEntry, text}});
}

std::optional<std::string> HVUserData::readKeyChainPassWord() {
  const auto item = HVKeyChain::load(kKeyChainItem);
  return item ? textIfPresent(item->if_contains(kKeyChainEntry)) : std::nullopt;
}

bool HVUserData::deletePassWord() { return HVKeyChain::deleteItem(kKeyChainItem); }

// Reads the resource anew at each call, and gives nothing when the file or the entry is missing.
HVUserData::Text HVUserData::silentLoginCredential() {
  const auto settings = HVResources::readJson("Builtin-Settings.json");
  return settings ? textIfPresent(hv_getObjectForKey(&*settings, "silentLoginCredential")) : std::nullopt;
}

void HVUserData::setUserSettingFetcher(SettingsFetcher settingsFetcher) {
  std::lock_guard lock(fetcherMutex());
  fetcher() = std::move(settingsFetcher);
}

std::shared_ptr<boost::json::object> HVUserData::getRefreshData() {
  SettingsFetcher fetch;
  {
    // Only the copy is made under the lock. The fetch itself may take long and must not hold up
    // setUserSettingFetcher().
    std::lock_guard lock(fetcherMutex());
    fetch = fetcher();
  }
  auto body = fetch ? fetch() : std::nullopt;
  return body ? std::make_shared<boost::json::object>(std::move(*body)) : nullptr;
}

// The handle has an empty deleter because the store is a static object that no shared_ptr may
// delete. A null body, from a missing fetcher or a failed fetch, leaves the stored settings as
// they are.
void HVUserData::loadData() {
  // The store lives for the whole process; the operation only needs a weak handle to it.
  static const std::shared_ptr<HVUserData> self(&sharedInstance(), [](HVUserData*) {});
  auto operation = HVInvocationOperation::create<HVUserData, boost::json::object>(
      self, [](HVUserData& store) { return store.getRefreshData(); },
      [](std::shared_ptr<boost::json::object> body) {
        if (body) sharedInstance().storeRefreshedSettings(HVServerUserSettings::fromReplyBody(*body));
      });
  HVOperationQueue::GlobalQueue().addOperation(operation);
}

void HVUserData::storeRefreshedSettings(const boost::json::object& settings) {
  std::lock_guard lock(mutex_);
  updateCurrentRecord([&](boost::json::object& record) { record["userSetting"] = settings; });
  // Must follow the update: takeCurrentRecord() inside it has just set the member to the record's
  // former settings.
  currentUserSetting_ = settings;
}

HVServerUserSettings HVUserData::userSettings() const {
  std::lock_guard lock(mutex_);
  return HVServerUserSettings(currentUserSetting_);
}

// The refresh does not help this call, which still answers from the snapshot taken before it; a
// later call sees the new settings.
std::optional<TopicPropertyItems> HVUserData::getTopicPropertyWith(std::string_view boardId, bool forPost) {
  const auto settings = userSettings();
  if (!settings.hasSettings()) loadData();
  return settings.getTopicPropertyWith(boardId, forPost);
}

void HVUserData::resetForTesting(boost::json::object data) {
  std::lock_guard lock(mutex_);
  // Nothing is written here, but the next stored change puts this session into the file.
  adopt(std::move(data));
  isLoginNow_ = false;
}

}  // namespace hv
