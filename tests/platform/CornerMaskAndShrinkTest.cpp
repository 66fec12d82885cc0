// A mask rounding chosen corners, and a one-line label whose font shrinks to fit its width.
#include <QImage>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextLayout.h"
#include "support/PlatformTest.h"

namespace {

using ui::Rect;

class CornerMaskAndShrinkTest : public hvtest::PlatformTest {};

using hvtest::pixelAt;

TEST_F(CornerMaskAndShrinkTest, AMaskRoundsOnlyTheChosenCornersOfWhatTheViewDraws) {
  ui::View root(Rect{0, 0, 60, 60});
  root.setBackgroundColor(ui::Color::white());
  QImage red(40, 40, QImage::Format_ARGB32);
  red.fill(Qt::red);
  auto* picture = new ui::ImageView(Rect{10, 10, 40, 40});
  picture->setImage(ui::Image(red));
  // The radius of 10 puts the two arcs' centres at (20, 20) and (40, 20) in the root.
  picture->setCornerMask(ui::RectCornerTopLeft | ui::RectCornerTopRight, 10);
  root.addSubview(picture);

  const QImage image = root.renderImage(2);
  // Coordinates are in points, whatever the scale. (11, 11) lies about 12.7 from the arc's centre,
  // beyond the radius of 10, so the root's white shows.
  EXPECT_EQ(pixelAt(image, 11, 11), QColor(Qt::white)) << "top-left is rounded";
  EXPECT_EQ(pixelAt(image, 48.5, 11), QColor(Qt::white)) << "top-right is rounded";
  EXPECT_EQ(pixelAt(image, 10.5, 49), QColor(Qt::red)) << "bottom-left stays square";
  EXPECT_EQ(pixelAt(image, 49, 49), QColor(Qt::red)) << "bottom-right stays square";
  EXPECT_EQ(pixelAt(image, 30, 30), QColor(Qt::red));
}

TEST_F(CornerMaskAndShrinkTest, AOneLineLabelShrinksItsFontToFitButNotBelowItsFloor) {
  const std::string text = "2014-12-12 12:30";
  ui::Label label(Rect{0, 0, 55, 20});
  label.setFont(ui::Font::systemFont(12));
  label.setText(text);
  EXPECT_EQ(label.displayedFont().pointSize(), 12) << "off by default";

  // The label is 55 wide and the text does not fit at 12, so the displayed font must drop while
  // the font that was set stays the starting size.
  label.setAdjustsFontSizeToFitWidth(true);
  const auto shrunk = label.displayedFont();
  EXPECT_LT(shrunk.pointSize(), 12);
  EXPECT_LE(ui::TextLayout::sizeOfLine(text, shrunk).width, 55);
  EXPECT_FALSE(label.layout().isTruncated());

  // Fitting needs less than 0.9 of the size, so the floor decides and the font stops at 10.8.
  label.setMinimumScaleFactor(0.9);
  EXPECT_DOUBLE_EQ(label.displayedFont().pointSize(), 12 * 0.9);

  // The size is worked out again for the new text instead of staying shrunk.
  label.setText("5分钟前");
  EXPECT_EQ(label.displayedFont().pointSize(), 12) << "a text that fits keeps its size";
}

}  // namespace
