/*
 * Checks the alerts, action sheets, toasts and loading covers of the platform layer, on a real
 * window. A test shows a panel, runs its animation to the end, then answers it by tapping in the
 * window or through the sink, which records what was shown and can press a button by title or
 * index. What the delegate heard is compared as text. The later tests grab the painted window and
 * compare single pixels, because dimming and rounded corners show nowhere else.
 */
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/AnimationClock.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/LoadingOverlay.h"
#include "platform/Toast.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "support/PlatformTest.h"

namespace {

using ui::Rect;
using ui::View;
using ui::Window;
namespace kit = ui::testing;

// One delegate for both kinds of panel, noting each answer as text: an alert by tag and index, as
// in "alert 1001:1", a sheet by the title pressed, as in "sheet 重发".
struct Answers : ui::AlertViewDelegate, ui::ActionSheetDelegate {
  std::vector<std::string> heard;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override {
    heard.push_back("alert " + std::to_string(alert.tag()) + ":" + std::to_string(index));
  }
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override {
    heard.push_back("sheet " + sheet.buttonTitleAtIndex(index));
  }
};

class AlertTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window->makeKeyAndVisible();
  }
  // Runs panels' fades to their end; a check on position, visibility or pixels made earlier would
  // meet a half-finished animation.
  static void settle() { ui::AnimationClock::shared().finishAnimations(2); }

  // Members are destroyed in reverse order, so the window goes first, while the sink and the
  // delegate its panels may refer to still exist.
  Answers answers;
  kit::AlertSink sink;
  std::unique_ptr<Window> window = std::make_unique<Window>();
};

TEST_F(AlertTest, AlertShowsOverTheWindowAndTellsItsDelegateTheTappedIndex) {
  auto* alert = new ui::AlertView("提示", "保存成功", &answers, "取消", {"确定"});
  alert->setTag(1001);
  alert->show();
  settle();
  ASSERT_EQ(sink.alerts().size(), 1u);
  // The cancel title takes index 0 and the others follow, so a tap on "确定" is reported as index 1.
  EXPECT_EQ(sink.alerts()[0].buttons, (std::vector<std::string>{"取消", "确定"}));
  EXPECT_EQ(sink.alerts()[0].cancelButtonIndex, 0);
  EXPECT_TRUE(kit::isVisible(kit::findViewWithText(window.get(), "保存成功")));
  kit::tap(kit::findViewWithText(window.get(), "确定"));
  EXPECT_EQ(answers.heard, std::vector<std::string>{"alert 1001:1"});
  EXPECT_EQ(sink.openPanel(), nullptr);
  EXPECT_EQ(kit::findViewWithText(window.get(), "保存成功"), nullptr);
}

TEST_F(AlertTest, CallbackFormAndTheSinkAnswerWithoutAWindow) {
  // With no window there is nothing to tap; the alert is still recorded by the sink and can be
  // answered there.
  window.reset();
  int answered = -1;
  auto* alert = new ui::AlertView("", "网络不给力", nullptr, "确定");
  alert->showWithCompletion([&](ui::AlertPanel&, int index) { answered = index; });
  EXPECT_EQ(sink.alerts().back().message, "网络不给力");
  // A title the open panel does not have presses nothing and leaves it open, so the next answer
  // still works.
  EXPECT_FALSE(sink.answer("删除"));
  EXPECT_TRUE(sink.answer("确定"));
  EXPECT_EQ(answered, 0);
  EXPECT_FALSE(sink.answer(0)) << "answered panels are closed";
}

TEST_F(AlertTest, ActionSheetPutsCancelLastAndATapOnTheCoverCancels) {
  auto* sheet = new ui::ActionSheet("", &answers, "取消", "", {"复制", "重发"});
  sheet->showInView(window.get());
  settle();
  EXPECT_EQ(sink.alerts().back().kind, "sheet");
  // The empty fourth title adds no button. That leaves "复制" at 0, "重发" at 1 and cancel at 2, after
  // the others, whereas an alert puts cancel first.
  EXPECT_EQ(sheet->cancelButtonIndex(), 2);
  // This point lies on the cover above the sheet; a tap there is reported as a press of cancel.
  kit::tapAt(window.get(), {100, 100});
  EXPECT_EQ(answers.heard, std::vector<std::string>{"sheet 取消"});

  auto* again = new ui::ActionSheet("", &answers, "取消", "", {"复制", "重发"});
  again->showInView(window.get());
  settle();
  kit::tap(kit::findViewWithText(window.get(), "重发"));
  EXPECT_EQ(answers.heard.back(), "sheet 重发");
}

