#include <QImage>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ActionSheet.h"
#include "platform/Animation.h"
#include "platform/AnimationClock.h"
#include "platform/Label.h"
#include "platform/TouchDispatcher.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "support/PictureDifference.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

using hvtest::largestDifference;
using ui::Point;
using ui::Rect;
using ui::View;
namespace kit = ui::testing;

class ViewTest : public hvtest::PlatformTest {};

std::vector<int> tagsOf(const std::vector<View*>& views) {
  std::vector<int> tags;
  for (View* v : views) tags.push_back(v->tag());
  return tags;
}

View* tagged(int tag, Rect frame = {0, 0, 10, 10}) {
  auto* v = new View(frame);
  v->setTag(tag);
  return v;
}

// A window of the desktop takes only its size from its frame: the first one shown goes where the window manager puts
// it, which shows its title bar and close button, where a place asked for is kept as the member's own choice. A later
// window (the sign-in credits, a message banner) lies over it where its frame says, as on the phone's one screen.
// Views inside still go where their frames say.
TEST_F(ViewTest, AWindowTakesItsSizeFromItsFrameAndLeavesItsPlaceToTheWindowManager) {
  const auto sizeOf = [](const Rect& frame) {
    return QSize(static_cast<int>(frame.size.width), static_cast<int>(frame.size.height));
  };
  ui::Window app(Rect{0, 0, 375, 667});
  auto* inside = tagged(1, {5, 6, 10, 10});
  app.addSubview(inside);
  app.makeKeyAndVisible();
  EXPECT_FALSE(app.testAttribute(Qt::WA_Moved)) << "a place was asked for";
  EXPECT_EQ(app.QWidget::size(), QSize(375, 667));
  app.setFrame({10, 20, 360, 640});
  EXPECT_FALSE(app.testAttribute(Qt::WA_Moved)) << "a new frame asked for a place";
  EXPECT_EQ(app.QWidget::size(), QSize(360, 640));
  EXPECT_EQ(inside->QWidget::pos(), QPoint(5, 6));

  const Rect frames[] = {{0, 0, 360, 640}, {0, 0, 360, 64}, {30, 40, 200, 300}};
  for (const Rect& frame : frames) {
    SCOPED_TRACE(frame.size.height);
    ui::Window over(frame);
    over.makeKeyAndVisible();
    EXPECT_EQ(over.geometry().topLeft(), app.geometry().topLeft() + frame.origin.toQt().toPoint());
    EXPECT_EQ(over.QWidget::size(), sizeOf(frame));
  }
}

TEST_F(ViewTest, ShortSettersChangeOnlyTheirPart) {
  struct Case {
    const char* name;
    std::function<void(View&)> set;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {"right", [](View& v) { v.setRight(100); }, {70, 20, 30, 40}},
      {"bottom", [](View& v) { v.setBottom(100); }, {10, 60, 30, 40}},
      {"x", [](View& v) { v.setX(1); }, {1, 20, 30, 40}},
      {"w", [](View& v) { v.setW(5); }, {10, 20, 5, 40}},
      {"h", [](View& v) { v.setH(5); }, {10, 20, 30, 5}},
      {"centerX", [](View& v) { v.setCenterX(50); }, {35, 20, 30, 40}},
      {"centerY", [](View& v) { v.setCenterY(50); }, {10, 30, 30, 40}},
      {"center", [](View& v) { v.setCenter({0, 0}); }, {-15, -20, 30, 40}},
      {"size", [](View& v) { v.setSize({1, 2}); }, {10, 20, 1, 2}},
  };
  for (const auto& c : cases) {
    View v(Rect{10, 20, 30, 40});
    c.set(v);
    EXPECT_EQ(v.frame(), c.expected) << c.name;
  }
}

TEST_F(ViewTest, OffsetSumsAncestorOriginsAndItsSetterIsItsInverse) {
  View root(Rect{0, 0, 320, 480});
  auto* middle = new View(Rect{10, 20, 200, 200});
  auto* leaf = new View(Rect{5, 6, 10, 10});
  root.addSubview(middle);
  middle->addSubview(leaf);
  EXPECT_EQ(leaf->offset(), (Point{15, 26}));
  leaf->setOffset({100, 100});
  EXPECT_EQ(leaf->origin(), (Point{90, 80}));
  EXPECT_EQ(leaf->offset(), (Point{100, 100}));
}

