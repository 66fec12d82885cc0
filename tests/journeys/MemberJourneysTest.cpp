// A member's roads through the client in a real window, as steps of one start in their written order.
#include "journeys/JourneyScreens.h"
#include "journeys/JourneyTest.h"

#include <QByteArray>
#include <algorithm>

#include "SiteTopicPage.h"
#include "SiteTopics.h"
#include "support/SilentSite.h"
#include "support/TempDir.h"

namespace journey {
namespace {

namespace S = screens;

// The first two faces of the emoticon pages.
constexpr const char* kFirstEmoticon = "[微笑]";
constexpr const char* kSecondEmoticon = "[大笑]";
const QRect kAlbumFirstTile{4, 68, 118, 118};

// The publish tab's menu: its 拍照 and 语音 buttons, the first a blue circle.
const QPoint kPublishTabButton{188, 640};
const QPoint kQuickCamera{125, 488};
const QRect kQuickCameraCircle{100, 450, 50, 50};
const QPoint kQuickVoice{250, 488};
const QPoint kQuickText{125, 388};
// The quick composer: its bar's title picks the board from the two its button offers, and its text, with no
// title row above it, scrolls up under the bar once focused.
const QPoint kQuickBoardPicker{187, 42};
const QPoint kQuickSecondBoard{187, 154};
const screens::Field kQuickComposerText{{187, 110}, {6, 64, 363, 60}};
// The camera screen: black under the viewfinder, the drawn scene's sun in it, the cancel button.
const QRect kCameraFoot{0, 560, 375, 100};
const QRect kDrawnSun{230, 100, 100, 100};
const QColor kSunYellow{255, 212, 76};
const QPoint kCameraCancel{40, 617};
// The composer's hold-to-talk button, and the toast in the middle of the window.
const QPoint kHoldToTalk{187, 589};
const QRect kToast{80, 316, 215, 34};
const QColor kToastDark{62, 62, 62};
// How much of a board's ad slot its web ad fills with orange, and of the navigation bar a screen draws blue.
constexpr int kWebAdPixels = 2000;
constexpr int kBarPixels = 10000;
// The navigation bar's blue under an alert's cover, and an alert's second button.
const QColor kBlueUnderAlert{18, 82, 137};
const QPoint kAlertSecondButton{255, 360};
// The topic's open reply input: its send button beside it, and how much typed words darken its field.
const QPoint kReplySend{340, 647};
constexpr int kTextPixels = 60;

class MemberJourneys : public JourneyTest {
 protected:
  void openFirstBoard() {
    openTab(S::kBoardsTab);
    ASSERT_TRUE(opens(S::kFirstBoard)) << "the board did not open";
  }

  // From a picture row's add button or a panel's picture button: the album, its one photo, done.
  void pickThePhoto(QPoint source) {
    ASSERT_TRUE(opens(source)) << "the album did not open";
    ASSERT_TRUE(shows(kAlbumFirstTile, kPhotoGreen, 5000)) << "the album does not show the library's photo";
    tap(S::kAlbumFirstPhoto);
    ASSERT_TRUE(opens(S::kAlbumDone)) << "the album did not close";
  }

  // The strip over the open panel holds one photo: its thumbnail, and the frame's foot under it where a photo of
  // the page behind would go on.
  bool showsOneStripPhoto() {
    return shows(S::kReplyStripPhoto, kPhotoGreen, 1500) && shows(S::kReplyStripFoot, S::kStripFrame, 200);
  }

  // The picture the site keeps under an attachment address (".../attachment/<id>.jpg").
  QImage attachedPicture(const std::string& address) {
    const auto slash = address.find_last_of('/');
    const auto id = std::atoll(address.c_str() + slash + 1);
    const auto rows = site().db().query("SELECT data_hex FROM attachments WHERE id = ? AND uid = ?", {id, member()});
    if (rows.empty()) return {};
    const auto& hex = rows.front().at("data_hex").as_string();
    return QImage::fromData(QByteArray::fromHex(QByteArray(hex.data(), static_cast<qsizetype>(hex.size()))));
  }

