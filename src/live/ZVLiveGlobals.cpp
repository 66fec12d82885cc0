#include "live/ZVLiveGlobals.h"

#include <ctime>

#include "api/live/ZVGlobal.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"
#include "platform/Screen.h"

namespace hv {

ui::Color ZVSkinColorWithKeyWord(std::string_view key) {
  const auto table = HVResources::readJson("ZVSkinColor.json");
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
