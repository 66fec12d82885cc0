/*
 * Reads and writes the system clipboard through Qt, converting between UTF-8 strings and QString;
 * no text reads as an empty string.
 */
#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

Pasteboard& Pasteboard::general() {
  static Pasteboard board;
  return board;
}

std::string Pasteboard::string() const { return QGuiApplication::clipboard()->text().toStdString(); }

void Pasteboard::setString(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace ui
