// The watch screen's chat, likes, viewer strip and viewer card against the site, its broker and its ingest.
#include <gtest/gtest.h>

#include "SiteLive.h"
#include "ZVWatchScreenTest.h"
#include "api/live/ZVGlobal.h"
#include "api/live/ZVHttpRequest.h"
#include "core/HVHttpTransport.h"
#include "framework/HVAppGlobals.h"
#include "live/ZVChatRoomMessageView.h"
#include "live/ZVChatRoomView.h"
#include "live/ZVUserInfoExtendView.h"
#include "live/ZVUserInfoView.h"
#include "platform/Toast.h"
#include "platform/testing/FakeMediaPlayer.h"
#include "support/DemoMembers.h"

namespace {

// The sender of other people's lines at the broker. It is not the openId inside the line, which
// viewerLine sets to 9000000005 and which the strip shows as the uid.
constexpr std::int64_t kOtherChatViewer = 880005;

// Chat, likes and viewer data go through the local site and its broker, while the video player is
// a fake. Toasts are recorded by their text, so a test can tell a refusal from silence.
class ZVWatchScreenChatTest : public hvtest::ZVWatchScreenTest {
 protected:
  void SetUp() override {
    ZVWatchScreenTest::SetUp();
    toasts_ = ui::Toast::addObserver([this](const std::string& text, double) { toasts.push_back(text); });
  }
  void TearDown() override {
    // The observer writes into this fixture, so it has to be gone before the fixture is.
    ui::Toast::removeObserver(toasts_);
    // The time-out is set for the whole client, so a short one left by a test would cut off
    // requests in later tests.
    hv::ZVHttpRequest::setTimeOutForTesting(std::nullopt);
    ZVWatchScreenTest::TearDown();
  }
  // A watch screen on air, joined, with its viewer list shown.
  hv::ZVPlayViewController* watching() {
    auto* screen = open("1001");
    // A null result means that the page or the chat never came up. Callers assert on it before
    // they touch the screen.
    if (!loaded() || !joined()) return nullptr;
    // Each turn also moves the test clock by half a second, so that work timed on that clock goes
    // on while answers arrive.
    pumpUntil([&] {
      ui::testing::advanceTime(0.5);
      return screen->chatRoomView() && !screen->chatRoomView()->headViews().empty();
    });
    return screen;
  }
  std::vector<hv::ZVUserInfoView*> cards() {
    // The search starts at the application's window, so it finds a card wherever it hangs and not
    // only inside the watch screen.
    return ui::testing::findViews<hv::ZVUserInfoView>(hv::HVAppGlobals::shared().window());
  }
  // The line carries this site's own forumKey because the strip lists only users with that key. A
  // test adds the content or spoils single fields before it publishes the line.
  boost::json::object viewerLine(const char* command) {
    return {{"command", command}, {"name", "路人甲"}, {"icon", "video_detail_dianzan_icon3"},
            {"forumKey", hv::ZVForumKey().value_or("")}, {"openId", "9000000005"}, {"isRecord", "0"}};
  }

