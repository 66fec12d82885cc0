/*
 * Takes the watch screen through its life: loading a video, joining its chat room, playing,
 * obeying the anchor's controls, and leaving again by button, key or loss of the foreground. The
 * live tests go in a fixed order: open the screen, wait for the video to load, wait for the join,
 * and only then act. What the screen did is read from outside as well, from the requests the site
 * received and the lines seen in the chat room. The first two tests play a real stream; the others
 * that open a live video use fake players, whose states and times the test sends itself.
 */
#include "live/ZVPlayViewController.h"

#include <gtest/gtest.h>

#include "ZVWatchScreenTest.h"
#include "SiteLive.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVLiveVideoListService.h"
#include "core/HVOperationQueue.h"
#include "core/HVRecordingAnalytics.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVSlipNavigationController.h"
#include "live/ZVChatRoomMessageView.h"
#include "platform/StatusBar.h"
#include "live/ZVUserInfoView.h"
#include "live/ZVLiveShowExtendViewPlayErrView.h"
#include "live/ZVLiveShowPhotoBrowseView.h"
#include "live/ZVLiveShowVideoInfoViewStyle2.h"
#include "live/ZVRtmpPlayView.h"
#include "platform/Application.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/FakeMediaPlayer.h"
#include "platform/testing/Testing.h"
#include "support/HelperProcess.h"
#include "support/MappedLibraries.h"

namespace {

using hv::ZVPlayViewController;
using State = ui::MediaPlayer::State;

// A sender who is neither the logged-in member nor the anchor, used for a control that must be
// ignored.
constexpr std::int64_t kOtherViewer = 880005;

class ZVPlayViewControllerTest : public hvtest::ZVWatchScreenTest {};

TEST_F(ZVPlayViewControllerTest, ALiveVideoPlaysTheIngestsPictureJoinsItsRoomAndThePillGoes) {
  // The stream has to be running before the screen opens, since this test waits for a real picture
  // from it.
  stack_->startVideo("1001");
  auto* screen = open("1001");
  ASSERT_TRUE(loaded());
  EXPECT_EQ(site().requestsTo("/zorvikApi/live/getHvVideo.json").size(), 1u);
  ASSERT_TRUE(joined());
  // The screen's own lines in the room, such as the join, must carry no "content" field. Lines
  // from other senders are left out of the check.
  for (const auto& line : stack_->observed()) {
    if (line.senderId == ownId_) {
      EXPECT_FALSE(line.message.contains("content"));
    }
  }
  EXPECT_EQ(screen->joinedRoom(), "31001");
  EXPECT_EQ(screen->coverView(), nullptr) << "given only its id, the video has no cover to show";
  ASSERT_TRUE(pumpUntil([&] { return !screen->waitView(); }, std::chrono::seconds(20)))
      << "the waiting pill goes once the stream plays";
  // The pill goes on the player's state, while the first picture may come a little later, so it
  // has a wait of its own.
  ASSERT_TRUE(pumpUntil([&] { return !screen->playView()->image().isNull(); }, std::chrono::seconds(10)));
  EXPECT_EQ(screen->playView()->rtmpURL(), stack_->stream().base() + "/cam1001");
  EXPECT_EQ(screen->infoView()->userNameLabel()->text().empty(), false);
  EXPECT_FALSE(screen->shareButton()->isHidden());
  EXPECT_TRUE(screen->errView()->isHidden());
  EXPECT_TRUE(screen->netErrView()->isHidden());

  screen->goBack();
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "EXIT") == 1; }));
  // The EXIT line in the room and the request to the site are two separate signs of leaving.
  // Waiting for the queue makes the count of requests below final.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  EXPECT_EQ(site().requestsTo("/zorvikApi/talk/quitChatroom.json").size(), 1u);
  EXPECT_TRUE(screen->joinedRoom().empty());
}

