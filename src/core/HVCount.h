#pragma once
// Counts come from the site and can stand at the end of their type; one more stays there instead of wrapping.
#include <concepts>
#include <limits>

namespace hv {

template <std::integral T>
constexpr T countPlus(T count, T added) {
  T sum{};
  if (!__builtin_add_overflow(count, added, &sum)) return sum;
  return added > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace hv