  ui::testing::FakeMediaPlayers players_;
  std::vector<std::string> toasts;
  // The observer's handle for removal; the texts themselves are in toasts.
  int toasts_ = 0;
};

TEST_F(ZVWatchScreenChatTest, ASentLineReachesTheBrokerAndTheChatAndItsOwnRowOpensNoCard) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto* chat = screen->messageView();
  ui::testing::tap(screen->chatButton());
  ASSERT_TRUE(chat->textView()->isFirstResponder());
  std::string tooLong;
  for (int i = 0; i < 100; ++i) tooLong += "长";
  // A hundred characters and one more sign make 101, which the box refuses with a toast.
  ui::testing::typeText(chat->textView(), tooLong + "!");
  ui::testing::tap(chat->sendBtn());
  EXPECT_EQ(toasts, std::vector<std::string>{"发言太长了，请删减后再发送"});
  // Emptied so that the next line consists only of what is typed after it.
  chat->textView()->setText("");
  // Tags and an entity are typed on purpose: the text has to come back from the broker exactly as
  // it went, neither escaped nor decoded.
  ui::testing::typeText(chat->textView(), "大家好<b>&amp;</b>");
  ui::testing::tap(chat->sendBtn());
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "MESSAGE") == 1; }));
  EXPECT_EQ(seen(ownId_, "MESSAGE"), 1u) << "the refused text never left";
  // The chat's list changes on the test clock, so the wait has to advance it as well as pump
  // events.
  ASSERT_TRUE(pumpUntil([&] {
    ui::testing::advanceTime(0.05);
    return chat->messageList().back().content == "大家好<b>&amp;</b>";
  })) << "the broker's answer shows the line";
  const auto& own = chat->messageList().back();
  // The 2 is the member the base fixture logs in, which is a different number space from ownId_,
  // the sender id seen at the broker.
  EXPECT_EQ(own.openId, "2") << "one's own line carries one's forum uid";
  // Asserted because back() on an empty list would be undefined.
  ASSERT_FALSE(chat->chatBoxView()->subviews().empty());
  ui::testing::tap(chat->chatBoxView()->subviews().back());
  EXPECT_TRUE(cards().empty()) << "one's own card never opens";
  chat->closeKeyboard();
  EXPECT_FALSE(screen->chatButton()->isHidden()) << "the foot's buttons come back once the input closes";
}

TEST_F(ZVWatchScreenChatTest, ALineTheBrokerRefusesComesBackIntoTheBoxWithAWord) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto* chat = screen->messageView();
  // The broker is told to refuse this member only after the join, so the room opens normally and
  // just the line fails.
  stack_->mute(std::stoll(ownId_), true);
  ui::testing::tap(screen->chatButton());
  ui::testing::typeText(chat->textView(), "说不出去");
  ui::testing::tap(chat->sendBtn());
  ASSERT_TRUE(pumpUntil([&] { return !toasts.empty(); }));
  EXPECT_EQ(toasts, std::vector<std::string>{"发言没有发出去，已放回输入框"});
  EXPECT_EQ(chat->textView()->text(), "说不出去");
  // The box has to stay open with its send button, so that the returned text can be sent again.
  EXPECT_FALSE(chat->sendBtn()->isHidden());
}

// Shows whether a line with that text reached the chat's list.
bool listed(hv::ZVChatRoomMessageView& chat, const std::string& content) {
  // This is more than a query: each call moves the test clock by 0.05 seconds, which lets the chat
  // take in lines that have arrived. Inside pumpUntil that happens on every turn.
  ui::testing::advanceTime(0.05);
  return std::any_of(chat.messageList().begin(), chat.messageList().end(),
                     [&](const hv::ZVChatMessageModel& m) { return m.content == content; });
}

TEST_F(ZVWatchScreenChatTest, EachScreenHearsItsOwnRoomAndTheOneUnderItHearsAgainOnceTheTopCloses) {
  auto* first = watching();
  ASSERT_NE(first, nullptr);
  auto* firstChat = first->messageView();
  hv::ZVLiveVideoModel video;
  video.videoId = "1002";
  auto second = std::make_shared<hv::ZVPlayViewController>(video);
  nav_->pushViewController(second, false);
  // Video 1002 belongs to room 31002 and video 1001 to room 31001. Waiting for both the new join
  // and the old leave makes sure that the lines below are published when only the second room is
  // being heard.
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "JOIN", "31002") == 1; }));
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "EXIT", "31001") == 1; })) << "the room under it is left";
  auto line = viewerLine("MESSAGE");
  line["content"] = "一号房间";
  // The line for the first room goes out first, so once the second room's line shows, a wrongly
  // delivered one has had its chance; the extra 200 ms widen that.
  stack_->publishAs(kOtherChatViewer, "31001", line);
  line["content"] = "二号房间";
  stack_->publishAs(kOtherChatViewer, "31002", line);
  ASSERT_TRUE(pumpUntil([&] { return listed(*second->messageView(), "二号房间"); }));
  pumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(listed(*second->messageView(), "一号房间")) << "a line of another room";
  EXPECT_FALSE(listed(*firstChat, "一号房间"));

  ui::testing::tap(second->closeButton());
  // The test holds its own reference to the pushed screen, and letting it go leaves nothing here
  // to keep the closed screen alive.
  second.reset();
  // The count is 2 because the join made in watching() is still among the observed lines.
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "JOIN", "31001") == 2; })) << "the screen under it joins again";
  line["content"] = "又回来了";
  stack_->publishAs(kOtherChatViewer, "31001", line);
  EXPECT_TRUE(pumpUntil([&] { return listed(*firstChat, "又回来了"); }));
  EXPECT_EQ(seen(ownId_, "EXIT", "31002"), 1u);
}

