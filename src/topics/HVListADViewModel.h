#pragma once
// A slot in a list's rows where an ad goes; the ad row measures it once and keeps the height here.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hv {

struct HVListADViewModel {
  double ADViewHight = 0;  // 0: not measured, or no ad
  bool measured = false;
  int position = 0;
  std::string identifier;  // the ad kit's tag: the same slot shows the same ad again

  static std::shared_ptr<HVListADViewModel> make(int position);

  // Places slots at 5, 21, 37, …: after the first 5 rows, then after every further 15. Rows that already hold a
  // slot at one of those indexes keep it, so a list grown by appending only gains slots further down.
  template <class Row>
  static void insertAdWithArray(std::vector<Row>& rows) {
    const long n = static_cast<long>(rows.size());
    const long k = (n - 5) / 15 + (n > 5 ? 1 : 0);
    for (long i = 0; i < k; ++i) {
      const long at = 5 + 16 * i;
      if (at > static_cast<long>(rows.size())) break;
      if (at < static_cast<long>(rows.size()) &&
          std::holds_alternative<std::shared_ptr<HVListADViewModel>>(rows[static_cast<std::size_t>(at)]))
        continue;
      rows.insert(rows.begin() + at, Row(make(static_cast<int>(at))));
    }
  }
};

}  // namespace hv
