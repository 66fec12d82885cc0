/*
 * Covers the pasteboard, the popup menu, pictures drawn in code and the audio player, each through
 * its public calls. The menu and the pasteboard are shared objects, so what a test leaves in them
 * outlasts it. The audio test writes its own clips to a temporary folder and pumps the main loop
 * until the player reports an end or a failure.
 */
#include <fstream>
#include <memory>
#include <string>

#include "SiteVoice.h"
#include "platform/AudioPlayer.h"
#include "platform/Button.h"
#include "platform/ImageContext.h"
#include "platform/MenuController.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "support/MappedLibraries.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

using ui::Rect;
using ui::View;

class PasteboardMenuAudioTest : public hvtest::PlatformTest {};

TEST_F(PasteboardMenuAudioTest, PasteboardKeepsTextIntact) {
  const std::string text = "帖子标题 http://127.0.0.1:1/t?a=1&b=2 😀";
  ui::Pasteboard::general().setString(text);
  EXPECT_EQ(ui::Pasteboard::general().string(), text);
}

TEST_F(PasteboardMenuAudioTest, MenuShowsItsItemsOverTheTargetAndATapRunsOneAndHidesIt) {
  View root(Rect{0, 0, 320, 480});
  auto* target = new View(Rect{0, 200, 320, 60});
  root.addSubview(target);
  int copied = 0;
  auto& menu = ui::MenuController::shared();
  menu.setMenuItems({{"复制", [&] { ++copied; }}});
  // The rectangle is in the target's own coordinates. The target starts at 200 in the root, so the
  // menu's lower edge must come no further than that, with half a point to spare for rounding.
  menu.setTargetRect(target->bounds(), target);
  menu.setMenuVisible(true, true);
  ASSERT_TRUE(menu.isMenuVisible());
  EXPECT_LT(menu.menuView()->frame().maxY(), 200.5);
  ui::testing::tap(ui::testing::findViewWithText(&root, "复制"));
  EXPECT_EQ(copied, 1);
  EXPECT_FALSE(menu.isMenuVisible());
  // Showing again replaces the strip rather than stacking a second one.
  menu.setMenuVisible(true, false);
  menu.setMenuVisible(true, false);
  // The menu has one item, so one strip means one button; a second strip would make it two.
  EXPECT_EQ(ui::testing::findViews<ui::Button>(&root).size(), 1u);
  // The shared menu outlives this root, so it is hidden before the views go.
  menu.setMenuVisible(false, false);
}

TEST_F(PasteboardMenuAudioTest, DrawnPictureHasTheScreensScale) {
  const auto image = ui::drawImage({100, 10}, [](QPainter& p) { p.drawLine(QPointF(0, 0), QPointF(100, 0)); });
  EXPECT_EQ(image.scale(), ui::Screen::main().scale());
  EXPECT_DOUBLE_EQ(image.size().width, 100);
  EXPECT_DOUBLE_EQ(image.size().height, 10);
}

struct Outcome {
  bool ended = false;
  std::string error;
};

// The callbacks keep a reference to outcome, so it must outlive the player. The callers declare it
// first, which destroys it last.
std::unique_ptr<ui::AudioPlayer> startPlayer(const std::string& source, Outcome& outcome) {
  auto player = ui::AudioPlayer::create(source);
  player->ended = [&outcome] { outcome.ended = true; };
  // A failure without a message is stored as "?", since the tests take an empty error to mean that
  // none was reported.
  player->failed = [&outcome](const std::string& e) { outcome.error = e.empty() ? "?" : e; };
  player->play();
  return player;
}

TEST_F(PasteboardMenuAudioTest, PlayerPlaysAnMp3ToItsEndAndReportsABrokenOne) {
  hvtest::TempDir dir;
  const auto good = (dir.path() / "clip.mp3").string();
  const auto bad = (dir.path() / "broken.mp3").string();
  // The temporary stream closes at the end of the statement, so the whole clip is on disk before a
  // player opens it.
  std::ofstream(good, std::ios::binary) << forumsite::SiteVoice::mp3Clip(1);
  std::ofstream(bad, std::ios::binary) << "not a clip at all";

  // This must come before the first player is created: a library once loaded would show up as
  // mapped here.
  EXPECT_FALSE(hvtest::isMapped("libQt6Multimedia")) << "the media libraries wait for the first clip";
  Outcome played;
  auto player = startPlayer(good, played);
  EXPECT_TRUE(hvtest::isMapped("libQt6Multimedia"));
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return played.ended || !played.error.empty(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(played.ended) << played.error;

  // One file exists but holds no audio, the other doesn't exist. Both must report a failure and
  // never an end.
  for (const auto& source : {bad, (dir.path() / "missing.mp3").string()}) {
    Outcome failed;
    auto broken = startPlayer(source, failed);
    ASSERT_TRUE(ui::testing::pumpUntil([&] { return failed.ended || !failed.error.empty(); }, std::chrono::seconds(10)))
        << source;
    EXPECT_FALSE(failed.ended);
  }
}

}  // namespace
