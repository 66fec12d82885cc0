#pragma once
// Plain helper functions callable from any thread: texts by key, emptiness, colours,
// address and form checks, counts and relative times.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace hv {

// The Simplified Chinese text for a key of the string table; a key the table lacks
// comes back unchanged. The app shows these texts whatever the system language.
std::string HVLocalizedString(std::string_view key);

// Emptiness as the whole client tests it: a number is empty when its text is "0", a text
// when only spaces and tabs remain after trimming (line breaks count), and everything
// else — missing, null, lists and maps alike, even non-empty ones — is empty.
bool isEmpty(const boost::json::value* value);
bool isEmpty(std::string_view text);

template <class T>
bool isEmpty(const std::optional<T>& value) {
  if (!value) return true;
  if constexpr (std::is_same_v<T, boost::json::value>) {
    return isEmpty(&*value);
  } else {
    return isEmpty(std::string_view(*value));
  }
}

}  // namespace hv
