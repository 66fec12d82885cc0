/*
 * Checks the helpers that load bundled pictures, redraw or shrink them, make a one-pixel colour
 * image and play a pop animation. Bad input gives a null image, with no placeholder and no
 * exception. The animation test steps the clock by hand and reads the view's transform after each
 * step.
 */
#include <cmath>
#include <memory>

#include "platform/Animation.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "widgets/HVImageHelpers.h"

namespace {

namespace kit = ui::testing;

class ImageHelpersTest : public hvtest::PlatformTest {};

TEST_F(ImageHelpersTest, ShippedPicturesByFullNameAndNothingOutsideTheirFolder) {
  EXPECT_FALSE(hv::bundleImageImageName("fr_forum_wire.png").isNull());
  EXPECT_TRUE(hv::bundleImageImageName("fr_forum_no_such_picture.png").isNull()) << "no placeholder";
  // The same file name as the first check, but reached through a parent folder, which the lookup
  // does not follow.
  EXPECT_TRUE(hv::bundleImageImageName("../images/fr_forum_wire.png").isNull());
  EXPECT_TRUE(hv::bundleImageImageName("").isNull());

  const ui::Image bubble = hv::stretchableImageWithImage("fr_forum_personal_publish_bg.png");
  EXPECT_EQ(bubble.scale(), 2);
  const ui::Size size = bubble.size();
  // Each cap is half the size rounded down, so a picture 45 wide would get a left cap of 22 and
  // stretch in its middle.
  EXPECT_EQ(bubble.capInsets().left, std::floor(size.width / 2));
  EXPECT_EQ(bubble.capInsets().top, std::floor(size.height / 2));
  EXPECT_TRUE(hv::stretchableImageWithImage("fr_forum_no_such_picture.png").isNull());
}

TEST_F(ImageHelpersTest, RedrawingNarrowsOnlyWiderPicturesAndRefusesEmptyOrHugeSizes) {
  QImage pixels(400, 300, QImage::Format_ARGB32);
  pixels.fill(Qt::green);
  const ui::Image photo(pixels);
  const ui::Image drawn = hv::imageWithImageScaledToSize(photo, {30, 20});
  // The result has exactly the size asked for, although 30 x 20 is not the photo's 4:3 shape.
  EXPECT_EQ(drawn.pixelSize(), (ui::Size{30, 20}));
  EXPECT_EQ(drawn.scale(), 1);
  EXPECT_EQ(drawn.pixels().pixelColor(15, 10), QColor(Qt::green));
  EXPECT_TRUE(hv::imageWithImageScaledToSize(photo, {0, 20}).isNull());
  // NaN compares false with every number, so a plain test for zero or less would let it through.
  EXPECT_TRUE(hv::imageWithImageScaledToSize(photo, {NAN, 20}).isNull());
  // This would be 10^12 pixels, so it has to be refused before memory is requested.
  EXPECT_TRUE(hv::imageWithImageScaledToSize(photo, {1e6, 1e6}).isNull());
  EXPECT_TRUE(hv::imageWithImageScaledToSize(ui::Image(), {30, 20}).isNull());

  // The height follows the width: 300 x 200 / 400 = 150. A limit equal to the width already
  // returns the picture unchanged.
  EXPECT_EQ(hv::scaleImageSmall(photo, 200).pixelSize(), (ui::Size{200, 150}));
  EXPECT_EQ(hv::scaleImageSmall(photo, 400), photo);
  EXPECT_EQ(hv::scaleImageSmall(photo, 1000), photo);

  const ui::Image dot = hv::HVGetImageWithColor(ui::Color::fromRGB255(255, 136, 0));
  EXPECT_EQ(dot.pixelSize(), (ui::Size{1, 1}));
  EXPECT_EQ(dot.pixels().pixelColor(0, 0), QColor(255, 136, 0));
}

TEST_F(ImageHelpersTest, ThePopRunsFromATenthToFullToTheGivenScale) {
  ui::View view(ui::Rect{0, 0, 40, 40});
  ui::Animation::addRotation(view, "spin", 1);
  hv::HVShowBigAnimationWithScale(view, 1.5);
  // The rotation added above is gone, so the pop replaces animations that were running on the
  // view.
  EXPECT_EQ(ui::Animation::animationKeys(view), std::vector<std::string>{"SHOW"});
  const auto shownScale = [&view] { return view.transform().m11(); };
  // Steps of 1/16 second are exact in binary, so they add up without rounding. Full size comes at
  // 0.125, and at 0.1875 the scale is halfway from 1 to 1.5, which is 1.25.
  kit::advanceTime(0.0625);
  EXPECT_NEAR(shownScale(), 0.55, 1e-6) << "halfway from 0.1 at time 0 to 1 at half the duration";
  kit::advanceTime(0.0625);
  EXPECT_NEAR(shownScale(), 1.0, 1e-6);
  kit::advanceTime(0.0625);
  EXPECT_NEAR(shownScale(), 1.25, 1e-6);
}

}  // namespace
