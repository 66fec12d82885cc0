#include <QCoreApplication>
#include <QMouseEvent>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AnimationClock.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TouchDispatcher.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

using ui::NavigationController;
using ui::ViewController;
using ui::Window;
using Log = std::vector<std::string>;

// A screen that writes its life-cycle calls into a shared log, with the animated flag.
class Screen : public ViewController {
 public:
  Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
  void loadView() override {
    log_.push_back(name_ + ".loadView");
    ViewController::loadView();
  }
  void viewDidLoad() override { log_.push_back(name_ + ".viewDidLoad"); }
  void viewWillAppear(bool a) override { note("viewWillAppear", a); }
  void viewDidAppear(bool a) override { note("viewDidAppear", a); }
  void viewWillDisappear(bool a) override { note("viewWillDisappear", a); }
  void viewDidDisappear(bool a) override { note("viewDidDisappear", a); }

 private:
  void note(const std::string& call, bool animated) { log_.push_back(name_ + "." + call + (animated ? "(1)" : "(0)")); }
  std::string name_;
  Log& log_;
};

class ViewControllerTest : public hvtest::PlatformTest {
 protected:
  std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log); }
  static bool settle() { return ui::AnimationClock::shared().finishAnimations(2); }
  // A shown window whose root is the given controller, with the log cleared after it appeared.
  void show(std::shared_ptr<ViewController> root) {
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    log.clear();
  }

  Log log;
  std::unique_ptr<Window> window = std::make_unique<Window>();
};

TEST_F(ViewControllerTest, PushCallsTheLifeCycleInOrderAndFinishesAfterTheSlide) {
  auto nav = std::make_shared<NavigationController>(screen("A"));
  nav->setNavigationBarHidden(true, false);
  show(nav);
  nav->pushViewController(screen("B"), true);
  EXPECT_EQ(log, (Log{"B.loadView", "B.viewDidLoad", "A.viewWillDisappear(1)", "B.viewWillAppear(1)"}));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log, (Log{"B.loadView", "B.viewDidLoad", "A.viewWillDisappear(1)", "B.viewWillAppear(1)",
                      "A.viewDidDisappear(1)", "B.viewDidAppear(1)"}));
  EXPECT_EQ(nav->topViewController()->viewIfLoaded()->frame(), window->bounds());
  EXPECT_EQ(nav->topViewController()->navigationController(), nav.get());
}

TEST_F(ViewControllerTest, PopsReturnWhatLeftTheStackAndShowTheScreenBelow) {
  auto a = screen("A");
  auto nav = std::make_shared<NavigationController>(a);
  show(nav);
  for (const char* name : {"B", "C", "D"}) {
    nav->pushViewController(screen(name), false);
  }
  log.clear();
  std::weak_ptr<ViewController> d = nav->viewControllers().back();
  auto popped = nav->popViewControllerAnimated(false);
  EXPECT_EQ(popped->title(), "D");
  EXPECT_EQ(log, (Log{"D.viewWillDisappear(0)", "C.viewWillAppear(0)", "D.viewDidDisappear(0)", "C.viewDidAppear(0)"}));
  popped.reset();
  EXPECT_TRUE(d.expired());

  nav->pushViewController(screen("E"), false);
  const auto toB = nav->popToViewController(nav->viewControllers()[1].get(), true);
  ASSERT_EQ(toB.size(), 2u);
  EXPECT_EQ(toB[0]->title(), "C");
  ASSERT_TRUE(settle());
  EXPECT_EQ(nav->topViewController()->title(), "B");
  EXPECT_EQ(nav->popToRootViewControllerAnimated(false).size(), 1u);
  EXPECT_EQ(nav->topViewController(), a.get());
  EXPECT_TRUE(nav->popViewControllerAnimated(false) == nullptr) << "the root stays";
  EXPECT_TRUE(a->viewIfLoaded()->isDescendantOf(window.get()));
}

// An app's navigation controller adding to push, as the drag-back controller does.
class CountingNavigation : public NavigationController {
 public:
  using NavigationController::NavigationController;
  int pushes = 0;
  void pushViewController(std::shared_ptr<ViewController> controller, bool animated) override {
    ++pushes;
    NavigationController::pushViewController(std::move(controller), animated);
  }
};

