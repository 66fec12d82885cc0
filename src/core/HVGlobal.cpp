#include "core/HVGlobal.h"

#include "core/HVJson.h"
#include "core/HVResources.h"

#include <filesystem>
#include <mutex>

namespace hv {
namespace {

constexpr std::string_view kStringTable = "zh-Hans.strings.json";

// The table is read once per resource folder (tests may move the folder).
class StringTable {
 public:
  std::string lookup(std::string_view key) {
    std::lock_guard lock(mutex_);
    reloadIfMoved();
    if (const auto* text = hv_getObjectForKey(table_, key); text && text->is_string()) {
      return std::string(text->get_string());
    }
    return std::string(key);
  }

 private:
  void reloadIfMoved() {
    auto folder = HVResources::directory();
    if (loadedFrom_ && *loadedFrom_ == folder) return;
    table_ = HVResources::readJson(kStringTable).value_or(boost::json::object{});
    loadedFrom_ = std::move(folder);
  }

  std::mutex mutex_;
  std::optional<std::filesystem::path> loadedFrom_;
  boost::json::value table_;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string HVLocalizedString(std::string_view key) {
  static StringTable table;
  return table.lookup(key);
}

bool isEmpty(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text.empty();
}

bool isEmpty(const boost::json::value* value) {
  if (!value) return true;
  if (value->is_string()) return isEmpty(std::string_view(value->get_string()));
  if (value->is_number() || value->is_bool()) return textOf(value) == "0";
  return true;
}

}  // namespace hv
