/*
 * Follows pictures from encoded bytes to drawn pixels: placement, scaling, frame animation,
 * cropping and encoding, lookup by name in a folder, and loading over HTTP through the shared
 * image cache. Drawing tests render a view and compare it with the same picture drawn directly by
 * QPainter, or with a known colour. Library tests read files from a temporary folder, while cache
 * tests run a local server on a second thread and pump events until the callbacks arrive. The
 * image cache is one shared object, so its memory is cleared before tests that count on what it
 * holds.
 */
#include <httplib.h>

#include <QBuffer>
#include <QPainter>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <fstream>
#include <thread>
#include <vector>

#include "core/HVPaths.h"
#include "platform/Button.h"
#include "platform/ImageCache.h"
#include "platform/ImageLibrary.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/SizedPicture.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

using ui::ContentMode;
using ui::Image;
using ui::ImageView;
using ui::Rect;

class ImageTest : public hvtest::PlatformTest {};

// Writes through an in-memory buffer, so tests can serve or decode real PNG and JPEG bytes without
// touching the disk.
std::string encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// The format has an alpha channel even when the colour is opaque; cases that need a picture
// without one convert the result to RGB32.
QImage filled(int w, int h, Qt::GlobalColor color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

TEST_F(ImageTest, ContentModesPlaceThePicture) {
  const Rect bounds{0, 0, 100, 50};
  const ui::Size picture{20, 10};
  struct Case {
    ContentMode mode;
    Rect expected;
  };
  // The picture has the bounds' own 2:1 shape, so fitting it fills them completely. Center leaves
  // (100 - 20) / 2 = 40 at each side and (50 - 10) / 2 = 20 above and below.
  const std::vector<Case> cases = {
      {ContentMode::ScaleToFill, {0, 0, 100, 50}},      {ContentMode::ScaleAspectFit, {0, 0, 100, 50}},
      {ContentMode::Center, {40, 20, 20, 10}},          {ContentMode::Top, {40, 0, 20, 10}},
      {ContentMode::Left, {0, 20, 20, 10}},             {ContentMode::Right, {80, 20, 20, 10}},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageView::placement(c.mode, picture, bounds), c.expected);
  // A square picture tells the two aspect modes apart. Fit takes the smaller ratio, 50 / 10 = 5,
  // giving 50 by 50 with 25 free on the left.
  EXPECT_EQ(ImageView::placement(ContentMode::ScaleAspectFit, {10, 10}, bounds), (Rect{25, 0, 50, 50}));
  // Fill takes the larger ratio, 100 / 10 = 10, giving 100 by 100; the height overflows, so y is
  // (50 - 100) / 2 = -25.
  EXPECT_EQ(ImageView::placement(ContentMode::ScaleAspectFill, {10, 10}, bounds), (Rect{0, -25, 100, 100}));
}

TEST_F(ImageTest, ABigPictureIsDrawnAsOneScaledDrawingWouldDrawIt) {
  QImage gradient(37, 23, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < gradient.height(); ++y) {
    // The largest values, 36 * 7 = 252 and 22 * 11 = 242, stay within a byte, so neither red nor
    // green wraps and a shifted or repeated row would show.
    for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) % 256, 255));
  }
  // Neither frame is a whole multiple of 37 by 23, and each stretches width and height by
  // different ratios, so rounding errors have a chance to appear.
  for (const Rect frame : {Rect{0, 0, 300, 150}, Rect{0, 0, 301, 333}}) {
    ImageView view(frame);
    view.setImage(Image(gradient));
    QImage drawn(static_cast<int>(frame.width()) * 2, static_cast<int>(frame.height()) * 2,
                 QImage::Format_ARGB32_Premultiplied);
    // With twice the pixels and a ratio of 2, painting coordinates remain points: the 300 by 150
    // frame covers 600 by 300 pixels.
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::transparent);
    view.render(&drawn);
    QImage expected(drawn.size(), drawn.format());
    expected.setDevicePixelRatio(2);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    // The hints have to match the view's own drawing, because the images are compared for exact
    // equality.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(frame.toQt(), gradient);
    painter.end();
    EXPECT_EQ(drawn, expected) << frame.height() << " pt high";
  }
}

