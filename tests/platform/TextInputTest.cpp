/*
 * Exercises text fields, text views and the keyboard they share: who may begin or end editing,
 * which changes are asked about first, and what the keyboard announces. Taps, typing and raw
 * events go in through the inputs, and the delegate log and the list of keyboard notices record
 * what comes out. Most tests compare those two lists exactly, so order counts as well as content.
 * The keyboard is shared between tests, which is why the fixture resets it before and after each
 * one.
 */
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "core/HVNotificationCenter.h"
#include "platform/Keyboard.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

using ui::Keyboard;
using ui::Rect;
using ui::TextField;
using ui::TextRange;
using ui::TextView;

// Records every delegate call as text; refuses what it is told to refuse.
struct DelegateLog : ui::TextFieldDelegate, ui::TextViewDelegate {
  std::vector<std::string> calls;
  // The answers given to the should-begin and should-end questions; a test turns one off to play a
  // refusing delegate.
  bool allowBegin = true, allowEnd = true;
  // The one replacement string that is turned down; every other change is allowed.
  std::string refuse = "x";

  // Writes a change as location, length and the quoted new text: typing a at the start gives
  // 0,0,'a', and deleting the character at 1 gives 1,1,''.
  static std::string range(TextRange r, const std::string& s) {
    return std::to_string(r.location) + "," + std::to_string(r.length) + ",'" + s + "'";
  }
  bool textFieldShouldBeginEditing(TextField&) override { return note("shouldBegin", allowBegin); }
  void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
  bool textFieldShouldEndEditing(TextField&) override { return note("shouldEnd", allowEnd); }
  void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
  bool textFieldShouldChangeCharactersInRange(TextField&, TextRange r, const std::string& s) override {
    return note("change " + range(r, s), s != refuse);
  }
  bool textFieldShouldReturn(TextField&) override { return note("shouldReturn", true); }
  bool textFieldShouldClear(TextField&) override { return note("shouldClear", true); }
  bool textViewShouldBeginEditing(TextView&) override { return note("view shouldBegin", allowBegin); }
  void textViewDidBeginEditing(TextView&) override { calls.push_back("view didBegin"); }
  void textViewDidEndEditing(TextView&) override { calls.push_back("view didEnd"); }
  bool textViewShouldChangeTextInRange(TextView&, TextRange r, const std::string& s) override {
    return note("view change " + range(r, s), s != refuse);
  }
  // Logs the question before passing on the answer, so refused calls appear in the log too.
  bool note(const std::string& call, bool answer) {
    calls.push_back(call);
    return answer;
  }
};

class TextInputTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Keyboard::shared().resetForTesting();
    Keyboard::shared().setHeight(216);  // a phone's, so the frames say where it goes
    // Each notice is kept as its name, the top and the height of the keyboard's end frame. On a
    // 667-point screen a 216-point keyboard rises to 451, and a hidden one rests at 667.
    for (auto name : {Keyboard::WillShowNotification, Keyboard::WillHideNotification, Keyboard::DidShowNotification}) {
      hv::HVNotificationCenter::addObserver(this, name, [this](const hv::HVNotification& n) {
        const Rect end = Keyboard::endFrame(n);
        keyboard.push_back(n.name + " " + std::to_string(int(end.y())) + " " + std::to_string(int(end.height())));
      });
    }
    root.addSubview(field);
    root.addSubview(view);
    field->setDelegate(&log);
    view->setDelegate(&log);
  }
  void TearDown() override {
    // Taken off before editing is ended, so the closing notices do not reach a fixture that is
    // being torn down.
    hv::HVNotificationCenter::removeObserver(this);
    root.endEditing(true);
    Keyboard::shared().resetForTesting();
    PlatformTest::TearDown();
  }

  // Log and notice list stand before the root view, so they are destroyed after it and after the
  // inputs that were given the log as their delegate.
  DelegateLog log;
  std::vector<std::string> keyboard;
  ui::View root{Rect{0, 0, 375, 667}};
  TextField* field = new TextField(Rect{10, 10, 200, 30});
  TextView* view = new TextView(Rect{10, 60, 200, 100});
};