TEST_F(ZVWatchScreenChatTest, TenTapsSendTenLovesAndOneReportOfTenFiveSecondsAfterTheLast) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto* chat = screen->messageView();
  // The love number and the site's stored praise may start above zero, so both are checked by
  // their growth.
  const auto before = chat->loveNumber();
  const auto kept = forumsite::SiteLive::praiseOf(site().db(), "1001");
  // Taps come 0.4 seconds apart, so 3.6 seconds lie between the first and the last. A wait counted
  // from the first tap would run out before the check for an empty report list below.
  for (int tap = 0; tap < 10; ++tap) {
    ui::testing::tap(chat);
    ui::testing::advanceTime(0.4);
  }
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "LOVE") == 10; }));
  for (const auto& line : stack_->observed()) {
    const auto* kind = line.message.if_contains("command");
    if (line.senderId == ownId_ && kind && *kind == "LOVE") {
      EXPECT_EQ(line.message.at("icon"), chat->loveImageName().c_str());
    }
  }
  // Gives the broker time to send the ten hearts back; counting them again would make the growth
  // 20 instead of 10.
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  ui::testing::advanceTime(0.01);
  EXPECT_EQ(chat->loveNumber(), before + 10) << "one's own hearts coming back count once";
  // Since the last tap the test has advanced 0.4 + 0.01 + 4.5 = 4.91 seconds, just short of five.
  // The 0.2 after the check brings it to 5.11, when the report has to go.
  ui::testing::advanceTime(4.5);
  EXPECT_TRUE(site().requestsTo("/zorvikApi/video/addPraise.json").empty());
  ui::testing::advanceTime(0.2);
  ASSERT_TRUE(pumpUntil([&] {
    return chat->loveCountPool() == 0 && forumsite::SiteLive::praiseOf(site().db(), "1001") == kept + 10;
  }));
  const auto reports = site().requestsTo("/zorvikApi/video/addPraise.json");
  // One request with num 10 shows that the taps were pooled, not sent as ten reports.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().fields.find("num")->second, "10");
}

