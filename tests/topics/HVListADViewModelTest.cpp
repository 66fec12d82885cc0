// Where list ad slots go, and that a grown list keeps the slots it has.
#include <gtest/gtest.h>

#include "topics/HVListADViewModel.h"

namespace {

using AdRow = std::variant<int, std::shared_ptr<hv::HVListADViewModel>>;

// Gathers the indexes of the rows that hold an ad. An index counts the slots before it too, so
// these are places in the finished list, not in the list before insertion.
std::vector<std::size_t> slotIndexes(const std::vector<AdRow>& rows) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (std::holds_alternative<std::shared_ptr<hv::HVListADViewModel>>(rows[i])) at.push_back(i);
  return at;
}

// Plain rows are the ints 0 to n-1, so the list starts without a slot and any slot found later was
// put in by the call under test.
std::vector<AdRow> rowsOf(int n) {
  std::vector<AdRow> rows;
  for (int i = 0; i < n; ++i) rows.emplace_back(i);
  return rows;
}

TEST(HVListADViewModelTest, SlotsSitAt5Then21Then37) {
  // The sizes sit on both sides of each threshold. Five rows get no slot, while the sixth brings
  // one at 5. Twenty rows plus that slot make 21 entries, so the next slot lands at index 21, at
  // the very end. With 34 rows and two slots there are 36 entries, one short of index 37; the 35th
  // row makes it reachable.
  const std::vector<std::pair<int, std::vector<std::size_t>>> cases = {{0, {}},       {5, {}},       {6, {5}},
                                                                       {20, {5, 21}}, {34, {5, 21}}, {35, {5, 21, 37}}};
  for (const auto& [n, expected] : cases) {
    auto rows = rowsOf(n);
    hv::HVListADViewModel::insertAdWithArray(rows);
    EXPECT_EQ(slotIndexes(rows), expected) << n << " rows";
  }
}

TEST(HVListADViewModelTest, AppendingKeepsEarlierSlotsAndAddsFurtherOnes) {
  auto rows = rowsOf(20);
  hv::HVListADViewModel::insertAdWithArray(rows);
  // Holds the slot object itself, so the later comparison is by identity: a new ad put at the same
  // index would fail it.
  const auto first = std::get<std::shared_ptr<hv::HVListADViewModel>>(rows[5]);
  // A second call on an unchanged list must add nothing, or each refresh would pile up ads.
  hv::HVListADViewModel::insertAdWithArray(rows);
  EXPECT_EQ(slotIndexes(rows), (std::vector<std::size_t>{5, 21}));
  // The 22 entries grow to 42, which makes room for exactly one more slot, at 37; the one after it
  // would be at 53.
  for (int i = 0; i < 20; ++i) rows.emplace_back(100 + i);
  hv::HVListADViewModel::insertAdWithArray(rows);
  EXPECT_EQ(slotIndexes(rows), (std::vector<std::size_t>{5, 21, 37}));
  EXPECT_EQ(std::get<std::shared_ptr<hv::HVListADViewModel>>(rows[5]), first);
  EXPECT_NE(first->identifier, std::get<std::shared_ptr<hv::HVListADViewModel>>(rows[21])->identifier);
  EXPECT_EQ(std::get<std::shared_ptr<hv::HVListADViewModel>>(rows[37])->position, 37);
}

}  // namespace