  // From the tabs: the publish tab's menu, then one of its buttons, whose composer opens.
  void openQuickPost(QPoint button) {
    backToTabs();
    tap(kPublishTabButton);
    ASSERT_TRUE(shows(kQuickCameraCircle, S::kBlue, 1000)) << "the publish menu did not open";
    standsStill();
    ASSERT_TRUE(opens(button)) << "the quick post's composer did not open";
  }

  // Article 3's comment list, reached through a push as a member taps its notice.
  void openCommentList() {
    handPush(R"({"type":"Article","articleId":3})");
    ASSERT_TRUE(opens(S::kPushAlertOpen)) << "the article did not open";
    ASSERT_TRUE(opens(S::kBarRightButton)) << "the comment list did not open";
    ASSERT_TRUE(asked("URL_SUFFIX_COMMENT_LIST")) << "the comment list asked for no comments";
  }

  static bool isPhotoGreen(const QImage& picture) {
    if (picture.isNull()) return false;
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return std::abs(middle.red() - kPhotoGreen.red()) + std::abs(middle.green() - kPhotoGreen.green()) +
               std::abs(middle.blue() - kPhotoGreen.blue()) <= 24;
  }

  // The content of the member's latest post that holds the text, or "" within the bound.
  std::string memberPostHolding(const std::string& text, bool opening) {
    std::string content;
    waitUntil(
        [&] {
          const auto rows = site().db().query(
              "SELECT content FROM posts WHERE uid = ? AND is_main = ? AND instr(content, ?) > 0 ORDER BY id DESC",
              {member(), opening ? 1 : 0, text});
          if (rows.empty()) return false;
          content = std::string(rows.front().at("content").as_string());
          return true;
        },
        kScreenBound);
    return content;
  }

  std::int64_t postsHolding(const std::string& text) {
    return site()
        .db()
        .query("SELECT COUNT(*) AS n FROM posts WHERE uid = ? AND instr(content, ?) > 0", {member(), text})
        .front()
        .at("n")
        .as_int64();
  }
  std::int64_t messagesHolding(const std::string& text) {
    return site()
        .db()
        .query("SELECT COUNT(*) AS n FROM pm_messages WHERE sender = ? AND content = ?", {member(), text})
        .front()
        .at("n")
        .as_int64();
  }

