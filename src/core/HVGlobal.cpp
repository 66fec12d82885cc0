/*
 * Looks up texts and skin colours in JSON resources, and tests or rewrites short texts such as
 * addresses and phone numbers. Both tables are cached behind a mutex, on different terms: the
 * string table is loaded again when the resource folder changes, the colour table when its path,
 * size or modification time does. Colour texts and e-mail addresses are decoded to code points
 * first, so their checks work on characters rather than bytes. A failed lookup gives a fallback,
 * the key itself or a default colour, instead of an error.
 */
#include "core/HVGlobal.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <locale>
#include <memory>
#include <mutex>
#include <regex>
#include <tuple>
#include <utility>

#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {
namespace {

constexpr std::string_view kStringTable = "zh-Hans.strings.json";
constexpr std::string_view kColorTable = "TSL_Colors.json";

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
  // Runs with the mutex already held by lookup. A table that cannot be read is kept as an empty
  // object, so keys come back unchanged and the read is not tried again until the folder changes.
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

// UTF-8 as code points; a byte that does not start a valid sequence stands for itself as U+FFFD.
std::u32string codePoints(std::string_view text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length, 0 for a byte that cannot lead. E4 BD A0
    // has length 3 and starts with 4; adding six bits from each following byte gives 0x13D, then
    // 0x4F60.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next >> 6) == 2;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(valid ? point : U'\uFFFD');
    // After a bad sequence only one byte is skipped, so a valid character right behind a stray
    // lead byte is still decoded.
    i += valid ? length : 1;
  }
  return points;
}

bool isWhitespaceOrNewline(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Knows upper-case digits only; colorWithHexString raises the letters before it gets here.
int hexDigit(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return -1;
}

// A pair's leading hex digits; none counts 0.
int pairValue(char32_t high, char32_t low) {
  // "1G" gives 1, "G1" gives 0 and "1F" gives 31, so a bad digit never fails the whole colour.
  if (hexDigit(high) < 0) return 0;
  return hexDigit(low) < 0 ? hexDigit(high) : hexDigit(high) * 16 + hexDigit(low);
}

// Letters and digits of any script, falling back to ASCII where no UTF-8 locale exists.
bool isLetterOrDigit(char32_t c) {
  static const std::optional<std::locale> unicode = []() -> std::optional<std::locale> {
    try {
      return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
      return std::nullopt;
    }
  }();
  // ASCII is settled here without the locale. When the locale could not be made, every character
  // beyond ASCII is refused.
  if (c < 0x80 || !unicode) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  }
  return std::use_facet<std::ctype<wchar_t>>(*unicode).is(std::ctype_base::alnum, static_cast<wchar_t>(c));
}

// Checks one side of an e-mail address, split at its dots. "a.b" passes, while "", ".a" and "a..b"
// fail on an empty label. A second '@' fails too, since it is neither a letter, a digit, '_' nor
// '-'.
bool isEmailLabels(std::u32string_view part) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = part.find(U'.', start);
    const auto label = part.substr(start, dot == std::u32string_view::npos ? part.size() - start : dot - start);
    if (label.empty()) return false;
    for (char32_t c : label) {
      if (c != U'_' && c != U'-' && !isLetterOrDigit(c)) return false;
    }
    if (dot == std::u32string_view::npos) return true;
    start = dot + 1;
  }
}

// Built into a fresh string: replacing in place moves the tail once per match.
std::string replacingAll(std::string_view text, std::string_view from, std::string_view to) {
  // The search goes on behind each match, so text just put in is not searched again. The text to
  // replace must not be empty: the position would then never advance and the loop would not end.
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, done)) {
    out.append(text.substr(done, at - done)).append(to);
    done = at + from.size();
  }
  return out.append(text.substr(done));
}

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

HVColor colorWithHexString(std::string_view text) {
  const std::u32string decoded = codePoints(text);
  std::u32string_view points = decoded;
  while (!points.empty() && isWhitespaceOrNewline(points.front())) points.remove_prefix(1);
  while (!points.empty() && isWhitespaceOrNewline(points.back())) points.remove_suffix(1);
  std::u32string upper(points);
  for (char32_t& c : upper) {
    if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
  }
  std::u32string_view digits = upper;
  if (digits.size() <= 5) return {};
  if (digits.starts_with(U"0X")) digits.remove_prefix(2);
  if (digits.starts_with(U"#")) digits.remove_prefix(1);
  if (digits.size() != 6) return {};
  // "#ff8000" arrives here as "FF8000" and gives red 255/255, green 128/255 and blue 0, fully
  // opaque.
  return HVColor{pairValue(digits[0], digits[1]) / 255.0, pairValue(digits[2], digits[3]) / 255.0,
                 pairValue(digits[4], digits[5]) / 255.0, 1.0};
}