TEST_F(ViewControllerTest, NavigationOperationsCanBeOverridden) {
  auto nav = std::make_shared<CountingNavigation>(screen("A"));
  show(nav);
  ui::NavigationController& base = *nav;
  base.pushViewController(screen("B"), false);
  EXPECT_EQ(nav->pushes, 1);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ViewControllerTest, TabBarWithHiddenBarGivesBodiesTheWholeViewAndSwitchesAppearance) {
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->tabBar()->setHidden(true);
  tabs->setViewControllers({screen("Home"), screen("Me")});
  show(tabs);
  EXPECT_EQ(tabs->selectedViewController()->viewIfLoaded()->frame(), window->bounds());
  auto* custom = new ui::View(ui::Rect{0, 600, 375, 67});
  tabs->view()->addSubview(custom);
  tabs->setSelectedIndex(1);
  EXPECT_EQ(log, (Log{"Me.loadView", "Me.viewDidLoad", "Home.viewWillDisappear(0)", "Me.viewWillAppear(0)",
                      "Home.viewDidDisappear(0)", "Me.viewDidAppear(0)"}));
  EXPECT_EQ(tabs->view()->subviews().back(), custom) << "the app's own bar stays on top";
  EXPECT_EQ(tabs->selectedViewController()->tabBarController(), tabs.get());
}

TEST_F(ViewControllerTest, ModalScreenCoversTheWindowAndDismissesFromEitherSide) {
  auto nav = std::make_shared<NavigationController>(screen("A"));
  show(nav);
  auto chooser = screen("Chooser");
  bool presented = false;
  nav->topViewController()->presentViewController(chooser, true, [&] { presented = true; });
  EXPECT_EQ(chooser->viewIfLoaded()->y(), window->h());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(presented);
  EXPECT_EQ(chooser->viewIfLoaded()->frame(), window->bounds());
  EXPECT_EQ(chooser->presentingViewController(), nav.get());
  EXPECT_EQ(nav->visibleViewController(), chooser.get());
  EXPECT_EQ(log, (Log{"Chooser.loadView", "Chooser.viewDidLoad", "A.viewWillDisappear(1)",
                      "Chooser.viewWillAppear(1)", "A.viewDidDisappear(1)", "Chooser.viewDidAppear(1)"}));

  log.clear();
  bool dismissed = false;
  chooser->dismissViewControllerAnimated(false, [&] { dismissed = true; });
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(log, (Log{"Chooser.viewWillDisappear(0)", "A.viewWillAppear(0)", "Chooser.viewDidDisappear(0)",
                      "A.viewDidAppear(0)"}));
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  EXPECT_EQ(chooser->viewIfLoaded()->superview(), nullptr);
}

// What the window does not paint itself, such as a web page, would show through a modal screen over it.
TEST_F(ViewControllerTest, AScreenWhollyCoveredIsHiddenUntilTheModalScreenStartsToLeave) {
  auto nav = std::make_shared<NavigationController>(screen("A"));
  show(nav);
  auto* page = new ui::View(ui::Rect{0, 100, 320, 150});
  nav->topViewController()->view()->addSubview(page);
  auto gallery = screen("Gallery");
  nav->topViewController()->presentViewController(gallery, true);
  EXPECT_TRUE(ui::testing::isVisible(page)) << "seen while the modal screen slides up";
  ASSERT_TRUE(settle());
  EXPECT_FALSE(ui::testing::isVisible(page));

  auto picker = screen("Picker");
  gallery->presentViewController(picker, false);
  EXPECT_TRUE(gallery->viewIfLoaded()->isHidden());
  gallery->dismissViewControllerAnimated(true);
  EXPECT_FALSE(gallery->viewIfLoaded()->isHidden()) << "shown as the screen on top starts to slide down";
  ASSERT_TRUE(settle());
  nav->dismissViewControllerAnimated(true);
  EXPECT_TRUE(ui::testing::isVisible(page));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(ui::testing::isVisible(page));
  EXPECT_EQ(nav->presentedViewController(), nullptr);

  nav->view()->setHidden(true);
  nav->presentViewController(screen("Sheet"), false);
  nav->dismissViewControllerAnimated(false);
  EXPECT_TRUE(nav->view()->isHidden()) << "a view hidden by its owner stays hidden";
}