// The site stalls past the client's time-out with a report in hand, then goes on and counts it; a report on its
// way meets more taps; the site refuses one.
TEST_F(ZVWatchScreenChatTest, LikesAreCountedOnceWhateverBecomesOfTheirReport) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto* chat = screen->messageView();
  constexpr const char* kReport = "/zorvikApi/video/addPraise.json";
  // Later counts are measured from here. The reports taken in add up as 2 + 2 + 2 + 1 + 4 = 11,
  // which is the final check.
  const auto kept = forumsite::SiteLive::praiseOf(site().db(), "1001");
  const auto counted = [&] { return forumsite::SiteLive::praiseOf(site().db(), "1001") - kept; };
  const auto reports = [&] { return site().requestsTo(kReport).size(); };
  // No operation in the global queue means that the client has finished with its requests, whether
  // they were answered or given up.
  const auto idle = [] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; };
  const auto tapThenWait = [&](int taps) {
    for (int tap = 0; tap < taps; ++tap) {
      ui::testing::tap(chat);
      ui::testing::advanceTime(0.4);
    }
    // The wait runs from the last tap, so one full kPraiseWait after it is enough to send the pool
    // as one report.
    ui::testing::advanceTime(hv::ZVChatRoomMessageView::kPraiseWait);
  };

  // Short enough for the client to give up while the site still holds the first report.
  hv::ZVHttpRequest::setTimeOutForTesting(1.5);
  site().inject(kReport, {.held = true, .times = 1});
  tapThenWait(2);
  ASSERT_TRUE(pumpUntil([&] { return reports() == 1 && idle(); })) << "the client gave up on the report";
  tapThenWait(2);
  ASSERT_TRUE(pumpUntil([&] { return reports() == 2 && idle(); }));
  // Only the second report has been counted so far. A resend of the first would have made its num
  // 4, and those likes would count twice once the held report goes on.
  EXPECT_EQ(counted(), 2) << "the report the client gave up on did not go again";
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return counted() >= 4; }));

  // With the usual time-out back, the next held report stays on its way instead of being given up,
  // which is the case wanted here.
  hv::ZVHttpRequest::setTimeOutForTesting(std::nullopt);
  site().inject(kReport, {.held = true, .times = 1});
  tapThenWait(2);
  ASSERT_TRUE(pumpUntil([&] { return reports() == 3; }));
  tapThenWait(1);
  // The single tap overtakes the held report of two: 4 + 1 gives 5 now, and the release brings 7.
  ASSERT_TRUE(pumpUntil([&] { return reports() == 4 && counted() >= 5; }));
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return counted() >= 7 && idle(); }));

  // An answer with rs 0 means that the site took nothing, so the three likes return to the pool
  // and the next tap makes it a report of 4.
  site().inject(kReport, {.body = R"({"rs":0,"errorDesc":"点赞失败"})", .times = 1});
  tapThenWait(3);
  ASSERT_TRUE(pumpUntil([&] { return reports() == 5 && idle(); }));
  tapThenWait(1);
  ASSERT_TRUE(pumpUntil([&] { return reports() == 6 && idle(); }));
  EXPECT_EQ(site().requestsTo(kReport).back().fields.find("num")->second, "4") << "the refused taps go with the next";
  EXPECT_EQ(counted(), 11);
  EXPECT_EQ(chat->loveCountPool(), 0);
}

// The site is down when the report goes, so none of it reaches the site: it goes again after the same wait, with
// no tap to carry it, until the site takes it; a report the site refused waits for the next tap; a screen closed
// with a report that will not reach the site sends nothing afterwards.
TEST_F(ZVWatchScreenChatTest, LikesWhoseReportNeverReachedTheSiteGoAgainUntilItTakesThem) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto* chat = screen->messageView();
  constexpr const char* kReport = "/zorvikApi/video/addPraise.json";
  constexpr double kWait = hv::ZVChatRoomMessageView::kPraiseWait;
  const auto kept = forumsite::SiteLive::praiseOf(site().db(), "1001");
  const auto counted = [&] { return forumsite::SiteLive::praiseOf(site().db(), "1001") - kept; };
  const auto reports = [&] { return site().requestsTo(kReport).size(); };
  const auto idle = [] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; };
  // A failed report puts its likes back, so the pool has to hold the full number again once the
  // queue is empty. Checking the pool alone could catch it before the request was even sent.
  const auto pooled = [&](int taps) { return pumpUntil([&] { return idle() && chat->loveCountPool() == taps; }); };
  // The site has to come back on the same port, as the client goes on using the address it already
  // has.
  const int port = site().port();
  // A kept connection would hold the site's stop until its keep-alive ran out.
  const auto siteDown = [&] {
    pumpUntil(idle);
    hv::HVHttpTransport::closeIdleConnections();
    site().stop();
  };

  siteDown();
  for (int tap = 0; tap < 3; ++tap) {
    ui::testing::tap(chat);
    ui::testing::advanceTime(0.4);
  }
  // No tap happens in this loop. Each round lets one wait pass, the report fails to connect, and
  // the three likes are back for the next round.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ui::testing::advanceTime(kWait);
    ASSERT_TRUE(pooled(3)) << "attempt " << attempt;
  }
  site().start(port);
  ui::testing::advanceTime(kWait);
  ASSERT_TRUE(pumpUntil([&] { return counted() == 3 && idle() && chat->loveCountPool() == 0; }));
  // Only one request is on record, since the two failed attempts never reached the site.
  ASSERT_EQ(reports(), 1u);
  EXPECT_EQ(site().requestsTo(kReport).back().fields.find("num")->second, "3");

  site().inject(kReport, {.body = R"({"rs":0,"errorDesc":"点赞失败"})", .times = 1});
  ui::testing::tap(chat);
  ui::testing::advanceTime(kWait + 0.1);
  ASSERT_TRUE(pooled(1));
  // Two full waits pass without a resend, unlike after a failed connection: here the site did
  // answer, so the like stays in the pool.
  ui::testing::advanceTime(kWait * 2);
  pumpUntil(idle);
  EXPECT_EQ(reports(), 2u) << "a refused report waits for the next tap";

  siteDown();
  ui::testing::tap(chat);
  ui::testing::advanceTime(kWait + 0.1);
  // The navigation stack and screen_ both hold the screen, so both have to let go before it can
  // close for good.
  nav_->popToRootViewControllerAnimated(false);
  screen_.reset();
  // The failing request has to be over before the site starts again, or it could still get through
  // and be counted.
  ASSERT_TRUE(pumpUntil(idle));
  site().start(port);
  ui::testing::advanceTime(kWait * 2);
  pumpUntil(idle);
  EXPECT_EQ(reports(), 2u);
  EXPECT_EQ(counted(), 3);
}