// Shown smaller than its pixels, a picture is drawn once at the shown size and then copied, pixel for pixel, onto
// the device's pixel grid: a view at a fractional place lands on a whole pixel, frame after frame.
TEST_F(ImageTest, APictureShownSmallerIsCopiedAtTheShownPixelsOntoThePixelGrid) {
  QImage gradient(240, 240, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < gradient.height(); ++y) {
    for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgba(x, y, (x * y) % 256, 255));
  }
  // The expected copy: 100 points at scale 2 are 200 pixels, fewer than the picture's 240, so the
  // picture is shown reduced.
  QImage shown(200, 200, QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  QPainter scaling(&shown);
  scaling.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  scaling.scale(2, 2);
  scaling.drawImage(QRectF(0, 0, 100, 100), gradient);
  scaling.end();
  ui::View root(Rect{0, 0, 110, 110});
  // At scale 2 this origin falls at 0.6 and 0.4 of a pixel, off the grid in both directions.
  auto* view = new ImageView(Rect{0.3, 0.2, 100, 100});
  view->setImage(Image(gradient));
  root.addSubview(view);
  // Two frames, because a copy is kept from the second drawing on; the picture must look the same
  // before and after that.
  for (int frame = 0; frame < 2; ++frame) {
    const QImage drawn = root.renderImage(2);
    bool copied = false;
    // Accepts rounding up or down on each axis, but the 200 by 200 block has to match exactly at
    // one of these offsets. A resampled picture would match at none.
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
      copied = copied || drawn.copy(at.x(), at.y(), 200, 200) == shown;
    }
    EXPECT_TRUE(copied) << "frame " << frame;
  }
}

// A page opened again shows its pictures from the copies the first one made: a new view does not resample them.
// The copies stay within their bound, and a memory warning lets them go.
TEST_F(ImageTest, CopiesAtTheShownPixelsAreSharedBetweenViewsWithinABound) {
  ui::ImageCache::shared().clearMemory();
  QImage gradient(240, 240, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < gradient.height(); ++y) {
    for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgba(x, y, (x * y) % 256, 255));
  }
  const Image picture(gradient);
  // Builds a new root and view on each call around the same picture, as reopening a page would.
  const auto page = [&] {
    auto root = std::make_unique<ui::View>(Rect{0, 0, 110, 110});
    auto* view = new ImageView(Rect{0.3, 0.2, 100, 100});
    view->setImage(picture);
    root->addSubview(view);
    return root;
  };
  const auto first = page();
  const QImage once = first->renderImage(2);
  EXPECT_EQ(ui::SizedPicture::sharedCopiesBytes(), 0u) << "a picture drawn once is not worth a copy";
  // The second drawing of the same view makes the copy, and it must not change a pixel.
  EXPECT_EQ(first->renderImage(2), once);
  // 160,000 bytes: 200 by 200 pixels at four bytes each.
  const std::size_t copyBytes = 200 * 200 * 4;
  EXPECT_EQ(ui::SizedPicture::sharedCopiesBytes(), copyBytes);
  EXPECT_EQ(page()->renderImage(2), once);
  EXPECT_EQ(ui::SizedPicture::sharedCopiesBytes(), copyBytes) << "the second page made a copy of its own";

  // Each view shows 580 by 580 pixels, or 1,345,600 bytes, so forty copies would come to about 54
  // million bytes.
  for (int i = 0; i < 40; ++i) {
    const Image big(filled(1200, 1200, i % 2 ? Qt::red : Qt::blue));
    ImageView view(Rect{0, 0, 290, 290});
    view.setImage(big);
    view.renderImage(2);
    // Drawn a second time on purpose, since a single drawing leaves no copy behind.
    view.renderImage(2);
  }
  EXPECT_LE(ui::SizedPicture::sharedCopiesBytes(), ui::SizedPicture::kSharedCopiesLimitBytes);
  // Making room must not throw everything away: more than half the limit is still in use after the
  // last picture.
  EXPECT_GT(ui::SizedPicture::sharedCopiesBytes(), ui::SizedPicture::kSharedCopiesLimitBytes / 2);
  ui::ImageCache::shared().clearMemory();
  EXPECT_EQ(ui::SizedPicture::sharedCopiesBytes(), 0u);
}

