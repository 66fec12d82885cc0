/*
 * Exercises toasts, alerts, the shared loading box and the script panels that wait for an answer
 * in a nested event loop. An alert sink records what was shown and answers open panels. Time is
 * advanced by hand and animations are finished explicitly, so the shown text can be read at chosen
 * moments. A confirm blocks its caller, so its answer has to be queued before the call.
 */
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/HVGlobal.h"
#include "core/MainThread.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AnimationClock.h"
#include "platform/Label.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "support/PlatformTest.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVJavaScriptPanels.h"

namespace {

namespace kit = ui::testing;
using hv::HVAlertLoadingView;
using hv::HVLocalizedString;

class OverlaysTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Toasts and the loading box are later looked up in this window, so it is made key before
    // anything is shown.
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    // The box belongs to a shared instance and would carry over into the next test. Dismissing
    // starts its exit, finishing the animations runs that out, and pumping delivers what they
    // leave in the queue.
    loading().dismiss();
    ui::AnimationClock::shared().finishAnimations(2);
    kit::pumpEvents();
    PlatformTest::TearDown();
  }
  static HVAlertLoadingView& loading() { return HVAlertLoadingView::sharedInstance(); }
  // The placeholder text keeps a comparison readable when there is no overlay.
  std::string shownText() const { return loading().overlay() ? loading().overlay()->text() : "<nothing>"; }
  // Needs an overlay on screen, as there is no null check here.
  void tapBox() { kit::tap(loading().overlay()->box()); }

  std::unique_ptr<ui::Window> window = std::make_unique<ui::Window>(ui::Rect{0, 0, 320, 568});
  kit::AlertSink sink;
};

TEST_F(OverlaysTest, ToastsShowTextsThatAreNotEmpty) {
  const boost::json::value zero = 0;
  const boost::json::value seven = 7;
  const boost::json::value list = boost::json::array{"a"};
  hv::HVAlertViewShowWithTitleAutoDismiss("", 1);
  hv::HVAlertViewShowWithTitleAutoDismiss(" \t ", 1);
  hv::HVAlertViewShowWithTitleAutoDismiss(nullptr, 1);
  hv::HVAlertViewShowWithTitleAutoDismiss(&zero, 1);
  hv::HVAlertViewShowWithTitleAutoDismiss(&list, 1);
  hv::HVAlertViewShowWithTitleAutoDismiss(&seven, 0.3);
  hv::HVAlertViewShowWithTitleAutoDismiss("发送成功", 4);
  // Two of the seven calls give a toast. Empty or blank text, null, zero and a list count as
  // nothing to show, while the number 7 is turned into text.
  EXPECT_EQ(sink.toasts(), (std::vector<std::pair<std::string, double>>{{"7", 0.3}, {"发送成功", 4}}));
  // Half a second is past the 0.3 of the first toast and well short of the 4 of the second.
  kit::advanceTime(0.5);
  EXPECT_EQ(kit::findViewWithText(window.get(), "7"), nullptr) << "the short toast went at its own time";
  EXPECT_NE(kit::findViewWithText(window.get(), "发送成功"), nullptr);
}

TEST_F(OverlaysTest, TheOneButtonAlertShowsTitleMessageAndOk) {
  hv::HVAlertViewShowWithTitle("提示", "网络不给力，请稍后再试");
  ASSERT_EQ(sink.alerts().size(), 1u);
  EXPECT_EQ(sink.alerts()[0].kind, "alert");
  EXPECT_EQ(sink.alerts()[0].title, "提示");
  EXPECT_EQ(sink.alerts()[0].message, "网络不给力，请稍后再试");
  EXPECT_EQ(sink.alerts()[0].buttons, std::vector<std::string>{HVLocalizedString("HV_AlertSureButtonTitle")});
  EXPECT_TRUE(sink.answer(0));
}

TEST_F(OverlaysTest, LoadingShowsOnceAndTwoTapsHideIt) {
  loading().showLoadingView("正在上传图片");
  // Ignored while a box is up: the first text stays and there is still one overlay.
  loading().showLoadingView("第二次");
  kit::advanceTime(0.3);
  EXPECT_EQ(shownText(), "正在上传图片");
  EXPECT_EQ(kit::findViews<ui::LoadingOverlay>(window.get()).size(), 1u);
  EXPECT_EQ(loading().overlay()->box()->size(), (ui::Size{120, 100}));
  EXPECT_TRUE(loading().overlay()->spinner()->isAnimating());

  tapBox();
  EXPECT_EQ(shownText(), HVLocalizedString("HV_AlertClickCancel"));
  // The second tap has to land while the hint shows. Half a second is soon enough; by one second
  // the text has changed back, as the next test shows.
  kit::advanceTime(0.5);
  tapBox();
  ui::AnimationClock::shared().finishAnimations(2);
  kit::pumpEvents();
  EXPECT_FALSE(loading().isOnScreen());
}