TEST_F(ZVWatchScreenChatTest, TheStripShowsThisSitesViewersAndOthersJoinsAndLeavesMoveIt) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto* strip = screen->chatRoomView();
  // Heads shown and viewers counted are separate numbers: the count comes from the server and is
  // far above the heads in the strip, so each has its own starting value.
  const auto shown = strip->headViews().size();
  for (const auto& user : strip->chatUserList()) EXPECT_EQ(user.forumKey, hv::ZVForumKey().value_or(""));
  const auto count = strip->chatUserCount();
  EXPECT_GT(count, 999) << "the server's online number";
  stack_->publishAs(kOtherChatViewer, "31001", viewerLine("JOIN"));
  ASSERT_TRUE(pumpUntil([&] { return strip->chatUserCount() == count + 1; }));
  // Heads appear and go on the test clock, after the count has already changed.
  ui::testing::advanceTime(0.3);
  EXPECT_EQ(strip->headViews().size(), shown + 1);
  // A new viewer is put at the front, so the tap below opens that viewer's card.
  EXPECT_EQ(strip->headViews().front()->uid, 9000000005LL);
  ui::testing::tap(strip->headViews().front());
  ASSERT_EQ(cards().size(), 1u) << "a viewer's card opens from the strip";
  // The card is closed so that it does not lie over the screen for the rest of the test.
  cards().front()->dismiss();
  ui::testing::advanceTime(0.1);
  const auto& join = screen->messageView()->messageList().back();
  EXPECT_EQ(join.command, "JOIN");
  EXPECT_TRUE(join.content.starts_with("来了...[")) << join.content;
  stack_->publishAs(kOtherChatViewer, "31001", viewerLine("LOVE"));
  ASSERT_TRUE(pumpUntil([&] { return !screen->messageView()->hearts().empty(); }));
  // The heart uses the icon named in the other viewer's line, not the member's own.
  EXPECT_EQ(screen->messageView()->hearts().back()->image().name(), "video_detail_dianzan_icon3");
  stack_->publishAs(kOtherChatViewer, "31001", viewerLine("EXIT"));
  ASSERT_TRUE(pumpUntil([&] { return strip->chatUserCount() == count; }));
  ui::testing::advanceTime(0.3);
  EXPECT_EQ(strip->headViews().size(), shown);
}