// The player's libraries are large: the start, the login and the chat room's binding go without them.
TEST_F(ZVPlayViewControllerTest, ThePlayersLibraryIsOpenedByTheFirstLiveVideoAndNotBefore) {
  // A library once loaded may stay mapped for the rest of the process, so an earlier test could
  // spoil the first check. When other tests share the process, this one ends without checking
  // anything.
  if (!hvtest::runsAlone()) return;
  EXPECT_FALSE(hvtest::isMapped("libvlc"));
  stack_->startVideo("1001");
  auto* screen = open("1001");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(pumpUntil([&] { return !screen->playView()->image().isNull(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(hvtest::isMapped("libvlc"));
}

TEST_F(ZVPlayViewControllerTest, FromTheListTheCoverShowsBlurredUnderThePlayerAndTheAnchorsAvatarOpensTheCard) {
  ui::testing::FakeMediaPlayers players;
  struct Sink {
    // Puts the recorder in place for the length of the test. The destructor's body runs before its
    // members are destroyed, so the global pointer is cleared while the recorder still exists.
    Sink() { hv::HVAnalytics::setInstance(&records); }
    ~Sink() { hv::HVAnalytics::setInstance(nullptr); }
    hv::HVRecordingAnalytics records;
  } analytics;
  const auto list = hv::ZVLiveVideoListService().getLiveVideoListDataWithSkipVideoId(std::nullopt, "20");
  ASSERT_TRUE(list && !list->followList.empty());
  const auto video = list->followList.front();
  ASSERT_FALSE(video.icon.empty());
  // Built from the whole video of the list, unlike open(), which passes only an id: the cover
  // needs the video's icon.
  screen_ = std::make_shared<ZVPlayViewController>(video);
  nav_->pushViewController(screen_, false);
  auto* screen = screen_.get();
  auto* cover = screen->coverView();
  ASSERT_NE(cover, nullptr);
  // Centred on a screen of 375 by 667 and larger than it: (375 - 540) / 2 = -82.5 puts 82.5 over
  // each side, and 707 leaves 20 over the top and 20 over the bottom.
  EXPECT_EQ(cover->frame(), (ui::Rect{(375 - 540) / 2.0, -20, 540, 707}));
  const auto layers = screen->view()->subviews();
  // Gives a view's place among the subviews, which are ordered from back to front, so the player
  // has to come exactly one after the cover.
  const auto at = [&](ui::View* view) { return std::find(layers.begin(), layers.end(), view) - layers.begin(); };
  EXPECT_EQ(at(cover) + 1, at(screen->playView())) << "right under the player";
  ASSERT_TRUE(pumpUntil([&] { return !cover->isHidden(); }));
  const QImage shown = cover->image().pixels();
  // The blur grows the picture's canvas, so its corner is clear while the middle stays opaque.
  EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "blurred over its spread";
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2).alpha(), 255);
  EXPECT_NE(screen->waitView(), nullptr) << "no frame yet: the cover shows under the waiting pill";

  ASSERT_TRUE(loaded());
  ui::testing::tap(screen->infoView()->userIconButton());
  // The card is looked for from the window down, because it is not expected inside the room's own
  // view.
  const auto cards = ui::testing::findViews<hv::ZVUserInfoView>(hv::HVAppGlobals::shared().window());
  ASSERT_EQ(cards.size(), 1u) << "the anchor's card";
  EXPECT_EQ(cards.front()->uid(), screen->currentVideoModel()->videoModel.openId);
  EXPECT_FALSE(cards.front()->uid().empty());
  cards.front()->dismiss();

  screen->goBack();
  // The condition is never met, so this simply lets events run for 100 ms before the records are
  // read.
  pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  std::vector<std::string> pages;
  for (const auto& record : analytics.records.records()) {
    // Keeps this page's records only, so that other pages' records cannot disturb the expected
    // pair of one begin and one end.
    if (record.name == ZVPlayViewController::analyticsPageName()) pages.push_back(record.kind + " " + record.name);
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"pageBegin 直播间", "pageEnd 直播间"}));
}

