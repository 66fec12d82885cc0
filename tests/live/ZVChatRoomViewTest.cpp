/*
 * Drives the strip of viewers' avatars through reloadView, whose second argument picks the change:
 * 0 gives the whole list, 1 adds viewers who join, 2 takes out viewers who leave. The row of heads
 * and the count on the badge are separate state, so the tests check them side by side and let them
 * differ. The whole list has to come first, because joins and leaves before it change neither.
 * Each test starts from a new, empty strip 375 wide.
 */
#include "live/ZVChatRoomView.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

using hv::ZVChatRoomUserModel;

// The number ends up in both ids: viewer(1) has 5001 in the first field and 9000000001 in the
// last. The heads and the delegate are expected to give the last one, so a mix-up of the two
// fields would show.
ZVChatRoomUserModel viewer(int n) {
  return {std::to_string(5000 + n), "观众" + std::to_string(n), "", "key", std::to_string(9000000000LL + n)};
}

class Listener : public hv::ZVChatRoomViewDelegate {
 public:
  void selectedUserModel(const ZVChatRoomUserModel& user) override { picked.push_back(user.userId); }
  std::vector<std::string> picked;
};

class ZVChatRoomViewTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ui::Screen::main().setBoundsForTesting({0, 0, 375, 667});
    strip_ = std::make_unique<hv::ZVChatRoomView>(ui::Rect{0, 80, 375, 0});
  }
  // Lets 0.3 s of animation time pass before reading the heads, so a row still moving after a
  // reload has settled. One test calls it for that wait alone.
  std::vector<std::int64_t> shownIds() {
    ui::testing::advanceTime(0.3);
    std::vector<std::int64_t> ids;
    for (auto* head : strip_->headViews()) ids.push_back(head->uid);
    return ids;
  }
  std::unique_ptr<hv::ZVChatRoomView> strip_;
};

TEST_F(ZVChatRoomViewTest, AWholeListShowsInItsOrderUnderTheCountTheScreenSet) {
  EXPECT_EQ(strip_->h(), 34);
  EXPECT_EQ(strip_->numberView()->text(), "0");
  strip_->setChatUserCount(57);
  strip_->reloadView({viewer(1), viewer(2), viewer(3)}, 0);
  const auto ids = shownIds();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{9000000001LL, 9000000002LL, 9000000003LL})) << "forum ids beyond 32 bits";
  EXPECT_EQ(strip_->headViews().front()->x(), 6);
  EXPECT_EQ(strip_->headViews().back()->x(), 86);
  EXPECT_EQ(strip_->numberView()->text(), "57");
  // Each head is 34 wide with a gap of 6 before it, and one more gap closes the row: 102 + 18 + 6
  // = 126. The third head therefore starts at 6 + 2 * 40 = 86.
  EXPECT_EQ(strip_->scrollView()->contentSize().width, 3 * 34 + 3 * 6 + 6);
  strip_->reloadView({viewer(4)}, 0);
  EXPECT_EQ(shownIds().size(), 3u) << "a later whole list adds nobody";
}

TEST_F(ZVChatRoomViewTest, JoinsAndLeavesMoveTheRowAndTheCountOnlyAfterTheWholeList) {
  strip_->reloadView({viewer(1)}, 1);
  strip_->reloadView({viewer(2)}, 2);
  EXPECT_TRUE(shownIds().empty());
  EXPECT_EQ(strip_->chatUserCount(), 0) << "before the whole list only the badge is drawn again";
  strip_->setChatUserCount(2);
  strip_->reloadView({viewer(1), viewer(2)}, 0);
  strip_->reloadView({viewer(3)}, 1);
  strip_->reloadView({viewer(3)}, 1);
  EXPECT_EQ(shownIds().front(), 9000000003LL);
  EXPECT_EQ(strip_->chatUserCount(), 3) << "a second join of one viewer changes nothing";
  strip_->reloadView({viewer(1)}, 2);
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{9000000003LL, 9000000002LL}));
  EXPECT_EQ(strip_->headViews().back()->x(), 46) << "the avatars right of it close up";
  // The count was 3 and fell to 2 when viewer 1 left; this unknown viewer brings it to 1 although
  // two heads stay in the row.
  strip_->reloadView({viewer(77)}, 2);
  EXPECT_EQ(shownIds().size(), 2u);
  EXPECT_EQ(strip_->numberView()->text(), "1") << "a viewer not shown leaving lowers the count";
  strip_->reloadView({}, 1);
  EXPECT_EQ(strip_->numberView()->text(), "1");
}

TEST_F(ZVChatRoomViewTest, TheRowKeeps101ViewersWhileTheCountGoesOn) {
  strip_->reloadView({}, 0);
  // A join goes in at the front, so after 102 of them viewer 102 leads and viewer 1 is the one
  // pushed out, which leaves viewer 2 last.
  for (int n = 1; n <= 102; ++n) strip_->reloadView({viewer(n)}, 1);
  const auto ids = shownIds();
  EXPECT_EQ(ids.size(), 101u);
  EXPECT_EQ(strip_->chatUserList().size(), 101u);
  EXPECT_EQ(ids.front(), 9000000102LL);
  EXPECT_EQ(ids.back(), 9000000002LL) << "the oldest fell off the right end";
  EXPECT_EQ(strip_->chatUserCount(), 102);
}

TEST_F(ZVChatRoomViewTest, TheBadgeCountsInTenThousandsFrom10000) {
  const std::pair<std::int64_t, const char*> cases[] = {{9999, "9999"}, {10000, "1.0w"}, {12345, "1.2w"}, {-3, "0"}, {0, "0"}};
  for (const auto& [count, text] : cases) {
    strip_->setChatUserCount(count);
    EXPECT_EQ(strip_->getUserCount(), text) << count;
  }
}

TEST_F(ZVChatRoomViewTest, TheCountHoldsAtTheEndsOfItsRange) {
  constexpr auto kMost = std::numeric_limits<std::int64_t>::max();
  constexpr auto kLeast = std::numeric_limits<std::int64_t>::min();
  strip_->reloadView({}, 0);
  strip_->setChatUserCount(kMost);
  // The join still names a new viewer, but the count stays at the maximum instead of wrapping; the
  // leave below does the same at the minimum.
  strip_->reloadView({viewer(1)}, 1);
  EXPECT_EQ(strip_->chatUserCount(), kMost);
  strip_->setChatUserCount(kLeast);
  strip_->reloadView({viewer(1)}, 2);
  EXPECT_EQ(strip_->chatUserCount(), kLeast);
  EXPECT_EQ(strip_->numberView()->text(), "0");
}

TEST_F(ZVChatRoomViewTest, ATapOnAnAvatarNamesItsForumIdAndTheBadgeSlidesTheRowAway) {
  auto listener = std::make_shared<Listener>();
  strip_->setDelegate(listener);
  ui::View root(ui::Rect{0, 0, 375, 667});
  root.addSubview(strip_.get());
  strip_->reloadView({viewer(1), viewer(2)}, 0);
  shownIds();
  ui::testing::tap(strip_->headViews().at(1));
  EXPECT_EQ(listener->picked, std::vector<std::string>{"9000000002"});
  ui::testing::tap(strip_->numberView());
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(strip_->scrollView()->x(), -strip_->scrollView()->w());
  ui::testing::tap(strip_->numberView());
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(strip_->scrollView()->x(), 0);
  // The fixture owns the strip and root is local to the test, so the strip is taken out before
  // root is destroyed.
  strip_->removeFromSuperview();
}

}  // namespace