TEST_F(ViewTest, SubviewOrderFollowsInsertionAndRestacking) {
  View root(Rect{0, 0, 100, 100});
  root.addSubview(tagged(1));
  root.addSubview(tagged(2));
  root.insertSubview(tagged(3), 0);
  EXPECT_EQ(tagsOf(root.subviews()), (std::vector<int>{3, 1, 2}));
  root.insertSubviewBelow(tagged(4), root.viewWithTag(2));
  root.insertSubviewAbove(tagged(5), root.viewWithTag(3));
  EXPECT_EQ(tagsOf(root.subviews()), (std::vector<int>{3, 5, 1, 4, 2}));
  root.bringSubviewToFront(root.viewWithTag(3));
  root.sendSubviewToBack(root.viewWithTag(2));
  EXPECT_EQ(tagsOf(root.subviews()), (std::vector<int>{2, 5, 1, 4, 3}));
  root.addSubview(root.viewWithTag(5));  // adding again moves it to the front
  EXPECT_EQ(tagsOf(root.subviews()), (std::vector<int>{2, 1, 4, 3, 5}));

  std::unique_ptr<View> removed(root.viewWithTag(1));
  removed->removeFromSuperview();
  EXPECT_EQ(removed->superview(), nullptr);
  EXPECT_EQ(tagsOf(root.subviews()), (std::vector<int>{2, 4, 3, 5}));
}

TEST_F(ViewTest, ViewWithTagFindsItselfThenDescendantsDepthFirst) {
  View root(Rect{0, 0, 100, 100});
  root.setTag(7);
  auto* a = tagged(1);
  auto* deep = tagged(2);
  auto* later = tagged(2);
  root.addSubview(a);
  a->addSubview(deep);
  root.addSubview(later);
  EXPECT_EQ(root.viewWithTag(7), &root);
  EXPECT_EQ(root.viewWithTag(2), deep);
  EXPECT_EQ(root.viewWithTag(99), nullptr);
}

TEST_F(ViewTest, AViewCannotBecomeItsOwnAncestor) {
  View root(Rect{0, 0, 100, 100});
  auto* child = new View(Rect{0, 0, 10, 10});
  root.addSubview(child);
  child->addSubview(&root);
  child->addSubview(child);
  EXPECT_EQ(root.superview(), nullptr);
  EXPECT_EQ(child->superview(), &root);
}

TEST_F(ViewTest, BoundsOriginShiftsSubviewsAndConversions) {
  View root(Rect{0, 0, 320, 480});
  auto* scroller = new View(Rect{0, 50, 320, 200});
  auto* row = new View(Rect{0, 300, 320, 44});
  root.addSubview(scroller);
  scroller->addSubview(row);
  scroller->setBounds({0, 280, 320, 200});
  EXPECT_EQ(row->convertPoint({10, 10}, nullptr), (Point{10, 80}));
  EXPECT_EQ(row->convertPointFrom({10, 80}, nullptr), (Point{10, 10}));
  EXPECT_EQ(row->convertPoint({0, 0}, scroller), (Point{0, 300}));
  EXPECT_EQ(row->geometry().topLeft(), QPoint(0, 20));
}

class EnlargedView : public View {
 public:
  using View::View;
  bool pointInside(Point p) override { return bounds().insetBy(-10, -10).contains(p); }
};

TEST_F(ViewTest, HitTestPicksTheFrontmostInteractiveVisibleView) {
  View root(Rect{0, 0, 100, 100});
  auto* back = tagged(1, {0, 0, 50, 50});
  auto* front = tagged(2, {0, 0, 50, 50});
  root.addSubview(back);
  root.addSubview(front);
  EXPECT_EQ(root.hitTest({10, 10}), front);
  front->setHidden(true);
  EXPECT_EQ(root.hitTest({10, 10}), back);
  back->setAlpha(0);
  EXPECT_EQ(root.hitTest({10, 10}), &root);
  root.setUserInteractionEnabled(false);
  EXPECT_EQ(root.hitTest({10, 10}), nullptr);
  EXPECT_EQ(View(Rect{0, 0, 10, 10}).hitTest({10, 5}), nullptr) << "the right edge is outside";
}

