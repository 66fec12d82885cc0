#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AttributedTextLayout.h"
#include "platform/View.h"
#include "richtext/HVAttributedText.h"

namespace hv {

// Draws attributed text with its own line spacing (leading) and whole-point kerning, and works out where each
// image slot lies once laid out. It holds no links, so it takes no touches: they reach the views behind it.
class ZLAttributedLabel : public ui::View {
  Q_OBJECT

 public:
  struct ImageInfo {
    std::string fileName;
    ui::Rect rect;  // in the label's coordinates
  };

  explicit ZLAttributedLabel(const ui::Rect& frame = {});

  // The text with its slots; the font and colour below apply over all of it.
  void setAttString(HVAttributedText text);
  const HVAttributedText& attString() const { return text_; }
  const ui::Font& font() const { return font_; }
  void setFont(const ui::Font& font);
  const ui::Color& textColor() const { return textColor_; }
  void setTextColor(const ui::Color& color);
  double kerning() const { return kerning_; }
  void setKerning(double kerning);  // acts in whole points
  double leading() const { return leading_; }
  void setLeading(double leading);

  static constexpr double kDefaultLeading = 4;

  // Zero without text; else the fitted size, each side floor(side + 1).
  ui::Size sizeThatFits(ui::Size size) const override;
  // What sizeThatFits answers, keeping the layout that measured it for showing the label at that size.
  ui::Size fitWithin(ui::Size size);
  // What sizeThatFits answers for a label of that text, font, leading and kerning, with no label made.
  static ui::Size fittedSize(const HVAttributedText& text, const ui::Font& font, double leading, double kerning,
                             ui::Size size);
  // The layout the label draws at its width (made now if needed).
  const ui::AttributedTextLayout& layout();
  // One entry per slot placed in the current layout (made now if needed).
  const std::vector<ImageInfo>& imageInfoArr();
  std::string displayedText() const override { return text_.utf8(); }
  View* hitTest(ui::Point) override { return nullptr; }

 protected:
  void drawRect(QPainter& painter, const ui::Rect& rect) override;
  void layoutSubviews() override;

 private:
  std::unique_ptr<ui::AttributedTextLayout> makeLayout(double width) const;
  void invalidate();
  bool layoutHolds(double width) const;
  void adopt(std::unique_ptr<ui::AttributedTextLayout> made, double width);

  HVAttributedText text_;
  ui::Font font_ = ui::Font::systemFont(17);
  ui::Color textColor_ = ui::Color::black();
  double kerning_ = 0;
  double leading_ = kDefaultLeading;
  std::unique_ptr<ui::AttributedTextLayout> layout_;
  double layoutWidth_ = -1;
  std::vector<ImageInfo> imageInfo_;
  bool imageInfoStale_ = false;  // the slots of a new layout are placed against the label's height when asked
};

}  // namespace hv