// Only the painted part of a picture at its own pixels is copied; what shows is the whole picture all the same.
TEST_F(ImageTest, APictureAtItsPixelsWithClearMarginsShowsWholeWhereverItMoves) {
  QImage sparse(40, 40, QImage::Format_ARGB32_Premultiplied);
  sparse.fill(Qt::transparent);
  for (int y = 24; y < 30; ++y) {
    for (int x = 10; x < 20; ++x) sparse.setPixel(x, y, qRgba(255, 0, 0, 255));
  }
  // A premultiplied colour cannot exceed its alpha, so this is pure blue at 100 / 255 strength. It
  // also stretches the painted part to the right and top edges.
  sparse.setPixel(39, 0, qRgba(0, 0, 100, 100));
  QImage clear(40, 40, QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  QImage grown = sparse;  // measured parts are kept per picture: a changed copy is measured again
  // Lies left of everything painted in sparse, whose columns start at 10, so reusing sparse's
  // measured part would lose this pixel. Writing it detaches grown from the pixel data it shared,
  // and sparse stays as it was.
  grown.setPixel(1, 1, qRgba(0, 100, 0, 255));
  for (const QImage& picture : {sparse, clear, grown}) {
    ui::View root(Rect{0, 0, 40, 40});
    root.setBackgroundColor(ui::Color::white());
    auto* view = new ImageView(Rect{0, 0, 20, 20});
    // At scale 2 the 40 pixels fill the view's 20 points, so on a scale 2 drawing each picture
    // pixel meets one device pixel.
    view->setImage(Image(picture, 2));
    root.addSubview(view);
    for (const ui::Point at : {ui::Point{5, 7}, ui::Point{12, 3}, ui::Point{0, 20}}) {
      // The same view is moved instead of rebuilt, so anything kept from an earlier drawing has to
      // follow the new origin.
      view->setOrigin(at);
      QImage expected(80, 80, QImage::Format_ARGB32_Premultiplied);
      expected.fill(Qt::white);
      QPainter painter(&expected);
      painter.drawImage(QPointF(at.x * 2, at.y * 2), picture);
      painter.end();
      QImage drawn = root.renderImage(2);
      drawn.setDevicePixelRatio(1);
      EXPECT_EQ(drawn, expected) << at.x << "," << at.y;
    }
  }
}

// Whether a picture hides what lies under it, and its one colour, read from every pixel of a small picture; a
// picture read once keeps its answer for every later drawing.
TEST_F(ImageTest, APictureIsOpaqueOrOfOneColourOnlyWhenEveryPixelSaysSo) {
  // Changes the very last pixel, the one a scan that stops early would miss. The image is taken by
  // value, so the caller's picture stays as it was.
  const auto withPixel = [](QImage image, QColor colour) {
    image.setPixelColor(image.width() - 1, image.height() - 1, colour);
    return image;
  };
  struct Case {
    const char* name;
    QImage pixels;
    bool opaque;
    std::optional<QColor> oneColour;
  };
  // Small pictures are judged by their pixels. The 80 by 80 ones are not read: without an alpha
  // channel the format alone proves opacity, while with one the answer is false even though every
  // pixel here is opaque. False therefore means not known to be opaque, and no colour means none
  // was established.
  const std::vector<Case> cases = {
      {"no alpha channel", filled(3, 3, Qt::blue).convertToFormat(QImage::Format_RGB32), true, QColor(Qt::blue)},
      {"alpha, all opaque", filled(3, 3, Qt::blue), true, QColor(Qt::blue)},
      {"one half-clear pixel", withPixel(filled(3, 3, Qt::blue), QColor(0, 0, 255, 128)), false, std::nullopt},
      {"all clear", filled(3, 3, Qt::transparent), false, QColor(Qt::transparent)},
      {"two colours", withPixel(filled(3, 3, Qt::blue), Qt::red), true, std::nullopt},
      {"large photo", filled(80, 80, Qt::blue).convertToFormat(QImage::Format_RGB32), true, std::nullopt},
      {"large with alpha, not read", filled(80, 80, Qt::blue), false, std::nullopt},
      {"eight-bit", filled(3, 3, Qt::blue).convertToFormat(QImage::Format_Indexed8), true, QColor(Qt::blue)},
  };
  for (const auto& c : cases) {
    const Image picture(c.pixels, 1);
    // The second pass asks the same object again and so checks the answer it kept.
    for (int read = 0; read < 2; ++read) {
      EXPECT_EQ(picture.isOpaque(), c.opaque) << c.name;
      EXPECT_EQ(picture.oneColour(), c.oneColour) << c.name;
    }
  }
  EXPECT_FALSE(Image().isOpaque());
  const auto frame = [](Qt::GlobalColor colour) { return Image::Frame{filled(2, 2, colour), 0.1}; };
  EXPECT_FALSE(Image::animated({frame(Qt::blue), frame(Qt::red)}).isOpaque()) << "frames differ";
}

TEST_F(ImageTest, AnAnimatedPictureStepsThroughItsFramesOnTheClock) {
  ImageView view(Rect{0, 0, 10, 10});
  // Red lasts until 0.1 s and blue until 0.3 s, where the loop starts over.
  view.setImage(Image::animated({{filled(4, 4, Qt::red), 0.1}, {filled(4, 4, Qt::blue), 0.2}}));
  EXPECT_EQ(view.currentFrameIndex(), 0u);
  EXPECT_EQ(view.renderImage(1).pixelColor(5, 5), QColor(Qt::red));
  ui::testing::advanceTime(0.15);
  EXPECT_EQ(view.currentFrameIndex(), 1u);
  EXPECT_EQ(view.renderImage(1).pixelColor(5, 5), QColor(Qt::blue));
  // The total is now 0.35 s, which is 0.05 s into the second loop and so back on red.
  ui::testing::advanceTime(0.2);
  EXPECT_EQ(view.currentFrameIndex(), 0u) << "it loops";
  EXPECT_EQ(ui::AnimationClock::shared().frameHandlerCount(), 0u) << "a GIF does not hold the clock running";
}

TEST_F(ImageTest, FrameAnimationCyclesItsRepeatsAndShowsTheImageOnceStoppedOrRunOut) {
  ImageView view(Rect{0, 0, 10, 10});
  view.setImage(Image(filled(4, 4, Qt::green)));
  view.setAnimationImages({Image(filled(4, 4, Qt::red)), Image(filled(4, 4, Qt::blue))});
  // The duration covers a whole cycle, so each of the two frames shows for 0.5 s and two repeats
  // end at 2.0 s.
  view.setAnimationDuration(1.0);
  view.setAnimationRepeatCount(2);
  EXPECT_FALSE(view.isAnimating()) << "frames alone do not start it";
  view.startAnimating();
  EXPECT_TRUE(view.isAnimating());
  EXPECT_EQ(view.renderImage(1).pixelColor(5, 5), QColor(Qt::red));
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(view.renderImage(1).pixelColor(5, 5), QColor(Qt::blue));
  // 1.2 s in total, which is 0.2 s into the second cycle and inside its first frame.
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(view.animationFrameIndex(), 0u) << "the second cycle";
  // At 2.2 s both cycles are over, and the view goes back to its still image.
  ui::testing::advanceTime(1.0);
  EXPECT_FALSE(view.isAnimating()) << "two cycles, then it ends by itself";
  EXPECT_EQ(view.renderImage(1).pixelColor(5, 5), QColor(Qt::green));

  // Starting again after a run that ended by itself must work, and a stop halfway brings the still
  // image back at once.
  view.startAnimating();
  view.stopAnimating();
  EXPECT_FALSE(view.isAnimating());
  EXPECT_EQ(view.renderImage(1).pixelColor(5, 5), QColor(Qt::green));
}

TEST_F(ImageTest, EncodedBytesDecodeAsStillOrAnimatedPicturesAndGarbageAsNone) {
  // Six by four pixels at scale 2 measure 3 by 2 points.
  EXPECT_EQ(Image::fromData(encoded(filled(6, 4, Qt::red), "PNG"), 2).size(), (ui::Size{3, 2}));
  EXPECT_TRUE(Image::fromData("not a picture").isNull());
  EXPECT_TRUE(Image::fromData("").isNull());
}

TEST_F(ImageTest, PicturesRedrawCropAndEncodeForUpload) {
  const Image big(filled(2000, 1000, Qt::red), 2);  // 1000 by 500 points
  // The limit counts pixels, not points: 2000 pixels shrink to 800, and the height follows from
  // 1000 to 400.
  const Image small = big.redrawnToMaxWidth(800);
  EXPECT_EQ(small.scale(), 1);
  EXPECT_EQ(small.pixelSize(), (ui::Size{800, 400}));
  // A picture already narrower than the limit is not enlarged.
  EXPECT_EQ(Image(filled(300, 100, Qt::red)).redrawnToMaxWidth(800).pixelSize(), (ui::Size{300, 100}));
  // The crop rectangle is in pixels too. It starts at (1900, 900) and is cut off at 2000 by 1000,
  // which leaves 100 by 100.
  EXPECT_EQ(big.cropped({1900, 900, 500, 500}).pixelSize(), (ui::Size{100, 100})) << "clamped to the picture";
  EXPECT_TRUE(big.cropped({3000, 0, 10, 10}).isNull());
  const std::string best = small.jpegData(1.0);
  const std::string lower = small.jpegData(0.7);
  ASSERT_FALSE(lower.empty());
  EXPECT_LE(lower.size(), best.size());
  EXPECT_EQ(Image::fromData(lower).pixelSize(), (ui::Size{800, 400}));
  EXPECT_TRUE(Image().jpegData(0.7).empty());
}

// A view drawn at scale 2 carries that scale in its pixels; the JPEG must still be drawn pixel for pixel.
TEST_F(ImageTest, AJpegKeepsEveryPixelAndWhitensClearOnesAtAnyScale) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    QImage pixels = filled(40, 20, Qt::red).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(scale);
    QPainter painter(&pixels);
    // Source mode overwrites the alpha. With the default blending, painting a transparent colour
    // would leave the red untouched.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Painting coordinates shrink with the pixel ratio, so dividing by the scale clears the same
    // ten pixel columns both times.
    painter.fillRect(QRectF(0, 0, 10 / scale, 20 / scale), Qt::transparent);
    painter.end();
    const QImage out = Image::fromData(Image(pixels, scale).jpegData(1.0)).pixels();
    ASSERT_EQ(out.size(), QSize(40, 20));
    // JPEG is lossy, so the colours are checked against limits, not for equality.
    EXPECT_GT(out.pixelColor(2, 2).lightness(), 245) << "clear is white";
    EXPECT_GT(out.pixelColor(37, 17).red(), 240);
    EXPECT_LT(out.pixelColor(37, 17).green(), 15) << "the far corner is the picture's, not the white behind";
  }
  // A picture without alpha has nothing to whiten, but it must still come out at 8 by 8 pixels
  // despite its ratio of 2.
  QImage opaque = filled(8, 8, Qt::blue).convertToFormat(QImage::Format_RGB32);
  opaque.setDevicePixelRatio(2);
  EXPECT_EQ(Image::fromData(Image(opaque, 2).jpegData(1.0)).pixelSize(), (ui::Size{8, 8}));
}

class ImageLibraryTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a library can read it.
    std::ofstream(dir.path() / "dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8"><rect width="10" height="8" fill="red"/></svg>)";
    filled(4, 4, Qt::blue).save(QString::fromStdString((dir.path() / "plain.png").string()));
  }
  hvtest::TempDir dir;
};

TEST_F(ImageLibraryTest, NamesFindPngOrSvgAndMissingNamesShowAPlaceholderAndAreListed) {
  ui::ImageLibrary library(dir.path());
  // Both extensions are dropped before the lookup. No dot_n file exists, so that base name goes on
  // the missing list; the existing dot is not used in its place.
  library.imageNamed("dot_n.png.png");
  const Image svg = library.imageNamed("dot");
  EXPECT_EQ(svg.size(), (ui::Size{10, 8}));
  // The SVG is drawn at scale 2 and keeps its 10 by 8 size in points, whereas the PNG below counts
  // one pixel per point.
  EXPECT_EQ(svg.scale(), 2);
  EXPECT_EQ(library.imageNamed("plain.png").size(), (ui::Size{4, 4}));
  const Image missing = library.imageNamed("fr_forum_nothing_h.png");
  EXPECT_FALSE(missing.isNull()) << "a visible placeholder";
  EXPECT_EQ(library.missingNames(), (std::set<std::string>{"dot_n", "fr_forum_nothing_h"}));
  EXPECT_TRUE(library.imageNamed("").isNull());
}