TEST_F(AlertTest, APanelWhoseDelegateWentAnswersNobody) {
  auto gone = std::make_unique<Answers>();
  (new ui::AlertView("", "删除这条回复？", gone.get(), "取消", {"删除"}))->show();
  auto* sheet = new ui::ActionSheet("", gone.get(), "取消", "", {"复制"});
  sheet->showInView(window.get());
  settle();
  // The delegate is destroyed while both panels that were given it are still open, so neither may
  // call it when answered.
  gone.reset();
  // The sheet was shown last and is answered first, then the alert beneath it.
  EXPECT_TRUE(sink.answer("复制"));
  EXPECT_TRUE(sink.answer("删除")) << "both panels still answer and close";
  EXPECT_EQ(sink.openPanel(), nullptr);

  auto* kept = new ui::ActionSheet("", nullptr, "取消", "", {"重发"});
  // A delegate set after construction but before showing is the one that hears the answer.
  kept->setDelegate(&answers);
  kept->showInView(window.get());
  settle();
  kit::tap(kit::findViewWithText(window.get(), "重发"));
  EXPECT_EQ(answers.heard, std::vector<std::string>{"sheet 重发"});
}

TEST_F(AlertTest, ToastShowsCentredForItsTimeTakesNoTouchesAndSkipsEmptyText) {
  bool tapped = false;
  // The button fills the window, so a tap in the middle reaches it only if the toast above lets
  // touches through.
  auto* under = new ui::Button(window->bounds());
  under->addAction([&](ui::Control&) { tapped = true; }, ui::TouchUpInside);
  window->addSubview(under);
  EXPECT_EQ(ui::Toast::show("", 1), nullptr);
  ui::Toast* toast = ui::Toast::show("已复制到剪贴板", 1.5);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->center(), window->bounds().center());
  EXPECT_EQ(toast->w(), ui::Toast::kTextWidth + 20);
  kit::tapAt(window.get(), window->bounds().center());
  EXPECT_TRUE(tapped) << "touches pass through a toast";
  // One entry, so the empty toast was neither shown nor recorded.
  EXPECT_EQ(sink.toasts(), (std::vector<std::pair<std::string, double>>{{"已复制到剪贴板", 1.5}}));
  // 1.4 seconds is still within the toast's 1.5; the further 0.2 makes 1.6 and takes it past its
  // end.
  kit::advanceTime(1.4);
  EXPECT_NE(kit::findViewWithText(window.get(), "已复制到剪贴板"), nullptr);
  kit::advanceTime(0.2);
  EXPECT_EQ(kit::findViewWithText(window.get(), "已复制到剪贴板"), nullptr);
}

TEST_F(AlertTest, LoadingOverlayFadesInSwallowsTouchesAndFadesOut) {
  bool tapped = false;
  auto* under = new ui::Button(window->bounds());
  under->addAction([&](ui::Control&) { tapped = true; }, ui::TouchUpInside);
  window->addSubview(under);
  int boxTaps = 0;
  ui::LoadingOverlay* overlay = ui::LoadingOverlay::show("正在上传…");
  overlay->setBoxTapped([&](int) { ++boxTaps; });
  // Read before the clock moves: the cover starts clear and is fully there 0.3 seconds later.
  EXPECT_EQ(overlay->alpha(), 0);
  kit::advanceTime(0.3);
  EXPECT_EQ(overlay->alpha(), 1);
  // A corner tap lands on the cover outside the box. It must reach neither the button below nor
  // the box's handler, which is why boxTaps is 1 after the tap in the middle.
  kit::tapAt(window.get(), {20, 20});
  EXPECT_FALSE(tapped);
  kit::tapAt(window.get(), window->bounds().center());
  EXPECT_EQ(boxTaps, 1);
  overlay->dismiss();
  settle();
  EXPECT_EQ(kit::findViewWithText(window.get(), "正在上传…"), nullptr);
  // The same corner as before now reaches the button, so the cover has gone as a target for
  // touches and not just from sight.
  kit::tapAt(window.get(), {20, 20});
  EXPECT_TRUE(tapped);
}