TEST_F(ZVPlayViewControllerTest, TheBackKeysCloseTheAnchorsCardThenLeaveTheRoom) {
  ui::testing::FakeMediaPlayers players;
  auto* screen = open("1001");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(joined());
  auto* window = hv::HVAppGlobals::shared().window();
  // Both back keys go through the same steps: no modifier stands for Escape, Alt for Alt+Left. The
  // room has to be still open after the first round for the second to work.
  for (const auto modifiers : {Qt::NoModifier, Qt::AltModifier}) {
    SCOPED_TRACE(modifiers ? "Alt+Left" : "Escape");
    ui::testing::tap(screen->infoView()->userIconButton());
    ASSERT_EQ(ui::testing::findViews<hv::ZVUserInfoView>(window).size(), 1u) << "the anchor's card";
    ASSERT_TRUE(ui::testing::pressKey(modifiers ? Qt::Key_Left : Qt::Key_Escape, modifiers));
    // Gives the closing animation time to finish, since the card may stay in the window until
    // then.
    ui::testing::advanceTime(1);
    EXPECT_TRUE(ui::testing::findViews<hv::ZVUserInfoView>(window).empty()) << "the card closes";
    EXPECT_EQ(nav_->topViewController(), screen_.get()) << "the room stays";
  }
  // With no card left to close, the same key now acts on the room itself.
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  ui::testing::advanceTime(1);
  EXPECT_NE(nav_->topViewController(), screen_.get());
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "EXIT") == 1; })) << "the room is left as its close button leaves it";
}

// The open input hides the foot's buttons, the close button among them: the back keys close the input first.
TEST_F(ZVPlayViewControllerTest, TheBackKeysCloseTheChatInputThenLeaveTheRoom) {
  ui::testing::FakeMediaPlayers players;
  auto* screen = open("1001");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(joined());
  auto* chat = screen->messageView();
  for (const auto modifiers : {Qt::NoModifier, Qt::AltModifier}) {
    SCOPED_TRACE(modifiers ? "Alt+Left" : "Escape");
    ui::testing::tap(screen->chatButton());
    // The input has to hold the focus before the key is pressed, or the press would not test the
    // open input at all.
    ASSERT_TRUE(chat->textView()->isFirstResponder());
    ASSERT_TRUE(ui::testing::pressKey(modifiers ? Qt::Key_Left : Qt::Key_Escape, modifiers));
    ui::testing::advanceTime(1);
    EXPECT_TRUE(chat->inputViewBox()->isHidden()) << "the input closes";
    EXPECT_FALSE(screen->chatButton()->isHidden()) << "the foot's buttons come back";
    EXPECT_EQ(nav_->topViewController(), screen_.get()) << "the room stays";
  }
  // The input is closed by now, so this press goes to the room and leaves it.
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  ui::testing::advanceTime(1);
  EXPECT_NE(nav_->topViewController(), screen_.get());
}

TEST_F(ZVPlayViewControllerTest, LeavingTheRoomPutsBackTheStatusBarStyleItFound) {
  ui::testing::FakeMediaPlayers players;
  // The room sets the light style itself, so starting from the light one alone could not tell a
  // style put back from one left as it was. The default style shows the difference.
  for (const auto style : {ui::StatusBarStyle::LightContent, ui::StatusBarStyle::Default}) {
    ui::StatusBar::setStyle(style);
    auto* screen = open("1001");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(ui::StatusBar::style(), ui::StatusBarStyle::LightContent);
    ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
    ui::testing::advanceTime(1);
    ASSERT_NE(nav_->topViewController(), screen);
    EXPECT_EQ(ui::StatusBar::style(), style);
  }
}

