#include "live/ZVLiveGlobals.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/PlatformTest.h"

namespace {

class ZVLiveGlobalsTest : public hvtest::PlatformTest {};

// A red square in the middle of a transparent picture: the JPEG pass makes the whole picture opaque (white
// where it was clear), and the blur spreads it over a canvas grown by three radii on every side.
TEST_F(ZVLiveGlobalsTest, ABlurredPictureGoesThroughJpegAndFadesOutOverItsSpread) {
  QImage pixels(40, 40, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  for (int y = 15; y < 25; ++y) {
    for (int x = 15; x < 25; ++x) pixels.setPixelColor(x, y, QColor(255, 0, 0));
  }
  const auto blurred = hv::blurryImage(ui::Image(pixels, 2), 6);
  ASSERT_FALSE(blurred.isNull());
  EXPECT_EQ(blurred.scale(), 2);
  const QImage& out = blurred.pixels();
  ASSERT_EQ(out.size(), QSize(76, 76));
  EXPECT_EQ(out.pixelColor(0, 0).alpha(), 0) << "the corner of the spread is clear";
  EXPECT_LT(out.pixelColor(38, 2).alpha(), 60) << "the edge fades";
  const QColor middle = out.pixelColor(38, 38);
  EXPECT_GE(middle.alpha(), 250) << "opaque after the JPEG pass";
  EXPECT_GE(middle.red(), 220);
  EXPECT_GT(middle.green(), 60) << "the square's red spread into the white around it";
  EXPECT_LT(middle.green(), 220);
  EXPECT_TRUE(hv::blurryImage(ui::Image(), 6).isNull());
}

}  // namespace