// The host's screen closes while the cover fades: the fade's end must not touch the deleted cover.
TEST_F(AlertTest, ALoadingOverlayDeletedWhileItFadesOutOnlyRunsTheCompletion) {
  auto* host = new ui::View(window->bounds());
  window->addSubview(host);
  ui::LoadingOverlay* overlay = ui::LoadingOverlay::show("正在保存…", host);
  kit::advanceTime(0.3);
  // A QPointer turns null when its object is deleted, so it shows the cover's end without touching
  // the cover.
  QPointer<ui::LoadingOverlay> cover(overlay);
  int completions = 0;
  overlay->dismiss([&] { ++completions; });
  // Partway into the fade-out, so the deletion below falls between its start and its completion.
  kit::advanceTime(0.1);
  host->deleteLater();
  // deleteLater only queues the deletion; the events must be run for the host to go and take the
  // cover, its child, with it.
  kit::pumpEvents();
  ASSERT_TRUE(cover.isNull());
  settle();
  // The completion runs although the cover is gone, and it runs once, not for the deletion and
  // again for the fade.
  EXPECT_EQ(completions, 1);
}

// What the window put on the screen at its last paint: no compositor blends it with anything under it.
QImage screenOf(Window& w) {
  // repaint() paints at once where update() would only queue it, so the grab gets the current
  // state.
  w.repaint();
  return w.screen()->grabWindow(w.winId()).toImage();
}

