/*
 * Holds the share kit's common helpers: localized text, server addresses, platform ids from a
 * property list, colour parsing, and length rules for shared text. Lengths count UTF-16 units
 * although the strings are UTF-8, so the cutting functions all build on FRSLength and FRSPrefix,
 * which walk the text through sequenceAt. The server addresses are shared state for the whole
 * process, read from the settings on first use and replaceable afterwards.
 */
#include "share/FRSGlobals.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "api/HVSocialLibraries.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {
namespace {

std::string_view trimmed(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Bytes of the UTF-8 sequence starting at `at`, and whether it stands for a pair of UTF-16 units.
std::pair<std::size_t, bool> sequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text is taken byte by byte, so a caller's position never
  // passes the end.
  if (at + size > text.size()) size = 1;
  return {size, size == 4};
}

// Each search restarts at the beginning, so a word formed by an erasure goes too: removing "ab"
// from "aabb" leaves nothing.
bool removeAll(std::string& text, std::string_view word) {
  bool removed = false;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word)) {
    text.erase(at, word.size());
    removed = true;
  }
  return removed;
}

// Only a text made up wholly of spaces and tabs is changed; others keep their outer blanks.
std::string blankAsEmpty(std::string text) {
  const boost::json::value value(text);
  return isShareEmpty(&value) ? std::string() : text;
}

}  // namespace

// The table is read once; a key without a string in it is shown as the key itself.
std::string FRSLocalizedString(std::string_view key) {
  static const std::optional<boost::json::value> table = HVResources::readJson("FRSSDKLocalizable.strings.json");
  const auto* text = table ? hv_getObjectForKey(*table, key) : nullptr;
  return text && text->is_string() ? std::string(text->get_string()) : std::string(key);
}

namespace {

struct Bases {
  std::string share, upload;
};

Bases builtinBases() {
  const auto settings = HVResources::readJson("Builtin-Settings.json");
  const auto* values = settings ? &*settings : nullptr;
  return {textIfPresent(hv_getObjectForKey(values, "shareServerBase")).value_or(""),
          textIfPresent(hv_getObjectForKey(values, "shareUploadBase")).value_or("")};
}

Bases& bases() {
  static Bases current = builtinBases();
  return current;
}

}  // namespace

std::string FRSBaseUrl() { return bases().share; }
std::string FRSUploadBaseUrl() { return bases().upload; }
// Both addresses are replaced together, so an empty argument clears that one.
void FRSSetBaseUrls(std::string share, std::string upload) { bases() = {std::move(share), std::move(upload)}; }
void FRSResetBaseUrlsForTesting() { bases() = builtinBases(); }

// Zero, false and blank strings count as empty, and so do arrays and objects, whatever they hold.
bool isShareEmpty(const boost::json::value* value) {
  if (!value || value->is_null()) return true;
  if (value->is_string()) return trimmed(value->get_string(), " \t").empty();
  if (value->is_number()) return value->to_number<double>() == 0;
  if (value->is_bool()) return !value->get_bool();
  return true;
}

// "0xff8000" is trimmed and raised to "0XFF8000", loses its prefix and gives 255, 128, 0. Upper
// case comes first so that one prefix check covers "0x" and "0X". Anything that does not end up as
// six hex digits gives the default colour.
FRSRgb FerrunShareSDKColorWithHexString(std::string_view text) {
  std::string hex(trimmed(text, " \t\r\n\v\f"));
  std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
  if (hex.size() < 6) return {};
  if (hex.starts_with("0X")) hex.erase(0, 2);
  if (hex.starts_with("#")) hex.erase(0, 1);
  if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); })) {
    return {};
  }
  const auto channel = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
  return {channel(0), channel(2), channel(4)};
}

// Maps platform numbers to app ids; one app's id may serve two numbers, and a later entry of the
// same name overwrites an earlier one. Without URL types the result is empty, lacking even "16",
// which is otherwise added whatever the entries hold.
FRSPlatformIds FRSPlatformIdsOf(const boost::json::value* plist, const std::function<bool(FRSApp)>& usable) {
  const auto* types = hv_getObjectForKey(plist, "CFBundleURLTypes");
  if (!types || !types->is_array() || types->get_array().empty()) return {};
  FRSPlatformIds ids;
  // An id that is only its prefix, or still a template ("{...}"), is not configured.
  const auto filled = [](std::string_view id, std::size_t prefix) {
    return id.size() > prefix && id[prefix] != '{';
  };
  for (const auto& entry : types->get_array()) {
    const auto* scheme = hv_objectAtIndex(hv_getObjectForKey(entry, "CFBundleURLSchemes"), 0);
    if (!scheme) continue;
    std::string id = textOf(scheme);
    removeAll(id, "Tessaly");
    if (id.empty() || id.front() == '{') continue;
    const std::string name = textOf(hv_getObjectForKey(entry, "CFBundleURLName"));
    if (name == "fr_wechat_appid" && usable(FRSApp::WeChat)) {
      ids["17"] = ids["18"] = id;
    } else if (name == "fr_tencent_appid" && filled(id, 7) && usable(FRSApp::QQ)) {
      ids["22"] = ids["19"] = id;
    } else if (name == "fr_weibo_appid" && filled(id, 2) && usable(FRSApp::Weibo)) {
      ids["23"] = id;
    }
  }
  ids["16"] = "一键分享";
  return ids;
}