// The room takes no drag from the left edge while it is up; once it is left, the next screen does again.
TEST_F(ZVPlayViewControllerTest, AfterTheRoomIsLeftAnEdgeDragTakesTheNextScreenBack) {
  ui::testing::FakeMediaPlayers players;
  // The drag from the edge is a matter of this navigation controller, so it replaces the
  // fixture's. The window and the app's globals are both given the new one, so that neither goes
  // on using the old.
  nav_ = std::make_shared<hv::HVSlipNavigationController>(tabBar_);
  nav_->setNavigationBarHidden(true, false);
  window_->setRootViewController(nav_);
  hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
  // The first move covers just the distance the recogniser needs to start, and the second adds 200
  // points of real drag. Time passes between the touches as it would between frames, and the last
  // second lets the screen finish sliding.
  const auto dragFromTheEdge = [this] {
    auto& touches = ui::TouchDispatcher::shared();
    const double start = ui::PanGestureRecognizer::kStartDistance;
    touches.begin(*window_, {5, 300});
    ui::testing::advanceTime(1.0 / 60);
    touches.move({5 + start, 300});
    ui::testing::advanceTime(1.0 / 60);
    touches.move({205 + start, 300});
    touches.end({205 + start, 300});
    ui::testing::advanceTime(1);
  };
  auto* screen = open("1001");
  ASSERT_TRUE(loaded());
  // The same drag is used before and after the room is left, so its failure here is due to the
  // room and not to the gesture.
  dragFromTheEdge();
  ASSERT_EQ(nav_->topViewController(), screen) << "the room stays";
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  ui::testing::advanceTime(1);
  ASSERT_EQ(nav_->viewControllers().size(), 1u);
  // A plain screen over the root, pushed with animation and given a second to arrive. If the room
  // had left the edge drag switched off, the drag below would not bring the stack back to one.
  nav_->pushViewController(std::make_shared<ui::ViewController>(), true);
  ui::testing::advanceTime(1);
  dragFromTheEdge();
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(ZVPlayViewControllerTest, OnlyTheAnchorsStreamControlsCountAndTheyBecomeOverlays) {
  ui::testing::FakeMediaPlayers players;
  auto* screen = open("1001");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(joined());
  auto& player = *players.last();
  // The fake player moves only when told: the playing state and a first time stand for a stream
  // that has begun, which takes the waiting pill away.
  player.sendState(State::Playing);
  player.sendTime(1);
  ui::testing::pumpEvents();
  EXPECT_EQ(screen->waitView(), nullptr);

  const auto anchor = std::stoll(screen->currentVideoModel()->videoModel.userId);
  stack_->publishAs(kOtherViewer, "31001", command("FORCECLOSE"));  // a viewer's forged control
  // Sent after the forged control into the same room. Once this one has taken effect the forged
  // one has had its turn, so the checks below can show that it did nothing.
  stack_->publishAs(anchor, "31001", command("INTERRUPT"));
  ASSERT_TRUE(pumpUntil([&] { return screen->playView()->chatRoomCommand() != 0; }));
  EXPECT_EQ(screen->playView()->chatRoomCommand(), hv::ZVRtmpPlayView::kCommandInterrupt);
  ui::testing::pumpEvents();
  // A forced close pauses the player, as the anchor's own does further down, so a count of zero
  // shows the forged one was ignored.
  EXPECT_EQ(player.pauses, 0) << "the viewer's forced close came first and did nothing";
  EXPECT_TRUE(screen->errView()->isHidden());
  // The interruption alone shows no overlay. The player sends no new time after 1, and only when
  // the clock has moved on without one does the overlay appear.
  ui::testing::advanceTime(2);
  ui::testing::advanceTime(2);  // the stream stalled since the interruption
  ASSERT_FALSE(screen->errView()->isHidden());
  EXPECT_EQ(screen->errView()->inforLabel()->text(), "主播网络中断，请稍候");
  // This overlay lets touches through, since the stream may come back. The one for an ended video
  // takes them, because its icon is the way out.
  EXPECT_FALSE(screen->errView()->isUserInteractionEnabled());

  stack_->publishAs(anchor, "31001", command("FORCECLOSE"));
  ASSERT_TRUE(pumpUntil([&] { return screen->playView()->chatRoomCommand() == hv::ZVRtmpPlayView::kCommandForceClose; }));
  ui::testing::pumpEvents();
  EXPECT_EQ(screen->errView()->inforLabel()->text(), "直播已结束");
  EXPECT_TRUE(screen->errView()->isUserInteractionEnabled());
  EXPECT_EQ(player.state(), State::Paused);
  ui::testing::tap(screen->errView()->iconButton());
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "EXIT") == 1; })) << "the ended overlay's icon leaves";
  EXPECT_TRUE(pumpUntil([&] { return nav_->topViewController() != screen; }));
}

