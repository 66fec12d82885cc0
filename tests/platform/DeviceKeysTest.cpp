// The desktop's keys standing in for the phone's buttons: the back key closes what is open first, then presses the
// back button a tap would reach; Page Up and Page Down and the wheel move the list under the pointer.
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

using ui::Rect;
using ui::View;
namespace kit = ui::testing;

// Gives each test a visible window with a back button at the top left that counts its presses.
class DeviceKeysTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window->makeKeyAndVisible();
    back = new ui::Button(Rect{0, 20, 44, 44});
    back->setBackButton(true);
    back->addAction([this](ui::Control&) { ++backPresses; }, ui::TouchUpInside);
    window->addSubview(back);
  }
  // Runs the opening or closing animations of panels to their end, so the next key meets a settled
  // window.
  static void settle() { ui::AnimationClock::shared().finishAnimations(2); }
  // Sends the key straight to the window, past any focused widget. Tests about focus use
  // kit::pressKey instead.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window.get(), &event);
    settle();
  }
  void pointAt(ui::Point at) { QCursor::setPos(window->mapToGlobal(at.toQt().toPoint())); }

  // Declared before the window and so destroyed after it, as members go in reverse order.
  kit::AlertSink sink;
  std::unique_ptr<ui::Window> window = std::make_unique<ui::Window>();
  ui::Button* back = nullptr;
  int backPresses = 0;
};

TEST_F(DeviceKeysTest, TheBackKeyClosesWhatIsOpenBeforeItPressesTheBackButton) {
  struct Case {
    const char* name;
    std::vector<std::string> buttons;  // an alert's, the first as its cancel title; empty: an action sheet
    int answered;                      // the index the key answers, -1 when the panel stays
  };
  const std::vector<Case> cases = {
      {"a lone button", {"确定"}, 0},
      {"OK first, then cancel", {"确定", "取消"}, 1},
      {"every answer acts", {"不保存", "保存"}, -1},
      {"a sheet", {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Left)}) {
      // Left goes back only together with Alt; Escape needs no modifier.
      const auto modifiers = key == Qt::Key_Left ? Qt::AltModifier : Qt::NoModifier;
      std::vector<int> heard;
      ui::AlertPanel* panel = nullptr;
      if (c.buttons.empty()) {
        // The two other buttons take indexes 0 and 1, so the cancel button is 2, the answer this
        // case expects.
        panel = new ui::ActionSheet("", nullptr, "取消", "", {"举报用户", "举报帖子"});
      } else {
        // The first title is passed as the cancel title and the rest as others, so indexes follow
        // the order in the case's list.
        std::vector<std::string> others(c.buttons.begin() + 1, c.buttons.end());
        panel = new ui::AlertView("", "?", nullptr, c.buttons.front(), others);
      }
      panel->showWithCompletion([&heard](ui::AlertPanel&, int index) { heard.push_back(index); });
      settle();
      press(key, modifiers);
      EXPECT_EQ(backPresses, 0) << "the screen under an open panel stays";
      if (c.answered < 0) {
        EXPECT_TRUE(heard.empty());
        ASSERT_NE(sink.openPanel(), nullptr);
        // The key left this panel open, so it is answered by hand; otherwise the next press would
        // meet it again instead of the back button.
        sink.answer(0);
      } else {
        EXPECT_EQ(heard, std::vector<int>{c.answered});
        EXPECT_EQ(sink.openPanel(), nullptr);
      }
      settle();
      // The same key with nothing open now reaches the back button, which shows that the panel was
      // what held it back.
      press(key, modifiers);
      EXPECT_EQ(backPresses, 1);
      backPresses = 0;
    }
  }
}

TEST_F(DeviceKeysTest, ABackButtonThatATapCannotReachIsNotPressed) {
  // Added after the back button and so on top of it, covering its whole area from y 20 to 64.
  auto* cover = new View(Rect{0, 0, 375, 100});
  window->addSubview(cover);
  press(Qt::Key_Escape);
  EXPECT_EQ(backPresses, 0);
  // With the cover gone the button is hidden instead, so the second reason for being out of reach
  // is tested by itself.
  cover->setHidden(true);
  back->setHidden(true);
  press(Qt::Key_Escape);
  EXPECT_EQ(backPresses, 0);
  back->setHidden(false);
  press(Qt::Key_Escape);
  EXPECT_EQ(backPresses, 1);
}

// A widget of the window that takes keys, as a web page does: Escape when it takes it, nothing else.
class KeyTaker : public View {
 public:
  KeyTaker(const Rect& frame, bool takesEscape) : View(frame), takesEscape_(takesEscape) {
    // Without a focus policy that accepts it, the widget could not be relied on to take the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
  }
  int heard = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Counts keys heard, taken or not, so a test can tell a key that was passed on from one that
    // never arrived.
    ++heard;
    if (takesEscape_ && event->key() == Qt::Key_Escape) return event->accept();
    // Leaves the key unaccepted, so it can travel on to the window and go back.
    View::keyPressEvent(event);
  }

 private:
  bool takesEscape_;
};

