// The date-only picker: its wheels roll on the Gregorian calendar and only the member's rolls are reported.
#include <QDate>
#include <vector>

#include "platform/Button.h"
#include "platform/DatePicker.h"
#include "platform/Label.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

using ui::DatePicker;

class DatePickerTest : public hvtest::PlatformTest {};

TEST_F(DatePickerTest, WheelsRollOnTheCalendarAndEveryRollIsReported) {
  struct Case {
    const char* name;
    QDate from;
    // The wheel that is tapped. Only the sign of the step below matters, as each case makes one
    // tap.
    DatePicker::Wheel wheel;
    int by;
    QDate to;
  };
  const Case cases[] = {
      {"a month on from the 31st falls to February's end", {2027, 1, 31}, DatePicker::Month, 1, {2027, 2, 28}},
      {"a leap year keeps the 29th", {2028, 1, 31}, DatePicker::Month, 1, {2028, 2, 29}},
      {"the day wheel goes round within its month", {2027, 2, 28}, DatePicker::Day, 1, {2027, 2, 1}},
      {"and back round", {2027, 4, 1}, DatePicker::Day, -1, {2027, 4, 30}},
      {"a year back from a leap day", {2028, 2, 29}, DatePicker::Year, -1, {2027, 2, 28}},
      {"December rolls into the next year", {2027, 12, 15}, DatePicker::Month, 1, {2028, 1, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DatePicker picker({0, 0, 300, 216});
    std::vector<QDate> reported;
    // Installed before the date is set, so a report caused by setDate would be caught.
    picker.setDateChangedHandler([&reported](const QDate& date) { reported.push_back(date); });
    picker.setDate(c.from);
    EXPECT_TRUE(reported.empty()) << "the program's own setting is not reported";
    ui::testing::tap(c.by > 0 ? picker.afterButton(c.wheel) : picker.beforeButton(c.wheel));
    EXPECT_EQ(picker.date(), c.to);
    // One tap gives exactly one report, carrying the date after any cut to the month's length.
    EXPECT_EQ(reported, std::vector<QDate>{c.to});
  }
}

TEST_F(DatePickerTest, EachWheelShowsTheValuesAroundTheChosenOne) {
  DatePicker picker({0, 0, 300, 216});
  picker.setDate({2027, 3, 1});
  EXPECT_EQ(picker.chosenLabel(DatePicker::Year)->text(), "2027");
  // The day before the 1st on this wheel is March's own 31, not February's 28.
  EXPECT_EQ(picker.beforeButton(DatePicker::Day)->titleForState(ui::StateNormal), "31");
  EXPECT_EQ(picker.afterButton(DatePicker::Month)->titleForState(ui::StateNormal), "4");
  // A third of the 216 point height: one row before, the chosen one, one after.
  EXPECT_EQ(picker.chosenLabel(DatePicker::Day)->frame().height(), 72);
  picker.setDate(QDate());
  EXPECT_EQ(picker.date(), QDate(2027, 3, 1)) << "an invalid date changes nothing";
}

}  // namespace