TEST_F(TextInputTest, ATapBeginsEditingTypingAsksPerKeyAndResigningEnds) {
  ui::testing::tap(field);
  EXPECT_TRUE(field->isFirstResponder());
  // False because x was refused. The rest is still typed: b is asked for at location 1, where x
  // would have gone, and the text becomes ab.
  EXPECT_FALSE(ui::testing::typeText(field, "axb"));
  EXPECT_TRUE(ui::testing::pressBackspace(field));
  // In a single-line field a line break asks shouldReturn and is not logged as a change.
  ui::testing::typeText(field, "\n");
  EXPECT_TRUE(field->resignFirstResponder());
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"shouldBegin", "didBegin", "change 0,0,'a'", "change 1,0,'x'",
                                                 "change 1,0,'b'", "change 1,1,''", "shouldReturn", "shouldEnd",
                                                 "didEnd"}));
  EXPECT_EQ(keyboard, (std::vector<std::string>{"KeyboardWillShowNotification 451 216",
                                                "KeyboardWillHideNotification 667 216"}));
  // By now the rise would have finished, so a did-show still waiting would arrive here.
  ui::testing::advanceTime(Keyboard::kAnimationDuration);
  EXPECT_EQ(keyboard.size(), 2u) << "the did-show of a keyboard already hidden again is dropped";
}

TEST_F(TextInputTest, FocusTheToolkitMovesOnItsOwnBeginsNoEditing) {
  ui::Window window;
  auto* untouched = new TextField(Rect{10, 10, 200, 30});
  auto* notes = new TextView(Rect{10, 60, 200, 100});
  window.addSubview(untouched);
  window.addSubview(notes);
  window.makeKeyAndVisible();
  window.activateWindow();
  // Three presses for two inputs, so that focus has had the chance to visit both.
  for (int i = 0; i < 3; ++i) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &tab);
  }
  EXPECT_FALSE(untouched->isFirstResponder());
  EXPECT_FALSE(notes->isFirstResponder());
  EXPECT_TRUE(keyboard.empty()) << "no keyboard rose for a field no one touched";
  ui::testing::tap(untouched);
  EXPECT_TRUE(untouched->isFirstResponder()) << "a tap still begins editing";
  // Ends the editing begun by the tap while the window and its field still exist.
  window.endEditing(true);
}

TEST_F(TextInputTest, RefusalsToBeginOrEndAreHonouredUnlessEndingIsForced) {
  log.allowBegin = false;
  EXPECT_FALSE(field->becomeFirstResponder());
  EXPECT_FALSE(ui::testing::typeText(field, "a"));
  // The refusal comes before the keyboard is told anything, so not even a will-show goes out.
  EXPECT_TRUE(keyboard.empty());
  log.allowBegin = true;
  ASSERT_TRUE(field->becomeFirstResponder());
  log.allowEnd = false;
  // Without force the delegate's refusal holds and the field stays first responder; with force,
  // below, it is overruled and the keyboard goes down.
  EXPECT_FALSE(root.endEditing(false));
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(root.endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST_F(TextInputTest, MovingFocusBetweenInputsKeepsTheKeyboardUp) {
  field->becomeFirstResponder();
  // Lets the rise finish, so its did-show lands in the list before the focus moves.
  ui::testing::advanceTime(1);
  view->becomeFirstResponder();
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_TRUE(view->isFirstResponder());
  // The move gives a second will-show and no will-hide, so a screen that listens does not drop its
  // layout and raise it again.
  EXPECT_EQ(keyboard, (std::vector<std::string>{"KeyboardWillShowNotification 451 216",
                                                "KeyboardDidShowNotification 451 216",
                                                "KeyboardWillShowNotification 451 216"}));
  // The new input is asked whether it may begin before the old one is asked to end, and it reports
  // didBegin only after the old one's didEnd.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"shouldBegin", "didBegin", "view shouldBegin", "shouldEnd", "didEnd",
                                                 "view didBegin"}));
}

TEST_F(TextInputTest, AnInputTakenBackWhileTheKeyboardRisesStaysEndedAndTheKeyboardDown) {
  // As a screen whose custom input area is up takes the keyboard's place.
  hv::HVNotificationCenter::addObserver(&log, Keyboard::WillShowNotification, [this](const hv::HVNotification&) {
    // Resigns from inside the will-show notice, while becoming first responder is still under way.
    view->resignFirstResponder();
  });
  ui::Window window;
  window.addSubview(view);
  window.makeKeyAndVisible();
  window.activateWindow();
  ui::testing::tap(view);
  EXPECT_FALSE(view->isFirstResponder());
  EXPECT_FALSE(Keyboard::shared().isVisible());
  // There is no didBegin, because editing was over before that point; a delegate has to cope with
  // a didEnd that no didBegin came before.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"view shouldBegin", "view didEnd"}));
  ui::testing::advanceTime(Keyboard::kAnimationDuration);
  EXPECT_EQ(keyboard, (std::vector<std::string>{"KeyboardWillShowNotification 451 216",
                                                "KeyboardWillHideNotification 667 216"}))
      << "no did-show for a keyboard that went down again";
  // Registered under the log's address, so the fixture's own removal in TearDown, which goes by
  // the fixture's address, would not take it off.
  hv::HVNotificationCenter::removeObserver(&log);
  // The view was moved into the local window, which takes its subviews along when it is destroyed;
  // putting it back under the root keeps it alive.
  root.addSubview(view);
}

