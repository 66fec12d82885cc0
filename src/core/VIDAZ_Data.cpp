/*
 * Turns a request code into an address: a constant table names the source for each code, and the
 * address is put together from a base and a path, or taken whole from a JSON map. load() fills the
 * maps and the bases from the resources, the setters then replace single bases, and
 * resetForTesting() loads again. One mutex guards the maps, the bases and the server version;
 * public methods that touch them take it, while the private helpers expect it to be held already.
 * A missing base or entry travels up to the caller as nullopt, never as half an address.
 */
#include "core/VIDAZ_Data.h"

#include <algorithm>
#include <array>

#include "core/HVDeviceIdentity.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/ZeVuradizuRedurevezAroziza.h"

namespace hv {
namespace {

// Where a code's address comes from: a base joined to a URL-table entry or a fixed path,
// or a whole address.
enum class Source {
  SiteKey,       // site base + URL-table entry
  SitePath,      // site base + fixed path
  ServiceKey,    // service base + URL-table entry
  ServicePath,   // service base + fixed path
  PlatformPath,  // platform base + fixed path
  WholeKey,      // the URL-table entry is the whole address
  ServerAdds,    // an entry of the service addresses
  WeChat,        // the WeChat code exchange
  UserIcon,      // site base + entry + the current user's credentials
};

// The source decides how the text is read: for the Path kinds and WeChat it is a literal path
// starting with "/", for the Key kinds a key of the URL table, for ServerAdds a key of the service
// addresses.
struct Row {
  std::int32_t code;
  Source source;
  const char* text;
};

// Codes rise but have gaps, such as 28 and 56, and a code in a gap has no address. Different codes
// may share an entry: 49, 50 and 51 give the same address, so a code cannot be found back from its
// address.
constexpr std::array kRows{
    Row{0, Source::SiteKey, "URL_SUFFIX_FORUM_USER_REGIST"},
    Row{1, Source::SiteKey, "URL_SUFFIX_UPDATE_PASSWORD"},
    Row{2, Source::SiteKey, "URL_SUFFIX_LOGIN"},
    Row{3, Source::SiteKey, "URL_SUFFIX_GET_USER_INFO"},
    Row{4, Source::SiteKey, "URL_SUFFIX_UPDATE_FORUM_USERINFO"},
    Row{5, Source::UserIcon, "URL_SUFFIX_CHANGE_USER_ICON"},
    Row{6, Source::SiteKey, "URL_SUFFIX_GET_FREND_USER_INFO"},
    Row{7, Source::SiteKey, "URL_SUFFIX_LOGOUT"},
    Row{8, Source::SiteKey, "URL_SUFFIX_UPLOAD_PHOTO_AUTHO"},
    Row{9, Source::SiteKey, "URL_SUFFIX_PUBLISH_TOPIC_AUTHO"},
    Row{10, Source::SiteKey, "URL_SUFFIX_PUBLISH_REPLY_AUTHO"},
    Row{11, Source::WholeKey, "URL_SUFFIX_HOLVAN_GET_LONG_PIC"},
    Row{12, Source::SiteKey, "URL_SUFFIX_PLUG_SIGN"},
    Row{13, Source::SiteKey, "URL_SUFFIX_PLUG_CHECK"},
    Row{14, Source::SiteKey, "URL_SUFFIX_SETTING_CHECK"},
    Row{15, Source::SiteKey, "URL_SUFFIX_QQ_LOGIN"},
    Row{16, Source::SiteKey, "URL_SUFFIX_QQ_SAVA_LOGIN"},
    Row{17, Source::SiteKey, "URL_SUFFIX_BOARD_CHILD_LIST"},
    Row{18, Source::SiteKey, "URL_SUFFIX_USER_PHOTOALBUM"},
    Row{19, Source::SiteKey, "URL_SUFFIX_USER_PHOTOLIST"},
    Row{20, Source::SiteKey, "URL_SUFFIX_USER_SETTING"},
    Row{21, Source::SiteKey, "URL_SUFFIX_GET_SETTING"},
    Row{22, Source::SiteKey, "URL_SUFFIX_SEND_ATTACHMENT"},
    Row{23, Source::SiteKey, "URL_SUFFIX_APPLY_ACTIVITY"},
    Row{24, Source::SiteKey, "URL_SUFFIX_COMMENT_LIST"},
    Row{25, Source::SiteKey, "URL_SUFFIX_COMMENT"},
    Row{26, Source::SiteKey, "URL_SUFFIX_CHANGE_USER"},
    Row{27, Source::SiteKey, "URL_SUFFIX_APP_INIT_CONFIG"},
    Row{29, Source::SiteKey, "URL_SUFFIX_SUPPORT"},
    Row{30, Source::SiteKey, "URL_SUFFIX_MODULECONFIG"},
    Row{31, Source::SiteKey, "URL_SUFFIX_SEND_ATTACHMENTEX"},
    Row{32, Source::SiteKey, "URL_SUFFIX_SAVE_ALBUM"},
    Row{33, Source::SiteKey, "URL_SUFFIX_UPLOAD_AVATAREX"},
    Row{34, Source::SiteKey, "URL_SUFFIX_USER_ADMIN_VIEW"},
    Row{35, Source::SiteKey, "URL_SUFFIX_WHETHER_ALLOW_REGISTE"},
    Row{36, Source::SiteKey, "URL_SUFFIX_SNS_COMPLETE_REGISTE"},
    Row{37, Source::SiteKey, "URL_SUFFIX_HOLVAN_PORTALS_LIST"},
    Row{38, Source::SiteKey, "URL_SUFFIX_HOLVAN_MODULE_LIST"},
    Row{39, Source::SiteKey, "URL_SUFFIX_TOPIC_TYPE_LIST"},
    Row{40, Source::SiteKey, "URL_SUFFIX_HOLVAN_INFORMATION_LIST"},
    Row{41, Source::SiteKey, "URL_SUFFIX_HOLVAN_SENDPOST_LIST"},
    Row{42, Source::SiteKey, "URL_SUFFIX_SENDPOST_CLASSIFIED"},
    Row{43, Source::ServicePath, "/lbs/saveLoc.do"},
    Row{44, Source::SiteKey, "URL_SUFFIX_TOPIC_AND_REPLY"},
    Row{45, Source::SiteKey, "URL_SUFFIX_BOARDLIST"},
    Row{46, Source::SiteKey, "URL_SUFFIX_ADD_DELETE_FAVOURITE"},
    Row{47, Source::SiteKey, "URL_SUFFIX_MYTOPIC_LIST"},
    Row{48, Source::SiteKey, "URL_SUFFIX_ADD_DELETE_FAVOURITE"},
    Row{49, Source::SiteKey, "URL_SUFFIX_TOPICLIST"},
    Row{50, Source::SiteKey, "URL_SUFFIX_TOPICLIST"},
    Row{51, Source::SiteKey, "URL_SUFFIX_TOPICLIST"},
    Row{52, Source::SiteKey, "URL_SUFFIX_TOPIC_AND_REPLY"},
    Row{53, Source::SiteKey, "URL_SUFFIX_TOPIC_THEME"},
    Row{54, Source::SiteKey, "URL_SUFFIX_PUBLISH_TOPIC"},
    Row{55, Source::SiteKey, "URL_SUFFIX_PUBLISH_TOPIC"},
    Row{57, Source::SiteKey, "URL_SUFFIX_POST_NOTICES"},
    Row{58, Source::SitePath, "/message/setReply.do"},
    Row{59, Source::SiteKey, "URL_SUFFIX_DELETE_MESSAGE"},
    Row{60, Source::SiteKey, "URL_SUFFIX_UPDATE_MESSAGE"},
    Row{61, Source::SiteKey, "URL_SUFFIX_UNREAD_MESSAGE"},
    Row{62, Source::SiteKey, "URL_SUFFIX_HISTORY_MESSAGE"},
    Row{63, Source::SiteKey, "URL_SUFFIX_SEND_MESSAGE"},
    Row{64, Source::SiteKey, "URL_SUFFIX_HEART_BEAT"},
    Row{65, Source::SiteKey, "URL_SUFFIX_MESSAGE_HEART"},
    Row{67, Source::SiteKey, "URL_SUFFIX_MESSAGE_LIST"},
    Row{68, Source::SiteKey, "URL_SUFFIX_UPDATE_REPLY"},
    Row{70, Source::SiteKey, "URL_SUFFIX_MESSAGE_HEART"},
    Row{73, Source::SitePath, "/ferrun/app/web/index.php?r=message/pmsessionlist"},
    Row{74, Source::SiteKey, "URL_SUFFIX_EDIT_TOPIC"},
    Row{75, Source::SiteKey, "URL_SUFFIX_EDIT_TOPIC"},
    Row{76, Source::ServiceKey, "URL_SUFFIX_SEARCH_TOPIC"},
    Row{77, Source::SiteKey, "URL_SUFFIX_EDIT_REPLY"},
    Row{78, Source::SiteKey, "URL_SUFFIX_EDIT_REPLY"},
    Row{79, Source::SiteKey, "URL_SUFFIX_MYTOPIC_LIST"},
    Row{80, Source::SiteKey, "URL_SUFFIX_FOCUS_LIST"},
    Row{81, Source::SiteKey, "URL_SUFFIX_ADD_FOCUS"},
    Row{82, Source::SiteKey, "URL_SUFFIX_FOCUS_LIST"},
    Row{83, Source::SitePath, "/app/getMoreForum.do"},
    Row{84, Source::SiteKey, "URL_SUFFIX_ANNOUNCE_DETAIL"},
    Row{85, Source::SitePath, "/ferrun/post/userPosts.php"},
    Row{86, Source::SiteKey, "URL_SUFFIX_TOPIC_AND_REPLY"},
    Row{87, Source::SiteKey, "URL_SUFFIX_SHOW_HOTTOPICLIST"},
    Row{88, Source::SiteKey, "URL_SUFFIX_SHOW_ESSENCETOPICLIST"},
    Row{89, Source::SiteKey, "URL_SUFFIX_USER_BLACK_ISORNOT"},
    Row{91, Source::SitePath, "/share/wb/login.do"},
    Row{92, Source::SitePath, "/user/regUserByOpenPlatform.do"},
    Row{93, Source::SiteKey, "URL_SUFFIX_GET_FRIENDSLIST_AT_USERLIST"},
    Row{94, Source::SiteKey, "URL_SUFFIX_REFER_ME"},
    Row{95, Source::SiteKey, "URL_SUFFIX_UPDATE_REFERME_STATUS"},
    Row{96, Source::PlatformPath, "/forum/notice.do"},
    Row{97, Source::SiteKey, "URL_SUFFIX_GET_FEED"},
    Row{98, Source::SiteKey, "URL_SUFFIX_GET_MYESSENCE"},
    Row{99, Source::SitePath, "/forum/getRelationalTopicList.do"},
    Row{100, Source::SiteKey, "URL_SUFFIX_GETLOCATION"},
    Row{101, Source::SiteKey, "URL_SUFFIX_LOOKAROUND"},
    Row{102, Source::SiteKey, "URL_SUFFIX_LOOKAROUND"},
    Row{103, Source::SiteKey, "URL_SUFFIX_PUBLISHPOLL"},
    Row{104, Source::SiteKey, "URL_SUFFIX_USERVOTE"},
    Row{105, Source::SiteKey, "URL_SUFFIX_REPORTUSERORTOPIC"},
    Row{106, Source::SiteKey, "URL_SUFFIX_FOLLOWLIST"},
    Row{107, Source::PlatformPath, "/picsdk/push/update.do"},
    Row{108, Source::SitePath, "/user/getUserInfoByCode.do"},
    Row{109, Source::SitePath, "/user/resetUserPassword.do"},
    Row{110, Source::SiteKey, "URL_SUFFIX_SHOW_PICTURETOPICLIST"},
    Row{111, Source::SiteKey, "URL_SUFFIX_ABOUT"},
    Row{112, Source::ServicePath, "/message/heart.do"},
    Row{113, Source::SiteKey, "URL_SUFFIX_SHOW_HOTTOPICLIST"},
    Row{114, Source::SiteKey, "URL_SUFFIX_TOPICLIST"},
    Row{115, Source::PlatformPath, "/forum/push/addDeviceToken.do"},
    Row{116, Source::SiteKey, "URL_SUFFIX_NEWHEARTBEAT"},
    Row{117, Source::SiteKey, "URL_SUFFIX_MESSAGE_PM_List"},
    Row{118, Source::SiteKey, "URL_SUFFIX_PLATFORM_INFO"},
    Row{119, Source::SiteKey, "URL_SUFFIX_PLATFORM_SAVE"},
    Row{120, Source::WeChat, "/sns/oauth2/access_token?app=app"},
    Row{121, Source::SiteKey, "URL_SUFFIX_USER_INFO_ADMIN"},
    Row{122, Source::SiteKey, "URL_SUFFIX_GET_MOBILE_CODE"},
    Row{123, Source::SiteKey, "URL_SUFFIX_GO_MOBILE_TEST"},
    Row{124, Source::ServerAdds, "tessalyPushAddDeviceToken"},
    Row{125, Source::ServerAdds, "tessalyPushDelDeviceToken"},
    Row{126, Source::SiteKey, "URL_SUFFIX_ACTIVITY_INVITEACTIVIT"},
    Row{127, Source::SiteKey, "URL_SUFFIX_ACTIVITY_INVITECHECK"},
    Row{128, Source::SiteKey, "URL_SUFFIX_ACTIVITY_INVITEEXCHANGE"},
};

// The pointer stays valid for the whole run, because the table is constant static data; null means
// the code has no row. If a code were listed twice, the first row would win.
const Row* rowOf(std::int32_t code) {
  const auto* row = std::find_if(kRows.begin(), kRows.end(), [code](const Row& r) { return r.code == code; });
  return row == kRows.end() ? nullptr : row;
}

// A resource that yields no value, or one that is not an object, becomes an empty map. Lookups in
// it then find nothing, so a damaged resource costs addresses but does not stop the start.
boost::json::object objectResource(std::string_view fileName) {
  auto value = HVResources::readJson(fileName);
  return value && value->is_object() ? std::move(value->get_object()) : boost::json::object{};
}

// An entry of another type, such as a number, counts as absent. An empty text counts as present.
std::optional<std::string> stringEntry(const boost::json::object& map, std::string_view key) {
  const auto* value = map.if_contains(key);
  return value && value->is_string() ? std::optional<std::string>(value->get_string()) : std::nullopt;
}

// Credentials travel in the address of code 5, so each is escaped as one query value.
std::string queryValue(const std::optional<std::string>& value) {
  // A missing credential is encoded as an empty text, so its parameter name still appears in the
  // address.
  return stringByURLEncodingStringParameter(value.value_or(""));
}

}  // namespace

// The first call builds the instance and so reads the resources; C++ makes other threads wait
// until that is done.
VIDAZ_Data& VIDAZ_Data::sharedVIDAZ_Data() {
  static VIDAZ_Data instance;
  return instance;
}

VIDAZ_Data::VIDAZ_Data() { load(); }

// Takes no lock itself. The constructor runs before anyone else can see the object, and
// resetForTesting() already holds mutex_, which a second lock here would deadlock. The maps come
// first because the bases below are read out of them.
void VIDAZ_Data::load() {
  urlStringDic_ = objectResource("urlAddressList.json");
  holvanInfoDic_ = objectResource("holvan-setting.json");
  serverAdds_ = objectResource("serverAdds.json");
  // Needed only for the two bases taken from it below, so unlike the other maps it is not kept.
  const auto builtin = objectResource("Builtin-Settings.json");
  bases_.site = stringEntry(holvanInfoDic_, "holvanRequestDominUrl");
  bases_.service = stringEntry(serverAdds_, "FR_HV_SERVER");
  bases_.platform = stringEntry(builtin, "platformBase");
  bases_.weChat = stringEntry(builtin, "weChatApiBase");
  serverVersionPHP_.reset();
}

std::optional<std::string> VIDAZ_Data::stringWithRequestPath(std::int32_t code) const {
  const Row* row = rowOf(code);
  if (!row) return std::nullopt;
  // The row lookup above reads constant data only. From here on the helpers read the maps and
  // bases, which the setters may be changing on another thread, so the lock must last until the
  // address is built.
  std::lock_guard lock(mutex_);
  switch (row->source) {
    case Source::SiteKey:
      return joined(bases_.site, urlEntry(row->text));
    case Source::SitePath:
      // With a site base of "S", code 83 gives "S/app/getMoreForum.do".
      return joined(bases_.site, row->text);
    case Source::ServiceKey:
      return joined(bases_.service, urlEntry(row->text));
    case Source::ServicePath:
      return joined(bases_.service, row->text);
    case Source::PlatformPath:
      return joined(bases_.platform, row->text);
    case Source::WholeKey:
      // No base takes part, so setSiteBase() and the other setters do not move this address.
      return urlEntry(row->text);
    case Source::ServerAdds:
      return serverAddress(row->text);
    case Source::WeChat:
      return joined(bases_.weChat, row->text);
    case Source::UserIcon:
      return userIconAddress();
  }
  // Each Source has a case that returns, so this is reached only if a new one is added without its
  // case. Leaving out a default lets the compiler warn about that.
  return std::nullopt;
}

// Plain concatenation: no slash is added or dropped. Base "S" and path "/a.do" give "S/a.do", but
// "S/" and "/a.do" give "S//a.do", so a base used with the fixed paths must not end in a slash.
std::optional<std::string> VIDAZ_Data::joined(const std::optional<std::string>& base,
                                              std::optional<std::string> path) const {
  if (!base || !path) return std::nullopt;
  return *base + *path;
}

// Reads the map without locking; the caller holds mutex_.
std::optional<std::string> VIDAZ_Data::urlEntry(const char* key) const { return stringEntry(urlStringDic_, key); }

// An entry is a whole address, or a path starting with "/" that joins the service base,
// so a test or the demo moves it along with the base.
std::optional<std::string> VIDAZ_Data::serverAddress(const char* key) const {
  auto entry = stringEntry(serverAdds_, key);
  // With service base "S", an entry "/a.do" becomes "S/a.do", while an entry that does not start
  // with a slash is returned unchanged. A path entry without a service base gives nothing. The
  // join happens at each lookup, so a replaced base takes effect at once.
  if (entry && entry->starts_with('/')) return joined(bases_.service, entry);
  return entry;
}

// Runs with mutex_ held while it asks HVUserData for the credentials. Nothing reached from
// currentUserValue() may call a locking method of this class, or the thread would deadlock.
std::optional<std::string> VIDAZ_Data::userIconAddress() const {
  const auto address = joined(bases_.site, urlEntry("URL_SUFFIX_CHANGE_USER_ICON"));
  if (!address) return std::nullopt;
  const auto& user = HVUserData::sharedInstance();
  // The additions begin with "&", so the URL-table entry has to bring the "?" and a first
  // parameter itself.
  return *address +
         "&filename=ferrun.jpg&uploadFile=compress_img.jpg&userId=" + queryValue(user.currentUserValue("uid")) +
         "&accessToken=" + queryValue(user.currentUserValue("token")) +
         "&accessSecret=" + queryValue(user.currentUserValue("secret")) + "&sdkVersion=" + std::string(HVAPISDKVersion);
}

// Returns a copy, which the caller can read without the lock and which later reloads do not
// change.
boost::json::object VIDAZ_Data::urlStringDic() const {
  std::lock_guard lock(mutex_);
  return urlStringDic_;
}

// Also a copy: one taken before setSiteBase() keeps the old site addresses.
boost::json::object VIDAZ_Data::holvanInfoDic() const {
  std::lock_guard lock(mutex_);
  return holvanInfoDic_;
}

std::optional<std::string> VIDAZ_Data::serverVersionPHP() const {
  std::lock_guard lock(mutex_);
  return serverVersionPHP_;
}

void VIDAZ_Data::setServerVersionPHP(std::string version) {
  // Comes before the move below, which empties the text, and before the lock, so that mutex_ is
  // not held while the reporter takes its own mutex to store its copy.
  ZeVuradizuRedurevezAroziza::noteServerVersion(version);
  std::lock_guard lock(mutex_);
  serverVersionPHP_ = std::move(version);
}

// Read by the crash reporter when it sends, so it follows setPlatformBase(). Without a platform
// base the result is empty and the reporter sends nothing.
std::optional<std::string> VIDAZ_Data::crashReportAddress() const {
  std::lock_guard lock(mutex_);
  return joined(bases_.platform, "/count_query/ferrun/feedback.do");
}

// This and getCFUUID() touch no member, so neither takes the lock.
boost::json::object VIDAZ_Data::data() const { return HVDeviceIdentity::sharedInstance().data(); }

std::string VIDAZ_Data::getCFUUID() const { return HVDeviceIdentity::sharedInstance().getCFUUID(); }

std::optional<std::string> VIDAZ_Data::siteBase() const {
  std::lock_guard lock(mutex_);
  return bases_.site;
}

void VIDAZ_Data::setSiteBase(std::string base) {
  std::lock_guard lock(mutex_);
  // The settings' pages on the site itself (the about page's, the download page) move with it; the entry the
  // build names its site by stays as built.
  const std::string old = bases_.site.value_or("");
  // Entries are recognised by the current base, so the old one is read before it is replaced.
  // Because moved entries start with the new base, a second call finds and moves them again.
  for (auto& entry : holvanInfoDic_) {
    auto* address = entry.value().if_string();
    // An empty old base has to be ruled out: each text starts with an empty one, so an entry like
    // "/x" would wrongly get the new base in front. Values that are not texts give null and are
    // skipped.
    if (old.empty() || !address || !address->starts_with(old) || entry.key() == "holvanRequestDominUrl") continue;
    // Copies the tail, since the view points into the very text that is overwritten next.
    const std::string rest(address->subview(old.size()));
    // Only a whole base counts as a match. Moving from "A" to "B" turns "A" into "B" and "A/about"
    // into "B/about", but leaves "Ab/about" alone, because its rest starts with "b" and so belongs
    // to another site.
    if (rest.empty() || rest.front() == '/') *address = base + rest;
  }
  // Must stay last: the loop still needs the new base, and the move empties it.
  bases_.site = std::move(base);
}

// No entries need rewriting here, unlike for the site: serverAddress() joins path entries to the
// base only when asked.
void VIDAZ_Data::setServiceBase(std::string base) {
  std::lock_guard lock(mutex_);
  bases_.service = std::move(base);
}

// Moves codes 96, 107 and 115 as well as the crash-feedback address.
void VIDAZ_Data::setPlatformBase(std::string base) {
  std::lock_guard lock(mutex_);
  bases_.platform = std::move(base);
}

// Affects code 120 only.
void VIDAZ_Data::setWeChatBase(std::string base) {
  std::lock_guard lock(mutex_);
  bases_.weChat = std::move(base);
}

// Reading the maps afresh also undoes the entries setSiteBase() rewrote. The lock is taken here
// because load() expects it.
void VIDAZ_Data::resetForTesting() {
  std::lock_guard lock(mutex_);
  load();
}

}  // namespace hv
