/*
 * These tests cover how a button picks its title and colour for a state, sends control events,
 * takes touches and lays out and draws its parts. Touches go through the testing helpers, so they
 * pass hit testing as a user's would. Layout is deferred: tests that read the frames of the parts
 * pump events after changing them. Drawing is checked by rendering to an image at scale 1, where
 * one point is one pixel.
 */
#include "platform/Button.h"

#include <memory>
#include <string>
#include <vector>

#include "support/PlatformTest.h"

namespace {

using ui::Button;
using ui::Point;
using ui::Rect;
using ui::View;

class ButtonTest : public hvtest::PlatformTest {};

// An opaque one-colour picture, so any other colour read back from a rendering comes from tinting
// or from something else drawn there.
ui::Image solid(int w, int h) {
  QImage pixels(w, h, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::darkGreen);
  return ui::Image(pixels);
}

TEST_F(ButtonTest, StatesWithoutTheirOwnValuesFallBackToNormal) {
  Button button(Rect{0, 0, 100, 44});
  button.setTitle("关注");
  button.setTitle("已关注", ui::StateSelected);
  button.setTitleColor(ui::Color::red(), ui::StateHighlighted);
  EXPECT_EQ(button.titleForState(ui::StateHighlighted), "关注");
  // No title was set for the combination, and the selected one is chosen ahead of the normal one.
  EXPECT_EQ(button.titleForState(ui::StateSelected | ui::StateHighlighted), "已关注");
  // Red was given to the highlighted state alone, so selected falls back to normal, whose colour
  // is white unless set.
  EXPECT_EQ(button.titleColorForState(ui::StateSelected), ui::Color::white());
  button.setSelected(true);
  EXPECT_EQ(button.titleLabel()->text(), "已关注");
  EXPECT_EQ(button.displayedText(), "已关注");
}

TEST_F(ButtonTest, ATapHighlightsWhileDownAndSendsTouchUpInside) {
  View root(Rect{0, 0, 320, 480});
  auto* button = new Button(Rect{10, 10, 100, 44});
  root.addSubview(button);
  std::vector<std::string> events;
  // Each action notes the highlight at the moment it runs: already on at touch down, already off
  // again by touch up inside.
  button->addAction([&](ui::Control& c) { events.push_back(c.isHighlighted() ? "down highlighted" : "down"); },
                    ui::TouchDown);
  button->addAction([&](ui::Control& c) { events.push_back(c.isHighlighted() ? "up highlighted" : "up"); },
                    ui::TouchUpInside);
  button->addAction([&](ui::Control&) { events.push_back("outside"); }, ui::TouchUpOutside);
  EXPECT_EQ(ui::testing::tap(button), button);
  // Starts inside the button, which covers (10, 10) to (110, 54), and lets go far outside it, so
  // the touch ends as an outside one.
  ui::testing::drag(&root, {50, 30}, {300, 400}, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"down highlighted", "up", "down highlighted", "outside"}));
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, ActionsOfAGoneTargetAreSkippedAndRemovalIsPerTarget) {
  Button button(Rect{0, 0, 50, 50});
  int calls = 0;
  auto target = std::make_unique<QObject>();
  QObject kept;
  // The amounts 1, 10 and 100 make the sum tell which actions ran.
  button.addTarget(target.get(), [&](ui::Control&) { calls += 1; }, ui::TouchUpInside);
  button.addTarget(&kept, [&](ui::Control&) { calls += 10; }, ui::TouchUpInside);
  button.addTarget(&kept, [&](ui::Control&) { calls += 100; }, ui::ValueChanged);
  // The target dies while its action is still registered; sending the event must skip that action,
  // leaving 10 rather than 11.
  target.reset();
  button.sendActionsForControlEvents(ui::TouchUpInside);
  EXPECT_EQ(calls, 10);
  button.removeTarget(&kept);
  // Sends both events the kept target listened to, so a removal that dropped just one of its two
  // actions would change the sum.
  button.sendActionsForControlEvents(ui::TouchUpInside | ui::ValueChanged);
  EXPECT_EQ(calls, 10);
}

