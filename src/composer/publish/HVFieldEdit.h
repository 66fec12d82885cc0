#pragma once
#include <QString>
#include <string>

#include "platform/TextField.h"

namespace hv {

// A field's text as it will be once an edit it is asked about is made (the range counts UTF-16 units).
inline QString textAfterEdit(const ui::TextField& field, ui::TextRange range, const std::string& replacement) {
  return QString::fromStdString(field.text()).replace(range.location, range.length, QString::fromStdString(replacement));
}

}  // namespace hv