TEST_F(ViewTest, AnOverriddenPointInsideCatchesTouchesInItsMargin) {
  View root(Rect{0, 0, 100, 100});
  auto* small = new EnlargedView(Rect{40, 40, 20, 20});
  root.addSubview(small);
  EXPECT_EQ(root.hitTest({35, 50}), small);
  EXPECT_EQ(root.hitTest({25, 50}), &root);
}

TEST_F(ViewTest, LayoutRunsOnceAfterSizeChangesNotAfterMoves) {
  struct Counting : View {
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
  };
  Counting v(Rect{0, 0, 10, 10});
  ui::testing::pumpEvents();
  const int initial = v.layouts;
  EXPECT_EQ(initial, 1);
  v.setOrigin({5, 5});
  ui::testing::pumpEvents();
  EXPECT_EQ(v.layouts, initial);
  v.setSize({20, 20});
  v.setSize({30, 30});
  ui::testing::pumpEvents();
  EXPECT_EQ(v.layouts, initial + 1);
  v.setNeedsLayout();
  v.layoutIfNeeded();
  EXPECT_EQ(v.layouts, initial + 2);
}

// Views wait for the loop in the order they asked; one gone meanwhile is skipped, and one asking during the pass is
// laid out in the same pass.
TEST_F(ViewTest, LayoutsWaitingForTheLoopRunInOrderSkipGoneViewsAndTakeLateAsks) {
  std::vector<std::string> order;
  struct Logging : View {
    Logging(std::vector<std::string>& log, std::string name, View* asks = nullptr)
        : log_(log), name_(std::move(name)), asks_(asks) {}
    void layoutSubviews() override {
      log_.push_back(name_);
      if (asks_) std::exchange(asks_, nullptr)->setNeedsLayout();
    }
    std::vector<std::string>& log_;
    std::string name_;
    View* asks_;
  };
  ui::testing::pumpEvents();
  Logging late(order, "late");
  ui::testing::pumpEvents();
  order.clear();
  Logging first(order, "first", &late);
  auto* gone = new Logging(order, "gone");
  Logging second(order, "second");
  delete gone;
  ui::testing::pumpEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(ViewTest, AutoresizingKeepsMarginsOrWidthAsAsked) {
  View root(Rect{0, 0, 100, 100});
  auto* stretchy = new View(Rect{10, 0, 80, 10});
  stretchy->setAutoresizingMask(ui::FlexibleWidth);
  auto* pinnedLeft = new View(Rect{10, 20, 20, 10});
  pinnedLeft->setAutoresizingMask(ui::FlexibleRightMargin);
  auto* fixed = new View(Rect{70, 40, 20, 10});
  root.addSubview(stretchy);
  root.addSubview(pinnedLeft);
  root.addSubview(fixed);
  root.setW(200);
  EXPECT_EQ(stretchy->frame(), (Rect{10, 0, 180, 10}));
  EXPECT_EQ(pinnedLeft->frame(), (Rect{10, 20, 20, 10}));
  EXPECT_EQ(fixed->frame(), (Rect{70, 40, 20, 10}));
}

using hvtest::pixelAt;

TEST_F(ViewTest, RenderingDrawsBackgroundsChildrenCornersAndCustomDrawing) {
  struct Square : View {
    using View::View;
    void drawRect(QPainter& p, const Rect&) override { p.fillRect(QRectF(0, 0, 5, 5), Qt::blue); }
  };
  View root(Rect{0, 0, 100, 60});
  root.setBackgroundColor(ui::Color::white());
  auto* round = new View(Rect{0, 0, 40, 40});
  round->setBackgroundColor(ui::Color::red());
  round->setCornerRadius(20);
  auto* faded = new View(Rect{50, 0, 40, 40});
  faded->setBackgroundColor(ui::Color::black());
  faded->setAlpha(0.5);
  auto* hidden = new View(Rect{0, 45, 100, 15});
  hidden->setBackgroundColor(ui::Color::green());
  hidden->setHidden(true);
  auto* drawn = new Square(Rect{90, 50, 10, 10});
  for (View* v : {round, faded, hidden, static_cast<View*>(drawn)}) root.addSubview(v);

  const QImage image = root.renderImage(2);
  ASSERT_EQ(image.size(), QSize(200, 120));
  EXPECT_EQ(pixelAt(image, 20, 20), QColor(Qt::red));
  EXPECT_EQ(pixelAt(image, 1, 1), QColor(Qt::white)) << "outside the rounded corner";
  EXPECT_NEAR(pixelAt(image, 70, 20).red(), 128, 2);
  EXPECT_EQ(pixelAt(image, 50, 50), QColor(Qt::white)) << "hidden views are not drawn";
  EXPECT_EQ(pixelAt(image, 92, 52), QColor(Qt::blue));
  EXPECT_EQ(pixelAt(image, 98, 58), QColor(Qt::white));

  hvtest::TempDir dir;
  const auto file = (dir.path() / "tree.png").string();
  ASSERT_TRUE(ui::testing::writePng(&root, file));
  EXPECT_EQ(QImage(QString::fromStdString(file)).size(), QSize(200, 120));
}

TEST_F(ViewTest, AnOpaqueRenderOfAnAreaStartsAtItsCornerOnWhite) {
  View root(Rect{0, 0, 100, 60});  // clear
  auto* marker = new View(Rect{10, 20, 10, 10});
  marker->setBackgroundColor(ui::Color::red());
  root.addSubview(marker);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const QImage image = root.renderOpaqueImage(scale, {0, 20, 100, 40});
    ASSERT_EQ(image.size(), QSize(100, 40) * scale);
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_EQ(pixelAt(image, 12, 2), QColor(Qt::red)) << "the area's top edge is the picture's";
    EXPECT_EQ(pixelAt(image, 12, 12), QColor(Qt::white)) << "clear parts come out white";
  }
  EXPECT_EQ(root.renderOpaqueImage(1, {0, 50, 100, 30}).size(), QSize(100, 10)) << "cut to the view";
  EXPECT_TRUE(root.renderOpaqueImage(1, {0, 70, 100, 10}).isNull());
}