TEST_F(ImageLibraryTest, APictureAskedAfterIsReadOnceAndAnAbsentOneIsNoMissingPicture) {
  ui::ImageLibrary library(dir.path());
  EXPECT_TRUE(library.hasImageNamed("dot.png"));
  EXPECT_FALSE(library.hasImageNamed("fr_forum_nothing"));
  // With the file gone, the answers below can come only from what the first question kept.
  std::filesystem::remove(dir.path() / "dot.svg");
  EXPECT_TRUE(library.hasImageNamed("dot")) << "the first reading is kept";
  EXPECT_EQ(library.imageNamed("dot").size(), (ui::Size{10, 8}));
  EXPECT_TRUE(library.missingNames().empty()) << "asking whether a picture exists lists nothing";
  // Asking for the picture itself is what lists a name as missing. The placeholder handed out here
  // must not turn the next answer into a yes.
  library.imageNamed("fr_forum_nothing");
  EXPECT_EQ(library.missingNames(), (std::set<std::string>{"fr_forum_nothing"}));
  EXPECT_FALSE(library.hasImageNamed("fr_forum_nothing")) << "the placeholder is no picture";
}

TEST_F(ImageLibraryTest, NamesThatReachOutsideTheFolderAreRefused) {
  const auto inner = dir.path() / "images";
  std::filesystem::create_directories(inner / "sub");
  // Gives the refused names real targets: plain.png exists in the parent folder and nested.png in
  // the subfolder, so a null result for those comes from the name and not from an absent file.
  std::filesystem::copy_file(dir.path() / "plain.png", inner / "sub" / "nested.png");
  ui::ImageLibrary library(inner);
  for (const char* name : {"../plain.png", "..\\plain", "sub/nested", "/etc/hostname", "..", "a..b"}) {
    EXPECT_TRUE(library.imageNamed(name).isNull()) << name;
    EXPECT_FALSE(library.hasImageNamed(name)) << name;
  }
  EXPECT_TRUE(library.missingNames().empty()) << "a refused name is no missing picture";
}