TEST_F(ViewControllerTest, WindowsStackByLevelAndHandOnTheKeyRole) {
  show(screen("App"));
  auto banner = std::make_unique<Window>(ui::Rect{0, 0, 375, 20});
  banner->setWindowLevel(Window::kLevelAlert);
  banner->makeKeyAndVisible();
  auto credits = std::make_unique<Window>();
  credits->makeKeyAndVisible();
  EXPECT_EQ(Window::windows(), (std::vector<Window*>{window.get(), credits.get(), banner.get()}));
  EXPECT_TRUE(credits->isKeyWindow());
  credits.reset();
  EXPECT_EQ(Window::keyWindow(), banner.get());
  banner->resignKeyWindow();
  EXPECT_EQ(Window::keyWindow(), window.get());
}

}  // namespace

namespace {

TEST_F(ViewControllerTest, AScreenDroppedWhileItPresentsAnotherIsNotTouchedWhenTheSlideEnds) {
  auto base = screen("base");
  show(base);
  auto middle = screen("middle");
  base->presentViewController(middle, false);
  middle->presentViewController(screen("top"), true);
  base->dismissViewControllerAnimated(false);
  middle.reset();
  log.clear();
  EXPECT_TRUE(settle());
  EXPECT_EQ(log, (Log{})) << "neither the dropped screen nor what it showed hears more";
}

}  // namespace

namespace {

namespace kit = ui::testing;

// Logs every touch that reaches it.
class TouchLog : public ui::View {
 public:
  TouchLog(std::string name, Log& log) : ui::View(ui::Rect{0, 0, 375, 667}), name_(std::move(name)), log_(log) {}
  void touchesBegan(const ui::Touch&) override { log_.push_back(name_ + ".began"); }
  void touchesMoved(const ui::Touch&) override { log_.push_back(name_ + ".moved"); }
  void touchesEnded(const ui::Touch&) override { log_.push_back(name_ + ".ended"); }
  void touchesCancelled(const ui::Touch&) override { log_.push_back(name_ + ".cancelled"); }

