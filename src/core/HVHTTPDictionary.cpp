/*
 * Gathers the common request fields from the current user's stored values, two JSON settings files
 * and the clock, and writes a body as escaped text. The builder asks settingText for the forum key
 * and requestStampAt for the stamp, and setText leaves out what came back without a value.
 * HTTPBodyWithParameters puts each value through fieldText, then escapes it.
 */
#include "core/HVHTTPDictionary.h"

#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"

#include <cstdio>

namespace hv {
namespace {

std::optional<std::string> settingText(std::string_view fileName, std::string_view key) {
  const auto settings = HVResources::readJson(fileName);
  const auto* value = settings ? hv_getObjectForKey(*settings, key) : nullptr;
  return value && value->is_string() ? std::optional<std::string>(value->get_string()) : std::nullopt;
}

void setText(boost::json::object& body, std::string_view key, const std::optional<std::string>& text) {
  if (text) body[key] = *text;
}

}  // namespace

boost::json::object HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody() {
  const auto& user = HVUserData::sharedInstance();
  boost::json::object body;
  body["sdkVersion"] = HVAPISDKVersion;
  setText(body, "accessSecret", user.currentUserValue("secret"));
  setText(body, "accessToken", user.currentUserValue("token"));
  setText(body, "forumKey", settingText("Station-Setting.json", "ForumKey"));
  setText(body, "apphash", requestStampAt(HVClock::now()));
  return body;
}

// The stamp hashes the first five characters of the time followed by the stamp word. 1700000000
// prints as "1700000000.000000", so "17000" goes in, and it stays the same until 1700100000.
// Characters 8 to 15 of the digest, counted from 0, become the stamp.
std::optional<std::string> HVHTTPDictionary::requestStampAt(double secondsSince1970) {
  const auto word = settingText("Builtin-Settings.json", "requestStampWord");
  if (!word) return std::nullopt;
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%f", secondsSince1970);
  const auto digest = stringFromMD5(std::string(seconds).substr(0, 5) + *word);
  return digest ? std::optional<std::string>(digest->substr(8, 8)) : std::nullopt;
}

std::optional<std::string> HVHTTPDictionary::fieldText(const boost::json::value& value) {
  if (value.is_string() || value.is_number() || value.is_bool()) return textOf(&value);
  return std::nullopt;
}

std::string HVHTTPDictionary::HTTPBodyWithParameters(const boost::json::object& body) {
  std::string text;
  for (const auto& [key, value] : body) {
    const auto field = fieldText(value);
    if (!field) continue;
    if (!text.empty()) text += '&';
    text += stringByURLEncodingStringParameter(key) + '=' + stringByURLEncodingStringParameter(*field);
  }
  return text;
}

}  // namespace hv