  // The member's latest message of that type to the friend, or "" within the bound.
  std::string messageToFriend(const std::string& type, std::size_t count) {
    std::string content;
    waitUntil(
        [&] {
          const auto rows = site().db().query(
              "SELECT content FROM pm_messages WHERE sender = ? AND receiver = ? AND type = ? ORDER BY mid DESC",
              {member(), kFriend, type});
          if (rows.size() < count) return false;
          content = std::string(rows.front().at("content").as_string());
          return true;
        },
        kScreenBound);
    return content;
  }
};

// The site stops while the client runs and starts again on its folder: it keeps its data, its chat broker
// answers, and the client's next request is served. First, while the boards tab has never loaded.
TEST_F(MemberJourneys, TheSiteStopsAndStartsAgain) {
  forumsite::NewTopic topic;
  topic.boardId = 2;
  topic.uid = 2;
  topic.userName = "小明";
  topic.title = "停站之前的帖子";
  forumsite::SiteTopics::insertTopic(site().db(), topic, forumsite::SiteTopics::nowMs());
  stopSite();
  ASSERT_NO_THROW(startSite()) << "the site did not start again on its folder";
  EXPECT_NE(forumsite::SiteTopicPage::topicIdOf(site(), "停站之前的帖子"), 0);
  tap(S::tab(S::kBoardsTab));
  EXPECT_TRUE(asked("URL_SUFFIX_BOARDLIST")) << "the client's request after the start was not served";
}

// The first web page of a run, a web ad, shows in the window the member has been looking at: the same native
// window from the tap on the boards tab to a board's ad drawn, and every picture between shows the screens.
TEST_F(MemberJourneys, TheFirstWebPageShowsInTheWindowAlreadyThere) {
  restartClient();
  const auto window = windowId();
  ASSERT_TRUE(window) << "the client's window is not shown";
  tap(S::tab(S::kBoardsTab));
  // Until the boards have come and the list stands still: a tap before lands on nothing.
  QImage last;
  auto frames = film(
      [&last](const QImage& frame) {
        const bool still = frame == last && pixelsNear(frame, S::kFirstBoardPicture, S::kEmptyListGrey) == 0;
        last = frame;
        return frame.isNull() || still;
      },
      kScreenBound);
  if (!frames.back().isNull()) {
    tap(S::kFirstBoard);
    const auto board = film(
        [](const QImage& frame) {
          return frame.isNull() || pixelsNear(frame, S::kBoardAdSlot, S::kWebAdOrange) >= kWebAdPixels;
        },
        kScreenBound);
    frames.insert(frames.end(), board.begin(), board.end());
  }
  EXPECT_EQ(windowId(), window) << "the window was made anew";
  const auto blank = std::find_if(frames.begin(), frames.end(), [](const QImage& frame) {
    return frame.isNull() || pixelsNear(frame, S::kNavigationBar, S::kBlue) < kBarPixels;
  });
  if (blank != frames.end() && !blank->isNull()) keepPicture("blank", *blank);
  ASSERT_TRUE(blank == frames.end()) << "picture " << blank - frames.begin() + 1 << " of " << frames.size()
                                      << " after the first tap "
                                      << (blank->isNull() ? "finds no window" : "shows no screen");
  EXPECT_GE(pixelsNear(frames.back(), S::kBoardAdSlot, S::kWebAdOrange), kWebAdPixels) << "the board shows no web ad";
  backToTabs();
}

// The window leaves its place to the window manager, which puts it wholly on the screen with its title bar and ✕: a
// place asked for, the screen's corner, put them above the screen.
TEST_F(MemberJourneys, TheWindowLeavesItsPlaceToTheWindowManager) { EXPECT_EQ(windowAsksForAPlace(), false); }

TEST_F(MemberJourneys, LogsIn) {
  logIn();
  openTab(S::kMineTab);
  EXPECT_TRUE(shows(S::kCentreName, S::kCentreNameWhite, 20)) << "the centre does not show the member";
}

TEST_F(MemberJourneys, PostsATopicWithAPicture) {
  stayLoggedIn();
  openFirstBoard();
  tap(S::kBoardPublish);
  ASSERT_TRUE(shows(S::kPublishMenuArea, S::kMenuDark, 2000)) << "the publish menu did not open";
  ASSERT_TRUE(opens(S::publishMenuRow(0))) << "the composer did not open";
  typeInto(S::kComposerTitle, "walk title");
  tap(S::kComposerAddPicture);
  settles();
  pickThePhoto(S::kSheetAlbumRow);
  ASSERT_TRUE(shows(S::kComposerFirstPicture, kPhotoGreen, 1000)) << "the picked photo is not in the composer";
  typeInto(S::kComposerText, "walk text");
  tap(S::kBarRightButton);

  ASSERT_TRUE(waitUntil(
      [&] { return !site().db().query("SELECT 1 FROM topics WHERE title = 'walk title'", {}).empty(); }, kScreenBound))
      << "the site stored no topic";
  const auto opening = memberPostHolding("walk text", true);
  const auto picture = opening.find("/attachment/");
  ASSERT_NE(picture, std::string::npos) << "the topic has no picture: " << opening;
  const auto address = opening.substr(0, opening.find('"', picture));
  EXPECT_TRUE(isPhotoGreen(attachedPicture(address))) << "the site keeps another picture than the one picked";
  backToTabs();
}

// The publish tab's menu closed with its ✕ opens whole again and posts: before, the close left its buttons below
// the window, and the menu posted nothing until a restart.
TEST_F(MemberJourneys, PostsFromThePublishMenuOpenedASecondTime) {
  constexpr const char* kText = "walk second opening";
  stayLoggedIn();
  backToTabs();
  tap(kPublishTabButton);
  ASSERT_TRUE(shows(kQuickCameraCircle, S::kBlue, 1000)) << "the publish menu did not open";
  standsStill();
  tap(kPublishTabButton);
  ASSERT_TRUE(shows(S::kPublishTab, S::kBlue, S::kPublishTabPixels)) << "the publish menu did not close";
  standsStill();
  ASSERT_NO_FATAL_FAILURE(openQuickPost(kQuickText));
  ASSERT_TRUE(opens(kQuickBoardPicker)) << "the boards to post in did not open";
  ASSERT_TRUE(opens(kQuickSecondBoard)) << "the composer did not come back with the board";
  typeInto(kQuickComposerText, kText);
  tap(S::kBarRightButton);
  EXPECT_NE(memberPostHolding(kText, true), "") << "the site stored no topic";
  backToTabs();
}

// Before, the ad drew over the menu and its second row could only be tapped blind, into the ad.
TEST_F(MemberJourneys, TapsThePollRowOfThePublishMenuOverAWebAd) {
  stayLoggedIn();
  openFirstBoard();
  ASSERT_TRUE(shows(S::kBoardAdSlot, S::kWebAdOrange, kWebAdPixels)) << "the board shows no web ad";
  tap(S::kBoardPublish);
  const QPoint poll = S::publishMenuRow(1);
  ASSERT_TRUE(S::kBoardAdSlot.contains(poll));
  ASSERT_TRUE(shows(QRect(S::kPublishMenuArea.left(), poll.y() - 10, S::kPublishMenuArea.width(), 20), S::kMenuDark,
                    1000))
      << "the ad draws over the menu's poll row";
  ASSERT_TRUE(shows(QRect(0, S::kBoardAdSlot.top(), S::kPublishMenuArea.left() - 4, S::kBoardAdSlot.height()),
                    S::kWebAdOrange, 2000))
      << "the ad beside the menu went";
  const auto landings = site().requestsTo("/kit/page/land.html").size();
  ASSERT_TRUE(opens(poll)) << "the poll row did not answer";
  EXPECT_TRUE(shows(S::kPollAddOption, S::kPollBlue, 40)) << "the composer that opened is not the poll's";
  EXPECT_EQ(site().requestsTo("/kit/page/land.html").size(), landings) << "the tap reached the ad";
  opens(S::kBarLeftButton);
  backToTabs();
}

TEST_F(MemberJourneys, RepliesWithAnEmoticon) {
  stayLoggedIn();
  openFirstBoard();
  ASSERT_TRUE(opens(S::kBoardFirstTopic)) << "the topic did not open";
  tap(S::kTopicReply);
  settles();
  tap(S::kPanelFace);
  ASSERT_TRUE(shows(S::kEmoticonPages, S::kEmoticonYellow, 3000)) << "the emoticon pages did not open";
  standsStill();
  tap(S::emoticon(0));
  tap(S::kPanelSendOverPages);
  EXPECT_NE(memberPostHolding(kFirstEmoticon, false), "") << "the site stored no reply with the emoticon";
  backToTabs();
}

// A reply with a photo that the site failed to take comes back whole: the photo shows in the panel again and
// the second send takes it to the site.
TEST_F(MemberJourneys, SendsAFailedReplyWithItsPhotoAgain) {
  constexpr const char* kText = "walk photo reply";
  stayLoggedIn();
  openFirstBoard();
  ASSERT_TRUE(opens(S::kBoardFirstTopic)) << "the topic did not open";
  tap(S::kTopicReply);
  settles();
  typeInto(S::kReplyInput, kText);
  tap(S::kPanelPlus);
  settles();
  pickThePhoto(S::kPanelAlbum);
  ASSERT_TRUE(showsOneStripPhoto()) << "the picked photo is not over the panel";

  const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size();
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
  tap(S::kPanelSendOverGrid);
  ASSERT_TRUE(asked("URL_SUFFIX_SEND_ATTACHMENTEX", uploads + 1)) << "the photo's upload was not tried";
  // The failure's alert dims the screen, its bar with it, until a member closes it.
  ASSERT_TRUE(shows(S::kNavigationBar, kBlueUnderAlert, 1000)) << "no word of the failure";
  standsStill();
  key("Escape");
  ASSERT_TRUE(hides(S::kNavigationBar, kBlueUnderAlert)) << "the alert stayed";

  tap(S::kTopicReply);
  settles();
  tap(S::kPanelPlus);
  ASSERT_TRUE(showsOneStripPhoto()) << "the failed reply's photo is not back in the panel";
  standsStill();
  tap(S::kPanelSendOverGrid);
  const auto reply = memberPostHolding(kText, false);
  const auto picture = reply.find("/attachment/");
  ASSERT_NE(picture, std::string::npos) << "the reply sent again has no photo: " << reply;
  const auto address = reply.substr(0, reply.find('"', picture));
  EXPECT_TRUE(isPhotoGreen(attachedPicture(address))) << "the site keeps another picture than the one picked";
  backToTabs();
}

TEST_F(MemberJourneys, SendsAPictureAndAnEmoticonInAChat) {
  stayLoggedIn();
  openTab(S::kMineTab);
  ASSERT_TRUE(opens(S::kFriendsRow)) << "the friends did not open";
  ASSERT_TRUE(opens(S::kFirstListRow)) << "the friend's page did not open";
  ASSERT_TRUE(opens(S::kMemberChat)) << "the chat did not open";
  tap(S::kPanelPlus);
  settles();
  pickThePhoto(S::kPanelPicture);
  const auto address = messageToFriend("image", 1);
  ASSERT_NE(address, "") << "the site got no picture message";
  EXPECT_TRUE(isPhotoGreen(attachedPicture(address))) << "the message carries another picture than the one picked";
  EXPECT_TRUE(shows(S::kConversation, kPhotoGreen, 2000)) << "the chat does not show the picture it sent";

  tap(S::kPanelFace);
  ASSERT_TRUE(shows(S::kEmoticonPages, S::kEmoticonYellow, 3000)) << "the emoticon pages did not open";
  standsStill();
  tap(S::emoticon(1));
  tap(S::kPanelSendOverPages);
  EXPECT_EQ(messageToFriend("text", 1), kSecondEmoticon) << "the site got no emoticon message";
  backToTabs();
}

// The back keys close the sheet in front of a topic first; the topic stays under it.
TEST_F(MemberJourneys, ClosesATopicsShareSheetWithEscape) {
  openFirstBoard();
  ASSERT_TRUE(opens(S::kBoardFirstTopic)) << "the topic did not open";
  const QImage topicBar = picture().copy(S::kNavigationBar);
  tap(S::kTopicShare);
  ASSERT_TRUE(shows(S::kShareSheetFirstTile, S::kShareOrange, 500)) << "the share sheet did not open";
  standsStill();
  key("Escape");
  EXPECT_TRUE(hides(S::kShareSheetFirstTile, S::kShareOrange)) << "the share sheet stayed";
  standsStill();
  EXPECT_EQ(picture().copy(S::kNavigationBar), topicBar) << "the topic went with the sheet";
  backToTabs();
}

TEST_F(MemberJourneys, LogsOut) {
  stayLoggedIn();
  openTab(S::kMineTab);
  ASSERT_TRUE(shows(S::kCentreName, S::kCentreNameWhite, 20)) << "the centre does not show the member";
  tap(S::kManageButton);
  settles();
  tap(S::kManageMenuFirstRow);
  settles();
  tap(S::kAlertFirstButton);
  EXPECT_TRUE(waitUntil([&] { return !memberHasSession(); }, kScreenBound)) << "the site kept the member's session";
  EXPECT_TRUE(hides(S::kCentreName, S::kCentreNameWhite)) << "the centre still shows the member";
  openTab(S::kHomeTab);
  openTab(S::kMineTab);
  EXPECT_TRUE(shows(S::kLoginButtonArea, S::kBlue)) << "the 我的 tab does not ask to log in";
}

// The journeys' machine has no camera and no sound server: 拍照 films a drawn scene rather than doing nothing,
// and hold-to-talk says there is no microphone, still once the finger lifts after a hold longer than the word.
TEST_F(MemberJourneys, TheQuickCameraAndVoiceActWithoutACameraOrAMicrophone) {
  stayLoggedIn();
  ASSERT_NO_FATAL_FAILURE(openQuickPost(kQuickCamera));
  ASSERT_TRUE(shows(kCameraFoot, Qt::black, 20000)) << "拍照 opened no camera";
  EXPECT_TRUE(shows(kDrawnSun, kSunYellow, 3000)) << "the camera shows no drawn scene";
  tap(kCameraCancel);
  ASSERT_TRUE(shows(S::kNavigationBar, S::kBlue, 10000)) << "the camera did not close";
  standsStill();  // the bar shows while the camera still slides away, and a tap then reaches nothing
  ASSERT_TRUE(opens(S::kBarLeftButton)) << "the composer did not close";

  ASSERT_NO_FATAL_FAILURE(openQuickPost(kQuickVoice));
  hold(kHoldToTalk, 3s);
  ASSERT_TRUE(shows(S::kNavigationBar, S::kBlue, 10000)) << "the hold-to-talk overlay did not close";
  EXPECT_TRUE(shows(kToast, kToastDark, 3000, 2s)) << "no word once the finger lifted";
  opens(S::kBarLeftButton);
  backToTabs();
}


// A long pull on the article comment list and its spring back leave the input bar drawn, pull after pull: rows
// moving under the bar covered it in two or three pulls of six, until a short drag.
TEST_F(MemberJourneys, TheCommentListsBarStaysDrawnThroughLongPulls) {
  ASSERT_NO_FATAL_FAILURE(openCommentList());
  const auto loads = site().requestsTo("URL_SUFFIX_COMMENT_LIST").size();
  const QImage bar = picture().copy(S::kCommentBar);
  for (int pull = 1; pull <= 6; ++pull) {
    drag({187, 200}, {187, 640});
    ASSERT_TRUE(asked("URL_SUFFIX_COMMENT_LIST", loads + static_cast<std::size_t>(pull))) << "pull " << pull
                                                                                           << " reloaded nothing";
    standsStill();
    settles();
    if (picture().copy(S::kCommentBar) != bar) {
      keepPicture("pull-" + std::to_string(pull));
      ADD_FAILURE() << "the bar is not drawn after pull " << pull;
    }
  }
  backToTabs();
}

// A second long pull on the article comment list, begun as soon as the first asks the site, lands while the list
// loads or springs back: the client stays (it ran its stack out there), loads once or twice a round, and comes
// to rest as it was.
TEST_F(MemberJourneys, TheCommentListTakesASecondPullWhileItSpringsBack) {
  ASSERT_NO_FATAL_FAILURE(openCommentList());
  standsStill();
  settles();
  // The status bar's clock may turn a minute meanwhile.
  const QRect belowStatusBar(0, 20, 375, 647);
  const QImage atRest = picture().copy(belowStatusBar);
  for (int round = 1; round <= 4; ++round) {
    const auto loads = site().requestsTo("URL_SUFFIX_COMMENT_LIST").size();
    drag({187, 200}, {187, 640});
    ASSERT_TRUE(asked("URL_SUFFIX_COMMENT_LIST", loads + 1)) << "round " << round << " reloaded nothing";
    drag({187, 200}, {187, 640});
    standsStill();
    ASSERT_TRUE(settles()) << "round " << round << ": the window does not come to rest";
    EXPECT_LE(site().requestsTo("URL_SUFFIX_COMMENT_LIST").size(), loads + 2) << "round " << round;
    if (picture().copy(belowStatusBar) != atRest) {
      keepPicture("round-" + std::to_string(round));
      ADD_FAILURE() << "the list is not at rest as it was after round " << round;
    }
  }
  backToTabs();
}

// A slow double tap on 发送 stores one, and its second tap reaches nothing of what the send leaves under it: the
// board's menu of kinds of post, the chat's voice button. On a loaded machine such taps come up to 0.6 s apart.
TEST_F(MemberJourneys, ASlowDoubleTapOnSendStoresOneAndItsSecondTapReachesNothing) {
  stayLoggedIn();
  openFirstBoard();
  const QImage boardBar = picture().copy(S::kNavigationBar);
  for (const auto gap : {400ms, 450ms}) {
    SCOPED_TRACE(std::to_string(gap.count()) + " ms apart");
    const std::string text = "slow double tap on a topic " + std::to_string(gap.count());
    tap(S::kBoardPublish);
    ASSERT_TRUE(shows(S::kPublishMenuArea, S::kMenuDark, 2000)) << "the publish menu did not open";
    ASSERT_TRUE(opens(S::publishMenuRow(0))) << "the composer did not open";
    typeInto(S::kComposerTitle, text);
    typeInto(S::kComposerText, text);
    standsStill();
    doubleTap(S::kBarRightButton, gap);
    ASSERT_NE(memberPostHolding(text, true), "") << "the site stored no topic";
    ASSERT_TRUE(waitUntil([&] { return picture().copy(S::kNavigationBar) == boardBar; }, kScreenBound))
        << "the board is not back under its bar";
    standsStill();
    settles();
    EXPECT_EQ(postsHolding(text), 1);
    if (pixelsNear(S::kPublishMenuArea, S::kMenuDark) > 0) {
      keepPicture("topic-" + std::to_string(gap.count()));
      ADD_FAILURE() << "the second tap opened the board's menu";
      tap(S::kBoardPublish);
      standsStill();
    }
  }
  backToTabs();

  openTab(S::kMineTab);
  ASSERT_TRUE(opens(S::kFriendsRow)) << "the friends did not open";
  ASSERT_TRUE(opens(S::kFirstListRow)) << "the friend's page did not open";
  ASSERT_TRUE(opens(S::kMemberChat)) << "the chat did not open";
  const QImage restingBar = picture().copy(S::kChatBar);
  for (const auto gap : {400ms, 450ms}) {
    SCOPED_TRACE(std::to_string(gap.count()) + " ms apart");
    const std::string text = "slow double tap in a chat " + std::to_string(gap.count());
    typeInto(S::kReplyInput, text);
    standsStill();
    doubleTap(S::kChatSend, gap);
    ASSERT_TRUE(waitUntil([&] { return messagesHolding(text) > 0; }, kScreenBound)) << "the site got no message";
    standsStill();
    settles();
    EXPECT_EQ(messagesHolding(text), 1);
    if (picture().copy(S::kChatBar) != restingBar) {
      keepPicture("chat-" + std::to_string(gap.count()));
      FAIL() << "the input is not as it rests (the second tap switched it to the voice button)";
    }
  }
  backToTabs();
}

// The steps that end the client, each start of it its own: a suite of their own, run as a program of its own.
class ClientEnds : public MemberJourneys {
 protected:
  // The topic's page opened from its board, the reply input at its foot.
  void openFirstTopic() {
    openFirstBoard();
    ASSERT_TRUE(opens(S::kBoardFirstTopic)) << "the topic did not open";
  }
  // The client ended so while a screen holds typed words, and started again on its data folder.
  void endAndStartAgain(Ending how) {
    ASSERT_EQ(endClient(how), 0) << "the client did not end in order";
    startClient();
  }
  // The client ended so, in order and within the time an end may take, whatever the site does.
  void endsInTime(Ending how) {
    const auto ended = endClientTimed(how);
    ASSERT_TRUE(ended) << "the client ran on";
    EXPECT_EQ(ended->status, 0);
    EXPECT_LE(ended->took, kEndBound) << "the end took " << ended->took.count() << " ms";
  }
  std::size_t posts() {
    const auto all = site().requests();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [](const auto& request) { return request.method == "POST"; }));
  }