 private:
  std::string name_;
  Log& log_;
};

class SlideTouchTest : public ViewControllerTest {
 public:
  // A screen whose taps are logged by a recogniser on its view as "<name>.tap".
  std::shared_ptr<Screen> tappable(const std::string& name) {
    auto s = screen(name);
    new ui::TapGestureRecognizer(s->view(), [this, name](ui::GestureRecognizer& g) {
      if (g.state() == ui::GestureRecognizer::State::Ended) log.push_back(name + ".tap");
    });
    return s;
  }
  // A tap in the middle of the window; what it reached.
  Log tap() {
    log.clear();
    kit::tapAt(window.get(), {187, 333});
    return log;
  }
  // A press or a release in the middle of the window, as the window system delivers it with its stamp.
  void stamped(QEvent::Type type, std::uint64_t stamp) {
    const QPointF spot(187, 333);
    const auto buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, spot, window->mapToGlobal(spot), Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(stamp);
    QCoreApplication::sendEvent(window.get(), &event);
  }
  std::shared_ptr<NavigationController> shownStack(const std::vector<std::string>& names) {
    auto nav = std::make_shared<NavigationController>(tappable(names.front()));
    for (std::size_t i = 1; i < names.size(); ++i) nav->pushViewController(tappable(names[i]), false);
    show(nav);
    return nav;
  }
  void TearDown() override {
    ui::TouchDispatcher::shared().setClock({});
    ui::TouchDispatcher::shared().setStampClock({});
    ViewControllerTest::TearDown();
  }
};

// As on the phone: a screen sliding in or out would take a tap wherever its moving frame lies, so a touch that
// begins while a push, a pop, a present or a dismiss runs reaches no view and no recogniser; one after answers,
// and one begun before goes on.
TEST_F(SlideTouchTest, ATouchThatBeginsWhileAScreenSlidesReachesNothingAndTheFirstAfterTheSlideAnswers) {
  struct Slide {
    const char* name;
    std::vector<std::string> stack;
    std::function<void(SlideTouchTest&, NavigationController&, bool animated)> start;
    const char* onTop;
  };
  const Slide slides[] = {
      {"push", {"A"}, [](SlideTouchTest& t, NavigationController& nav, bool a) {
         nav.pushViewController(t.tappable("B"), a);
       }, "B.tap"},
      {"pop", {"A", "B"}, [](SlideTouchTest&, NavigationController& nav, bool a) { nav.popViewControllerAnimated(a); },
       "A.tap"},
      {"present", {"A"}, [](SlideTouchTest& t, NavigationController& nav, bool a) {
         nav.presentViewController(t.tappable("C"), a);
       }, "C.tap"},
      {"dismiss", {"A"}, [](SlideTouchTest& t, NavigationController& nav, bool a) {
         nav.presentViewController(t.tappable("C"), false);
         nav.dismissViewControllerAnimated(a);
       }, "A.tap"},
  };
  for (const auto& slide : slides) {
    SCOPED_TRACE(slide.name);
    auto nav = shownStack(slide.stack);
    slide.start(*this, *nav, true);
    for (double step : {0.0, 0.1, 0.2}) {
      kit::advanceTime(step);
      EXPECT_EQ(tap(), Log{}) << "taps as the slide starts and on its way";
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(tap(), Log{slide.onTop});

    kit::advanceTime(0.5);
    nav = shownStack(slide.stack);
    slide.start(*this, *nav, false);
    EXPECT_EQ(tap(), Log{slide.onTop}) << "no slide, no wait";
    kit::advanceTime(0.5);
  }

  // A touch begun before a slide goes on through it.
  auto nav = shownStack({"A"});
  nav->topViewController()->view()->addSubview(new TouchLog("pad", log));
  auto next = tappable("B");
  log.clear();
  auto& touches = ui::TouchDispatcher::shared();
  touches.begin(*window, {100, 300});
  nav->pushViewController(next, true);
  kit::advanceTime(0.1);
  touches.move({150, 300});
  kit::advanceTime(0.1);
  touches.end({200, 300});
  EXPECT_EQ(log, (Log{"pad.began", "A.viewWillDisappear(1)", "B.viewWillAppear(1)", "pad.moved", "pad.ended"}));
  EXPECT_TRUE(settle());
}

// The loop busy drawing a slide may take a touch up after it: one made during the slide reaches nothing either,
// one made after it answers.
TEST_F(SlideTouchTest, ATouchMadeDuringASlideAndTakenUpAfterItReachesNothing) {
  auto nav = shownStack({"A"});
  const double start = ui::AnimationClock::shared().now();
  nav->pushViewController(tappable("B"), true);
  ASSERT_TRUE(settle());
  auto& touches = ui::TouchDispatcher::shared();
  const auto madeAt = [&](double time) {
    log.clear();
    touches.begin(*window, {187, 333}, ui::AnimationClock::shared().now() - time);
    touches.end({187, 333});
    kit::advanceTime(0.5);
    return log;
  };
  EXPECT_EQ(madeAt(start + 0.2), Log{});
  EXPECT_EQ(madeAt(ui::AnimationClock::shared().now() - 0.05), Log{"B.tap"});
}

// A send drops the second tap of a slow double tap. The window system stamps each press and release, and the loop,
// still drawing what the send started, may take either up late: how far apart the member made them is what counts.
TEST_F(SlideTouchTest, ASendDropsASlowDoubleTapsSecondTapByWhenTheMemberMadeIt) {
  struct Taps {
    const char* name;
    double releaseLate;  // how long after the first tap's release the loop takes it up
    double apart;        // from that release to the second press, as the member made them
    double pressLate;    // how long after the second press the loop takes it up
    bool dropped;
  };
  constexpr double kLater = ui::TouchDispatcher::kDroppedTapInterval + 0.05;
  const Taps cases[] = {
      {"taken up as made", 0, 0.45, 0, true},
      {"the second taken up late", 0, 0.45, 0.35, true},
      {"both taken up late", 0.2, 0.45, 0.3, true},
      {"450 ms apart as a loaded window system stamps them", 0, 0.6, 0, true},
      {"a later tap, taken up late", 0, kLater, 0.3, false},
      {"a later tap after a release taken up late", 0.3, kLater, 0, false},
  };
  auto nav = shownStack({"A"});
  const ui::View emptiedInput(ui::Rect{0, 0, 10, 10});
  auto& touches = ui::TouchDispatcher::shared();
  const ui::Point spot{187, 333};
  for (const auto& taps : cases) {
    SCOPED_TRACE(taps.name);
    touches.begin(*window, spot);
    kit::advanceTime(taps.releaseLate);
    touches.end(spot, taps.releaseLate);
    touches.dropNextTap(emptiedInput);
    kit::advanceTime(taps.apart + taps.pressLate - taps.releaseLate);
    log.clear();
    touches.begin(*window, spot, taps.pressLate);
    touches.end(spot);
    kit::advanceTime(0.5);
    EXPECT_EQ(log, taps.dropped ? Log{} : Log{"A.tap"});
    kit::advanceTime(1);
  }
}

// 发送 as a chat has it: its release sends what the input held, drops the next tap and gives its place to the
// voice switch.
class SendLog : public TouchLog {
 public:
  using TouchLog::TouchLog;
  void touchesEnded(const ui::Touch& touch) override {
    TouchLog::touchesEnded(touch);
    ui::TouchDispatcher::shared().dropNextTap(emptiedInput_);
    setHidden(true);
  }

 private:
  const ui::View emptiedInput_{ui::Rect{0, 0, 10, 10}};
};

// Milliseconds of the monotonic clock, as the window system stamps input.
std::uint64_t stampNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The window system's stamp tells how long ago a press or a release was made up to the longest age a touch may
// wait; past it, from a clock ahead, or while the clock is moved by hand, it tells nothing.
TEST_F(SlideTouchTest, ATouchsStampIsReadOnlyWithinTheLongestAge) {
  struct Stamp {
    const char* name;
    std::int64_t ago;  // ms
    std::optional<double> age;
  };
  const Stamp stamps[] = {
      {"just made", 0, 0},
      {"just inside the bound", 950, 0.95},
      {"just past it", 1050, std::nullopt},
      {"from a clock ahead", -5000, std::nullopt},
  };
  ui::AnimationClock::shared().runInRealTime();
  for (const auto& stamp : stamps) {
    SCOPED_TRACE(stamp.name);
    const auto age = ui::TouchDispatcher::shared().ageOf(stampNow() - stamp.ago);
    ASSERT_EQ(age.has_value(), stamp.age.has_value());
    if (age) {
      EXPECT_NEAR(*age, *stamp.age, 0.03);
    }
  }
  ui::AnimationClock::shared().runManually();
  EXPECT_EQ(ui::TouchDispatcher::shared().ageOf(stampNow()), std::nullopt) << "the clock moved by hand";
}

// The loop, held drawing, may take a send's release up only once its stamp is too old to be read, while the
// second tap's press, made later, still has its stamp read: the second tap reaches nothing all the same.
TEST_F(SlideTouchTest, ASendDropsASlowDoubleTapsSecondTapHoweverLongTheLoopWasHeld) {
  struct Taps {
    std::uint64_t held;   // ms, from the send's release to when the loop takes it up
    std::uint64_t apart;  // ms, from that release to the second press
  };
  const Taps cases[] = {{900, 300},  {900, 400},  {1100, 300}, {1100, 400},
                        {1200, 300}, {1200, 400}, {2000, 300}, {2000, 400}};
  show(screen("A"));
  ui::View* screenView = window->rootViewController()->view();
  screenView->addSubview(new TouchLog("voice", log));
  auto* send = new SendLog("send", log);
  screenView->addSubview(send);
  // The clock starts again at zero for each test, while the one dispatcher still knows the slides of those before.
  ui::AnimationClock::shared().advance(3600);
  ui::AnimationClock::shared().runInRealTime();
  for (const auto& taps : cases) {
    SCOPED_TRACE(::testing::Message() << "held " << taps.held << " ms, " << taps.apart << " ms apart");
    send->setHidden(false);
    log.clear();
    const std::uint64_t released = stampNow() - taps.held;
    stamped(QEvent::MouseButtonPress, released - 100);
    stamped(QEvent::MouseButtonRelease, released);
    ASSERT_EQ(log, (Log{"send.began", "send.ended"})) << "the first tap did not send";
    stamped(QEvent::MouseButtonPress, released + taps.apart);
    stamped(QEvent::MouseButtonRelease, released + taps.apart + 100);
    EXPECT_EQ(log, (Log{"send.began", "send.ended"})) << "the second tap reached what shows in the send's place";
  }
}

// 发送 whose own work then holds the loop: the window system's clock goes on meanwhile.
class SlowSendLog : public SendLog {
 public:
  SlowSendLog(Log& log, std::function<void()> work) : SendLog("send", log), work_(std::move(work)) {}
  void touchesEnded(const ui::Touch& touch) override {
    SendLog::touchesEnded(touch);
    work_();
  }

 private:
  std::function<void()> work_;
};

// The loop takes the send's release up at once, then the send holds it so long that the second press, made soon
// after, is past the longest age when taken up: the two stamps still tell how far apart the taps were. A stamp that
// tells nothing leaves the loop's times to measure.
TEST_F(SlideTouchTest, ASendDropsASlowDoubleTapsSecondTapWhenTheSendItselfHoldsTheLoop) {
  constexpr std::uint64_t kNoStamp = 0;
  struct Taps {
    const char* name;
    std::uint64_t held;   // ms the send holds the loop after taking its release up
    std::uint64_t apart;  // ms from the release to the second press
    std::function<std::uint64_t(std::uint64_t)> pressStamp;
    bool dropped;
  };
  const auto asMade = [](std::uint64_t made) { return made; };
  const Taps cases[] = {
      {"300 ms apart", 1500, 300, asMade, true},
      {"400 ms apart", 1500, 400, asMade, true},
      {"held 3 s", 3000, 300, asMade, true},
      {"a later tap", 1500, 900, asMade, false},
      {"the press without a stamp", 1500, 300, [](std::uint64_t) { return kNoStamp; }, false},
      {"the press from a clock ahead", 1500, 300, [](std::uint64_t made) { return made + 60000; }, false},
  };
  std::uint64_t windowClock = 3'600'000;  // ms
  std::uint64_t holding = 0;
  auto& touches = ui::TouchDispatcher::shared();
  touches.setClock([&] { return windowClock / 1000.0; });
  touches.setStampClock([&]() -> std::optional<std::uint64_t> { return windowClock; });
  show(screen("A"));
  ui::View* screenView = window->rootViewController()->view();
  screenView->addSubview(new TouchLog("voice", log));
  auto* send = new SlowSendLog(log, [&] { windowClock += holding; });
  screenView->addSubview(send);
  for (const auto& taps : cases) {
    SCOPED_TRACE(taps.name);
    windowClock += 5000;
    holding = taps.held;
    send->setHidden(false);
    log.clear();
    const std::uint64_t released = windowClock;
    stamped(QEvent::MouseButtonPress, released - 100);
    stamped(QEvent::MouseButtonRelease, released);
    ASSERT_EQ(log, (Log{"send.began", "send.ended"})) << "the first tap did not send";
    ASSERT_EQ(windowClock, released + taps.held);
    stamped(QEvent::MouseButtonPress, taps.pressStamp(released + taps.apart));
    stamped(QEvent::MouseButtonRelease, released + taps.apart + 100);
    EXPECT_EQ(log, taps.dropped ? (Log{"send.began", "send.ended"})
                                : (Log{"send.began", "send.ended", "voice.began", "voice.ended"}));
  }
}

// However a slide ends, touches are taken again: the app never stays deaf.
TEST_F(SlideTouchTest, TouchesAreTakenAgainHoweverTheSlideEnds) {
  auto nav = shownStack({"A"});
  nav->pushViewController(tappable("B"), true);
  kit::advanceTime(0.1);
  nav->popViewControllerAnimated(true);
  kit::advanceTime(0.1);
  EXPECT_EQ(tap(), Log{}) << "a pop cutting a push short";
  ASSERT_TRUE(settle());
  EXPECT_EQ(nav->topViewController()->view()->superview(), nav->view()) << "the screen it slid from is back";
  EXPECT_EQ(tap(), Log{"A.tap"});

  kit::advanceTime(0.5);
  auto sheet = tappable("C");
  nav->presentViewController(sheet, true, [&] { sheet->dismissViewControllerAnimated(true); });
  kit::advanceTime(ViewController::kModalTransitionDuration + 0.05);
  EXPECT_EQ(sheet->presentingViewController(), nullptr) << "the dismiss its present's end started";
  EXPECT_EQ(tap(), Log{}) << "a slide started as another ended";
  ASSERT_TRUE(settle());
  EXPECT_EQ(tap(), Log{"A.tap"});

  kit::advanceTime(0.5);
  nav->pushViewController(tappable("B"), true);
  kit::advanceTime(0.1);
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(tap(), Log{"A.tap"}) << "a push cut short by a pop without a slide, on no later frame";

  kit::advanceTime(0.5);
  nav->presentViewController(tappable("C"), true);
  kit::advanceTime(0.1);
  nav->dismissViewControllerAnimated(false);
  EXPECT_EQ(tap(), Log{"A.tap"}) << "a present cut short by a dismiss without a slide";

  kit::advanceTime(0.5);
  nav->pushViewController(tappable("D"), true);
  kit::advanceTime(0.1);
  window.reset();
  nav.reset();
  kit::pumpEvents();  // the views go as the loop comes round, with no frame of the clock
  window = std::make_unique<Window>();
  show(tappable("E"));
  EXPECT_EQ(tap(), Log{"E.tap"}) << "a window gone with its stack in mid-slide, on no later frame";
}

}  // namespace
