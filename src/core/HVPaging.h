#pragma once
// Page counters of the paged services. A reply may send a list at the largest page number with
// "has next" set; the counter then stays where it is rather than overflowing.
#include <limits>

namespace hv {

template <class Page>
constexpr Page nextPage(Page page) {
  return page < std::numeric_limits<Page>::max() ? static_cast<Page>(page + 1) : page;
}

}  // namespace hv
