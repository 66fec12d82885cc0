#pragma once
// The reading rules for reply values. Every model reads replies through these, so a
// missing key, a wrong kind or an index out of range becomes "nothing", never a fault.
#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

namespace json = boost::json;

// Parses reply bytes. Top-level fragments (a bare number or text) are allowed; invalid
// JSON, invalid UTF-8 or nesting deeper than a sane bound gives nothing. The value's memory comes
// from `storage` (the default heap unless given).
std::optional<json::value> parseJson(std::string_view bytes, json::storage_ptr storage = {});
// The same, giving nothing when the bytes hold more than maxValues values: they are counted
// before anything is built, so a small reply of millions of "{}" costs no memory.
std::optional<json::value> parseJson(std::string_view bytes, std::size_t maxValues);
// At least the number of values in JSON text (exact unless it holds empty lists or maps).
std::size_t jsonValueCountBound(std::string_view bytes);

// Pretty-printed JSON text (two-space indent), used where files and form fields hold JSON.
std::string prettyJson(const json::value& value);

// Safe getters: nothing when the receiver is absent, of another kind, or lacks the key/index.
const json::value* hv_getObjectForKey(const json::value* receiver, std::string_view key);
const json::value* hv_getObjectForKey(const json::value& receiver, std::string_view key);
const json::value* hv_objectAtIndex(const json::value* receiver, std::size_t index);
const json::value* hv_objectAtIndex(const json::value& receiver, std::size_t index);

// Nil-skipping setters: a missing value changes nothing.
void hv_setObject(json::object& map, const json::value* value, std::string_view key);
void hv_setObject(json::object& map, const std::optional<json::value>& value, std::string_view key);
void hv_setObject(json::object& map, const std::optional<std::string>& value, std::string_view key);
void hv_addObject(json::array& list, const json::value* value);
void hv_insertObject(json::array& list, const json::value* value, std::size_t index);

// "As sent": the value unchanged; a missing key gives nothing.
std::optional<json::value> asSent(const json::value* value);

// "Text of" (the "%@" form): a text unchanged, a number as its decimal text,
// true/false as 1/0, null as "<null>", a list or map as its JSON text,
// and a missing value, or a number that is not finite, as "(null)".
std::string textOf(const json::value* value);

// Like textOf but a missing or null value gives nothing; used where "(null)"
// must never reach the server or become a key.
std::optional<std::string> textIfPresent(const json::value* value);

// "Integer of": a number or numeric text (leading blanks, sign, digits), 0 otherwise.
std::int64_t integerOf(const json::value* value);

// Floating-point reading of a number or numeric text; nothing when missing, null, a list or map,
// or not finite (1e400 from a reply, a text "1e999"): such a value is absent, never infinity.
std::optional<double> finiteDoubleOf(const json::value* value);

// finiteDoubleOf, with 0 where it gives nothing.
double doubleOf(const json::value* value);

// The whole part of finiteDoubleOf when a 64-bit integer holds it; nothing otherwise (1e19, -1e300).
std::optional<std::int64_t> wholePartOf(const json::value* value);

// "Boolean of": false when missing or null; true for a non-zero number, or a text whose
// first character after blanks, an optional sign and leading zeros is Y, y, T, t or 1-9.
bool booleanOf(const json::value* value);

// "Integer of" narrowed to 32 bits: nothing when the number lies outside that range, so a large
// wire number reads as absent instead of wrapping onto a small one (2^32 + 2 is not 2).
std::optional<std::int32_t> int32IfInRange(const json::value* value);

// "Integer of" for counts: clamped to the 32-bit range.
std::int32_t saturatedInt32Of(const json::value* value);

// Decimal text of a number the way "%@" writes it (integers without a point).
std::string numberText(const json::value& number);

}  // namespace hv
