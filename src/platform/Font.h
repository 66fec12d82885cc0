#pragma once
#include <QFont>
#include <string>
#include <string_view>

namespace ui {

// A font in points. The system font is a CJK sans family so Chinese and Latin text share one look.
class Font {
 public:
  Font() : Font(systemFont(17)) {}
  static Font systemFont(double size);
  static Font boldSystemFont(double size);
  // Unknown families fall back to the system family at that size.
  static Font fontWithName(std::string_view name, double size);

  double pointSize() const { return size_; }
  bool isBold() const { return font_.bold(); }
  std::string familyName() const { return font_.family().toStdString(); }
  double ascender() const;
  double descender() const;  // positive distance below the baseline
  double lineHeight() const;
  const QFont& toQFont() const { return font_; }
  Font withSize(double size) const;
  // The same face in a line box of `height` points, the glyphs centred in it: for layouts measured in a
  // line box other than this face's own.
  Font withLineHeight(double height) const;

  friend bool operator==(const Font& a, const Font& b) {
    return a.font_ == b.font_ && a.size_ == b.size_ && a.lineHeight_ == b.lineHeight_;
  }

 private:
  Font(QFont font, double size);
  QFont font_;
  double size_ = 17;
  double lineHeight_ = 0;  // 0: the face's own
};

}  // namespace ui
