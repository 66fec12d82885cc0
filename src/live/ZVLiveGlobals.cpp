#include "live/ZVLiveGlobals.h"

#include <ctime>
#include <filesystem>
#include <optional>

#include "api/live/ZVGlobal.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"
#include "platform/Screen.h"

namespace hv {

namespace {

// Read once a resource folder: every bubble, row and heart asks for its colours.
const std::optional<boost::json::value>& zvSkinTable() {
  static std::filesystem::path readFrom;
  static std::optional<boost::json::value> table;
  if (const auto folder = HVResources::directory(); folder != readFrom || !table) {
    table = HVResources::readJson("ZVSkinColor.json");
    readFrom = folder;
  }
  return table;
}

}  // namespace

ui::Color ZVSkinColorWithKeyWord(std::string_view key) {
  const auto& table = zvSkinTable();
  const auto* value = table ? hv_getObjectForKey(*table, key) : nullptr;
  if (!value || !value->is_string()) return ui::Color::fromHVColor(colorWithHexString(""));
  return ui::Color::fromHVColor(colorWithHexString(value->get_string()));
}

double ZVScreenWidth() { return ui::Screen::main().bounds().width(); }

double ZVFontSize(double narrow, double wide) { return ZVScreenWidth() == 320 ? narrow : wide; }

std::string ZVShareUrlWithForumKey(const std::string& page) {
  const auto key = ZVForumKey().value_or("");
  return page + (page.find('?') == std::string::npos ? "?" : "&") + "forumKey=" +
         stringByURLEncodingStringParameter(key);
}

std::string ZVLocalTimeText(std::int64_t seconds, const char* format) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  char text[64];
  const auto length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace hv