TEST_F(ButtonTest, ADisabledButtonPassesTheTouchToItsSuperview) {
  // Counts the touches that reach the superview.
  struct Catcher : View {
    using View::View;
    int began = 0;
    void touchesBegan(const ui::Touch&) override { ++began; }
  };
  Catcher root(Rect{0, 0, 100, 100});
  auto* button = new Button(Rect{0, 0, 50, 50});
  root.addSubview(button);
  int taps = 0;
  button->addAction([&](ui::Control&) { ++taps; }, ui::TouchUpInside);
  button->setEnabled(false);
  ui::testing::tap(button);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(root.began, 1);
}

TEST_F(ButtonTest, EnlargedEdgesCatchTouchesOnlyWithinTheMargin) {
  struct Case {
    const char* name;
    double margin;
    Point point;  // in the root, the button at (50, 50) 20 by 20
    bool hitsButton;
  };
  const std::vector<Case> cases = {
      {"5 outside the left edge, margin 10", 10, {45, 60}, true},
      {"15 outside the left edge, margin 10", 10, {35, 60}, false},
      {"inside, no margin", 0, {55, 60}, true},
      {"just outside, no margin", 0, {49, 60}, false},
  };
  for (const auto& c : cases) {
    View root(Rect{0, 0, 200, 200});
    auto* button = new Button(Rect{50, 50, 20, 20});
    root.addSubview(button);
    // Left uncalled for margin 0, so those cases test a button that was never enlarged. With
    // margin 10 the button's 50 to 70 grows to 40 to 80, which takes in x 45 but not 35.
    if (c.margin > 0) button->setEnlargeEdge(c.margin, c.margin, c.margin, c.margin);
    EXPECT_EQ(root.hitTest(c.point) == button, c.hitsButton) << c.name;
  }
  Button button(Rect{0, 0, 20, 20});
  // The order is top, right, bottom, left. The left 4 and top 1 move the origin to (-4, -1); the
  // width becomes 20 + 4 + 2 = 26 and the height 20 + 1 + 3 = 24.
  button.setEnlargeEdge(1, 2, 3, 4);
  EXPECT_EQ(button.enlargedRect(), (Rect{-4, -1, 26, 24}));
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideMovedByTheirInsets) {
  Button button(Rect{0, 0, 200, 40});
  button.setImage(solid(20, 20));
  button.setTitle("发帖");
  ui::testing::pumpEvents();
  const Rect image = button.imageView()->frame();
  const Rect title = button.titleLabel()->frame();
  EXPECT_EQ(image.size, (ui::Size{20, 20}));
  EXPECT_DOUBLE_EQ(image.maxX(), title.x());
  // The picture and title are centred as a pair, so the middle of their joint span is the middle
  // of the 200 point button.
  EXPECT_NEAR((image.x() + title.maxX()) / 2, 100, 0.01);
  EXPECT_DOUBLE_EQ(image.midY(), 20);
  // A right inset of -20 widens the room by 20 on that side, and the centred picture moves by half
  // of it, 10.
  button.setImageEdgeInsets({0, 0, 0, -20});
  // In the same way a top inset of 10 lowers the title's centre by 5.
  button.setTitleEdgeInsets({10, 0, 0, 0});
  ui::testing::pumpEvents();
  EXPECT_DOUBLE_EQ(button.imageView()->x(), image.x() + 10);
  EXPECT_DOUBLE_EQ(button.titleLabel()->y(), title.y() + 5);
}

TEST_F(ButtonTest, SideTitleInsetsNarrowTheRoomTheTitleWrapsIn) {
  Button button(Rect{0, 0, 60, 60});
  button.setTitle("按住说话");
  button.titleLabel()->setFont(ui::Font::systemFont(16));
  button.titleLabel()->setNumberOfLines(2);
  button.titleLabel()->setLineBreakMode(ui::LineBreakMode::CharWrap);
  button.setTitleEdgeInsets({0, 10, 0, 10});
  ui::testing::pumpEvents();
  // 60 wide less 10 on each side leaves 40, still centred on 30.
  EXPECT_LE(button.titleLabel()->width(), 40);
  EXPECT_NEAR(button.titleLabel()->frame().midX(), 30, 0.01);
}

TEST_F(ButtonTest, AStretchableBackgroundFillsTheButton) {
  Button button(Rect{0, 0, 120, 30});
  button.setBackgroundImage(solid(10, 10).stretchable(5, 5));
  const QImage image = button.renderImage(1);
  // Two opposite corners and the middle of a button much larger than the 10 by 10 picture, so a
  // background drawn at its own size or not stretched in the centre would fail.
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::darkGreen));
  EXPECT_EQ(image.pixelColor(117, 27), QColor(Qt::darkGreen));
  EXPECT_EQ(image.pixelColor(60, 15), QColor(Qt::darkGreen));
}

