// A view kept as one picture of itself and its subviews: drawn as they would be, faded as one layer, its mask
// rounding what its subviews draw, and drawn again only after something inside changed.
#include <QImage>
#include <QPainter>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/View.h"
#include "support/PlatformTest.h"

namespace {

using ui::Rect;
using ui::View;

class RasterizedViewTest : public hvtest::PlatformTest {};

using hvtest::pixelAt;

// The view comes from new; the callers pass it to addSubview.
View* filled(Rect frame, const ui::Color& color) {
  auto* view = new View(frame);
  view->setBackgroundColor(color);
  return view;
}

// Counts how often its own drawing runs.
struct Counted : View {
  using View::View;
  // The picture is rebuilt by drawing every subview, so the growth of this count tells how often
  // the box was drawn afresh rather than copied.
  void drawRect(QPainter& p, const Rect&) override {
    ++drawn;
    p.fillRect(QRectF(0, 0, 4, 4), colour);
  }
  int drawn = 0;
  QColor colour = Qt::green;
};

// Root 80 x 60 on white; a white box at (10, 10) holding red and blue squares that overlap, a label and a counted
// view. Text goes on an opaque background: over the picture's transparent pixels its edges would blend twice.
struct Scene {
  Scene() : root(Rect{0, 0, 80, 60}) {
    root.setBackgroundColor(ui::Color::white());
    box = filled({10, 10, 60, 40}, ui::Color::white());
    // The order matters: the tests reach the red square as subviews()[0] and the blue one as
    // subviews()[1]. In root coordinates red covers 10 to 30 and blue 20 to 40 both ways, so (25,
    // 25) lies in the overlap and (15, 15) in red alone.
    box->addSubview(filled({0, 0, 20, 20}, ui::Color::red()));
    box->addSubview(filled({10, 10, 20, 20}, ui::Color::blue()));
    label = new ui::Label(Rect{32, 0, 28, 20});
    label->setText("Ab");
    box->addSubview(label);
    counted = new Counted(Rect{40, 30, 10, 10});
    box->addSubview(counted);
    root.addSubview(box);
  }
  View root;
  View* box;
  ui::Label* label;
  Counted* counted;
};

TEST_F(RasterizedViewTest, ItDrawsAsItsSubviewsWouldAtEveryScaleAndFadesAsOneLayer) {
  for (const double scale : {1.0, 2.0, 3.0}) {
    Scene scene;
    const QImage straight = scene.root.renderImage(scale);
    scene.box->setShouldRasterize(true);
    EXPECT_EQ(scene.root.renderImage(scale), straight) << scale;
  }
  Scene scene;
  scene.box->setAlpha(0.5);
  const QImage apart = scene.root.renderImage(2);
  scene.box->setShouldRasterize(true);
  const QImage layer = scene.root.renderImage(2);
  // As one layer, blue hides red and then fades over white: half of (0, 0, 255) and half of (255,
  // 255, 255) give about (128, 128, 255).
  EXPECT_NEAR(pixelAt(layer, 25, 25).red(), 128, 2) << "the blue square covers the red one, then the box fades";
  EXPECT_NEAR(pixelAt(layer, 25, 25).blue(), 255, 2);
  EXPECT_NEAR(pixelAt(layer, 25, 25).green(), 128, 2);
  // Red at half over white gives green 128, and blue at half over that leaves 64. Where only red
  // lies on the white box, both ways of drawing agree, as the next line checks.
  EXPECT_NEAR(pixelAt(apart, 25, 25).green(), 64, 2) << "apart, each square fades on its own";
  EXPECT_EQ(pixelAt(layer, 15, 15), pixelAt(apart, 15, 15));
  scene.box->setAlpha(0);
  EXPECT_EQ(pixelAt(scene.root.renderImage(2), 15, 15), QColor(Qt::white));
}

TEST_F(RasterizedViewTest, ItsMaskRoundsWhatItsSubviewsDraw) {
  View root(Rect{0, 0, 60, 60});
  root.setBackgroundColor(ui::Color::white());
  auto* box = new View(Rect{10, 10, 40, 40});
  box->setCornerMask(ui::RectCornerAllCorners, 10);
  box->addSubview(filled({0, 0, 40, 40}, ui::Color::red()));
  root.addSubview(box);
  box->setShouldRasterize(true);
  const QImage image = root.renderImage(2);
  // The points lie in the box's corners but outside the arcs. For (11, 11) the arc's centre is
  // (20, 20), 9 away both ways, so about 12.7 from it and beyond the radius of 10.
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{11, 11}, {48.5, 11}, {11, 48.5}, {48.5, 48.5}}) {
    EXPECT_EQ(pixelAt(image, x, y), QColor(Qt::white)) << x << "," << y;
  }
  EXPECT_EQ(pixelAt(image, 30, 30), QColor(Qt::red));
  EXPECT_EQ(pixelAt(image, 30, 10.5), QColor(Qt::red)) << "between the corners the edge stays";
}