TEST_F(ZVWatchScreenChatTest, TheCardLoadsTheUserCentreFollowsMentionsAndClosesOnAPullPastFifty) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  // Only the id is given; the name has to be loaded from the site, which is why the test waits for
  // a label that isn't empty.
  screen->selectedUserModel({"3", "", "", "", ""});
  ASSERT_EQ(cards().size(), 1u);
  auto* card = cards().front();
  ASSERT_TRUE(pumpUntil([&] { return !card->inforView()->nameLabel()->text().empty(); }));
  EXPECT_EQ(card->inforView()->nameLabel()->text(), hvtest::kXiaoHong);
  ui::testing::advanceTime(0.7);
  // The base fixture sets a screen height of 667, so the middle is at 333.5.
  EXPECT_NEAR(card->inforView()->centerY(), 667 / 2.0, 1) << "the card rose into the middle";
  // Taken before the tap, so that exactly one more follow request has to show.
  const auto follows = site().requestsTo("URL_SUFFIX_ADD_FOCUS").size();
  ui::testing::tap(card->inforView()->followButton());
  ASSERT_TRUE(pumpUntil([&] { return !card->inforView()->unfollowButton()->isHidden(); }));
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_ADD_FOCUS").size(), follows + 1);
  EXPECT_FALSE(card->inforView()->avatarSign()->isHidden());

  ui::Point target;
  // Setting the offset alone doesn't end a drag, so the delegate call is made by hand. A negative
  // offset is a pull downwards: 50 is the last value that bounces back and 51 the first that
  // closes.
  card->contentView()->setContentOffset({0, -50});
  card->scrollViewWillEndDragging(*card->contentView(), {}, target);
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(cards().size(), 1u) << "fifty points bounce back";
  card->contentView()->setContentOffset({0, -51});
  card->scrollViewWillEndDragging(*card->contentView(), {}, target);
  ui::testing::advanceTime(0.4);
  pumpUntil([&] { return cards().empty(); });
  EXPECT_TRUE(cards().empty()) << "fifty-one close the card";

  // The earlier card is gone and its pointer with it, so card is fetched again for the new one.
  screen->selectedUserModel({"3", "", "", "", ""});
  card = cards().front();
  ASSERT_TRUE(pumpUntil([&] { return !card->inforView()->nameLabel()->text().empty(); }));
  ui::testing::advanceTime(0.7);
  ui::testing::tap(card->inforView()->atButton());
  EXPECT_EQ(screen->messageView()->textView()->text(), std::string("@") + hvtest::kXiaoHong + " ");
  EXPECT_TRUE(screen->messageView()->textView()->isFirstResponder());
}

TEST_F(ZVWatchScreenChatTest, BackFromTheBackgroundANewStripFillsFromTheRejoinedRoom) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto& app = ui::Application::shared();
  app.setApplicationState(ui::Application::State::Inactive);
  // Leaving the foreground removes the strip at once, so a pointer taken before this is no longer
  // valid.
  EXPECT_EQ(screen->chatRoomView(), nullptr);
  app.setApplicationState(ui::Application::State::Active);
  // The new strip exists as soon as the application is active but is empty until the room is
  // joined again and its viewers are loaded.
  auto* strip = screen->chatRoomView();
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->headViews().empty());
  ASSERT_TRUE(pumpUntil([&] {
    ui::testing::advanceTime(0.5);
    return !strip->headViews().empty();
  }));
  EXPECT_GT(strip->chatUserCount(), 999);
}

TEST_F(ZVWatchScreenChatTest, ALeaveTheSiteHearsLateNeverUndoesTheRejoinAfterIt) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  // Set before the application leaves the foreground, so that the leave request is the one held
  // back.
  site().inject("/zorvikApi/talk/quitChatroom.json", {.held = true, .times = 1});
  auto& app = ui::Application::shared();
  app.setApplicationState(ui::Application::State::Inactive);
  app.setApplicationState(ui::Application::State::Active);
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));  // time for a rejoin to overtake the leave
  site().releaseHeld();
  auto* strip = screen->chatRoomView();
  ASSERT_TRUE(pumpUntil([&] {
    ui::testing::advanceTime(0.5);
    return !strip->headViews().empty();
  }));
  // Presence is stored under the member's live id, not the forum uid 2, so that id is looked up
  // first.
  const auto ownLiveId = forumsite::SiteLive::liveUserOf(site().db(), 2);
  ASSERT_TRUE(ownLiveId);
  // One row has to remain: a late leave handled after the rejoin would have deleted it.
  EXPECT_EQ(site().db().query("SELECT 1 FROM live_presence WHERE live_id = ?", {*ownLiveId}).size(), 1u)
      << "the site still counts the member in the room";
}