TEST_F(DeviceKeysTest, TheBackKeysGoBackOnlyWhenNoWidgetTookThem) {
  for (const bool takes : {true, false}) {
    SCOPED_TRACE(takes ? "the widget takes Escape" : "the widget leaves it");
    auto* widget = new KeyTaker(Rect{0, 100, 375, 400}, takes);
    window->addSubview(widget);
    widget->setFocus();
    ASSERT_TRUE(kit::pressKey(Qt::Key_Escape));
    EXPECT_EQ(widget->heard, 1) << "the focused widget hears the key first";
    EXPECT_EQ(backPresses, takes ? 0 : 1);
    ASSERT_TRUE(kit::pressKey(Qt::Key_Left, Qt::AltModifier));
    // The widget never takes this key, so it adds one press to either count: 0 becomes 1, or 1
    // becomes 2.
    EXPECT_EQ(backPresses, takes ? 1 : 2) << "a key it leaves goes back";
    // Removed with its focus before the next pass adds a widget of the other kind.
    delete widget;
    backPresses = 0;
  }
}

TEST_F(DeviceKeysTest, AnOpenLayerTakesTheBackKeyBeforeTheWidgetItCovers) {
  auto* widget = new KeyTaker(Rect{0, 100, 375, 400}, true);
  window->addSubview(widget);
  widget->setFocus();
  std::vector<int> heard;
  auto* sheet = new ui::ActionSheet("", nullptr, "取消", "", {"举报用户"});
  sheet->showWithCompletion([&heard](ui::AlertPanel&, int index) { heard.push_back(index); });
  settle();
  ASSERT_TRUE(kit::pressKey(Qt::Key_Escape));
  // The sheet has one other button at index 0, which puts cancel at 1.
  EXPECT_EQ(heard, std::vector<int>{1}) << "the sheet's cancel answers";
  EXPECT_EQ(widget->heard, 0);
  EXPECT_EQ(backPresses, 0);
  // Lets the sheet finish closing; a layer still on screen could take the next key too.
  settle();
  ASSERT_TRUE(kit::pressKey(Qt::Key_Escape));
  EXPECT_EQ(widget->heard, 1) << "with the sheet gone the widget has the key again";
}

TEST_F(DeviceKeysTest, AHeldBackKeyGoesBackOnceAndItsRepeatsDoNothing) {
  auto* sheet = new ui::ActionSheet("", nullptr, "取消", "", {"举报用户"});
  int answers = 0;
  sheet->showWithCompletion([&answers](ui::AlertPanel&, int) { ++answers; });
  settle();
  // The first key held closes the sheet and the second goes back, so each counter ends at 1
  // although every key is followed by five repeats.
  for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Left)}) {
    const auto modifiers = key == Qt::Key_Left ? Qt::AltModifier : Qt::NoModifier;
    ASSERT_TRUE(kit::pressKey(key, modifiers));
    for (int repeat = 0; repeat < 5; ++repeat) {
      // The last argument marks the press as a repeat.
      ASSERT_TRUE(kit::pressKey(key, modifiers, true));
      settle();
    }
  }
  EXPECT_EQ(answers, 1) << "the first press closed the sheet";
  EXPECT_EQ(backPresses, 1) << "the second press went back once";

  // An X server repeats a held key as a release and a press at the same moment, which the toolkit does not
  // always mark as a repeat.
  const auto send = [this](QEvent::Type type, unsigned long at) {
    QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
    // The events are sent at once, so the time between them exists only in these stamps, in
    // milliseconds.
    event.setTimestamp(at);
    QCoreApplication::sendEvent(window.get(), &event);
    settle();
  };
  send(QEvent::KeyPress, 1000);
  for (const unsigned long at : {1500, 1530, 1560}) {
    send(QEvent::KeyRelease, at);
    // A press with the same stamp as the release before it means that the key is still held, so it
    // must not go back again.
    send(QEvent::KeyPress, at);
  }
  // The real release, with no press at the same moment, so the count goes from 1 to 2 for the
  // whole hold.
  send(QEvent::KeyRelease, 1575);
  EXPECT_EQ(backPresses, 2) << "held from 1000 to 1575, the key went back once";
}

// A list with a sideways pager in it: the keys and an up-and-down wheel move the list wherever the pointer is on
// it, the pager included.
TEST_F(DeviceKeysTest, PageKeysAndTheWheelMoveTheListUnderThePointer) {
  auto* list = new ui::ScrollView(Rect{0, 64, 375, 500});
  list->setContentSize({375, 3000});
  window->addSubview(list);
  // In the window the pager covers y 64 to 214, so of the two points below (100, 400) is on the
  // list alone and (100, 100) on the pager.
  auto* pager = new ui::ScrollView(Rect{0, 0, 375, 150});
  pager->setContentSize({375 * 3, 150});
  list->addSubview(pager);
  // A page is one wheel step short of the list's height, which leaves a strip of the old page in
  // view.
  const double page = 500 - ui::ScrollView::kWheelStep;
  for (const ui::Point at : {ui::Point{100, 400}, ui::Point{100, 100}}) {
    SCOPED_TRACE(at.y);
    list->setContentOffset({0, 0});
    pointAt(at);
    press(Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, page);
    press(Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
    // These coordinates serve the list as well: the pager sits at the list's origin and the list
    // is back at offset 0, so both have the same local point.
    const QPointF local = pager->mapFrom(window.get(), at.toQt());
    // An angle of -120 is one notch of a usual wheel, turned towards the user.
    QWheelEvent wheel(local, pager->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Over the pager the event goes to the pager first, and it must hand an up-and-down turn on to
    // the list rather than move sideways itself.
    QCoreApplication::sendEvent(at.y < 64 + 150 ? static_cast<View*>(pager) : list, &wheel);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, ui::ScrollView::kWheelStep);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);
  }
}

}  // namespace
