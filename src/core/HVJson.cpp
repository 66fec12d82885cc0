/*
 * Parses JSON text into Boost.JSON values, picks single values out of them leniently, and writes
 * values back as text. The lookups return a pointer into the container they were given, or
 * nullptr, and both they and the converters accept nullptr, so calls can be chained without checks
 * in between. Such a pointer owns nothing: it holds only while that container lives unchanged.
 * Integer readings build on integerOf and floating-point ones on anyDoubleOf; the functions share
 * no state.
 */
#include "core/HVJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace hv {

namespace {

// Boost.JSON stops at 32 levels by default; parseJson raises that to this bound, which also limits
// how deep writePretty recurses on a parsed value.
constexpr std::size_t kMaxDepth = 512;

// Appends to `out` by recursion. The caller has already placed the cursor, so `indent` pads only
// the members and the closing bracket, not the opening one.
void writePretty(std::string& out, const json::value& v, int indent) {
  const auto pad = [&](int n) { out.append(static_cast<std::size_t>(n) * 2, ' '); };
  switch (v.kind()) {
    case json::kind::object: {
      const auto& obj = v.get_object();
      if (obj.empty()) { out += "{}"; return; }
      out += "{\n";
      bool first = true;
      for (const auto& kv : obj) {
        if (!first) out += ",\n";
        first = false;
        pad(indent + 1);
        // The key goes through the serializer as a string value so that it gets its quotes and its
        // escapes.
        out += json::serialize(json::string(kv.key()));
        out += " : ";
        writePretty(out, kv.value(), indent + 1);
      }
      out += "\n";
      pad(indent);
      out += "}";
      return;
    }
    case json::kind::array: {
      const auto& arr = v.get_array();
      if (arr.empty()) { out += "[]"; return; }
      out += "[\n";
      bool first = true;
      for (const auto& e : arr) {
        if (!first) out += ",\n";
        first = false;
        pad(indent + 1);
        writePretty(out, e, indent + 1);
      }
      out += "\n";
      pad(indent);
      out += "]";
      return;
    }
    default:
      out += json::serialize(v);
  }
}

// The integer prefix of a text as a C "intValue" reads it: blanks, sign, digits.
std::int64_t leadingInteger(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  // The sign is taken once, so "-12abc" gives -12, while "--5" stops at the second sign and gives
  // 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (n > (INT64_MAX - 9) / 10) break;  // saturate rather than overflow
    n = n * 10 + (s[i] - '0');
  }
  return negative ? -n : n;
}

// A number or numeric text as a double, infinities included.
std::optional<double> anyDoubleOf(const json::value* value) {
  if (!value) return std::nullopt;
  switch (value->kind()) {
    case json::kind::int64: return static_cast<double>(value->get_int64());
    case json::kind::uint64: return static_cast<double>(value->get_uint64());
    case json::kind::double_: return value->get_double();
    case json::kind::bool_: return value->get_bool() ? 1 : 0;
    // strtod reads the longest numeric prefix and yields 0 when there is none, so "abc" counts as
    // 0 rather than as absent.
    case json::kind::string: return std::strtod(std::string(value->get_string()).c_str(), nullptr);
    default: return std::nullopt;
  }
}

// A reply's 1e400 arrives as infinity: no number a text can show, so it reads as absent.
bool isNonFinite(const json::value* value) {
  return value && value->is_double() && !std::isfinite(value->get_double());
}

}  // namespace

std::optional<json::value> parseJson(std::string_view bytes, json::storage_ptr storage) {
  json::parse_options opts;
  opts.max_depth = kMaxDepth;
  json::error_code ec;
  // The error-code overload reports malformed text through `ec` instead of throwing; text left
  // over after the first value is an error as well.
  json::value v = json::parse(bytes, ec, std::move(storage), opts);
  if (ec) return std::nullopt;
  return v;
}

std::optional<json::value> parseJson(std::string_view bytes, std::size_t maxValues) {
  // The count may exceed the real number of values, since an empty list or map adds one, so a
  // reply close to the limit can be refused for its empty containers.
  if (jsonValueCountBound(bytes) > maxValues) return std::nullopt;
  return parseJson(bytes);
}

namespace {

// Past the text that `from` starts (just after its opening quote): after the first quote not escaped by an
// odd run of backslashes, or `end`. Texts are most of a reply's bytes, so they are skipped a quote at a time.
const char* pastText(const char* from, const char* end) {
  while (from < end) {
    const auto* quote = static_cast<const char*>(std::memchr(from, '"', static_cast<std::size_t>(end - from)));
    if (!quote) return end;
    const char* run = quote;
    while (run > from && run[-1] == '\\') --run;
    from = quote + 1;
    // An even run, zero included, is made of escaped backslashes, so the quote ends the text: \\"
    // closes it, while \" and \\\" carry on. `from` already lies past the quote, so the next
    // search neither finds it again nor counts backslashes before it.
    if ((quote - run) % 2 == 0) return from;
  }
  return end;
}

}  // namespace

// Every value but the outermost one follows an opening bracket or a comma.
std::size_t jsonValueCountBound(std::string_view bytes) {
  // Starts at one for the outermost value. {"a":[1,2]} adds two brackets and one comma, giving 4:
  // the map, the list and two numbers. Keys are not counted.
  std::size_t count = 1;
  const char* end = bytes.data() + bytes.size();
  for (const char* at = bytes.data(); at < end;) {
    const char c = *at++;
    if (c == '"')
      at = pastText(at, end);
    else if (c == ',' || c == '[' || c == '{')
      ++count;
  }
  return count;
}

std::string prettyJson(const json::value& value) {
  std::string out;
  writePretty(out, value, 0);
  return out;
}

