#pragma once
#include <string>

namespace ui {

// The general pasteboard: the system clipboard's plain text.
class Pasteboard {
 public:
  static Pasteboard& general();

  std::string string() const;
  void setString(const std::string& text);
};

}  // namespace ui