TEST_F(ViewTest, LinesThinnerThanAPointAreDrawnWhereTheirFrameSays) {
  View root(Rect{0, 0, 100, 40});
  root.setBackgroundColor(ui::Color::white());
  auto* across = new View(Rect{0, 19.5, 100, 0.5});  // the last device pixel of point 19
  auto* down = new View(Rect{50, 0, 0.5, 40});       // the first device pixel of point 50
  auto* whole = new View(Rect{0, 30.5, 100, 1});     // a whole point between two points still rounds
  for (View* v : {across, down, whole}) {
    v->setBackgroundColor(ui::Color::black());
    root.addSubview(v);
  }
  const QImage image = root.renderImage(2);
  EXPECT_EQ(image.pixelColor(10, 39), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(10, 38), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(10, 40), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(101, 10), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(99, 10), QColor(Qt::white));
  EXPECT_EQ(across->frame(), Rect(0, 19.5, 100, 0.5)) << "the frame itself is kept";
  EXPECT_EQ(pixelAt(image, 10, 31), QColor(Qt::black));
}

TEST_F(ViewTest, ScalingShrinksTheViewWithItsSubviews) {
  View root(Rect{0, 0, 40, 40});
  auto* box = new View(Rect{0, 0, 40, 40});
  auto* inner = new View(Rect{0, 0, 40, 40});
  inner->setBackgroundColor(ui::Color::black());
  box->addSubview(inner);
  root.addSubview(box);
  box->setTransform(ui::makeScale(0.5, 0.5));
  const QImage half = root.renderImage(2);
  EXPECT_EQ(pixelAt(half, 20, 20).alpha(), 255);
  EXPECT_EQ(pixelAt(half, 5, 5).alpha(), 0) << "the subview shrank about the centre";
  EXPECT_EQ(pixelAt(half, 12, 12).alpha(), 255);
  box->setTransform(QTransform());
  EXPECT_EQ(pixelAt(root.renderImage(2), 5, 5).alpha(), 255);
}