// A key that is present with JSON null yields a pointer to that null, not nullptr; the converters
// tell the two apart.
const json::value* hv_getObjectForKey(const json::value* receiver, std::string_view key) {
  if (!receiver || !receiver->is_object()) return nullptr;
  return receiver->get_object().if_contains(key);
}

const json::value* hv_getObjectForKey(const json::value& receiver, std::string_view key) {
  return hv_getObjectForKey(&receiver, key);
}

const json::value* hv_objectAtIndex(const json::value* receiver, std::size_t index) {
  if (!receiver || !receiver->is_array()) return nullptr;
  const auto& arr = receiver->get_array();
  return index < arr.size() ? &arr[index] : nullptr;
}

const json::value* hv_objectAtIndex(const json::value& receiver, std::size_t index) {
  return hv_objectAtIndex(&receiver, index);
}

// Only a missing value is skipped: a JSON null is stored, and an existing key is overwritten with
// a copy.
void hv_setObject(json::object& map, const json::value* value, std::string_view key) {
  if (value) map[key] = *value;
}

void hv_setObject(json::object& map, const std::optional<json::value>& value, std::string_view key) {
  if (value) map[key] = *value;
}

void hv_setObject(json::object& map, const std::optional<std::string>& value, std::string_view key) {
  if (value) map[key] = *value;
}

void hv_addObject(json::array& list, const json::value* value) {
  if (value) list.push_back(*value);
}

// An index equal to the size appends; a larger one leaves the list as it was.
void hv_insertObject(json::array& list, const json::value* value, std::size_t index) {
  if (value && index <= list.size()) list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), *value);
}

std::optional<json::value> asSent(const json::value* value) {
  if (!value) return std::nullopt;
  return *value;
}

std::string numberText(const json::value& number) {
  if (number.is_int64()) return std::to_string(number.get_int64());
  if (number.is_uint64()) return std::to_string(number.get_uint64());
  if (number.is_double()) {
    const double d = number.get_double();
    // Whole numbers take the integer path because the shortest form below may use an exponent:
    // 100000.0 would come out as 1e+05. Under 1e15 the cast is exact.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
      return std::to_string(static_cast<std::int64_t>(d));
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // so 0.1 stays 0.1; 64 bytes are ample for that.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
  }
  return {};
}

std::string textOf(const json::value* value) {
  // Checked ahead of the switch so that numberText never gets an infinity or NaN from here.
  if (!value || isNonFinite(value)) return "(null)";
  switch (value->kind()) {
    case json::kind::string: return std::string(value->get_string());
    case json::kind::int64:
    case json::kind::uint64:
    case json::kind::double_: return numberText(*value);
    case json::kind::bool_: return value->get_bool() ? "1" : "0";
    case json::kind::null: return "<null>";
    default: return json::serialize(*value);
  }
}

// Filters out exactly the cases textOf would show as "(null)" or "<null>"; an empty text still
// counts as present.
std::optional<std::string> textIfPresent(const json::value* value) {
  if (!value || value->is_null() || isNonFinite(value)) return std::nullopt;
  return textOf(value);
}

std::int64_t integerOf(const json::value* value) {
  if (!value) return 0;
  switch (value->kind()) {
    case json::kind::int64: return value->get_int64();
    case json::kind::uint64: {
      const auto u = value->get_uint64();
      return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    case json::kind::double_: {
      const double d = value->get_double();
      if (!std::isfinite(d)) return 0;
      // Casting a double outside the 64-bit range is undefined, so the limits sit a little inside
      // 2^63 (about 9.223e18). Between them the cast drops the fraction: -2.9 gives -2.
      if (d >= 9.2e18) return INT64_MAX;
      if (d <= -9.2e18) return INT64_MIN;
      return static_cast<std::int64_t>(d);
    }
    case json::kind::bool_: return value->get_bool() ? 1 : 0;
    case json::kind::string: return leadingInteger(value->get_string());
    default: return 0;
  }
}

std::optional<double> finiteDoubleOf(const json::value* value) {
  const auto d = anyDoubleOf(value);
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

double doubleOf(const json::value* value) { return finiteDoubleOf(value).value_or(0); }

std::optional<std::int64_t> wholePartOf(const json::value* value) {
  const auto d = finiteDoubleOf(value);
  constexpr double kLimit = 9223372036854775808.0;  // 2^63, exact as a double
  // The range is half open because -2^63 fits in 64 bits and 2^63 does not. The check comes before
  // the cast, which would otherwise be undefined.
  if (!d || *d < -kLimit || *d >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(std::trunc(*d));
}

bool booleanOf(const json::value* value) {
  if (!value) return false;
  switch (value->kind()) {
    case json::kind::int64: return value->get_int64() != 0;
    case json::kind::uint64: return value->get_uint64() != 0;
    case json::kind::double_: return value->get_double() != 0;
    case json::kind::bool_: return value->get_bool();
    case json::kind::string: {
      std::string_view s = value->get_string();
      std::size_t i = 0;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      while (i < s.size() && s[i] == '0') ++i;
      // Nothing but blanks, a sign and zeros reads as false, and so does an empty text.
      if (i >= s.size()) return false;
      const char c = s[i];
      // Only this one character decides: "-007" is true through its 7, while "0.5" stops at the
      // point and is false, although the number 0.5 is true.
      return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default: return false;
  }
}

// A missing or non-numeric value gives 0, not nothing, because integerOf has already turned it
// into 0; 2147483648 gives nothing.
std::optional<std::int32_t> int32IfInRange(const json::value* value) {
  const std::int64_t wide = integerOf(value);
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(wide);
}

// Clamped while still 64 bits wide, so 3000000000 becomes 2147483647 instead of wrapping negative.
std::int32_t saturatedInt32Of(const json::value* value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(integerOf(value), std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace hv