// Lists the configured platforms whether or not their apps are installed.
FRSPlatformIds FerrunGetShareSDKRegist(std::string_view plistName) {
  const auto plist = HVResources::readJson(plistName);
  return FRSPlatformIdsOf(plist ? &*plist : nullptr, [](FRSApp) { return true; });
}

// Lists only the configured platforms whose app is installed, asking afresh on each call.
FRSPlatformIds FerrunGetShareSDKDescriptionAndAppKey(std::string_view plistName) {
  const auto plist = HVResources::readJson(plistName);
  return FRSPlatformIdsOf(plist ? &*plist : nullptr, [](FRSApp app) {
    using Social = HVSocialLibraries::App;
    const Social social = app == FRSApp::WeChat ? Social::WeChat : app == FRSApp::QQ ? Social::QQ : Social::Weibo;
    return HVSocialLibraries::shared().isInstalled(social);
  });
}

std::size_t FRSLength(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto [size, pair] = sequenceAt(text, at);
    units += pair ? 2 : 1;
    at += size;
  }
  return units;
}

std::string FRSPrefix(std::string_view text, std::size_t units) {
  std::size_t at = 0;
  for (std::size_t taken = 0; at < text.size();) {
    const auto [size, pair] = sequenceAt(text, at);
    const std::size_t width = pair ? 2 : 1;
    // A character that does not fit whole is left out: one unit of room before a four-byte
    // character takes nothing.
    if (taken + width > units) break;
    taken += width;
    at += size;
  }
  return std::string(text.substr(0, at));
}

std::string FRSCutDescription(std::string_view text, std::size_t atLeast, std::size_t keep) {
  return FRSLength(text) >= atLeast ? FRSPrefix(text, keep) : std::string(text);
}

// The threshold and the kept length differ: 140 units stay whole, while 141 are cut to 139.
std::string FRSWeChatDescription(std::string_view text) { return FRSCutDescription(text, 141, 139); }
std::string FRSWeiboDescription(std::string_view text) { return FRSCutDescription(text, 131, 129); }

std::string FRSWeiboText(std::string title, std::string description, std::string url) {
  title = blankAsEmpty(std::move(title));
  description = blankAsEmpty(std::move(description));
  url = blankAsEmpty(std::move(url));
  constexpr std::size_t kRoom = 125;
  std::string text = "【" + title + "】" + description + " " + url;
  if (FRSLength(text) <= kRoom) return text;
  const std::size_t titleUnits = FRSLength(title), urlUnits = FRSLength(url);
  // An overlong address is sent alone and cut; an overlong title gets only the room the address
  // leaves, and the description is dropped.
  if (urlUnits > kRoom) return FRSPrefix(url, kRoom);
  if (titleUnits > kRoom) return "【" + FRSPrefix(title, kRoom - urlUnits) + "】..." + url;
  if (description.empty()) return text;
  removeAll(description, " ");
  // A title of 20 and an address of 30 leave 75 units for the description. Title and address
  // together can pass kRoom, as with 100 and 50, and the unsigned subtraction would then wrap, so
  // the room becomes 0.
  const std::size_t room = titleUnits + urlUnits > kRoom ? 0 : kRoom - titleUnits - urlUnits;
  return "【" + title + "】" + FRSPrefix(description, room) + " ..." + url;
}

FRSInputEdit FRSInputEditRule(std::size_t length, std::size_t replaced, std::size_t typed) {
  // Capping replaced at length keeps the unsigned subtraction from wrapping: 10 units with 3
  // replaced by 5 make 12.
  const std::size_t next = length - std::min(replaced, length) + typed;
  // An edit that does not lengthen the text passes even when the text is already over the limit.
  if (typed <= replaced || next < kShareInputLimit) return {FRSInputEdit::Kind::Allowed, next, typed};
  if (length >= kShareInputLimit) return {FRSInputEdit::Kind::Refused, length, 0};
  // The last value is how many typed units fit: two below the limit with one replaced, three fit.
  // An edit landing exactly on the limit also comes here, and its count equals typed.
  return {FRSInputEdit::Kind::Partial, kShareInputLimit, kShareInputLimit - length + replaced};
}

}  // namespace hv
