#pragma once
// A date-only picker on the Gregorian calendar: year, month and day wheels, each showing the value before, the
// chosen one and the one after. Tapping the value before or after rolls that wheel by one; a day past the end of
// a shorter month falls to its last day. Every change the member makes calls the handler.
#include <QDate>
#include <array>
#include <functional>

#include "platform/View.h"

namespace ui {

class Button;
class Label;

class DatePicker : public View {
  Q_OBJECT

 public:
  enum Wheel { Year, Month, Day };
  using Handler = std::function<void(const QDate&)>;

  explicit DatePicker(const Rect& frame);

  QDate date() const { return date_; }
  // Set by the program: the handler is not called.
  void setDate(const QDate& date);
  void setDateChangedHandler(Handler handler) { handler_ = std::move(handler); }
  // Rolls a wheel as a tap on its value before (-1) or after (+1) does.
  void roll(Wheel wheel, int by);

  Label* chosenLabel(Wheel wheel) const { return wheels_[wheel].chosen; }
  Button* beforeButton(Wheel wheel) const { return wheels_[wheel].before; }
  Button* afterButton(Wheel wheel) const { return wheels_[wheel].after; }

 protected:
  void layoutSubviews() override;

 private:
  struct Column {
    Button* before = nullptr;
    Label* chosen = nullptr;
    Button* after = nullptr;
  };
  void show();

  QDate date_;
  std::array<Column, 3> wheels_;
  Handler handler_;
};

}  // namespace ui