TEST_F(RasterizedViewTest, ItDrawsItsSubviewsOnceWhileNothingInsideChanges) {
  Scene scene;
  scene.box->setShouldRasterize(true);
  scene.root.renderImage(2);
  // Position and alpha apply to the finished picture, so neither may cause a new drawing. With the
  // top edge now at 12, y = 11 shows the root and y = 13 the red square.
  scene.box->setY(12);
  scene.box->setAlpha(0.8);
  const QImage moved = scene.root.renderImage(2);
  EXPECT_EQ(scene.counted->drawn, 1) << "moved and faded, the picture is copied";
  EXPECT_EQ(pixelAt(moved, 15, 11), QColor(Qt::white));
  EXPECT_NEAR(pixelAt(moved, 15, 13).green(), 51, 2) << "red at 0.8 on white";

  // The changes run in this order and build on each other. The removal must directly follow the
  // addition: back() is then the black square just added, otherwise it would be the counted view,
  // which the loop still reads.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"text", [&] { scene.label->setText("Zz"); }},
      {"own drawing",
       [&] {
         scene.counted->colour = Qt::black;
         scene.counted->setNeedsDisplay();
       }},
      {"a subview's colour", [&] { scene.box->subviews()[0]->setBackgroundColor(ui::Color::green()); }},
      {"a subview moved", [&] { scene.box->subviews()[1]->setX(0); }},
      {"a subview hidden", [&] { scene.box->subviews()[1]->setHidden(true); }},
      {"a subview added",
       [&] {
         scene.box->addSubview(filled({50, 0, 10, 10}, ui::Color::black()));
       }},
      {"a subview gone", [&] { delete scene.box->subviews().back(); }},
  };
  // The count is taken before the next render, so that render must come from the kept picture; a
  // needless drawing there would make the first change count two.
  int drawn = scene.counted->drawn;
  QImage before = scene.root.renderImage(2);
  for (const auto& [what, change] : changes) {
    change();
    const QImage after = scene.root.renderImage(2);
    EXPECT_NE(after, before) << what << " shows";
    // One change to any subview draws the whole picture again, so the counted view is drawn
    // exactly once more even when only a sibling changed.
    EXPECT_EQ(scene.counted->drawn, drawn + 1) << what;
    drawn = scene.counted->drawn;
    before = after;
  }
}

TEST_F(RasterizedViewTest, ItsSubviewsStillTakeTouchesAndCountAsShown) {
  Scene scene;
  scene.box->setShouldRasterize(true);
  auto* later = filled({0, 30, 10, 10}, ui::Color::black());
  scene.box->addSubview(later);
  EXPECT_FALSE(later->isHidden());
  // In root coordinates the new square starts at (10, 40) and the counted view at (50, 40), both
  // 10 wide and high, so each point falls in the middle of its view.
  EXPECT_EQ(scene.root.hitTest({15, 45}), later);
  EXPECT_EQ(scene.root.hitTest({55, 45}), scene.counted);
  scene.box->setShouldRasterize(false);
  EXPECT_EQ(pixelAt(scene.root.renderImage(2), 15, 45), QColor(Qt::black)) << "drawn by itself again";
}

}  // namespace