TEST_F(ZVPlayViewControllerTest, AnExpiredTokenBindsAgainAfterGrowingWaitsAndThenPlays) {
  ui::testing::FakeMediaPlayers players;
  // The member's token is expired before the screen opens, so the first request for the video is
  // refused and the screen has to bind again.
  forumsite::SiteLive::expireTokensOf(site().db(), 2);
  auto* screen = open("1001");
  ASSERT_TRUE(pumpUntil([&] { return screen->requestCount() == 1; }));
  // Binds made before the retry are counted here, so that the checks below see only the new one.
  const auto binds = site().requestsTo("/zorvikApi/user/loginBindHv.json").size();
  // The first wait is one second: after 0.9 nothing may have been sent, and the next 0.1 makes the
  // retry due.
  ui::testing::advanceTime(0.9);
  EXPECT_EQ(site().requestsTo("/zorvikApi/user/loginBindHv.json").size(), binds);
  ui::testing::advanceTime(0.1);
  ASSERT_TRUE(loaded()) << "bound again, the retry loads the video";
  EXPECT_EQ(site().requestsTo("/zorvikApi/user/loginBindHv.json").size(), binds + 1);
  // The refused request and the one that succeeded after the new bind.
  EXPECT_EQ(site().requestsTo("/zorvikApi/live/getHvVideo.json").size(), 2u);
  ASSERT_NE(players.last(), nullptr);
  EXPECT_EQ(players.last()->address, stack_->stream().base() + "/cam1001");
}

TEST_F(ZVPlayViewControllerTest, TenExpiredRepliesAreRetriedAndTheEleventhIsNot) {
  // Exactly eleven refusals are prepared. A twelfth request would get the site's real answer and
  // raise the counts checked at the end.
  site().inject("/zorvikApi/live/getHvVideo.json",
                {.body = R"({"rs":0,"errorCode":"02000101","errorDesc":"过期","type":1})", .times = 11});
  auto* screen = open("1001");
  double wait = 1;
  for (int reply = 1; reply <= 11; ++reply) {
    // The reply has to be counted and the queue empty before time moves, or the advance could come
    // before the next retry was set up.
    ASSERT_TRUE(pumpUntil([&] { return screen->requestCount() == reply && hv::HVOperationQueue::GlobalQueue().operationCount() == 0; })) << reply;
    ui::testing::advanceTime(wait);
    // Follows the screen's growing waits: 1, 2, 4, 8, 16, and then 30, because 32 is over the
    // limit. After the eleventh reply the clock still moves 30 seconds, enough for a further retry
    // to show itself.
    wait = std::min(wait * 2, 30.0);
  }
  pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
  EXPECT_EQ(site().requestsTo("/zorvikApi/live/getHvVideo.json").size(), 11u);
  EXPECT_EQ(screen->requestCount(), 11);
}