TEST_F(ImageLibraryTest, BaseNamesDropRepeatedExtensionsAndScaleMarks) {
  EXPECT_EQ(ui::ImageLibrary::baseName("fr_forum_wire.png.png"), "fr_forum_wire");
  // The scale mark goes together with the extension, while the _n ending belongs to the name and
  // stays.
  EXPECT_EQ(ui::ImageLibrary::baseName("a_n@2x.png"), "a_n");
  EXPECT_EQ(ui::ImageLibrary::baseName("Icon"), "Icon");
}

// A real HTTP server on an ephemeral port serving one picture, counting requests.
class ImageCacheTest : public ImageTest {
 protected:
  // Points the paths at this test's own folder and empties the memory cache before any load, so a
  // picture left by an earlier test cannot answer in place of the server.
  void SetUp() override {
    ImageTest::SetUp();
    hv::HVPaths::setRootForTesting(dir.path());
    ui::ImageCache::shared().clearMemory();
    server.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads the count, hence an atomic.
      ++served;
      res.set_content(encoded(filled(8, 8, Qt::green), "PNG"), "image/png");
    });
    server.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
      // The request succeeds but the body is no picture, so this failure can only be noticed when
      // decoding.
      res.set_content("<html>oops</html>", "text/html");
    });
    server.Get(R"(/named-(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        servedNames.push_back(req.matches[1]);
      }
      res.set_content(encoded(filled(8, 8, Qt::blue), "PNG"), "image/png");
    });
    server.Get(R"(/wide\.(png|jpg))", [](const httplib::Request& req, httplib::Response& res) {
      const bool png = req.matches[1] == "png";
      res.set_content(encoded(filled(1000, 500, Qt::red), png ? "PNG" : "JPEG"), png ? "image/png" : "image/jpeg");
    });
    server.Get("/tall.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(encoded(filled(400, 2000, Qt::red), "PNG"), "image/png");
    });
    // Holds the request until the test lets go, as a slow network would.
    server.Get(R"(/held/\d+)", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      ++held;
      // Waiting releases the mutex, so further handlers can enter and the test can read the count.
      // The condition also covers a letGo set before the wait began.
      released.wait(lock, [this] { return letGo; });
      res.set_content(encoded(filled(8, 8, Qt::blue), "PNG"), "image/png");
    });
    // Binding here fixes the port before a test builds an address; the second thread just serves
    // requests.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  // Held handlers are released first, because the server waits for its running handlers and the
  // join would otherwise hang.
  void TearDown() override {
    {
      std::lock_guard lock(mutex);
      letGo = true;
    }
    released.notify_all();
    server.stop();
    // Must come before the members are destroyed: handlers use the mutex and the condition
    // variable, and destroying a thread that is still joinable ends the program.
    thread.join();
    ui::ImageCache::shared().clearMemory();
    ui::Screen::main().resetForTesting();
    hv::HVPaths::setRootForTesting(std::nullopt);
    ImageTest::TearDown();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  hvtest::TempDir dir;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> served{0};
  std::mutex mutex;
  std::condition_variable released;
  bool letGo = false;
  int held = 0;
  std::vector<std::string> servedNames;
};

TEST_F(ImageCacheTest, LoadsShareOneDownloadThenComeFromMemoryAndDisk) {
  auto& cache = ui::ImageCache::shared();
  std::vector<Image> results;
  bool synchronous = false;
  // The three requests start before any event is pumped, so the later two find the first still
  // under way and join it.
  for (int i = 0; i < 3; ++i) cache.load(url("/pic.png"), [&](const Image& image) { results.push_back(image); });
  EXPECT_TRUE(results.empty()) << "a download answers later, on the main thread";
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return results.size() == 3; }));
  EXPECT_EQ(served.load(), 1);
  EXPECT_EQ(results[0].size(), (ui::Size{8, 8}));

  // No events are pumped before the check, so the callback must have run inside the call itself.
  cache.load(url("/pic.png"), [&](const Image&) { synchronous = true; });
  EXPECT_TRUE(synchronous) << "a picture in memory answers at once";

  // Leaves just the copy on disk; the served count staying at 1 proves that no second download
  // took place.
  cache.clearMemory();
  bool fromDisk = false;
  cache.load(url("/pic.png"), [&](const Image& image) { fromDisk = !image.isNull(); });
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return fromDisk; }));
  EXPECT_EQ(served.load(), 1);
}