// One flat colour, so any point sampled inside the picture has a known value before dimming.
ui::Image solid(Qt::GlobalColor color) {
  QImage pixels(40, 40, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(color);
  return ui::Image(pixels);
}

// The cover's 40 % black over a colour channel.
int dimmed(int channel) { return static_cast<int>(channel * 0.6 + 0.5); }

// Every way a picture is drawn lies under the cover's dimming; the picture sits beside the alert's box.
TEST_F(AlertTest, AnAlertDimsThePicturesUnderIt) {
  struct Case {
    const char* name;
    std::function<View*(const Rect&)> picture;
    // Runs once the alert is up, for a picture that changes under the cover; empty in the other
    // cases.
    std::function<void(View*)> afterShow;
  };
  const auto imageView = [](const Rect& r) -> View* {
    auto* v = new ui::ImageView(r);
    v->setImage(solid(Qt::red));
    return v;
  };
  const std::vector<Case> cases = {
      {"image view", imageView, nullptr},
      {"picture in a rasterized view",
       [&](const Rect& r) -> View* {
         auto* holder = new View(r);
         holder->addSubview(imageView({0, 0, r.width(), r.height()}));
         // The holder is drawn through a cached image, a different path from painting the image
         // view directly.
         holder->setShouldRasterize(true);
         return holder;
       },
       nullptr},
      {"layer contents",
       [](const Rect& r) -> View* {
         auto* v = new View(r);
         v->setContentsImage(solid(Qt::red));
         return v;
       },
       nullptr},
      {"picture that arrives while the alert is up",
       [](const Rect& r) -> View* { return new ui::ImageView(r); },
       [](View* v) { static_cast<ui::ImageView*>(v)->setImage(solid(Qt::red)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->setBackgroundColor(ui::Color::white());
    // The picture covers 20 to 140 both ways. The sample at 60, 60 is therefore inside it, and the
    // one at 200, 60 falls on the white window beside it.
    View* picture = c.picture({20, 20, 120, 120});
    window->addSubview(picture);
    auto* alert = new ui::AlertView("", "今天已经签到过了，明天再来吧", nullptr, "确定");
    alert->show();
    settle();
    if (c.afterShow) c.afterShow(picture);
    kit::pumpEvents();
    const QImage screen = screenOf(*window);
    // Full red comes out as 153, from 255 * 0.6 + 0.5 cut to a whole number. Green stays 0 in the
    // picture, while the white window gives 153 there.
    EXPECT_NEAR(screen.pixelColor(60, 60).red(), dimmed(255), 2);
    EXPECT_NEAR(screen.pixelColor(60, 60).green(), 0, 2);
    EXPECT_NEAR(screen.pixelColor(200, 60).green(), dimmed(255), 2) << "the window beside it";
    ASSERT_TRUE(sink.answer("确定"));
    // Deleting the picture also takes it out of the window, so the next case is not drawn over it.
    delete picture;
  }
}

// A window over the app whose background lets light through, as the sign-in's falling credits use: it shows the
// app dimmed under it (not black), an alert shown meanwhile dims both, and the alert stays up and answers in the
// app's window once the overlay has gone.
TEST_F(AlertTest, AnOverlayWindowShowsTheAppUnderItAndHandsItsAlertOnWhenItGoes) {
  window->setBackgroundColor(ui::Color::white());
  auto* picture = new ui::ImageView({20, 400, 120, 120});
  picture->setImage(solid(Qt::red));
  window->addSubview(picture);
  Window overlay(window->frame());
  overlay.setBackgroundColor(ui::Color::black().withAlpha(0.5));
  overlay.makeKeyAndVisible();
  kit::pumpEvents();
  QImage screen = screenOf(overlay);
  EXPECT_EQ(screen.pixelColor(200, 100).alpha(), 255) << "a clear window shows black on a plain desktop";
  // Half-clear black over white gives about 128, half of 255. The picture keeps its red at the
  // same half and its green at 0.
  EXPECT_NEAR(screen.pixelColor(200, 100).red(), 128, 2);
  EXPECT_NEAR(screen.pixelColor(60, 460).red(), 128, 2);
  EXPECT_NEAR(screen.pixelColor(60, 460).green(), 0, 2);

  auto* alert = new ui::AlertView("签到成功", "签到成功，积分+5", &answers, "确定");
  alert->setTag(7);
  alert->show();
  settle();
  // The overlay is key and fills the screen, so the alert goes into it and not into the app's
  // window.
  ASSERT_EQ(alert->superview(), &overlay);
  screen = screenOf(overlay);
  // Two layers of dimming: 255 becomes 128 under the overlay and 77 under the alert's cover.
  EXPECT_NEAR(screen.pixelColor(200, 100).red(), static_cast<int>(128 * 0.6 + 0.5), 2);

  // The overlay gives up key and hides before the app's window takes over, with the alert still
  // unanswered; the alert has to move at that change.
  overlay.resignKeyWindow();
  overlay.setHidden(true);
  window->makeKeyAndVisible();
  kit::pumpEvents();
  ASSERT_EQ(alert->superview(), window.get()) << "the alert went with the overlay, unanswered";
  EXPECT_TRUE(kit::isVisible(kit::findViewWithText(window.get(), "签到成功，积分+5")));
  screen = screenOf(*window);
  // With the overlay gone only the alert's own cover dims the picture, so red is back at 153.
  EXPECT_NEAR(screen.pixelColor(60, 460).red(), dimmed(255), 2);
  kit::tap(kit::findViewWithText(window.get(), "确定"));
  EXPECT_EQ(answers.heard, std::vector<std::string>{"alert 7:0"});
}

// A message banner is key for a moment in its strip over the status bar: an alert then still covers the screen.
// The buttons' white lay square over the box's rounded foot.
TEST_F(AlertTest, TheButtonsRowKeepsTheBoxsRoundedCorners) {
  // With no extra title the row holds one button, with one it holds two, so the outer corners
  // belong to the same button or to different ones.
  for (const auto& buttons : {std::vector<std::string>{}, std::vector<std::string>{"保存"}}) {
    SCOPED_TRACE(buttons.size() + 1);
    // Against black, a corner cut away by the rounding reads dark and a square white button would
    // read light.
    window->setBackgroundColor(ui::Color::black());
    auto* alert = new ui::AlertView("", "帖子还没有发送", nullptr, "确定", buttons);
    alert->show();
    settle();
    kit::pumpEvents();
    const QImage screen = screenOf(*window);
    // The QWidget versions are named outright to get the box in the window's pixels. QRect's
    // right() and bottom() are the last pixels inside, so the samples hit the box's own corners.
    const QRect box(alert->box()->QWidget::mapTo(window.get(), QPoint()), alert->box()->QWidget::size());
    EXPECT_LT(screen.pixelColor(box.left(), box.bottom()).lightness(), 128) << "bottom left";
    EXPECT_LT(screen.pixelColor(box.right(), box.bottom()).lightness(), 128) << "bottom right";
    EXPECT_GT(screen.pixelColor(box.center().x(), box.bottom() - 2).lightness(), 200) << "the row itself";
    ASSERT_TRUE(sink.answer("确定"));
  }
}

TEST_F(AlertTest, AnAlertShownWhileABannerIsKeyCoversTheScreen) {
  // A strip 20 high that is key, unlike the overlay that filled the screen: an alert placed in it
  // would be confined to the strip.
  Window banner({0, 0, window->w(), 20});
  banner.setWindowLevel(Window::kLevelAlert);
  banner.makeKeyAndVisible();
  auto* alert = new ui::AlertView("", "网络不给力", nullptr, "确定");
  alert->show();
  settle();
  // Being key is therefore not enough to receive an alert; it goes to the app's window and takes
  // that window's full bounds.
  EXPECT_EQ(alert->superview(), window.get());
  EXPECT_EQ(alert->frame(), window->bounds());
  EXPECT_TRUE(sink.answer("确定"));
}

}  // namespace