TEST_F(ViewTest, RotationTurnsTheViewsOwnDrawing) {
  View root(Rect{0, 0, 40, 40});
  auto* bar = new View(Rect{0, 15, 40, 10});
  bar->setBackgroundColor(ui::Color::black());
  root.addSubview(bar);
  EXPECT_EQ(pixelAt(root.renderImage(1), 2, 20).alpha(), 255);
  bar->setTransform(ui::makeRotation(M_PI / 2));
  const QImage turned = root.renderImage(1);
  EXPECT_EQ(pixelAt(turned, 2, 20).alpha(), 0);
  EXPECT_EQ(pixelAt(turned, 20, 20).alpha(), 255);
}

class Recorder : public View {
 public:
  Recorder(Rect frame, std::vector<std::string>* log) : View(frame), log_(log) {}
  void touchesBegan(const ui::Touch& t) override { log_->push_back("began " + std::to_string(t.tapCount)); }
  void touchesEnded(const ui::Touch& t) override {
    const Point p = t.locationInView(this);
    log_->push_back("ended " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }

 private:
  std::vector<std::string>* log_;
};

TEST_F(ViewTest, TouchesReachTheHitViewOrBubbleUpToTheFirstHandler) {
  ui::AnimationClock::shared().reset();
  std::vector<std::string> log;
  View root(Rect{0, 0, 100, 100});
  auto* handler = new Recorder(Rect{10, 10, 60, 60}, &log);
  auto* plain = new View(Rect{10, 10, 20, 20});
  root.addSubview(handler);
  handler->addSubview(plain);

  EXPECT_EQ(ui::testing::tap(plain), plain);
  ui::testing::advanceTime(0.2);
  ui::testing::tap(plain);
  ui::testing::advanceTime(1);
  ui::testing::tap(plain);
  EXPECT_EQ(log, (std::vector<std::string>{"began 1", "ended 20,20", "began 2", "ended 20,20", "began 1",
                                           "ended 20,20"}));
}

class TakingFilter : public ui::TouchFilter {
 public:
  bool filterTouch(const ui::Touch& t) override {
    phases.push_back(t.phase);
    if (t.phase == ui::Touch::Phase::Moved) ui::TouchDispatcher::shared().cancelTouchInView();
    return false;
  }
  std::vector<ui::Touch::Phase> phases;
};

TEST_F(ViewTest, AFilterSeesEveryTouchAndCanTakeItFromTheView) {
  struct Tracker : View {
    using View::View;
    std::vector<std::string> log;
    void touchesBegan(const ui::Touch&) override { log.push_back("began"); }
    void touchesMoved(const ui::Touch&) override { log.push_back("moved"); }
    void touchesEnded(const ui::Touch&) override { log.push_back("ended"); }
    void touchesCancelled(const ui::Touch&) override { log.push_back("cancelled"); }
  };
  TakingFilter filter;
  ui::TouchDispatcher::shared().setFilter(&filter);
  Tracker root(Rect{0, 0, 100, 100});
  ui::testing::drag(&root, {10, 10}, {50, 10}, 3);
  ui::TouchDispatcher::shared().setFilter(nullptr);
  EXPECT_EQ(root.log, (std::vector<std::string>{"began", "cancelled"}));
  EXPECT_EQ(filter.phases.size(), 5u);
  EXPECT_EQ(filter.phases.back(), ui::Touch::Phase::Ended);
}

}  // namespace

namespace {

// The same colour and shape as one fill of its own drawing.
class OneFill : public View {
 public:
  OneFill(const Rect& frame, double radius, const QColor& colour) : View(frame), radius_(radius), colour_(colour) {}

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override {
    if (radius_ == 0) {
      painter.fillRect(rect.toQt(), colour_);
      return;
    }
    QPainterPath shape;
    shape.addRoundedRect(rect.toQt(), radius_, radius_);
    painter.fillPath(shape, colour_);
  }

