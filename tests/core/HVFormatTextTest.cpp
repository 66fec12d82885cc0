#include <gtest/gtest.h>

#include "core/HVFormatText.h"

namespace {

TEST(HVFormatTextTest, FillsSpecifiersInOrderAndNeverReadsMoreThanGiven) {
  struct Case {
    std::string_view format;
    std::initializer_list<std::string> texts;
    std::string expected;
  };
  const Case cases[] = {
      {"最多可选%d项", {"2"}, "最多可选2项"},
      {"当前第%lu页，共%lu页", {"3", "12"}, "当前第3页，共12页"},
      {"%@ %%", {"33.33"}, "33.33 %"},
      {"%.2f", {"1.50"}, "1.50"},
      {"%@ (%@)", {"4"}, "4 ()"},           // a missing text leaves the slot empty
      {"%d%n%s", {"1", "2", "3"}, "1%n2"},  // %n is no specifier here; extra texts are dropped
      {"100%", {}, "100%"},
      {"%@", {"%d %s"}, "%d %s"},  // a text is never read as a format
  };
  for (const auto& c : cases) EXPECT_EQ(hv::HVFormatText(c.format, c.texts), c.expected) << c.format;
}

}  // namespace