TEST_F(ZVPlayViewControllerTest, AVideoOffTheAirShowsItsPhotosAndJoinsNothing) {
  ui::testing::FakeMediaPlayers players;
  // The site has this video as one that is over, with three photos. The chat, the share button and
  // the player must all be missing, while the close button has to stay as a way out.
  auto* screen = open("1004");
  ASSERT_TRUE(loaded());
  auto* photos = screen->photoBrowseView();
  ASSERT_NE(photos, nullptr);
  EXPECT_EQ(photos->items().size(), 3u);
  EXPECT_EQ(photos->pageLabel()->text(), "1/3");
  EXPECT_FALSE(photos->timeLabel()->text().empty());
  EXPECT_TRUE(screen->shareButton()->isHidden());
  EXPECT_TRUE(screen->chatButton()->isHidden());
  EXPECT_EQ(screen->messageView(), nullptr) << "no chat off the air";
  EXPECT_EQ(screen->chatRoomView(), nullptr);
  EXPECT_FALSE(screen->closeButton()->isHidden());
  EXPECT_EQ(screen->waitView(), nullptr);
  EXPECT_EQ(players.count(), 0u) << "no stream";
  EXPECT_TRUE(screen->joinedRoom().empty());
  // One photo takes the screen's width less 30, so two strides bring up the third photo.
  const double stride = ui::Screen::main().bounds().width() - 30;
  photos->scrollView()->setContentOffset({2 * stride, 0});
  EXPECT_EQ(photos->pageLabel()->text(), "3/3");
  // An offset left of the first photo, as when the row is pulled past its end, is not taken as a
  // page, so the label keeps what it showed before.
  photos->scrollView()->setContentOffset({-20, 0});
  EXPECT_EQ(photos->pageLabel()->text(), "3/3");
  // On a live video this pair leaves the room and joins it again; here no room was joined, so
  // neither step may start one.
  ui::Application::shared().setApplicationState(ui::Application::State::Inactive);
  ui::Application::shared().setApplicationState(ui::Application::State::Active);
  EXPECT_TRUE(screen->joinedRoom().empty()) << "the app's state moves nothing off the air";
  screen->goBack();
  // Drains the queue first, so that a request to quit the room would already be in the site's list
  // when its absence is checked.
  pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
  EXPECT_EQ(seen(ownId_, "EXIT"), 0u);
  EXPECT_TRUE(site().requestsTo("/zorvikApi/talk/quitChatroom.json").empty());
}

TEST_F(ZVPlayViewControllerTest, LeavingTheForegroundLeavesTheRoomAndReturningJoinsItAgain) {
  ui::testing::FakeMediaPlayers players;
  auto* screen = open("1001");
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(joined());
  auto& app = ui::Application::shared();
  // Becoming inactive is enough to leave the room and stop the player; the app need not reach the
  // background.
  app.setApplicationState(ui::Application::State::Inactive);
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "EXIT") == 1; }));
  EXPECT_TRUE(screen->joinedRoom().empty());
  EXPECT_FALSE(players.last()->isPlaying());
  app.setApplicationState(ui::Application::State::Active);
  // The room's id is back as soon as the state changes, but the line in the room takes time, so
  // the second JOIN is waited for.
  EXPECT_EQ(screen->joinedRoom(), "31001");
  ASSERT_TRUE(pumpUntil([&] { return seen(ownId_, "JOIN") == 2; }));
  EXPECT_TRUE(players.last()->isPlaying());
}

TEST_F(ZVPlayViewControllerTest, TheHeaderShowsThePlaceAtTheRightEdgeOrTheHiddenPlaceText) {
  // The header is tested alone, without a screen or a video. Its label changes width with the
  // text, so the checks look at the right edge, 375 - 20 = 355, and not at where it starts.
  hv::ZVLiveShowVideoInfoViewStyle2 header({0, 20, 375, 40});
  EXPECT_EQ(header.peopleLabel()->frame().maxX(), 375 - 20) << "unfilled, the empty label sits at the edge";
  // The second pair has no place: the header then shows a fixed text of its own instead of an
  // empty label.
  for (const auto& [place, shown] : {std::pair<std::string, std::string>{"上海市黄浦区", "上海市黄浦区"}, {"", "火星"}}) {
    header.setLocation(place, "主播", "标题", "", "999");
    EXPECT_EQ(header.peopleLabel()->items().at(0)->titleLabel()->text(), shown);
    EXPECT_DOUBLE_EQ(header.peopleLabel()->frame().maxX(), 375 - 20);
  }
  int taps = 0;
  header.setUserIconButtonCallBlock([&] { ++taps; });
  ui::testing::tap(header.userIconButton());
  EXPECT_EQ(taps, 1);
}

}  // namespace