// A pressed button over a text field, as the hold-to-talk button lies over the chat's input: its pictures darken and
// nothing under them shows through.
TEST_F(ButtonTest, APressedButtonIsDarkerAndNothingUnderItShowsThrough) {
  View root(Rect{0, 0, 60, 30});
  // Red appears in neither picture, so any red in the rendering must have come from under the
  // button.
  root.setBackgroundColor(ui::Color::red());
  auto* button = new Button(Rect{0, 0, 60, 30});
  root.addSubview(button);
  button->setBackgroundImage(solid(10, 10).stretchable(5, 5));
  QImage blue(20, 20, QImage::Format_ARGB32_Premultiplied);
  blue.fill(Qt::blue);
  button->setImage(ui::Image(blue));
  button->setHighlighted(true);
  ui::testing::pumpEvents();
  const QImage image = root.renderImage(1);
  const QColor background = image.pixelColor(2, 2);
  const QColor picture = image.pixelColor(static_cast<int>(button->imageView()->frame().midX()), 15);
  EXPECT_EQ(background.red(), 0) << "the red under the button shows through";
  // Darkening has to come from the pictures' own colour; making them translucent would also change
  // them but let red in.
  EXPECT_LT(background.green(), QColor(Qt::darkGreen).green());
  EXPECT_EQ(picture.red(), 0);
  EXPECT_LT(picture.blue(), 255);
  button->setHighlighted(false);
  ui::testing::pumpEvents();
  EXPECT_EQ(root.renderImage(1).pixelColor(2, 2), QColor(Qt::darkGreen));
}

// A part made late still sits under what the button's owner added and draws: the title over the picture, a badge
// over both.
TEST_F(ButtonTest, APictureOrTitleGivenLaterSitsUnderTheOwnersSubviews) {
  Button button(Rect{0, 0, 60, 30});
  button.setBackgroundImage(solid(10, 10));
  // A background picture needs no subview; the image view and title label are made when first
  // needed.
  EXPECT_TRUE(button.subviews().empty());
  auto* badge = new View(Rect{50, 0, 10, 10});
  badge->setBackgroundColor(ui::Color::red());
  button.addSubview(badge);
  // The title is given before the picture on purpose: the order below must not depend on which
  // part was made first.
  button.setTitle("赞");
  QImage blue(20, 20, QImage::Format_ARGB32_Premultiplied);
  blue.fill(Qt::blue);
  button.setImage(ui::Image(blue));
  ASSERT_EQ(button.subviews().size(), 3u);
  EXPECT_EQ(button.subviews()[0], button.imageView());
  EXPECT_EQ(button.subviews()[1], button.titleLabel());
  EXPECT_EQ(button.subviews()[2], badge);
  ui::testing::pumpEvents();
  const QImage image = button.renderImage(1);
  EXPECT_EQ(image.pixelColor(55, 5), QColor(Qt::red));
  const Rect picture = button.imageView()->frame();
  // Taken near the picture's left edge, at mid height, away from the title that follows on its
  // right.
  EXPECT_EQ(image.pixelColor(static_cast<int>(picture.x()) + 2, static_cast<int>(picture.midY())), QColor(Qt::blue));
  EXPECT_FALSE(button.titleLabel()->isHidden());
}

TEST_F(ButtonTest, AskingForAPartMakesItHiddenUntilItHasSomethingToShow) {
  Button button(Rect{0, 0, 60, 30});
  // Merely asking creates the label, so it has to start hidden or an empty part would count as
  // shown.
  ui::Label* title = button.titleLabel();
  EXPECT_TRUE(title->isHidden());
  EXPECT_EQ(button.subviews().size(), 1u);
  button.setTitle("好");
  EXPECT_EQ(button.titleLabel(), title);
  EXPECT_FALSE(title->isHidden());
  EXPECT_EQ(title->textColor(), ui::Color::white());
  // This call creates the image view after the title, yet it must be slotted in below it, as the
  // next check shows.
  EXPECT_TRUE(button.imageView()->isHidden());
  EXPECT_EQ(button.subviews()[0], button.imageView());
}

}  // namespace