 private:
  double radius_;
  QColor colour_;
};

// Translucent backgrounds go to the paint engine a few rows at a time: the result is one fill, without seams,
// at fractional places and sizes, rounded or not, translucent by colour or by the view's alpha.
TEST_F(ViewTest, TranslucentBackgroundsDrawAsOneFillWhateverTheirPlace) {
  struct Case {
    Rect frame;
    double radius, colourAlpha, viewAlpha;
  };
  const std::vector<Case> cases = {
      {{0, 0.25, 50, 101.3}, 0, 0.5, 1},
      {{3.3, 1.7, 80.2, 300}, 0, 1, 0.4},
      {{0.5, 0.5, 60, 120.7}, 6, 0.5, 1},
      {{2.2, 0.3, 90, 250}, 20, 1, 0.7},
  };
  for (const auto& c : cases) {
    const auto colour = ui::Color::fromRGB255(200, 40, 90).withAlpha(c.colourAlpha);
    const auto drawn = [&](View* view) {
      View root(Rect{0, 0, 100, 320});
      view->setAlpha(c.viewAlpha);
      root.addSubview(view);
      return root.renderImage(2);
    };
    auto* banded = new View(c.frame);
    banded->setBackgroundColor(colour);
    if (c.radius > 0) banded->setCornerRadius(c.radius);
    EXPECT_LE(largestDifference(drawn(banded), drawn(new OneFill(c.frame, c.radius, colour.toQColor()))), 1)
        << c.frame.y() << " radius " << c.radius;
  }
}

// A picture drawn by the view's own drawing: never taken as opaque, so nothing under it is left out.
class DrawnPicture : public View {
 public:
  DrawnPicture(const Rect& frame, ui::Image picture) : View(frame), picture_(std::move(picture)) {}

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override { picture_.draw(painter, rect); }

 private:
  ui::Image picture_;
};

// A small picture stretched over a view: all white, or white with one pixel see-through.
ui::Image whitePicture(bool seeThrough) {
  QImage pixels(2, 2, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::white);
  if (seeThrough) pixels.setPixelColor(1, 1, Qt::transparent);
  return ui::Image(pixels, 1);
}

// What lies under a view that paints all of it itself is left out, by its parent's fill and by the views under
// it; the picture stays the one drawn with nothing left out, wherever the view only partly hides it: a fractional
// edge, a fading or turned view on the way, a hidden or rounded one, an opaque view inside a clear one, or a
// picture with a see-through pixel.
TEST_F(ViewTest, WhatAnOpaqueViewHidesIsLeftOutAndThePictureStaysAsItWas) {
  struct Case {
    const char* name;
    Rect frame;
    double alpha = 1, parentAlpha = 1, radius = 0;
    bool turned = false, hidden = false, nested = false, fadedFirst = false;
  };
  const std::vector<Case> cases = {
      {"whole points", {0, 0, 40, 20}},
      {"fractional edge", {0, 0, 40, 20.25}},
      {"fractional place", {3.3, 7.7, 30.2, 20.4}},
      {"partly outside", {30, 30, 40, 40}},
      {"faded", {0, 0, 40, 20}, 0.5},
      {"in a faded parent", {0, 0, 40, 20}, 1, 0.5},
      {"added to a faded parent", {0, 0, 40, 20}, 1, 0.5, 0, false, false, false, true},
      {"rounded", {0, 0, 40, 20}, 1, 1, 6},
      {"turned", {0, 0, 40, 20}, 1, 1, 0, true},
      {"hidden", {0, 0, 40, 20}, 1, 1, 0, false, true},
      {"inside a clear view", {2, 3, 30, 20.5}, 1, 1, 0, false, false, true},
      {"inside a clear faded view", {2, 3, 30, 20}, 1, 0.5, 0, false, false, true},
  };
  enum class Cover { Colour, OpaquePicture, SeeThroughPicture };
  enum class Under { Parent, Sibling };
  const auto red = ui::Color::fromRGB255(220, 30, 30);
  for (const auto& c : cases) {
    for (const Cover cover : {Cover::Colour, Cover::OpaquePicture, Cover::SeeThroughPicture}) {
      for (const Under under : {Under::Parent, Under::Sibling}) {
        const std::optional<ui::Image> picture =
            cover == Cover::Colour ? std::nullopt : std::optional(whitePicture(cover == Cover::SeeThroughPicture));
        // `reference`: the red and the cover each drawn by their own drawing, nothing left out.
        const auto drawn = [&](bool reference) {
          View root(Rect{0, 0, 50, 50});
          View* filled = reference ? new OneFill(Rect{0, 0, 48, 48}, 0, red.toQColor()) : new View(Rect{0, 0, 48, 48});
          if (!reference) filled->setBackgroundColor(red);
          root.addSubview(filled);
          View* holder = under == Under::Parent ? filled : &root;
          if (c.nested) {
            auto* clear = new View(Rect{4, 5, 40, 40});
            holder->addSubview(clear);
            holder = clear;
          }
          if (c.fadedFirst) holder->setAlpha(c.parentAlpha);
          View* child = !reference ? new View(c.frame)
                        : picture  ? static_cast<View*>(new DrawnPicture(c.frame, *picture))
                                   : new OneFill(c.frame, c.radius, Qt::white);
          if (!reference && picture) child->setContentsImage(*picture);
          if (!reference && !picture) child->setBackgroundColor(ui::Color::white());
          holder->addSubview(child);
          if (!c.fadedFirst) holder->setAlpha(c.parentAlpha);
          child->setAlpha(c.alpha);
          if (!reference) child->setCornerRadius(c.radius);
          if (c.turned) child->setTransform(ui::makeScale(0.5, 0.5));
          child->setHidden(c.hidden);
          return root.renderImage(2);
        };
        EXPECT_LE(largestDifference(drawn(false), drawn(true)), 1)
            << c.name << ", cover " << static_cast<int>(cover) << ", under " << static_cast<int>(under);
      }
    }
  }
}

}  // namespace

