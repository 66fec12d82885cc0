#pragma once
// The weather service's days run from today on this machine's calendar.
#include <QDate>

#include <string>

namespace hvtest {

inline std::string weekNameFromToday(int offset) {
  static const char* const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
  return names[QDate::currentDate().addDays(offset).dayOfWeek() - 1];
}

inline std::string todayText() { return QDate::currentDate().toString("yyyy-MM-dd").toStdString(); }

}  // namespace hvtest
