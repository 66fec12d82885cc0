/*
 * Shows a date as three columns and changes it one wheel at a time. date_ is the only stored
 * value: a tap goes through roll, which works out the next date, redraws the columns with show and
 * then calls the handler. The Wheel values double as indexes into wheels_ and the width table, so
 * their order must match.
 */
#include "platform/DatePicker.h"

#include <QString>

#include "platform/Button.h"
#include "platform/Label.h"

namespace ui {

namespace {

constexpr double kDatePickerWidths[] = {0.4, 0.3, 0.3};

QDate DatePickerRolled(const QDate& date, DatePicker::Wheel wheel, int by) {
  switch (wheel) {
    case DatePicker::Year: return date.addYears(by);
    case DatePicker::Month: return date.addMonths(by);
    case DatePicker::Day: break;
  }
  // The day wheel goes round within its month, as a wheel does.
  const int days = date.daysInMonth();
  // Counts days from 0 and adds a full month so that the remainder cannot be negative. In a 31-day
  // month, the 1st rolled by -1 gives (0 - 1 + 31) % 31 + 1 = 31, and the 31st rolled by 1 gives
  // 1.
  const int day = (date.day() - 1 + by % days + days) % days + 1;
  return QDate(date.year(), date.month(), day);
}

std::string DatePickerText(const QDate& date, DatePicker::Wheel wheel) {
  switch (wheel) {
    case DatePicker::Year: return std::to_string(date.year());
    case DatePicker::Month: return std::to_string(date.month());
    case DatePicker::Day: break;
  }
  return std::to_string(date.day());
}

}  // namespace

DatePicker::DatePicker(const Rect& frame) : View(frame), date_(QDate::currentDate()) {
  for (int i = 0; i < 3; ++i) {
    const auto wheel = static_cast<Wheel>(i);
    auto& column = wheels_[static_cast<std::size_t>(i)];
    for (int side : {-1, 1}) {
      auto* button = new Button();
      button->setTitleColor(Color::fromWhite(0.6));
      button->titleLabel()->setFont(Font::systemFont(17));
      button->addAction([this, wheel, side](Control&) { roll(wheel, side); }, TouchUpInside);
      addSubview(button);
      (side < 0 ? column.before : column.after) = button;
    }
    column.chosen = new Label();
    column.chosen->setFont(Font::boldSystemFont(20));
    column.chosen->setTextAlignment(TextAlignment::Center);
    addSubview(column.chosen);
  }
  show();
  // Places the columns at once, so they have frames before the first layout pass.
  layoutSubviews();
}

void DatePicker::setDate(const QDate& date) {
  if (!date.isValid()) return;
  date_ = date;
  show();
}

void DatePicker::roll(Wheel wheel, int by) {
  const QDate next = DatePickerRolled(date_, wheel, by);
  if (!next.isValid()) return;
  date_ = next;
  show();
  // Called last, when date_ and the columns already hold the new date; the handler may call
  // setDate, which does not call it back.
  if (handler_) handler_(date_);
}

void DatePicker::show() {
  for (int i = 0; i < 3; ++i) {
    const auto wheel = static_cast<Wheel>(i);
    auto& column = wheels_[static_cast<std::size_t>(i)];
    // The neighbours come from the same function roll uses, so a tap lands on the value shown. For
    // 31 March the day column reads 30, 31, 1.
    column.before->setTitle(DatePickerText(DatePickerRolled(date_, wheel, -1), wheel));
    column.chosen->setText(DatePickerText(date_, wheel));
    column.after->setTitle(DatePickerText(DatePickerRolled(date_, wheel, 1), wheel));
  }
}

void DatePicker::layoutSubviews() {
  View::layoutSubviews();
  // At 320 by 216 each row is 72 high and the columns are 128, 96 and 96 wide, starting at x 0,
  // 128 and 224.
  const double row = h() / 3;
  double x = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const double width = w() * kDatePickerWidths[i];
    wheels_[i].before->setFrame({x, 0, width, row});
    wheels_[i].chosen->setFrame({x, row, width, row});
    wheels_[i].after->setFrame({x, row * 2, width, row});
    x += width;
  }
}

}  // namespace ui