// The screen here is 200 by 400 pixels: a 1000 by 500 picture is kept at 200 by 100 pixels in the same points,
// wherever it comes from, and a tall one at the screen's width however tall; a full load keeps every pixel,
// apart from the screen-sized one.
TEST_F(ImageCacheTest, PicturesLargerThanTheScreenKeepTheScreensPixelsUnlessAllAreAsked) {
  // A hundred by two hundred points at scale 2 make the 200 by 400 pixel screen.
  ui::Screen::main().setBoundsForTesting({0, 0, 100, 200}, 2);
  auto& cache = ui::ImageCache::shared();
  const auto loaded = [&](const std::string& address, ui::ImageDetail detail) {
    std::optional<Image> picture;
    cache.load(address, [&](const Image& image) { picture = image; }, detail);
    EXPECT_TRUE(ui::testing::pumpUntil([&] { return picture.has_value(); })) << address;
    return picture.value_or(Image());
  };
  for (const std::string path : {"/wide.png", "/wide.jpg"}) {
    // The first pass downloads. It ends by clearing the memory, so the second has to read the same
    // address from disk.
    for (const bool fromDisk : {false, true}) {
      SCOPED_TRACE(path + (fromDisk ? " from disk" : " downloaded"));
      const Image screen = loaded(url(path), ui::ImageDetail::Screen);
      EXPECT_EQ(screen.pixelSize(), (ui::Size{200, 100}));
      // Fewer pixels but the same points, so layout does not change: the picture's scale becomes
      // 200 / 1000 = 0.2.
      EXPECT_EQ(screen.size(), (ui::Size{1000, 500}));
      EXPECT_GT(qRed(screen.pixels().pixel(100, 50)), 200);
      // The reduced picture is already in memory at this moment and must not be handed out for a
      // full request.
      const Image full = loaded(url(path), ui::ImageDetail::Full);
      EXPECT_EQ(full.pixelSize(), (ui::Size{1000, 500}));
      EXPECT_EQ(full.size(), (ui::Size{1000, 500}));
      // The full load must not have replaced the reduced picture kept in memory.
      EXPECT_EQ(cache.imageFromMemoryCache(url(path))->pixelSize(), (ui::Size{200, 100}));
      cache.clearMemory();
    }
  }
  // Halving 400 by 2000 gives 200 by 1000. The height may exceed the screen's 400 pixels, since
  // width alone sets the reduction.
  EXPECT_EQ(loaded(url("/tall.png"), ui::ImageDetail::Screen).pixelSize(), (ui::Size{200, 1000}));
}

TEST_F(ImageCacheTest, FailuresAnswerWithNoPictureAndKeepThePlaceholder) {
  ImageView view(Rect{0, 0, 10, 10});
  const Image placeholder(filled(2, 2, Qt::gray));
  int answers = 0;
  // Four ways to fail: bytes that do not decode, a path the server does not know, a scheme other
  // than HTTP, and an empty address.
  for (const std::string& address : {url("/broken.png"), url("/missing.png"), std::string("ftp://x/y.png"), std::string("")}) {
    view.setImageWithURL(address, placeholder, [&](const Image& image) {
      EXPECT_TRUE(image.isNull());
      ++answers;
    });
    // Read after the call, so an answer given during the call would already be counted and the
    // wait would time out. Failures have to answer later as well.
    const int before = answers;
    ASSERT_TRUE(ui::testing::pumpUntil([&] { return answers == before + 1; })) << address;
  }
  EXPECT_EQ(answers, 4);
  EXPECT_EQ(view.image(), placeholder);
}

TEST_F(ImageCacheTest, AnImageViewShowsOnlyTheLatestLoad) {
  ImageView view(Rect{0, 0, 10, 10});
  bool superseded = false;
  view.setImageWithURL(url("/pic.png"), {}, [&](const Image&) { superseded = true; });
  const Image local(filled(3, 3, Qt::red));
  // Setting a picture directly counts as the latest request and drops the load started above.
  view.setImage(local);
  // Another view waits for the same picture, so the download goes on and answers.
  ImageView other(Rect{0, 0, 10, 10});
  bool done = false;
  other.setImageWithURL(url("/pic.png"), {}, [&](const Image&) { done = true; });
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return done; }));
  EXPECT_EQ(view.image(), local);
  EXPECT_FALSE(superseded) << "a superseded load's completion never runs";
}