TEST_F(OverlaysTest, OneTapShowsTheHintThenTheDefaultText) {
  loading().showLoadingView("正在发送");
  kit::advanceTime(0.3);
  tapBox();
  kit::advanceTime(1.0);
  EXPECT_EQ(shownText(), HVLocalizedString("HV_AlertLoading")) << "the default text, not the first one";
  EXPECT_TRUE(loading().isOnScreen());
}

TEST_F(OverlaysTest, ATextAloneShowsWithoutSpinnerIgnoresTapsAndLoadingCalls) {
  loading().showLabelView("保存成功");
  kit::advanceTime(0.3);
  EXPECT_FALSE(loading().overlay()->spinner()->isAnimating());
  // Without a spinner the label fills the whole 120 x 100 box.
  EXPECT_EQ(loading().overlay()->label()->frame(), (ui::Rect{0, 0, 120, 100}));
  // Unlike a tap on the loading box, this brings up no cancel hint.
  tapBox();
  EXPECT_EQ(shownText(), "保存成功");
  loading().showLoadingView();
  EXPECT_EQ(shownText(), "保存成功") << "kept as pinned: no spinner during a text alone";
  // Two steps: the first lets the display time run out, the second gives the exit that follows
  // time to finish.
  kit::advanceTime(1.5);
  kit::advanceTime(0.3);
  kit::pumpEvents();
  EXPECT_FALSE(loading().isOnScreen());
}

TEST_F(OverlaysTest, DismissAndAlertShowsItsTextEvenAfterTheUserHidTheBox) {
  loading().showLoadingView();
  kit::advanceTime(0.3);
  tapBox();
  // Follows the first tap at once, so it arrives during the hint and hides the box.
  tapBox();
  ui::AnimationClock::shared().finishAnimations(2);
  kit::pumpEvents();
  ASSERT_FALSE(loading().isOnScreen());
  // There is no box left to dismiss, yet the message still has to appear.
  loading().dismissAndAlert("上传失败");
  kit::advanceTime(0.3);
  EXPECT_EQ(shownText(), "上传失败");
  kit::advanceTime(1.5);
  kit::advanceTime(0.3);
  kit::pumpEvents();
  EXPECT_FALSE(loading().isOnScreen());
}

// Answers the open panel a moment later, from the event loop the confirm waits in.
void answerLater(kit::AlertSink& sink, int index) {
  // An immediate answer would find no panel, because the confirm opens it only after this returns.
  // The sink is captured by reference and must outlive the posted call.
  hv::MainThread::instance().post([&sink, index] { sink.answer(index); });
}

TEST_F(OverlaysTest, AConfirmWaitsForItsAnswer) {
  // The index counts buttons in the order checked below: 0 is cancel and gives false, 1 is the
  // sure button and gives true.
  answerLater(sink, 1);
  EXPECT_TRUE(hv::HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage("确定删除吗？"));
  answerLater(sink, 0);
  EXPECT_FALSE(hv::HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage("确定删除吗？"));
  ASSERT_EQ(sink.alerts().size(), 2u);
  EXPECT_EQ(sink.alerts()[0].title, HVLocalizedString("HV_AlertViewTitle"));
  EXPECT_EQ(sink.alerts()[0].buttons, (std::vector<std::string>{HVLocalizedString("HV_AlertCancelButtonTitle"),
                                                                HVLocalizedString("HV_AlertSureButtonTitle")}));
  hv::HVJavaScriptPanels::runJavaScriptAlertPanelWithMessage("已保存");
  EXPECT_EQ(sink.alerts().back().message, "已保存") << "an alert returns at once";
}

TEST_F(OverlaysTest, TwoConfirmsEachGetTheirOwnAnswer) {
  bool inner = false;
  // This block runs inside the outer confirm's loop, so the inner confirm nests a second loop in
  // it. The inner one gets 1 and returns true; only then is 0 posted for the outer one, which
  // returns false. Queued earlier, that 0 could be delivered by the inner loop.
  hv::MainThread::instance().post([&] {
    answerLater(sink, 1);  // answers the inner panel, the latest open
    inner = hv::HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage("第二个页面");
    answerLater(sink, 0);  // then the outer one
  });
  const bool outer = hv::HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage("第一个页面");
  EXPECT_TRUE(inner);
  EXPECT_FALSE(outer);
}

TEST_F(OverlaysTest, AnUnansweredConfirmCountsAsCancelWhenItsBoundPasses) {
  // No answer is posted, so the 50 ms bound is what ends the wait. The panel must be closed too,
  // not just reported as cancelled.
  EXPECT_FALSE(hv::HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage("无人回答", std::chrono::milliseconds(50)));
  EXPECT_EQ(sink.openPanel(), nullptr);
}

}  // namespace