namespace {

// Every skinned view asks for colours: the table is parsed again only when its file changed, not per colour.
std::shared_ptr<const std::optional<boost::json::value>> colorTable() {
  // The path, then the file's size and modification time when it exists.
  using Seen = std::pair<std::filesystem::path, std::optional<std::tuple<std::int64_t, std::int64_t, std::int64_t>>>;
  // These three are shared by all callers and touched only under the lock. The table is handed out
  // by shared pointer, so a caller can go on reading its copy after another thread has put a newer
  // one in place.
  static std::mutex mutex;
  static Seen readFrom;
  static std::shared_ptr<const std::optional<boost::json::value>> table;
  // A file that does not exist leaves the second part empty, so its appearing or vanishing also
  // counts as a change.
  Seen now{HVResources::pathOf(kColorTable), std::nullopt};
  if (struct stat info{}; ::stat(now.first.c_str(), &info) == 0)
    now.second =
        std::tuple<std::int64_t, std::int64_t, std::int64_t>{info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  std::lock_guard lock(mutex);
  // A failed read is stored as well, as a table without a value, and is not repeated while the
  // file stays the same. Reading under the lock keeps several threads from parsing the same change
  // at once.
  if (!table || now != readFrom) {
    table = std::make_shared<const std::optional<boost::json::value>>(HVResources::readJson(kColorTable));
    readFrom = std::move(now);
  }
  return table;
}

}  // namespace

HVColor HVSkinColorWithKeyWord(std::string_view key) {
  // The looked-up value points into the table, so this pointer must outlive its use.
  const auto held = colorTable();
  const auto& table = *held;
  const auto* value = table ? hv_getObjectForKey(*table, key) : nullptr;
  if (!value || !value->is_string()) return {};
  return colorWithHexString(value->get_string());
}

std::optional<std::string> HVSkinGetStatusBarStyleContentColor() {
  const auto held = colorTable();
  const auto& table = *held;
  const auto* value = table ? hv_getObjectForKey(*table, "fr_forum_status_bar_style_content_color") : nullptr;
  return textIfPresent(value);
}

std::string CheckHttpURLAddHttp(const std::optional<std::string>& address) {
  if (!address) return {};
  if (address->starts_with("http://") || address->starts_with("https://")) return *address;
  return "http://" + *address;
}

// Replaces nothing: a given address comes back as it is.
std::string CheckHttpURLReplaceHttpBaseWithString(const std::optional<std::string>& address) {
  return address.value_or(std::string());
}

std::string HVxgsizeReplacingBySmall(const std::optional<std::string>& imageAddress) {
  return imageAddress ? replacingAll(*imageAddress, "xgsize", "ferrunSmallPreview") : std::string();
}

std::string HVxgsizeReplacingByBig(const std::optional<std::string>& imageAddress) {
  return imageAddress ? replacingAll(*imageAddress, "xgsize", "ferrunBigPreview") : std::string();
}

bool isMobileNumber(std::string_view text) {
  // Compiled once, on the first call. Each pattern takes exactly 11 digits and one match is
  // enough; a number starting with 138 already matches the first as 1, then 38, then eight digits.
  static const std::array<std::regex, 4> patterns = {
      std::regex(R"(^1(3[0-9]|5[0-35-9]|8[025-9])[0-9]{8}$)"),
      std::regex(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])[0-9])[0-9]{7}$)"),
      std::regex(R"(^1(3[0-2]|5[256]|8[56])[0-9]{8}$)"),
      std::regex(R"(^1((33|53|8[09])[0-9]|349)[0-9]{7}$)"),
  };
  for (const auto& pattern : patterns) {
    if (std::regex_match(text.begin(), text.end(), pattern)) return true;
  }
  return false;
}

bool validateEmail(std::string_view text) {
  if (text.find('@') == std::string_view::npos || text.find('.') == std::string_view::npos) return false;
  const std::u32string points = codePoints(text);
  const std::u32string_view whole = points;
  // The test above has made sure that an '@' exists, so both parts can be cut here. With nothing
  // before or after it, that part is empty and isEmailLabels refuses it.
  const std::size_t at = whole.find(U'@');
  return isEmailLabels(whole.substr(0, at)) && isEmailLabels(whole.substr(at + 1));
}

}  // namespace hv