  static constexpr auto kEndBound = 2s;
};

// Words typed into a topic's reply input and a new topic's composer wait when the member closes the window or the
// desktop ends the client: started again on its data, the reply is in the topic's input and goes from there, the
// topic is in the draft box and goes from there.
TEST_F(ClientEnds, WordsTypedWaitWhenTheWindowClosesOrTheSessionEnds) {
  stayLoggedIn();
  // A tap while the login screen slides away reaches nothing.
  standsStill();
  for (const auto how : {Ending::CloseWindow, Ending::Terminate}) {
    const std::string road = how == Ending::CloseWindow ? "closed" : "terminated";
    SCOPED_TRACE(road);
    const std::string reply = "reply waits " + road, title = "topic waits " + road;
    ASSERT_NO_FATAL_FAILURE(openFirstTopic());
    tap(S::kTopicReply);
    settles();
    typeInto(S::kReplyInput, reply);
    ASSERT_NO_FATAL_FAILURE(endAndStartAgain(how));
    ASSERT_NO_FATAL_FAILURE(openFirstTopic());
    tap(S::kTopicReply);
    settles();
    ASSERT_GE(darkPixelsOf(S::kReplyInput.shows), kTextPixels) << "the topic's input is empty";
    tap(kReplySend);
    EXPECT_NE(memberPostHolding(reply, false), "") << "the site stored no reply";
    backToTabs();

    openFirstBoard();
    tap(S::kBoardPublish);
    ASSERT_TRUE(shows(S::kPublishMenuArea, S::kMenuDark, 2000)) << "the publish menu did not open";
    ASSERT_TRUE(opens(S::publishMenuRow(0))) << "the composer did not open";
    typeInto(S::kComposerTitle, title);
    typeInto(S::kComposerText, title);
    ASSERT_NO_FATAL_FAILURE(endAndStartAgain(how));
    // The next composer offers the new draft first.
    openFirstBoard();
    tap(S::kBoardPublish);
    ASSERT_TRUE(shows(S::kPublishMenuArea, S::kMenuDark, 2000)) << "the publish menu did not open";
    tap(S::publishMenuRow(0));
    ASSERT_TRUE(shows(S::kNavigationBar, kBlueUnderAlert, 1000)) << "no word of the draft";
    standsStill();
    ASSERT_TRUE(opens(kAlertSecondButton)) << "the draft box did not open";
    ASSERT_TRUE(opens(S::kFirstListRow)) << "the draft did not open";
    tap(S::kBarRightButton);
    EXPECT_NE(memberPostHolding(title, true), "") << "the site stored no topic";
    backToTabs();
  }
}


