/*
 * Puts the launch splash on a window and follows it from the picture's download to its hiding,
 * along with the toasts held back beneath it. Downloads are awaited with pumpUntil, while the
 * hiding is driven by advanceTime, so the two can be checked apart. The cached picture file is
 * what links one launch to the next.
 */
#include <gtest/gtest.h>

#include "app/HVLoadingPageHelp.h"
#include "platform/ImageView.h"
#include "platform/Toast.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "screen-support/ScreenSiteTest.h"

namespace hvtest {
namespace {

class SplashTest : public ScreenSiteTest {
 protected:
  // Null when the window has no view with the splash tag or that view is not an image view.
  ui::ImageView* show(hv::HVLoadingPageHelp& help, ui::Window& window) {
    help.addLoadingPageWithWindow(&window);
    return dynamic_cast<ui::ImageView*>(window.viewWithTag(hv::HVLoadingPageHelp::kSplashTag));
  }
};

TEST_F(SplashTest, FirstLaunchFetchesThePictureAndKeepsItForTheNext) {
  // Without a kept picture the splash starts empty, which makes this a first launch.
  std::filesystem::remove(hv::HVLoadingPageHelp::cacheFile());
  ui::Window window;
  window.makeKeyAndVisible();
  hv::HVLoadingPageHelp first;
  auto* splash = show(first, window);
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->image().isNull());
  EXPECT_TRUE(pumpUntil([] { return std::filesystem::exists(hv::HVLoadingPageHelp::cacheFile()); }));
  // Waiting for the download does not hide the splash; moving the test clock by kShowSeconds does.
  EXPECT_FALSE(splash->isHidden());
  ui::testing::advanceTime(hv::HVLoadingPageHelp::kShowSeconds);
  EXPECT_TRUE(splash->isHidden());
  EXPECT_EQ(site().requestsTo("/ferrun/launch/launch750x1334.png").size(), 1u);

  ui::Window again;
  again.makeKeyAndVisible();
  hv::HVLoadingPageHelp second;
  auto* cached = show(second, again);
  ASSERT_NE(cached, nullptr);
  EXPECT_FALSE(cached->image().isNull());  // at once, from the kept picture
}

TEST_F(SplashTest, AFailedDownloadKeepsThePictureAndTheSplashStillHides) {
  site().inject("/ferrun/launch/launch750x1334.png", {.status = 500});
  ui::Window window;
  window.makeKeyAndVisible();
  hv::HVLoadingPageHelp help;
  auto* splash = show(help, window);
  ASSERT_NE(splash, nullptr);
  // Waits until the request has reached the site, which does not mean that the client has its
  // answer yet.
  EXPECT_TRUE(pumpUntil([&] { return !site().requestsTo("/ferrun/launch/launch750x1334.png").empty(); }));
  ui::testing::advanceTime(hv::HVLoadingPageHelp::kShowSeconds);
  EXPECT_TRUE(splash->isHidden());
  // The failed answer may still be on its way: give a wrongly kept picture time to appear.
  EXPECT_FALSE(pumpUntil([] { return std::filesystem::exists(hv::HVLoadingPageHelp::cacheFile()); },
                         std::chrono::seconds(1)));
}

// A list that fails to load behind the splash toasts: said over the splash, it spoke of a screen not yet seen.
TEST_F(SplashTest, AFailureSaidUnderTheSplashIsSaidOnceItHasGone) {
  ui::Window window;
  window.makeKeyAndVisible();
  hv::HVLoadingPageHelp help;
  ASSERT_NE(show(help, window), nullptr);
  const auto toasts = [&window] {
    std::vector<std::string> texts;
    for (auto* view : window.subviews()) {
      if (auto* toast = dynamic_cast<ui::Toast*>(view)) texts.push_back(toast->text());
    }
    return texts;
  };
  // The same message twice under the splash comes out as a single toast.
  ui::Toast::show("网络不给力，请稍后再试", 1);
  ui::Toast::show("网络不给力，请稍后再试", 1);
  EXPECT_TRUE(toasts().empty());
  ui::testing::advanceTime(hv::HVLoadingPageHelp::kShowSeconds);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络不给力，请稍后再试"});
  // The last subview is drawn on top, so the toast is not covered.
  EXPECT_NE(dynamic_cast<ui::Toast*>(window.subviews().back()), nullptr);
  ui::Toast::show("已复制到剪贴板", 1);  // the splash has gone: at once
  // No time has passed since the first toast appeared, so it is still there beside the new one.
  EXPECT_EQ(toasts().size(), 2u);
}

TEST_F(SplashTest, SizeNamesFollowTheScreen) {
  EXPECT_EQ(hv::HVLoadingPageHelp::sizeName(414, 736), "1242x2208");
  EXPECT_EQ(hv::HVLoadingPageHelp::sizeName(320, 568), "640x1136");
  EXPECT_EQ(hv::HVLoadingPageHelp::sizeName(375, 667), "750x1334");
  // 768x1024 matches none of the sizes above and falls back to 640x960. The 375 and 320 wide
  // screens are doubled, the 414 wide one tripled.
  EXPECT_EQ(hv::HVLoadingPageHelp::sizeName(768, 1024), "640x960");
}

}  // namespace
}  // namespace hvtest
