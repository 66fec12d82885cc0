/*
 * Opens shared libraries by name at run time and looks up functions in them; a failure at either
 * step gives a false result and one log line.
 */
#include "core/OnDemandLibrary.h"

#include <gtest/gtest.h>

#include "support/LogLines.h"

namespace {

using Cosine = double(double);

TEST(OnDemandLibraryTest, AMissingLibraryOrFunctionGivesNothingAndSaysWhichInTheLog) {
  hvtest::LogLines log;
  hv::OnDemandLibrary missing("libhv-not-installed.so.7");
  EXPECT_FALSE(missing.isOpen());
  // Starts out non-null, so the null check below shows that a failed resolve clears the pointer.
  Cosine* call = +[](double) { return 2.0; };
  EXPECT_FALSE(missing.resolve(call, "cos"));
  EXPECT_EQ(call, nullptr);
  EXPECT_EQ(log.count("cannot open libhv-not-installed.so.7"), 1u);

  hv::OnDemandLibrary maths("libm.so.6");
  ASSERT_TRUE(maths.isOpen());
  EXPECT_FALSE(maths.resolve(call, "hv_no_such_function"));
  EXPECT_EQ(log.count("libm.so.6 has no hv_no_such_function"), 1u);
  ASSERT_TRUE(maths.resolve(call, "cos"));
  EXPECT_DOUBLE_EQ(call(0), 1.0);
}

}  // namespace
