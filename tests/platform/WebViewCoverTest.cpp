// A page's engine widget is put on screen apart from the views' drawing: while anything drawn above the page in
// the view tree overlaps it, or an ancestor fades it, the page shows as a still picture among the views, so menus,
// sheets, alerts and dimming cover it in a real window too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AlertView.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "support/PlatformTest.h"

namespace {

using ui::Rect;
using ui::View;
namespace kit = ui::testing;

class WebViewCoverTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window->makeKeyAndVisible();
    page = new View(Rect{0, 0, 375, 667});
    window->addSubview(page);
    list = new View(Rect{0, 64, 375, 553});
    list->setClipsToBounds(true);
    page->addSubview(list);
    web = new ui::WebView(Rect{0, 30, 375, 150});
    list->addSubview(web);
    web->loadHTMLString("<body style='background:#f5c060'>ad</body>", "http://127.0.0.1/");
  }
  bool settlesLive(bool live) {
    return kit::pumpUntil([&] { return web->showsLivePage() == live; }, std::chrono::seconds(5));
  }

  kit::AlertSink sink;
  std::unique_ptr<ui::Window> window = std::make_unique<ui::Window>();
  View* page = nullptr;
  View* list = nullptr;
  ui::WebView* web = nullptr;
};

TEST_F(WebViewCoverTest, ThePageIsAStillPictureWhileSomethingAboveItDrawsOverIt) {
  ASSERT_TRUE(web->hasPage()) << "the engine runs for the test";
  ASSERT_TRUE(settlesLive(true));
  auto box = [](const Rect& frame) {
    auto* v = new View(frame);
    v->setBackgroundColor(ui::Color::fromRGB255(40, 50, 60));
    return v;
  };
  struct Case {
    const char* name;
    std::function<View*()> cover;  // adds what lies above the page and answers it, to be taken away after
    bool still;
  };
  const std::vector<Case> cases = {
      {"a menu over the page's corner", [&] { auto* v = box({250, 64, 120, 100}); page->addSubview(v); return v; }, true},
      {"a bar above the list, beside the page", [&] { auto* v = box({0, 20, 375, 44}); page->addSubview(v); return v; },
       false},
      {"a clear overlay that only takes taps", [&] { auto* v = new View({0, 30, 375, 150}); list->addSubview(v); return v; },
       false},
      {"a hidden menu", [&] { auto* v = box({0, 64, 375, 100}); v->setHidden(true); page->addSubview(v); return v; },
       false},
      {"a clear pane whose button lies over the page",
       [&] {
         auto* v = new View({0, 64, 375, 300});
         v->addSubview(box({250, 30, 100, 50}));
         page->addSubview(v);
         return v;
       },
       true},
      {"a view under the list", [&] { auto* v = box({0, 64, 375, 300}); page->insertSubview(v, 0); return v; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View* cover = c.cover();
    EXPECT_TRUE(settlesLive(!c.still));
    delete cover;
    EXPECT_TRUE(settlesLive(true));
  }
}

TEST_F(WebViewCoverTest, AnAlertsDimmingAndAFadingAncestorShowTheStillPicture) {
  ASSERT_TRUE(web->hasPage());
  ASSERT_TRUE(settlesLive(true));
  (new ui::AlertView("", "?", nullptr, "确定"))->show();
  kit::advanceTime(0.5);  // the dimming fades in
  EXPECT_TRUE(settlesLive(false));
  ASSERT_TRUE(sink.answer(0));
  EXPECT_TRUE(settlesLive(true));
  list->setAlpha(0.5);
  EXPECT_TRUE(settlesLive(false));
  list->setAlpha(1);
  EXPECT_TRUE(settlesLive(true));
}

}  // namespace