namespace {

// A row of a form or list: white, opaque, with its text.
View* textRow(const Rect& frame, const std::string& text) {
  auto* row = new View(frame);
  row->setBackgroundColor(ui::Color::white());
  auto* label = new ui::Label(Rect{10, 5, frame.width() - 20, frame.height() - 10});
  label->setText(text);
  row->addSubview(label);
  return row;
}

// A chooser as forms pop one up: a see-through frame around opaque choices.
View* chooser(const Rect& frame) {
  auto* box = new View(frame);
  box->setBorderWidth(1);
  box->setBorderColor(ui::Color::gray());
  for (int i = 0; i < 3; ++i) box->addSubview(textRow({4, 4 + 30.0 * i, frame.width() - 8, 28}, "九成新"));
  return box;
}

// A window repainted frame by frame through its own partial repaints shows at every frame what one drawing of
// the whole window shows: an animation leaves no trail on the opaque views under it, and views that turn opaque
// at the end of a fade are drawn at full strength, not left as the fade's last frame.
TEST_F(ViewTest, EveryFrameOfAnAnimationOnTheWindowIsWhatAWholeDrawingShows) {
  struct Case {
    const char* name;
    std::function<void(ui::Window&)> animate;
  };
  const std::vector<Case> cases = {
      {"a chooser shrinking away",
       [](ui::Window& w) {
         View* box = chooser({20, 40, 160, 100});
         w.addSubview(box);
         kit::pumpEvents();
         ui::Animation::animateWithDuration(0.35, [box] {
           box->setTransform(ui::makeScale(0.01, 0.01));
           box->setAlpha(0);
         });
       }},
      {"a chooser growing in",
       [](ui::Window& w) {
         View* box = chooser({20, 40, 160, 100});
         w.addSubview(box);
         box->setTransform(ui::makeScale(1.3, 1.3));
         box->setAlpha(0);
         ui::Animation::animateWithDuration(0.35, [box] {
           box->setTransform(ui::makeScale(1, 1));
           box->setAlpha(1);
         });
       }},
      {"a sheet fading in over text",
       [](ui::Window& w) {
         (new ui::ActionSheet("", nullptr, "取消", "", {"发消息", "个人主页", "只看该作者"}))->show(&w);
       }},
  };
  for (const auto& c : cases) {
    ui::Window window(Rect{0, 0, 200, 300});
    window.setBackgroundColor(ui::Color::fromWhite(0.9));
    for (int i = 0; i < 9; ++i) window.addSubview(textRow({0, 10 + 32.0 * i, 200, 31}, "第一张好看 小红 阿强"));
    window.makeKeyAndVisible();
    kit::pumpEvents();
    c.animate(window);
    // Frames a tenth of a second apart, as a loaded machine draws them, and past the end: a fade's last frame is
    // well short of full strength. The window's picture on the screen is what its partial repaints left there.
    int worst = 0;
    for (int frame = 0; frame < 8 && worst <= 1; ++frame) {
      kit::advanceTime(0.1);
      const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
      worst = largestDifference(screen.convertToFormat(QImage::Format_ARGB32),
                                window.renderImage(1).convertToFormat(QImage::Format_ARGB32));
      EXPECT_LE(worst, 1) << c.name << ", frame " << frame;
    }
  }
}


// A list whose rows move under a bar stacked above it (the comment list under its input bar) shows at every frame
// what one drawing of the window shows. The toolkit copies a moved opaque row's pixels and then repaints the list
// as if nothing lay over it: the bar was painted over by the rows and stayed so until it changed.
TEST_F(ViewTest, RowsMovingUnderABarLeaveTheBarDrawn) {
  struct Scene {
    View* list;
    View* firstRow;
  };
  struct Case {
    const char* name;
    bool barOverThePage;  // the bar lies over the list's page, a level above the list
    double listHeight;
    std::function<void(const Scene&, double shift)> move;
  };
  const auto scroll = [](const Scene& s, double shift) { s.list->setBounds({{0, -shift}, s.list->bounds().size}); };
  const std::vector<Case> cases = {
      {"a list scrolled under its bar", false, 300, scroll},
      {"a list scrolled under the bar over its page", true, 300, scroll},
      {"a row moved by its frame under the bar", false, 300,
       [](const Scene& s, double shift) { s.firstRow->setY(10 + shift); }},
      {"a list scrolled beside its bar", false, 250, scroll},
  };
  for (const auto& c : cases) {
    ui::Window window(Rect{0, 0, 200, 300});
    window.setBackgroundColor(ui::Color::white());
    auto* page = new View({0, 0, 200, 300});
    window.addSubview(page);
    auto* list = new View({0, 0, 200, c.listHeight});
    list->setBackgroundColor(ui::Color::fromWhite(0.9));
    page->addSubview(list);
    // Rows clear of the bar, as they are in the frames where only they move.
    for (int i = 0; i < 4; ++i) list->addSubview(textRow({0, 10 + 55.0 * i, 200, 50}, "同意楼上"));
    // As the input bar: a see-through strip holding an opaque field.
    auto* bar = new View({0, 260, 200, 40});
    auto* field = new View({10, 5, 180, 30});
    field->setBackgroundColor(ui::Color::fromRGB255(40, 90, 220));
    bar->addSubview(field);
    (c.barOverThePage ? static_cast<View&>(window) : *page).addSubview(bar);
    window.makeKeyAndVisible();
    kit::advanceTime(0.1);
    const Scene scene{list, list->subviews().front()};
    // Pulled down a step a frame, then springing back.
    int worst = 0;
    for (int frame = 1; frame <= 12 && worst <= 1; ++frame) {
      c.move(scene, 4.0 * (frame <= 6 ? frame : 12 - frame));
      kit::advanceTime(1.0 / 60);
      const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
      worst = largestDifference(screen.convertToFormat(QImage::Format_ARGB32),
                                window.renderImage(1).convertToFormat(QImage::Format_ARGB32));
      EXPECT_LE(worst, 1) << c.name << ", frame " << frame;
    }
  }
}

}  // namespace