// A reused row: its button got the next row's picture (or none) before the earlier load answered.
TEST_F(ImageCacheTest, AButtonKeepsOnlyTheLatestLoadOfEachStateAndNoneOnceGone) {
  auto& cache = ui::ImageCache::shared();
  ui::Button button(Rect{0, 0, 10, 10});
  int stale = 0;
  const Image local(filled(3, 3, Qt::red));
  button.setImageWithURL(url("/named-first.png"), ui::StateNormal, {}, [&](const Image&) { ++stale; });
  button.setImage(local);
  button.setBackgroundImageWithURL(url("/named-background.png"), ui::StateNormal, {}, [&](const Image&) { ++stale; });
  // The call names just a state, yet it stops the background picture's load too: that picture
  // stays null below.
  button.cancelImageLoad(ui::StateNormal);
  bool selected = false;
  // Belongs to another state, so neither the new normal picture nor the cancel may disturb it.
  button.setImageWithURL(url("/named-selected.png"), ui::StateSelected, {},
                         [&](const Image& image) { selected = !image.isNull(); });

  // Views gone before their pictures came; a living view waits for the same picture so it does come.
  int afterGone = 0;
  auto* goneView = new ImageView(Rect{0, 0, 10, 10});
  goneView->setImageWithURL(url("/named-shared.png"), {}, [&](const Image&) { ++afterGone; });
  auto* goneButton = new ui::Button(Rect{0, 0, 10, 10});
  goneButton->setImageWithURL(url("/named-shared.png"), ui::StateNormal, {}, [&](const Image&) { ++afterGone; });
  goneView->deleteLater();
  goneButton->deleteLater();
  // deleteLater acts when events are handled, so this is where the view and the button really go,
  // before their picture is awaited.
  ui::testing::pumpEvents();
  ImageView living(Rect{0, 0, 10, 10});
  living.setImageWithURL(url("/named-shared.png"));

  // Waiting until no load is left, instead of for one answer, gives every stray callback its
  // chance to run before the counts are checked.
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return cache.loadsInFlight() == 0; }));
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(afterGone, 0);
  EXPECT_EQ(button.imageForState(ui::StateNormal), local);
  EXPECT_TRUE(button.backgroundImageForState(ui::StateNormal).isNull());
  EXPECT_TRUE(selected);
  EXPECT_EQ(button.imageForState(ui::StateSelected).size(), (ui::Size{8, 8}));
  EXPECT_EQ(living.image().size(), (ui::Size{8, 8}));
}

// After a fling only the rows in view still wait: the rows flung past were cancelled as their cells were reused.
TEST_F(ImageCacheTest, DownloadsGoInOrderACancelledOneNeverStartsAndARunningOneIsAborted) {
  auto& cache = ui::ImageCache::shared();
  std::vector<ui::ImageCache::LoadId> slow;
  // Each held address occupies a download thread until it is cancelled or let go, so the loads
  // asked for later have to queue.
  for (int i = 0; i < 4; ++i) slow.push_back(cache.load(url("/held/" + std::to_string(i)), {}));
  ASSERT_TRUE(ui::testing::pumpUntil([&] {
    std::lock_guard lock(mutex);
    return held == 4;
  })) << "every download thread waits on the network";
  std::vector<std::string> answered;
  auto note = [&](std::string name) { return [&answered, name](const Image&) { answered.push_back(name); }; };
  const auto passed = cache.load(url("/named-passed.png"), note("passed"));
  cache.load(url("/named-older.png"), note("older"));
  cache.load(url("/named-newer.png"), note("newer"));
  // Cancelled while no thread is free. In the reverse order, the thread freed below could have
  // picked it up first.
  cache.cancel(passed);
  // Frees a single thread, which then has to take the two remaining loads one after the other, so
  // the order of the answers is fixed.
  cache.cancel(slow[0]);  // its thread gives up the held request at once

  ASSERT_TRUE(ui::testing::pumpUntil([&] { return answered.size() == 2; }));
  EXPECT_EQ(answered, (std::vector<std::string>{"older", "newer"}));
  {
    std::lock_guard lock(mutex);
    // The server's own record shows that the cancelled load was not even requested, which the list
    // of answers alone could not prove.
    EXPECT_EQ(servedNames, (std::vector<std::string>{"older", "newer"}));
  }
  for (std::size_t i = 1; i < slow.size(); ++i) cache.cancel(slow[i]);
  // Checked without pumping events: cancelling takes a load off the count at once.
  EXPECT_EQ(cache.loadsInFlight(), 0u);
}

TEST_F(ImageCacheTest, TheMemoryCacheLetsTheLeastRecentlyUsedPictureGoFirst) {
  auto& cache = ui::ImageCache::shared();
  // Four of these fill the memory cache exactly.
  const Image quarter(filled(2048, 2048, Qt::blue));
  for (const char* name : {"a", "b", "c", "d"}) cache.storeImage(quarter, name);
  EXPECT_TRUE(cache.imageFromMemoryCache("a"));  // used again: now the most recent
  // One picture too many. Since a was just read, b is now the one unused for longest and has to
  // make room.
  cache.storeImage(quarter, "e");
  for (const char* name : {"a", "c", "d", "e"}) EXPECT_TRUE(cache.imageFromMemoryCache(name)) << name;
  EXPECT_FALSE(cache.imageFromMemoryCache("b"));
}

}  // namespace
