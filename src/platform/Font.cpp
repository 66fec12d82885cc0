#include "platform/Font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <map>
#include <mutex>

namespace ui {

namespace {

const QStringList& systemFamilies() {
  static const QStringList families{"Noto Sans CJK SC", "Noto Sans", "DejaVu Sans"};
  return families;
}

QFont makeFont(const QStringList& families, double size, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  font.setBold(bold);
  // The same metrics on every screen and headless, so measured text matches drawn text.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Asked once a family: the database asks fontconfig to resolve aliases every time, which cost a screen that
// builds its labels from named fonts a good part of its opening. Rows may be measured off the main thread.
bool installedFamily(const QString& family) {
  static std::mutex mutex;
  static std::map<QString, bool> known;
  const std::lock_guard lock(mutex);
  const auto found = known.find(family);
  if (found != known.end()) return found->second;
  return known.emplace(family, QFontDatabase::hasFamily(family)).first->second;
}

}  // namespace

Font::Font(QFont font, double size) : font_(std::move(font)), size_(size) {}

Font Font::systemFont(double size) { return {makeFont(systemFamilies(), size, false), size}; }

Font Font::boldSystemFont(double size) { return {makeFont(systemFamilies(), size, true), size}; }

Font Font::fontWithName(std::string_view name, double size) {
  const auto family = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  const bool bold = family.contains("Bold", Qt::CaseInsensitive);
  QString base = family;
  base.remove("-BoldMT").remove("-Bold").remove("MT");
  if (!installedFamily(base)) return bold ? boldSystemFont(size) : systemFont(size);
  QStringList families{base};
  families.append(systemFamilies());
  return {makeFont(families, size, bold), size};
}

double Font::ascender() const {
  const QFontMetricsF metrics(font_);
  return lineHeight_ > 0 ? metrics.ascent() + (lineHeight_ - metrics.height()) / 2 : metrics.ascent();
}

double Font::descender() const {
  const QFontMetricsF metrics(font_);
  return lineHeight_ > 0 ? metrics.descent() + (lineHeight_ - metrics.height()) / 2 : metrics.descent();
}

double Font::lineHeight() const { return lineHeight_ > 0 ? lineHeight_ : QFontMetricsF(font_).height(); }

Font Font::withLineHeight(double height) const {
  Font font = *this;
  font.lineHeight_ = std::max(0.0, height);
  return font;
}

Font Font::withSize(double size) const {
  QFont f = font_;
  f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  return {f, size};
}

}  // namespace ui