TEST_F(TextInputTest, OnTheDesktopTheKeyboardTakesNoRoomAndIsStillAnnounced) {
  // Drops the height of 216 set in SetUp, leaving a keyboard of height 0 that lies on the screen's
  // bottom edge at 667.
  Keyboard::shared().resetForTesting();
  field->becomeFirstResponder();
  EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 667, 375, 0}));
  field->resignFirstResponder();
  EXPECT_EQ(keyboard, (std::vector<std::string>{"KeyboardWillShowNotification 667 0",
                                                "KeyboardWillHideNotification 667 0"}));
}

TEST_F(TextInputTest, TheKeyboardFollowsTheScreenSize) {
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 480});
  field->becomeFirstResponder();
  // The top is 480 - 216 = 264, and the width is that of the screen.
  EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 264, 320, 216}));
  ui::Screen::main().resetForTesting();
}

TEST_F(TextInputTest, BackspaceRemovesAWholeSurrogatePairOrTheSelection) {
  // Positions count UTF-16 units: the letter is one and the emoji two, so a caret at 3 deletes the
  // range 1,2. A selection is returned as it is, and a caret at 0 gives an empty range.
  EXPECT_EQ(ui::TextInput::backwardRange(QString::fromUtf8("a😀"), {3, 0}), (TextRange{1, 2}));
  EXPECT_EQ(ui::TextInput::backwardRange("abc", {1, 2}), (TextRange{1, 2}));
  EXPECT_EQ(ui::TextInput::backwardRange("abc", {0, 0}), (TextRange{0, 0}));
  field->setText("a😀");
  field->becomeFirstResponder();
  field->editor()->setCursorPosition(3);
  ui::testing::pressBackspace(field);
  EXPECT_EQ(field->text(), "a");
}

TEST_F(TextInputTest, RealKeyAndInputMethodEventsAreAskedFirst) {
  field->becomeFirstResponder();
  // Sends the press straight to the inner editor, the way the toolkit delivers a real one, and not
  // through the typing helper.
  auto key = [this](int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field->editor(), &press);
  };
  key(Qt::Key_X, "x");
  key(Qt::Key_A, "a");
  QInputMethodEvent composed;
  // An input method commits whole strings without key presses. They pass the same delegate
  // question, so the two characters go in together and the lone x below is refused.
  composed.setCommitString(QString::fromUtf8("你好"));
  QCoreApplication::sendEvent(field->editor(), &composed);
  QInputMethodEvent refused;
  refused.setCommitString("x");
  QCoreApplication::sendEvent(field->editor(), &refused);
  key(Qt::Key_Return, "\r");
  EXPECT_EQ(field->text(), "a你好");
  EXPECT_EQ(log.calls.back(), "shouldReturn");
}

TEST_F(TextInputTest, ATextViewAsksBeforeReturnAndMeasuresItsLines) {
  view->setFont(ui::Font::systemFont(14));
  ui::testing::pumpEvents();
  EXPECT_EQ(view->lineCount(), 1);
  ui::testing::typeText(view, "第一行\n第二行");
  EXPECT_EQ(view->text(), "第一行\n第二行");
  // Unlike the field, a text view treats a line break as an ordinary change, asked for at location
  // 3 after the three characters of the first line.
  EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "view change 3,0,'\n'"), log.calls.end());
  EXPECT_EQ(view->lineCount(), 2);
  EXPECT_GT(view->lineHeight(), 14);
  view->setSelectedRange({1, 2});
  EXPECT_EQ(view->selectedRange(), (TextRange{1, 2}));
  // The text is 3 + 1 + 3 = 7 characters long, so from location 5 only 2 are left and the length
  // of 100 is cut to that.
  view->setSelectedRange({5, 100});
  EXPECT_EQ(view->selectedRange(), (TextRange{5, 2}));
}

TEST_F(TextInputTest, TheClearButtonShowsWhileEditingAndAsksFirst) {
  field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
  field->setText("abc");
  // Text alone does not bring the button up; the mode also requires the field to be editing.
  EXPECT_TRUE(field->clearButton()->isHidden());
  field->becomeFirstResponder();
  ui::testing::pumpEvents();
  ASSERT_FALSE(field->clearButton()->isHidden());
  ui::testing::tap(field->clearButton());
  EXPECT_EQ(field->text(), "");
  // Clearing is asked as one question of its own, with no change entry logged after it.
  EXPECT_EQ(log.calls.back(), "shouldClear");
}

}  // namespace