TEST_F(ZVWatchScreenChatTest, OpenedBeforeAnyChatTokenTheScreenJoinsOnceOneCame) {
  // The base fixture waits until a token is stored, so it is removed here to open the screen
  // without one.
  hv::HVSecretStore::instance().remove("im_token");
  ASSERT_NE(watching(), nullptr);
  EXPECT_TRUE(hv::HVSecretStore::instance().load("im_token").has_value());
}

// The site stopped while a room opens, long enough for the broker to drop the site's own connections, then going
// on: the chat token handed out then opens the member's chat account, and a line goes.
TEST_F(ZVWatchScreenChatTest, AfterTheSiteStalledWhileARoomOpenedItsChatConnectsAndALineGoes) {
  hv::HVSecretStore::instance().remove("im_token");  // a first visit: the token is asked for once the room is in
  site().inject("/zorvikApi/live/getHvVideo.json", {.held = true, .times = 1});
  auto* screen = open("1001");
  // The request has reached the site and is being held, so the connections are dropped while the
  // room is still opening.
  ASSERT_TRUE(pumpUntil([&] { return !site().requestsTo("/zorvikApi/live/getHvVideo.json").empty(); }));
  stack_->dropSiteConnections();
  site().releaseHeld();
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(joined()) << "the chat connected once the site went on";
  auto* chat = screen->messageView();
  ui::testing::tap(screen->chatButton());
  ui::testing::typeText(chat->textView(), "停过之后");
  ui::testing::tap(chat->sendBtn());
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "MESSAGE", "31001") == 1; }));
  EXPECT_TRUE(pumpUntil([&] { return listed(*chat, "停过之后"); }));
  // An empty list shows that the line went without the notice a refused line brings.
  EXPECT_TRUE(toasts.empty());
}

TEST_F(ZVWatchScreenChatTest, BrokenChatLinesAreDroppedOrShownAsText) {
  auto* screen = watching();
  ASSERT_NE(screen, nullptr);
  auto* chat = screen->messageView();
  auto line = viewerLine("MESSAGE");
  line["content"] = "<script>alert(1)</script>";
  // A number where text is expected has to show as "12" instead of costing the line.
  line["name"] = 12;
  stack_->publishAs(kOtherChatViewer, "31001", line);
  // The command is an array and the openId is null, so the line can't be told apart as any kind
  // and has to be dropped without stopping the ones after it.
  stack_->publishAs(kOtherChatViewer, "31001", {{"command", boost::json::array{1}}, {"openId", nullptr}});
  // This line goes last, so once its JOIN shows, the two before it have been dealt with. Its
  // openId isn't a number, yet the join still appears in the chat.
  stack_->publishAs(kOtherChatViewer, "31001",
                    {{"command", "JOIN"}, {"forumKey", hv::ZVForumKey().value_or("")}, {"openId", "x"}});
  const auto shown = [&](const std::string& command) {
    return std::count_if(chat->messageList().begin(), chat->messageList().end(),
                         [&](const hv::ZVChatMessageModel& m) { return m.command == command; });
  };
  ASSERT_TRUE(pumpUntil([&] {
    ui::testing::advanceTime(0.05);
    return shown("JOIN") == 1;
  }));
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  ui::testing::advanceTime(0.05);
  EXPECT_EQ(shown("MESSAGE"), 1) << "a line shows once, though the room keeps it as its last";
  // Index 3 means that three other lines stand ahead of it in the list; at() throws if the list is
  // shorter.
  EXPECT_EQ(chat->messageList().at(3).content, "<script>alert(1)</script>") << "shown as text";
  EXPECT_EQ(chat->messageList().at(3).name, "12");
}

}  // namespace