// The site stops answering (it takes every request and holds it) while a board loads (its topics and its ad), and
// again while a reply is on its way: the window's close and SIGTERM each end the client within 2 s, and it starts again once the
// site answers.
TEST_F(ClientEnds, EndsWithinTwoSecondsWhileTheSiteAnswersNothing) {
  // The site's own ads, whose showing is reported to the site as the board opens: an ended client waited on a
  // report the stopped site held.
  site().clearInjections();
  ASSERT_NO_FATAL_FAILURE(restartClient());
  stayLoggedIn();
  standsStill();
  for (const auto how : {Ending::CloseWindow, Ending::Terminate}) {
    SCOPED_TRACE(how == Ending::CloseWindow ? "closed" : "terminated");
    openTab(S::kBoardsTab);
    const auto asked = site().requests().size();
    site().stall();
    tap(S::kFirstBoard);
    const bool loading = waitUntil([&] { return site().requests().size() > asked; }, kScreenBound);
    endsInTime(how);
    site().releaseHeld();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(loading) << "the board asked the site nothing";
    ASSERT_NO_FATAL_FAILURE(startClient());

    ASSERT_NO_FATAL_FAILURE(openFirstTopic());
    tap(S::kTopicReply);
    settles();
    // A reply on its way when the last run ended waits in the input, and goes again.
    if (darkPixelsOf(S::kReplyInput.shows) < kTextPixels) typeInto(S::kReplyInput, "reply while the site stalls");
    const auto sent = posts();
    site().stall();
    tap(kReplySend);
    const bool sending = waitUntil([&] { return posts() > sent; }, kScreenBound);
    endsInTime(how);
    site().releaseHeld();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sending) << "the reply never reached the site";
    ASSERT_NO_FATAL_FAILURE(startClient());
  }
}

// A first start on a fresh data folder whose site takes requests and answers none: the window closed during the
// splash ends the run within 2 s, and the next start on the folder opens its window and its tabs.
TEST_F(ClientEnds, AWindowClosedWhileAFirstStartWaitsForTheSiteEndsTheRun) {
  stopClient();  // the desk follows one client's window
  hvtest::SilentSite silent;
  hvtest::TempDir fresh;
  ASSERT_NO_FATAL_FAILURE(startClientOn(silent.baseUrl(), fresh.path()));
  ASSERT_TRUE(waitUntil([&] { return silent.connections() > 0; }, kScreenBound)) << "the start asked the site nothing";
  ASSERT_NO_FATAL_FAILURE(endsInTime(Ending::CloseWindow));
  ASSERT_NO_FATAL_FAILURE(startClientOn(site().baseUrl(), fresh.path()));
  EXPECT_TRUE(shows(S::kPublishTab, S::kBlue, S::kPublishTabPixels, 60s)) << "the tabs never showed";
  stopClient();
}

}  // namespace
}  // namespace journey
