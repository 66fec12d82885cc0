// The chat screen and its bubbles against the local site: loading, paging, sending, failing and resending,
// the partner's messages, the banner, the sheets, voice and pictures.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "SiteMessages.h"
#include "SiteVoice.h"
#include "api/HVMsgDBHelper.h"
#include "composer/HVAudioHelper.h"
#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVRouteTargets.h"
#include "messages/HVAlertMessageView.h"
#include "richtext/HVEmojiMarkup.h"
#include "messages/HVMsgChatRoomViewController.h"
#include "messages/HVMsgUserListComponentView.h"
#include "messages/HVMsgUserListTableViewCell.h"
#include "messages/MessageScreensTest.h"
#include "platform/AnimationClock.h"
#include "platform/AudioPlayer.h"
#include "platform/CameraPicker.h"
#include "platform/Pasteboard.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TouchSteps.h"
#include "core/HVBaseDBHelper.h"
#include "core/HVDatabase.h"
#include "screen-support/routed/HoldToTalk.h"
#include "screen-support/routed/PhotoPicking.h"
#include "support/SentFields.h"
#include "support/ShownWhole.h"
#include "widgets/ZLAttributedLabel.h"

namespace hvtest {
namespace {

using forumsite::SiteMessages;
using hv::HVMsgChatRoomTableViewCell;
using hv::HVMsgChatRoomViewController;
using hv::HVMsgModel;

// Builds a message without the site or the table. Source 0 is the member's own and 1 the
// partner's. For an own message status 0 is sent, 1 sending and 2 failed; on a partner's message 1
// means unread. The time is a string of milliseconds.
std::shared_ptr<HVMsgModel> message(const char* type, std::string content, std::int64_t timeMs, int source,
                                    int status = 0) {
  auto msg = std::make_shared<HVMsgModel>();
  msg->type = boost::json::value(type);
  msg->content = boost::json::value(std::move(content));
  msg->time = boost::json::value(std::to_string(timeMs));
  msg->source = source;
  msg->status = status;
  msg->fromUid = "3";
  return msg;
}

// The time of the message before, in the same string form the models carry, as the cell compares
// the two.
HVMsgChatRoomTableViewCell::Time at(std::int64_t ms) { return boost::json::value(std::to_string(ms)); }

double screenWidth() { return ui::Screen::main().bounds().width(); }

// A picture of the library that decodes.
ui::PhotoAsset goodPicture(const ui::testing::GeneratedPhotoLibrary& library) {
  // The generated library holds files that do not decode on purpose, so the first asset not listed
  // as broken is taken.
  for (const auto& asset : ui::PhotoLibrary::shared().assets()) {
    if (std::find(library.broken.begin(), library.broken.end(), asset.fileName()) == library.broken.end()) return asset;
  }
  // With no readable picture the caller gets an empty asset.
  return {};
}

class HVMsgChatRoomCellTest : public MessageScreensTest {};

TEST_F(HVMsgChatRoomCellTest, TheTimeStripShowsOnTheFirstRowPastThreeMinutesAndOnceShownStays) {
  struct Row {
    const char* name;
    std::optional<std::int64_t> before;
    std::int64_t time;
    bool shownEarlier;
    bool strip;
  };
  // The strip needs a gap of more than 180 whole seconds. 10000 and 190000 are exactly 180 apart
  // and get none; 10999 and 191000 are cut to 10 and 191, 181 apart, and get one. The last row is
  // only 10 seconds after its neighbour and keeps its strip just because it was shown before.
  const std::vector<Row> rows{
      {"the first row", std::nullopt, 5000, false, true},
      {"exactly 180 s", 10000, 190000, false, false},
      {"181 s once milliseconds are cut", 10999, 191000, false, true},
      {"179.999 s counts as 180", 10000, 189999, false, false},
      {"shown before a page was inserted above it", 10000, 20000, true, true},
  };
  // One cell serves all the rows, so a strip or an offset left from the row before would be
  // caught.
  HVMsgChatRoomTableViewCell cell("Cell");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto msg = message("text", "你好", row.time, 1);
    msg->isShowTime = row.shownEarlier;
    const auto before = row.before ? at(*row.before) : std::nullopt;
    // The height is asked for before the cell is filled, so it has to reach the same decision
    // about the strip without any view.
    const double height = HVMsgChatRoomTableViewCell::getCellHeight(*msg, before);
    // A one-line bubble takes the least height of 45 plus 18 around it, 63; the strip adds 30,
    // which makes 93 and moves the avatar down by the same 30.
    EXPECT_EQ(height, row.strip ? 93 : 63) << "a one-line text row";
    cell.setItems(msg, before);
    EXPECT_EQ(cell.timeBox()->isHidden(), !row.strip);
    // The decision is written back to the message. That is what keeps the strip in place when an
    // older page later puts a closer neighbour above it.
    EXPECT_EQ(msg->isShowTime, row.strip);
    EXPECT_EQ(cell.headImageView()->y(), row.strip ? 30 : 0);
  }
}

TEST_F(HVMsgChatRoomCellTest, RowHeightsComeFromTheClassAndBubblesSitBySide) {
  struct Row {
    const char* type;
    std::string content;
    int source;
    double height;
    ui::Size bubble;  // 0 width: the text's own
  };
  const std::string longText(200, 'x');
  // A height of 0 marks the text whose height is worked out from its measured lines, and a bubble
  // width of 0 those whose bubble follows the label. The neighbour's time of 99000 is one second
  // earlier, so no height here includes a strip.
  const std::vector<Row> rows{
      {"image", "http://127.0.0.1:1/p.png", 1, 126, {117, 110}}, {"audio", "http://127.0.0.1:1/v.mp3", 0, 63, {127, 35}},
      {"text", "好的", 0, 63, {0, 0}},   {"text", longText, 1, 0, {0, 0}},
      {"mystery", "未知类型的消息", 1, 63, {0, 0}},
  };
  HVMsgChatRoomTableViewCell cell("Cell");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content.substr(0, 20));
    auto msg = message(row.type, row.content, 100000, row.source);
    const double height = HVMsgChatRoomTableViewCell::getCellHeight(*msg, at(99000));
    cell.setItems(msg, at(99000));
    const ui::Rect bubble = cell.contentBox()->frame();
    if (row.height > 0) {
      EXPECT_EQ(height, row.height);
    } else {
      EXPECT_GT(msg->cellHeight, 40) << "a long text wraps";
      // A wrapped text is taller than the least bubble, so the row is simply the text, 20 of
      // padding in the bubble and 18 around it.
      EXPECT_EQ(height, msg->cellHeight + 20 + 18);
    }
    if (row.bubble.width > 0) {
      EXPECT_EQ(bubble.size, row.bubble);
    } else {
      ASSERT_NE(cell.contentLabel(), nullptr) << "an unknown type shows as text";
      // The bubble is wrapped around its label with 27 across and 20 down. The height calculation
      // uses the same 20, so changing one without the other would make rows and bubbles disagree.
      EXPECT_EQ(bubble.width(), cell.contentLabel()->w() + 27);
      EXPECT_EQ(bubble.height(), cell.contentLabel()->h() + 20);
      EXPECT_LE(cell.contentLabel()->w(), HVMsgChatRoomTableViewCell::maxTextWidth());
    }
    if (row.source == 0) {
      // Own rows mirror the partner's: the avatar starts 53 from the right edge and the bubble
      // ends 8 before it, at 61. The partner's bubble starts 61 from the left.
      EXPECT_EQ(bubble.maxX(), screenWidth() - 61);
      EXPECT_EQ(cell.headImageView()->x(), screenWidth() - 53);
    } else {
      EXPECT_EQ(bubble.x(), 61);
      EXPECT_EQ(cell.headImageView()->x(), 8);
    }
  }
}

// Own and partner bubbles draw every character of their text inside the rectangle the bubble was sized to hold,
// on the lines the row's height was measured with.
TEST_F(HVMsgChatRoomCellTest, ABubbleShowsItsWholeText) {
  auto texts = hvtest::textsShownWhole();
  // A line exactly as wide as the limit is the edge case: a rounding difference between measuring
  // and drawing would wrap it and lose the last characters below the bubble.
  texts.push_back(hvtest::lineAsWideAs(HVMsgChatRoomTableViewCell::maxTextWidth(),
                                       ui::Font::systemFont(HVMsgChatRoomTableViewCell::kTextFontSize)));
  HVMsgChatRoomTableViewCell cell("Cell");
  for (const auto& text : texts) {
    for (const int source : {0, 1}) {
      SCOPED_TRACE(text + (source ? " partner" : " own"));
      auto msg = message("text", text, 100000, source);
      // Measuring comes first and leaves its result in cellHeight, which the label drawn
      // afterwards is compared with.
      const double height = HVMsgChatRoomTableViewCell::getCellHeight(*msg, at(99000));
      cell.setItems(msg, at(99000));
      const ui::Rect bubble = cell.contentBox()->frame();
      // The drawn lines can be read only from the attributed label's layout, hence the cast.
      auto* label = dynamic_cast<hv::ZLAttributedLabel*>(cell.contentLabel());
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->h(), msg->cellHeight) << "lines drawn are lines measured";
      // The bubble is never lower than 45. A text 20 high would give 40, is raised to 45 and makes
      // a row of 63; one 60 high gives 80 and a row of 98.
      EXPECT_EQ(height, std::max(msg->cellHeight + 20, 45.0) + 18);
      // The text's room is the bubble less its padding, the same 27 and 20 that were added around
      // the label.
      hvtest::expectDrawnInside(label->layout(), {0, 0, bubble.width() - 27, bubble.height() - 20});
    }
  }
}

TEST_F(HVMsgChatRoomCellTest, BubblesDrawTheirTopEdgeAndTailWhateverTheirSize) {
  struct Row {
    const char* type;
    std::string content;
    int source;
  };
  // The shortest text, a clip and a text of many lines cover the smallest and largest bubbles, as
  // the picture behind them is stretched to each size.
  const std::vector<Row> rows{{"text", "好", 1},  {"text", "好", 0},  {"audio", "http://127.0.0.1:1/v.mp3", 1},
                              {"audio", "http://127.0.0.1:1/v.mp3", 0}, {"text", std::string(300, 'x'), 1}};
  HVMsgChatRoomTableViewCell cell("Cell");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " " + row.content.substr(0, 3) + (row.source ? " partner" : " own"));
    cell.setItems(message(row.type, row.content, 100000, row.source), at(99000));
    auto* box = cell.contentBox();
    // The cap insets are the parts of the picture that do not stretch. If top and bottom together
    // were higher than the bubble, they would overlap and spoil the edge or the tail.
    const auto caps = box->image().capInsets();
    EXPECT_LE(caps.top + caps.bottom, box->h()) << "the picture's fixed parts fit the bubble";
    EXPECT_LE(caps.left + caps.right, box->w());
    // Drawn at scale 2: one pixel is half a point.
    const QImage drawn = box->renderImage(2);
    const int w = drawn.width(), h = drawn.height();
    // Both columns lie four pixels in from the tail's side: 4 from the left for a partner, and w -
    // 5, the mirrored column, for an own bubble.
    const int outer = row.source ? 4 : w - 5;  // beyond the body, where only the tail reaches
    // At scale 2 row 24 is 12 points below the top. Measured from the top and not as a share of
    // the height, it stays right for the tall bubble too.
    EXPECT_GT(qAlpha(drawn.pixel(outer, 24)), 0) << "the tail points at the writer, high on the bubble";
    EXPECT_EQ(qAlpha(drawn.pixel(outer, h - 8)), 0) << "and nowhere lower";
    // The middle column keeps clear of the corners. Row 1 is within the first point, on the edge
    // line, and row 6 is three points down, in the fill.
    const QColor edge = drawn.pixelColor(w / 2, 1), inside = drawn.pixelColor(w / 2, 6);
    EXPECT_GT(edge.alpha(), 0) << "the top edge is drawn";
    EXPECT_NE(edge.rgb(), inside.rgb()) << "as an edge, not covered by the inside";
  }
}

TEST_F(HVMsgChatRoomCellTest, TheStripSaysTheClockForTodayAndTheDateBefore) {
  const QDateTime evening(QDate(2026, 12, 14), QTime(20, 0));
  // The clock is given in seconds while message times are milliseconds. Fixing it at eight in the
  // evening makes both "today" and "yesterday" certain, whatever day the test runs on.
  hv::HVClock::setForTesting([s = evening.toSecsSinceEpoch()] { return static_cast<double>(s); });
  const QLocale locale;
  // The extra 999 milliseconds show that a time between two whole seconds still prints its own
  // minute.
  const auto ms = [](const QDateTime& when) { return std::to_string(when.toMSecsSinceEpoch() + 999); };
  EXPECT_EQ(HVMsgChatRoomTableViewCell::intervalSinceNow(ms(QDateTime(QDate(2026, 12, 14), QTime(9, 5)))),
            (locale.amText() + "09:05").toStdString());
  // The day before gets its month and day in front, and 21:30 turns into 09:30 with the locale's
  // afternoon word.
  EXPECT_EQ(HVMsgChatRoomTableViewCell::intervalSinceNow(ms(QDateTime(QDate(2026, 12, 13), QTime(21, 30)))),
            ("12-13 " + locale.pmText() + "09:30").toStdString());
  // Ten past midnight is the trap of a 12-hour clock: it has to read 12:10 in the morning, not
  // 00:10, and still counts as today.
  EXPECT_EQ(HVMsgChatRoomTableViewCell::intervalSinceNow(ms(QDateTime(QDate(2026, 12, 14), QTime(0, 10)))),
            (locale.amText() + "12:10").toStdString());
  // The clock is shared by the whole program, so the fixed evening must not reach the tests that
  // follow.
  hv::HVClock::setForTesting({});
}

TEST_F(HVMsgChatRoomCellTest, AReusedCellShowsOnlyItsOwnMessageAndASentPhotoDoesNotFlash) {
  const auto library = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
  ui::PhotoLibrary::shared().setFolder(library.folder);
  const auto asset = goodPicture(library);
  HVMsgChatRoomTableViewCell cell("Cell");

  // An own picture still being sent names the library asset, so its bubble shows a local
  // thumbnail, half faded, under a spinner.
  auto sending = message("image", asset.url(), 100000, 0, 1);
  cell.setItems(sending, std::nullopt);
  EXPECT_EQ(cell.contentImageView()->alpha(), 0.5);
  EXPECT_TRUE(cell.loadingView()->isAnimating());
  // Reused for a partner's text before the thumbnail arrives: it never lands there.
  cell.setItems(message("text", "在吗", 100000, 1, 1), std::nullopt);
  EXPECT_FALSE(cell.loadingView()->isAnimating()) << "a partner's unread status is no spinner";
  EXPECT_TRUE(cell.failImageView()->isHidden());
  // A later load of the same picture comes back after the cancelled one would have.
  bool probed = false;
  ui::PhotoLibrary::shared().loadThumbnail(asset, [&](const ui::Image&) { probed = true; });
  // The bubble is checked only after this second load has come back. Checked at once, it would be
  // empty simply because nothing had arrived yet.
  ASSERT_TRUE(pumpUntil([&] { return probed; }));
  EXPECT_TRUE(cell.contentImageView()->isHidden());
  EXPECT_TRUE(cell.contentImageView()->image().isNull());

  // The cell goes back to the sending picture, and this time its thumbnail is allowed to arrive.
  cell.setItems(sending, std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return !cell.contentImageView()->image().isNull(); }));
  const ui::Image thumbnail = cell.contentImageView()->image();
  sending->status = 0;
  // The finished message now names an address that serves no picture. Whatever the bubble shows
  // next cannot come from a download, so it must be the thumbnail it already had.
  sending->content = boost::json::value(site().baseUrl() + "/never-there.png");
  cell.setItems(sending, std::nullopt);
  EXPECT_EQ(cell.contentImageView()->alpha(), 1);
  EXPECT_FALSE(cell.loadingView()->isAnimating());
  EXPECT_TRUE(cell.contentImageView()->image() == thumbnail) << "the picture stays until the upload replaces it";

  sending->status = 2;
  cell.setItems(sending, std::nullopt);
  EXPECT_FALSE(cell.failImageView()->isHidden());
  // The fail icon sits to the left of an own bubble, its right edge 5 before it.
  EXPECT_EQ(cell.failImageView()->frame().maxX(), cell.contentBox()->x() - 5);
  ui::PhotoLibrary::shared().setFolder({});
}

// An own camera photo, sending or failed, is decoded off the main thread once, at about the bubble's pixels, and
// a redraw shows the kept copy at once.
TEST_F(HVMsgChatRoomCellTest, AnOwnCameraPhotoIsDecodedOnceOffTheMainThreadAtTheBubblesSize) {
  // The photo is far larger than a bubble, so decoding it at full size would show in the pixel
  // check below.
  const auto file = tempRoot() / "photo_1.jpg";
  ASSERT_TRUE(ui::testing::drawPhoto(9, {2400, 1800}).save(QString::fromStdString(file.string()), "JPG"));
  HVMsgChatRoomTableViewCell cell("Cell");
  for (const int status : {1, 2}) {
    SCOPED_TRACE(status);
    // Without clearing the cache, the failed photo would find the copy kept from the sending one
    // and the check for an empty picture would fail.
    ui::PhotoLibrary::shared().clearCache();
    auto shot = message("image", file.string(), 100000, 0, status);
    cell.setItems(shot, std::nullopt);
    // Checked right after setItems, before any events run: a picture already there would mean the
    // decoding held up the main thread.
    EXPECT_TRUE(cell.contentImageView()->image().isNull()) << "nothing decoded on the main thread";
    ASSERT_TRUE(pumpUntil([&] { return !cell.contentImageView()->image().isNull(); }));
    const auto pixels = cell.contentImageView()->image().pixelSize();
    EXPECT_LE(std::max(pixels.width, pixels.height), ui::PhotoAsset::kThumbnailPixels);
    // No events are pumped after this second filling, so the picture can only come from the kept
    // copy.
    cell.setItems(shot, std::nullopt);
    EXPECT_FALSE(cell.contentImageView()->image().isNull()) << "a redraw shows the kept copy";
  }
}

// A partner's message of thousands of emoticon tokens costs a bounded bubble: some pictures, a cut text.
TEST_F(HVMsgChatRoomCellTest, AFloodOfEmoticonsDrawsABoundedBubble) {
  std::string flood;
  // Odd tokens are the plain emoticon and even ones name a picture address of their own, 2000
  // different ones, so sharing equal pictures would not be enough to keep the bubble cheap.
  for (int i = 0; i < 4000; ++i) flood += i % 2 ? "[微笑]" : "[ferrun_phiz=http://127.0.0.1:1/e/" + std::to_string(i) + ".gif]";
  auto msg = message("text", flood, 100000, 1);
  auto longer = message("text", flood + flood, 100000, 1);
  HVMsgChatRoomTableViewCell cell("Cell");
  cell.setItems(msg, std::nullopt);
  ASSERT_NE(cell.contentLabel(), nullptr);
  // Each emoticon drawn is a view inside the label, so counting the subviews counts the pictures.
  EXPECT_LE(cell.contentLabel()->subviews().size(), hv::HVEmojiMarkup::kMaxEmoticons);
  // One message has 4000 tokens and the other 8000. Equal heights show that measuring stops at the
  // bound as well, and not just drawing.
  EXPECT_EQ(HVMsgChatRoomTableViewCell::getCellHeight(*msg, std::nullopt),
            HVMsgChatRoomTableViewCell::getCellHeight(*longer, std::nullopt))
      << "past the bound a longer text is no taller";
  EXPECT_LT(cell.contentBox()->h(), 4000);
  EXPECT_EQ(hv::textOf(&*msg->content), flood) << "the message keeps its whole text";
}

class HVMsgChatRoomTest : public MessageScreensTest {
 protected:
  // Runs the chat tests against the local site through the same navigation the app uses. Its
  // helpers open a chat, fetch a row's cell, work the panel and look into the site's table. The
  // order of the teardown matters: the window closes first, then the audio player's factory is
  // dropped, as it may hold references to a finished test's locals, and the base class cleans up
  // last.
  void TearDown() override {
    // The chats go before the heartbeat is reset, so none restarts it afterwards.
    closeWindow();
    ui::AudioPlayer::setFactoryForTesting({});
    MessageScreensTest::TearDown();
  }
  // Pushes the chat and lets its loading finish. The result is null when the top screen is not a
  // chat, which is why the tests assert it before use.
  HVMsgChatRoomViewController* openChat(std::int64_t partner, const std::string& name) {
    hv::HVNavigationHelper::HVNavigationHelperPushToChatRoomWithUid(std::to_string(partner), name, false);
    settle();
    return dynamic_cast<HVMsgChatRoomViewController*>(nav_->topViewController());
  }
  // A table keeps cells only for rows in view, so the row is scrolled there first. That moves the
  // list, and a cell fetched earlier may by then serve another row: fetch it again after anything
  // that reloads or scrolls.
  static HVMsgChatRoomTableViewCell* cellAt(HVMsgChatRoomViewController* chat, int row) {
    chat->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle, false);
    return dynamic_cast<HVMsgChatRoomTableViewCell*>(chat->tableView()->cellForRowAtIndexPath({0, row}));
  }
  // Counts messages on the site with exactly this content, so 0 means never arrived and 2 means
  // sent twice.
  std::size_t onSite(const std::string& content) {
    return site().db().query("SELECT 1 FROM pm_messages WHERE content = ?", {content}).size();
  }
  // "+" and then one of the grid's controls.
  static void tapControl(HVMsgChatRoomViewController& chat, int code) {
    auto* panel = chat.fastPublishView();
    ui::testing::tap(panel->toolView()->moreButton());
    // The grid slides up after the tap on "+"; its controls are tapped once it is in place.
    ui::testing::advanceTime(0.4);
    const auto items = panel->bottomView()->items();
    const auto item = std::find_if(items.begin(), items.end(), [code](auto* view) { return view->tag() == code; });
    // A failed assertion here leaves only this helper. A caller that depends on the tap has to
    // wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(item, items.end());
    ui::testing::tap((*item)->button());
    ui::testing::pumpEvents();
  }
  // Pictures from the album and the camera allowed in messages.
  void allowPictures(const ui::testing::GeneratedPhotoLibrary& library) {
    // The folder and the camera source below are shared by the whole program, and this class's
    // teardown does not reset them. The tests that call this put both back at their end.
    ui::PhotoLibrary::shared().setFolder(library.folder);
    ui::CameraPicker::setSourceFactory(
        [] { return std::make_unique<ui::ImageCameraSource>(ui::Image(ui::testing::drawPhoto(5, {400, 300}))); });
    auto& user = hv::HVUserData::sharedInstance();
    auto data = user.data();
    // The permission sits in the stored data under the member's own id. It has to be there before
    // the chat opens for the album and the camera to be offered, so callers run this first.
    data[std::to_string(kMe)].as_object()["userSetting"] = {{"message", {{"allowPostImage", 1}}}};
    ASSERT_TRUE(user.setData(data));
  }
  // The camera allowPictures set up, opened from the grid, takes a picture once its sheet has slid up.
  void takeCameraShot(HVMsgChatRoomViewController& chat) {
    tapControl(chat, hv::kFastPublishCamera);
    auto* picker = dynamic_cast<ui::CameraPicker*>(nav_->presentedViewController());
    ASSERT_NE(picker, nullptr);
    // The shutter is used only after the camera's sheet has finished sliding up and its work has
    // settled.
    ui::testing::advanceTime(0.6);
    settle();
    picker->takePicture();
  }
  static std::vector<std::string> contents(HVMsgChatRoomViewController* chat) {
    std::vector<std::string> out;
    for (const auto& msg : chat->msgList()) out.push_back(hv::textOf(&*msg->content));
    return out;
  }
};

TEST_F(HVMsgChatRoomTest, OpeningAsksTheSiteWhenNothingIsStoredAndShowsTheNewestRowsRead) {
  SiteMessages::seedChat(site(), kMe, kFriend, 25);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->titleLabel()->text(), "小红");
  const auto asked = site().requestsTo("URL_SUFFIX_MESSAGE_PM_List");
  // With nothing stored the chat asks once, and the zero count and zero stop time tell the site
  // that this device has no messages of the conversation.
  ASSERT_EQ(asked.size(), 1u);
  const auto entry = boost::json::parse(sentField(asked[0], "pmlist")).at("body").at("pmInfos").at(0);
  EXPECT_EQ(entry.at("cacheCount"), 0);
  EXPECT_EQ(entry.at("stopTime"), 0);
  // The site has 25 messages and a page is 20, so the newest 20 come and the other five wait for a
  // pull down.
  ASSERT_EQ(chat->msgList().size(), 20u);
  const auto stored = rowsWith(kFriend);
  ASSERT_EQ(stored.size(), 20u);
  for (const auto& row : stored) EXPECT_EQ(row.at("status"), "0") << "history is stored read";
  const auto visible = chat->tableView()->indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.back().row, 19) << "the newest row is in view";
  // The manager knows which partner's chat is open, as the string of the id.
  EXPECT_EQ(hv::HVMessageManager::sharedInstance().getPmId(), "3");

  // A partner with nothing anywhere: an empty list, nothing scrolled.
  auto* empty = openChat(4, "阿强");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->msgList().empty());
  EXPECT_EQ(empty->tableView()->contentOffset().y, 0);
}

TEST_F(HVMsgChatRoomTest, TextsAPictureAndAVoiceClipSpinReachTheSiteAndTurnSent) {
  const auto library = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
  ui::PhotoLibrary::shared().setFolder(library.folder);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  // The site answers no send until all four are seen spinning, however slow the machine.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.held = true});
  auto* panel = chat->fastPublishView();
  // The first text holds an ampersand and a space, which would break or change a form field sent
  // without escaping; the second holds an emoticon token, which must travel as its text.
  for (const char* text : {"a&b c", "第二条[微笑]"}) {
    ASSERT_TRUE(ui::testing::typeText(panel->toolView()->textView(), text));
    ui::testing::tap(panel->toolView()->sendBtn());
    EXPECT_EQ(panel->text(), "") << "sent text leaves the box";
  }
  const auto asset = goodPicture(library);
  // The picture and the clip are handed to the chat's panel callbacks directly. The ways through
  // the album, the camera and the held voice button have tests of their own.
  chat->HV_FastPublishViewDoImagesPick(std::make_shared<std::vector<ui::PhotoAsset>>(std::vector{asset}));
  const auto clip = tempRoot() / "clip.mp3";
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(2);
  chat->HV_FastPublishViewRecordingEndWithFileUrl(clip.string(), "3");

  // All four must be sending at the same moment. Held answers make that state last, so a slow
  // machine cannot let the first finish before the fourth appears.
  const auto spinning = [&] {
    if (chat->msgList().size() != 4) return false;
    for (const auto& msg : chat->msgList()) {
      if (msg->status != 1) return false;
    }
    return true;
  };
  ASSERT_TRUE(pumpUntil(spinning, std::chrono::seconds(10))) << "all four show as sending first";
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(cellAt(chat, row)->loadingView()->isAnimating()) << row;
  // Lifting the injection lets the waiting sends be answered.
  site().clearInjections();
  settle();

  EXPECT_EQ(onSite("a&b c"), 1u) << "the text reaches the site as written";
  EXPECT_EQ(onSite("第二条[微笑]"), 1u);
  EXPECT_EQ(site().db().query("SELECT 1 FROM pm_messages WHERE type IN ('image', 'audio')").size(), 2u);
  ASSERT_EQ(chat->msgList().size(), 4u) << "finished messages update their rows, never add";
  // The cells are fetched anew, as the reloads since then may have given the rows other cells.
  for (int row = 0; row < 4; ++row) {
    const auto& msg = chat->msgList()[static_cast<std::size_t>(row)];
    EXPECT_EQ(msg->status, 0) << row;
    EXPECT_FALSE(cellAt(chat, row)->loadingView()->isAnimating()) << row;
  }
  for (const auto& msg : chat->msgList()) {
    if (hv::textOf(&*msg->type) == "text") continue;
    // Finding the base address at position 0 is a test for "starts with": the message no longer
    // names the local file or asset but the uploaded copy.
    EXPECT_EQ(hv::textOf(&*msg->content).rfind(site().baseUrl(), 0), 0u) << "pictures and clips point at the upload";
  }
  ui::PhotoLibrary::shared().setFolder({});
}

// The member's road to a picture message: "+", the album's photo and done, or the camera's shot; each goes as a
// picture with its spinner and turns sent.
TEST_F(HVMsgChatRoomTest, APhotoPickedOrShotThroughThePanelGoesAsAPicture) {
  const auto library = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
  allowPictures(library);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  // Holding the site's answer keeps the picked photo in its sending state long enough to be seen
  // with status 1.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.held = true});
  tapControl(*chat, hv::kFastPublishAlbum);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
  ASSERT_TRUE(pumpUntil([&] { return chat->msgList().size() == 1; }, std::chrono::seconds(10)))
      << "the picked photo shows at once";
  EXPECT_EQ(nav_->topViewController(), chat);
  EXPECT_EQ(hv::textOf(&*chat->msgList()[0]->type), "image");
  EXPECT_EQ(chat->msgList()[0]->status, 1);
  site().clearInjections();
  ASSERT_TRUE(pumpUntil([&] { return chat->msgList()[0]->status == 0; }, std::chrono::seconds(10)));

  // The helper asserts inside, and its failure would otherwise only end the helper and leave the
  // test waiting for a picture that was never taken.
  ASSERT_NO_FATAL_FAILURE(takeCameraShot(*chat));
  // Both conditions are in one wait and in this order: the second message may be read only once
  // the list has two.
  ASSERT_TRUE(pumpUntil([&] { return chat->msgList().size() == 2 && chat->msgList()[1]->status == 0; },
                        std::chrono::seconds(10)));
  settle();
  EXPECT_EQ(site().db().query("SELECT 1 FROM pm_messages WHERE type = 'image'").size(), 2u);
  for (const auto& msg : chat->msgList()) {
    EXPECT_EQ(hv::textOf(&*msg->content).rfind(site().baseUrl(), 0), 0u) << "the picture points at the upload";
  }
  ui::CameraPicker::setSourceFactory({});
  ui::PhotoLibrary::shared().setFolder({});
}

// What the member just sent shows, whether they were reading the newest rows or had scrolled far back: the
// newest bubble ends between the top bar and the input once it is sent.
TEST_F(HVMsgChatRoomTest, AnOwnSendBringsTheNewestMessageIntoView) {
  const auto library = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
  allowPictures(library);
  // Thirty seeded messages make the list higher than its page; in a list that fits, the newest row
  // would be in view without any scrolling.
  SiteMessages::seedChat(site(), kMe, kFriend, 30);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  auto* table = chat->tableView();
  auto* panel = chat->fastPublishView();
  const auto album = [&] {
    tapControl(*chat, hv::kFastPublishAlbum);
    ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
  };
  const auto camera = [&] { takeCameraShot(*chat); };
  const auto text = [&] {
    ASSERT_TRUE(ui::testing::typeText(panel->toolView()->textView(), "看这里"));
    ui::testing::tap(panel->toolView()->sendBtn());
  };
  const std::vector<std::pair<const char*, std::function<void()>>> sends{
      {"album", album}, {"camera", camera}, {"text", text}};
  // Six sends go into the same chat, so the list grows from case to case. Each case therefore
  // counts from the size it finds and not from a fixed number.
  for (const bool scrolledBack : {false, true}) {
    for (const auto& [name, send] : sends) {
      SCOPED_TRACE(std::string(name) + (scrolledBack ? ", scrolled back" : ", at the end"));
      // Back to the oldest loaded row, the furthest the newest one can be from view.
      if (scrolledBack) table->setContentOffset({0, 0});
      ASSERT_GT(table->contentSize().height, table->h()) << "the list scrolls";
      const std::size_t before = chat->msgList().size();
      send();
      ASSERT_TRUE(pumpUntil([&] { return chat->msgList().size() == before + 1 && chat->msgList().back()->status == 0; },
                            std::chrono::seconds(10)));
      settle();
      // The panel may still be sliding shut after the send, and its final place is the lower limit
      // checked below.
      ui::testing::advanceTime(0.4);
      const int last = table->numberOfRowsInSection(0) - 1;
      // Row rectangles are in the list's scrolled coordinates and the bar and panel in the page's,
      // so the row is converted before they are compared.
      const ui::Rect newest = table->convertRect(table->rectForRowAtIndexPath({0, last}), chat->view());
      EXPECT_GE(newest.y(), chat->contentView()->y()) << "below the top bar";
      // Half a point is allowed for rounding of the scroll position.
      EXPECT_LE(newest.maxY(), panel->y() + 0.5) << "above the input";
    }
  }
  ui::CameraPicker::setSourceFactory({});
  ui::PhotoLibrary::shared().setFolder({});
}

// Every row the list shows, even in part, has a cell at its rectangle showing that row's message, whose bubble
// the list draws whole: a row left blank has no cell there, or one whose views cut the bubble away.
::testing::AssertionResult everyRowInViewIsDrawn(HVMsgChatRoomViewController& chat) {
  auto* table = chat.tableView();
  // The list's bounds start at its scroll offset, so they can be compared with row rectangles as
  // they are. The test for overlap below leaves out rows wholly outside.
  const QRectF seen = table->bounds().toQt();
  // One picture at scale 1 serves all rows: a pixel is a point, so rectangles can be used as pixel
  // positions.
  const QImage drawn = table->renderImage(1);
  for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
    const ui::Rect rect = table->rectForRowAtIndexPath({0, row});
    if (!rect.toQt().intersects(seen)) continue;
    // The message starts with where the row and the list are, and each check below adds its own
    // ending, so a failure among hundreds of frames tells what was wrong.
    auto failure = ::testing::AssertionFailure() << "row " << row << " at " << rect.y() << ", the list at " << seen.y();
    auto* cell = dynamic_cast<HVMsgChatRoomTableViewCell*>(table->cellForRowAtIndexPath({0, row}));
    if (!cell) return failure << ": no cell";
    // The message objects themselves are compared, as two messages may well have the same text.
    if (cell->currentMsgModel() != chat.msgList()[static_cast<std::size_t>(row)]) return failure << ": another message";
    if (cell->frame() != rect) return failure << ": its cell at " << cell->frame().y();
    const std::string type = hv::textOf(&*cell->currentMsgModel()->type);
    // A type other than picture or clip is looked for in the text label, the way the cell shows
    // it.
    const ui::View* content = type == "image"   ? static_cast<ui::View*>(cell->contentImageView())
                              : type == "audio" ? cell->contentAudioView()
                                                : cell->contentLabel();
    if (!ui::testing::isVisible(content)) return failure << ": its " << type << " hidden";
    // Each view clips what it holds.
    const ui::View* box = cell->contentBox();
    QRectF shown = box->bounds().toQt();
    // Climbs from the bubble to the list and cuts the visible part to each parent's bounds on the
    // way. A bubble 100 high in a view that holds only 60 of it arrives at the list with 60.
    for (const ui::View* v = box; v != table; v = v->superview()) {
      shown = v->convertRect(ui::Rect::fromQt(shown), v->superview()).toQt() & v->superview()->bounds().toQt();
    }
    const QRectF bubble = box->convertRect(box->bounds(), table).toQt();
    // Being cut by the list's own edge is normal scrolling, so the result is compared with the
    // part of the bubble inside the list. Any smaller result means a view between them hid some of
    // it.
    if (shown != (bubble & seen)) {
      return failure << ": its bubble cut to " << shown.height() << " of " << bubble.height();
    }
    // A bubble partly outside the list is not fully in the picture, so its pixels are not judged.
    if (!seen.contains(bubble)) continue;
    // The picture begins at the scroll offset: with the list at 500, a bubble at 620 is found 120
    // down.
    const QImage pixels = drawn.copy(bubble.translated(0, -seen.y()).toRect());
    const auto first = pixels.pixel(0, 0);
    bool plain = true;
    // Stops at the first pixel that differs from the corner. If none does, the rectangle is one
    // flat colour and no bubble was painted there.
    for (int y = 0; y < pixels.height() && plain; ++y) {
      for (int x = 0; x < pixels.width() && plain; ++x) plain = pixels.pixel(x, y) == first;
    }
    if (plain) return failure << ": its bubble not drawn";
  }
  return ::testing::AssertionSuccess();
}

// Sent while scrolled to the top, a picture or a text jumps over the rows between: each row the list passes and
// lands on, and each a drag back up passes, is drawn, though the panel slides shut meanwhile.
TEST_F(HVMsgChatRoomTest, EveryRowAnOwnSendJumpsOverOrADragPassesIsDrawn) {
  const auto library = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
  allowPictures(library);
  // The first row shown heads with its time, the second does not: the panel sliding shut brings both back into
  // view, each on the other's cell.
  SiteMessages::seedChat(site(), kMe, kFriend, 31);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  auto* table = chat->tableView();
  auto* panel = chat->fastPublishView();
  const auto camera = [&] { takeCameraShot(*chat); };
  const auto text = [&] {
    ASSERT_TRUE(ui::testing::typeText(panel->toolView()->textView(), "跳过去看看"));
    ui::testing::tap(panel->toolView()->sendBtn());
  };
  const auto pictures = [&] { return site().db().query("SELECT 1 FROM pm_messages WHERE type = 'image'").size(); };
  const std::size_t picturesBefore = pictures();
  // Moves time on by one sixtieth of a second and checks the whole list, so a row that is blank
  // for a single frame is caught.
  const auto frame = [&](const std::string& when) {
    ui::testing::advanceTime(1.0 / 60);
    // The camera's sheet covers the list until it has gone.
    if (!nav_->presentedViewController()) {
      EXPECT_TRUE(everyRowInViewIsDrawn(*chat)) << when;
    }
  };
  for (const auto& [name, send] :
       std::vector<std::pair<const char*, std::function<void()>>>{{"camera", camera}, {"text", text}}) {
    SCOPED_TRACE(name);
    table->setContentOffset({0, 0});
    const std::size_t before = chat->msgList().size();
    send();
    // The condition does work of its own: every time it is asked, it moves one frame on and checks
    // it, so the frames during the wait are covered as well.
    ASSERT_TRUE(pumpUntil(
        [&] {
          frame("on the way");
          return chat->msgList().size() == before + 1 && chat->msgList().back()->status == 0;
        },
        std::chrono::seconds(10)));
    // Thirty more frames are half a second, in which the scrolling and the closing panel come to
    // rest.
    for (int i = 0; i < 30; ++i) frame("landing");
    const int last = table->numberOfRowsInSection(0) - 1;
    EXPECT_TRUE(table->bounds().intersects(table->rectForRowAtIndexPath({0, last}))) << "the newest row shows";
    // The point is converted to window coordinates, in which the touch moves are given.
    const ui::Point middle = table->convertPoint({table->w() / 2, table->h() / 2}, nullptr);
    ui::testing::press(table);
    // The finger goes down the screen 25 points at a time, which pulls the list back up over the
    // rows it jumped past, and each step is checked.
    for (double moved = 0; moved < table->h() / 2; moved += 25) {
      ui::testing::moveTouch({middle.x, middle.y + moved});
      frame("dragged " + std::to_string(moved));
    }
    ui::testing::release();
    settle();
  }
  EXPECT_EQ(onSite("跳过去看看"), 1u);
  // Of the two sends only the camera's adds a picture. The difference is taken because seeded
  // messages may contain pictures too.
  EXPECT_EQ(pictures(), picturesBefore + 1);
  ui::CameraPicker::setSourceFactory({});
  ui::PhotoLibrary::shared().setFolder({});
}

TEST_F(HVMsgChatRoomTest, AHeldVoiceClipReachesTheSiteAndTurnsSent) {
  const TestVoiceSource source(tempRoot() / "voice.wav", 30);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  holdToTalk(*chat->fastPublishView(), 3);
  // The recording has to be turned into a clip, uploaded and sent before the status turns 0, hence
  // the longer limit.
  ASSERT_TRUE(pumpUntil([&] { return chat->msgList().size() == 1 && chat->msgList()[0]->status == 0; },
                        std::chrono::seconds(20)));
  EXPECT_EQ(hv::textOf(&*chat->msgList()[0]->type), "audio");
  EXPECT_EQ(site().db().query("SELECT 1 FROM pm_messages WHERE type = 'audio'").size(), 1u);
  auto* bar = chat->fastPublishView()->toolView();
  EXPECT_FALSE(ui::testing::isVisible(bar->VoiceBtn())) << "the panel rests on the text input";
  EXPECT_FALSE(bar->voiceImageButton()->isSelected()) << "so its right button offers the voice, not a keyboard";
  // The length is read from the clip stored on the site, so it tells what really arrived. Half a
  // second either way is allowed around the three seconds held.
  const auto seconds = newestStoredClipSeconds(site());
  ASSERT_TRUE(seconds);
  EXPECT_NEAR(*seconds, 3, 0.5);
}

TEST_F(HVMsgChatRoomTest, AFailedTextShowsTheIconWhoseSheetResendsItOnceTheSiteIsBack) {
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  // The site must come back on the same port, or the app's address would no longer lead to it and
  // the resend would fail for another reason.
  const int port = site().port();
  site().stop();
  chat->HV_FastPublishViewDoSendWithText("断网了");
  settle();
  ASSERT_EQ(chat->msgList().size(), 1u);
  EXPECT_EQ(chat->msgList()[0]->status, 2);
  auto* cell = cellAt(chat, 0);
  EXPECT_FALSE(cell->failImageView()->isHidden());
  EXPECT_FALSE(cell->loadingView()->isAnimating());

  site().start(port);
  ui::testing::tap(cell->failImageView());
  ASSERT_FALSE(alerts_.alerts().empty());
  // Copying is offered first as this is a text; resending is there because its status is 2.
  EXPECT_EQ(alerts_.alerts().back().buttons, (std::vector<std::string>{"复制", "重新发送", "取消"}));
  ASSERT_TRUE(alerts_.answer("重新发送"));
  settle();
  EXPECT_EQ(chat->msgList()[0]->status, 0);
  EXPECT_TRUE(cellAt(chat, 0)->failImageView()->isHidden());
  EXPECT_EQ(onSite("断网了"), 1u);
  // A resend must change the stored row and not add one: a second row would bring the failed
  // message back beside the sent one when the chat is opened again.
  const auto rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 1u) << "the resend fills the same row";
  EXPECT_EQ(rows[0].at("status"), "0");
}

// The clip reached the site and the message did not: the resend sends the uploaded clip's address and uploads
// nothing, as neither the clip nor that address needs to go up again.
TEST_F(HVMsgChatRoomTest, AVoiceClipUploadedWhoseSendFailedIsResentAsItsUpload) {
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  // Only the first send is refused, and by a proper answer with an error rather than a broken
  // connection. The upload goes to another address, so it succeeds before the refusal.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.body = R"({"rs":0,"head":{"errInfo":"稍后再试"}})", .times = 1});
  const auto clip = tempRoot() / "clip.mp3";
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(2);
  chat->HV_FastPublishViewRecordingEndWithFileUrl(clip.string(), "3");
  settle();
  ASSERT_EQ(chat->msgList().size(), 1u);
  EXPECT_EQ(chat->msgList()[0]->status, 2);
  const std::string uploaded = hv::textOf(&*chat->msgList()[0]->content);
  ASSERT_EQ(uploaded.rfind(site().baseUrl(), 0), 0u) << "the message now names its upload";
  ASSERT_EQ(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size(), 1u);

  ui::testing::tap(cellAt(chat, 0)->failImageView());
  ASSERT_FALSE(alerts_.alerts().empty());
  // A clip has no text, so its sheet offers no copy.
  EXPECT_EQ(alerts_.alerts().back().buttons, (std::vector<std::string>{"重新发送", "取消"}));
  ASSERT_TRUE(alerts_.answer("重新发送"));
  settle();
  EXPECT_EQ(chat->msgList()[0]->status, 0);
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size(), 1u) << "nothing went up again";
  const auto sends = site().requestsTo("URL_SUFFIX_SEND_MESSAGE");
  // Two sends, the refused one and the resend, against a single upload.
  ASSERT_EQ(sends.size(), 2u);
  const auto sent = boost::json::parse(sentField(sends.back(), "json")).at("msg");
  EXPECT_EQ(sent.at("type"), "audio");
  EXPECT_EQ(hv::textOf(&sent.at("content")), uploaded);
  const auto stored = site().db().query("SELECT content FROM pm_messages WHERE type = 'audio'");
  ASSERT_EQ(stored.size(), 1u);
  // The site's message carries the first upload's address, so the stored copy and the shown
  // message point at the same file.
  EXPECT_EQ(std::string(stored[0].at("content").as_string()), uploaded);
  const auto rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("status"), "0");
  EXPECT_EQ(rows[0].at("content"), uploaded);
}

// The conversation list opens the chat with the conversation's last message id, which the chat stamps on what
// it sends: a failed message resent there keeps its outcome, open and reopened, and goes once.
TEST_F(HVMsgChatRoomTest, AResendInAChatOpenedFromTheListKeepsItsOutcome) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "在吗");
  // The heartbeat fetches the partner's message, which gives the list a conversation to show and
  // the chat a last message id.
  heartbeat();
  auto* list = open<hv::HVMsgUserListComponentView>("messagelist");
  ASSERT_NE(list, nullptr);
  // Opens the chat by a tap on the first conversation, as it is this road, and not openChat, that
  // hands over the last message id.
  const auto openFromList = [&] {
    ui::testing::advanceTime(1);
    settle();
    auto cells = ui::testing::findViews<hv::HVMsgUserListTableViewCell>(list->tableView());
    EXPECT_FALSE(cells.empty());
    // The cast gives both returns one type, which the lambda needs for its own to be worked out.
    if (cells.empty()) return static_cast<HVMsgChatRoomViewController*>(nullptr);
    ui::testing::tap(cells.front());
    ui::testing::advanceTime(0.6);
    settle();
    return dynamic_cast<HVMsgChatRoomViewController*>(nav_->topViewController());
  };
  auto* chat = openFromList();
  ASSERT_NE(chat, nullptr);
  ASSERT_TRUE(chat->pmModel().lastPmId) << "opened with the conversation's last message";
  const int port = site().port();
  site().stop();
  chat->HV_FastPublishViewDoSendWithText("断网了");
  settle();
  // The partner's message is row 0 and the failed one row 1, which is why the checks below use
  // index 1.
  ASSERT_EQ(chat->msgList().size(), 2u);
  EXPECT_EQ(chat->msgList()[1]->status, 2);

  site().start(port);
  ui::testing::tap(cellAt(chat, 1)->failImageView());
  ASSERT_TRUE(alerts_.answer("重新发送"));
  settle();
  EXPECT_EQ(chat->msgList()[1]->status, 0);
  const auto rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].at("status"), "0") << "the table keeps the outcome";

  nav_->popViewControllerAnimated(false);
  // Leaving and opening again builds a new screen from the stored rows, so an outcome kept only in
  // memory would be lost here.
  chat = openFromList();
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(chat->msgList().size(), 2u);
  EXPECT_EQ(chat->msgList()[1]->status, 0);
  EXPECT_TRUE(cellAt(chat, 1)->failImageView()->isHidden());
  EXPECT_EQ(onSite("断网了"), 1u);
}

// Unsent and failed messages have no id of the site: a text equal to one of them is another message and shows.
TEST_F(HVMsgChatRoomTest, ATextEqualToAFailedOrSendingOneShowsToo) {
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  const int port = site().port();
  site().stop();
  chat->HV_FastPublishViewDoSendWithText("同一句");
  settle();
  site().start(port);
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.held = true});
  // The failed message is already in the list, so it grows to 2 and then 3 with each equal text,
  // while the site still holds back both answers.
  for (const std::size_t shown : {2u, 3u}) {
    chat->HV_FastPublishViewDoSendWithText("同一句");
    ASSERT_TRUE(pumpUntil([&] { return chat->msgList().size() == shown; }, std::chrono::seconds(10))) << shown;
  }
  site().clearInjections();
  settle();
  std::vector<int> states;
  for (const auto& msg : chat->msgList()) states.push_back(static_cast<int>(msg->status));
  // The first failed while the site was down and stays failed; the other two were sent. So the
  // site has the sentence twice, not three times.
  EXPECT_EQ(states, (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(onSite("同一句"), 2u);
}

// A message the member's table will not take is neither shown nor sent: its text goes back into the box and
// the member is told.
TEST_F(HVMsgChatRoomTest, AMessageTheTableRefusesKeepsItsTextAndSaysSo) {
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  hv::HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([](hv::HVDatabase& db) {
    // The trigger makes SQLite abort each insert into this table, so the chat meets a refused
    // write while the rest of the database works.
    ASSERT_TRUE(db.executeUpdate("CREATE TRIGGER refuse BEFORE INSERT ON msg_list_2 BEGIN SELECT RAISE(ABORT, 'full'); END"));
  });
  auto* panel = chat->fastPublishView();
  ASSERT_TRUE(ui::testing::typeText(panel->toolView()->textView(), "存不下"));
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  EXPECT_EQ(panel->text(), "存不下");
  ASSERT_FALSE(alerts_.toasts().empty());
  EXPECT_EQ(alerts_.toasts().back(), std::make_pair(std::string("发送失败，内容已放回输入框"), 1.5));

  const auto clip = tempRoot() / "clip.mp3";
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(2);
  chat->HV_FastPublishViewRecordingEndWithFileUrl(clip.string(), "2");
  settle();
  // A clip cannot go back into the text box, so the member gets other words, and the text waiting
  // there from before stays as it was.
  EXPECT_EQ(alerts_.toasts().back(), std::make_pair(std::string("发送失败，请稍后再试"), 1.5));
  EXPECT_EQ(panel->text(), "存不下");
  EXPECT_TRUE(chat->msgList().empty());
  // Storing comes before sending: a message that could not be kept must not reach the partner, or
  // the member would have no trace of it.
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_SEND_MESSAGE").empty());
  // The trigger lives in the database itself, so it is removed before the test ends.
  hv::HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase(
      [](hv::HVDatabase& db) { db.executeUpdate("DROP TRIGGER refuse"); });
}

TEST_F(HVMsgChatRoomTest, TheSheetOffersWhatEachMessageAllowsAndCopyTakesTheText) {
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  struct Row {
    const char* name;
    const char* type;
    int source;
    int status;
    std::vector<std::string> buttons;  // none: no sheet
  };
  const std::vector<Row> rows{
      {"a sent text", "text", 0, 0, {"复制", "取消"}},
      {"a partner's text", "text", 1, 0, {"复制", "取消"}},
      {"a sending text", "text", 0, 1, {"复制", "取消"}},
      {"a failed text", "text", 0, 2, {"复制", "重新发送", "取消"}},
      {"a failed photo", "image", 0, 2, {"重新发送", "取消"}},
      {"a failed voice clip", "audio", 0, 2, {"重新发送", "取消"}},
      {"a partner's photo", "image", 1, 0, {}},
      {"a sent voice clip", "audio", 0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = alerts_.alerts().size();
    // The sheet is built from the message alone, so one that is not in the chat's list will do.
    chat->longClickItem(message(row.type, "复制我", 1000, row.source, row.status));
    if (row.buttons.empty()) {
      EXPECT_EQ(alerts_.alerts().size(), before);
      continue;
    }
    ASSERT_EQ(alerts_.alerts().size(), before + 1);
    EXPECT_EQ(alerts_.alerts().back().kind, "sheet");
    EXPECT_EQ(alerts_.alerts().back().buttons, row.buttons);
    // Each sheet is answered before the next one opens. Those that offer copying get that answer,
    // and the rest are cancelled.
    ASSERT_TRUE(alerts_.answer(row.buttons.front() == "复制" ? "复制" : "取消"));
  }
  // Four rows copy the same words, and the cancelled sheets after them must leave the pasteboard
  // alone.
  EXPECT_EQ(ui::Pasteboard::general().string(), "复制我");
}

TEST_F(HVMsgChatRoomTest, ThePartnersMessagesAppendQuietlyAndAnothersBannerSwitchesTheChat) {
  SiteMessages::seedChat(site(), kMe, kFriend, 3);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(chat->msgList().size(), 3u);
  SiteMessages::sendText(site().db(), kFriend, kMe, "我到了[微笑]");
  // The partner's new message arrives only when the heartbeat asks for it.
  heartbeat();
  ASSERT_EQ(chat->msgList().size(), 4u);
  EXPECT_EQ(hv::textOf(&*chat->msgList().back()->content), "我到了[微笑]");
  EXPECT_FALSE(bannerShowing()) << "no banner for the open chat's partner";
  EXPECT_EQ(rowsWith(kFriend).back().at("status"), "0") << "read once shown";

  SiteMessages::sendText(site().db(), 4, kMe, "在吗？");
  heartbeat();
  EXPECT_EQ(chat->msgList().size(), 4u) << "another member's message adds nothing here";
  ASSERT_TRUE(bannerShowing());
  // Held weakly, so that the test itself does not keep the old chat alive and the check that it is
  // gone means something. From the tap on, the old pointer must not be used.
  std::weak_ptr<ui::ViewController> first = nav_->topViewController()->shared_from_this();
  // The banner can be tapped once it has slid in; the steps are small so its animation runs
  // through its course.
  for (int i = 0; i < 6; ++i) ui::testing::advanceTime(0.1);  // slid in
  ui::testing::tap(hv::HVAlertMessageView::sharedInstance().msgBox());
  ui::AnimationClock::shared().finishAnimations();
  settle();
  EXPECT_TRUE(first.expired()) << "this chat closed";
  auto* other = dynamic_cast<HVMsgChatRoomViewController*>(nav_->topViewController());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->pmModel().fromUid, "4");
  EXPECT_EQ(contents(other), (std::vector<std::string>{"在吗？"}));
}

TEST_F(HVMsgChatRoomTest, APullDownPutsOlderMessagesAboveAndKeepsTheFirstRowAtTheTop) {
  SiteMessages::seedChat(site(), kMe, kFriend, 45);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  auto* table = chat->tableView();
  // The chat opens with 20. The first pull brings 20 more, the second the last five, and the third
  // finds nothing and must leave the list as it is.
  for (const std::size_t expected : {40u, 45u, 45u}) {
    SCOPED_TRACE(expected);
    const auto first = chat->msgList().front();
    const std::size_t before = chat->msgList().size();
    chat->pullRefreshViewDidTriggerRefresh(*table);
    settle();
    ASSERT_EQ(chat->msgList().size(), expected);
    // The number of rows put above is also the new index of the old first row: 40 - 20 = 20, then
    // 45 - 40 = 5, then 0.
    const auto kept = static_cast<int>(expected - before);
    EXPECT_EQ(chat->msgList()[static_cast<std::size_t>(kept)], first);
    if (kept > 0) {
      // The old first row must start exactly at the scroll offset, so the member goes on reading
      // where they were instead of landing among the older rows.
      EXPECT_EQ(table->rectForRowAtIndexPath({0, kept}).y(), table->contentOffset().y);
    }
  }
  const auto all = contents(chat);
  const auto onSiteRows = site().db().query("SELECT content FROM pm_messages ORDER BY time");
  ASSERT_EQ(onSiteRows.size(), all.size());
  // Comparing with the site's order by time shows that the pages joined without a gap, a repeat or
  // a swap.
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], onSiteRows[i].at("content").as_string()) << i;
}

TEST_F(HVMsgChatRoomTest, ThePanelOffersPicturesOnlyWhenTheSiteAllowsThemInMessages) {
  for (const int allowed : {1, 0}) {
    SCOPED_TRACE(allowed);
    auto& user = hv::HVUserData::sharedInstance();
    auto data = user.data();
    // The setting is changed before the chat opens, and each value gets a new chat.
    data[std::to_string(kMe)].as_object()["userSetting"] = {{"message", {{"allowPostImage", allowed}}}};
    ASSERT_TRUE(user.setData(data));
    auto* chat = openChat(kFriend, "小红");
    ASSERT_NE(chat, nullptr);
    std::vector<int> codes;
    for (auto* item : chat->fastPublishView()->bottomView()->items()) codes.push_back(item->tag());
    // Without the permission only 831 remains; the order is checked together with the contents.
    EXPECT_EQ(codes, allowed ? (std::vector<int>{831, 836, 837}) : (std::vector<int>{831}));
    nav_->popViewControllerAnimated(false);
  }
}

// A player that makes no sound and never ends by itself, so only a tap changes whether it plays.
// Its position and length are fixed, which makes the time label predictable.
struct FakePlayer : ui::AudioPlayer {
  void play() override { playing = true; }
  void stop() override { playing = false; }
  bool isPlaying() const override { return playing; }
  double currentTime() const override { return 0.5; }
  double duration() const override { return 3.4; }
  bool playing = false;
};

TEST_F(HVMsgChatRoomTest, VoicePlaysAnimatesAndShowsItsLengthAndAPictureOpensThePreview) {
  // The preview's place is taken by a recorder, so the test can read the arguments it was opened
  // with.
  recordRoute<hv::route::ImagePreview>("HVImagePreviewViewController");
  ui::AudioPlayer::setFactoryForTesting([](const std::string&) { return std::make_unique<FakePlayer>(); });
  // The order gives clips in rows 0 and 2 and pictures in rows 1 and 3, which the indexes below
  // rely on.
  SiteMessages::sendVoice(site(), kFriend, kMe, 1);
  SiteMessages::sendPicture(site(), kFriend, kMe, 7);
  SiteMessages::sendVoice(site(), kFriend, kMe, 2);
  SiteMessages::sendPicture(site(), kFriend, kMe, 8);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(chat->msgList().size(), 4u);
  auto* first = cellAt(chat, 0);
  auto* second = cellAt(chat, 2);
  auto& audio = hv::HVAudioHelper::sharedInstance();

  ui::testing::tap(first->contentBox());
  // The site's clip is fetched first.
  EXPECT_TRUE(pumpUntil([&] { return first->contentAudioView()->isAnimating(); }));
  // Long enough for the playing state to reach the cells and the time label to be filled in.
  ui::testing::advanceTime(0.35);
  EXPECT_TRUE(audio.isPlaying());
  EXPECT_TRUE(first->contentAudioView()->isAnimating());
  EXPECT_EQ(first->contentAudioTimeView()->text(), "3''");
  EXPECT_FALSE(second->contentAudioView()->isAnimating());

  // Tapping another clip while one plays moves the playing there; the first bubble must stop
  // animating and lose its time.
  ui::testing::tap(second->contentBox());
  EXPECT_TRUE(pumpUntil([&] { return second->contentAudioView()->isAnimating(); }));
  ui::testing::advanceTime(0.35);
  EXPECT_FALSE(first->contentAudioView()->isAnimating()) << "only the playing bubble animates";
  EXPECT_EQ(first->contentAudioTimeView()->text(), "");
  EXPECT_TRUE(second->contentAudioView()->isAnimating());

  ui::testing::tap(second->contentBox());
  EXPECT_FALSE(audio.isPlaying()) << "a tap on the playing bubble stops it";
  EXPECT_FALSE(second->contentAudioView()->isAnimating());

  ui::testing::tap(cellAt(chat, 3)->contentBox());
  ui::testing::pumpEvents();
  ui::testing::advanceTime(1);
  auto* presented = dynamic_cast<RecordedRoute*>(nav_->presentedViewController());
  ASSERT_NE(presented, nullptr) << "the preview is presented over the chat";
  const auto* preview = std::any_cast<hv::route::ImagePreview>(&presented->args);
  ASSERT_NE(preview, nullptr);
  // The preview gets the chat's pictures only, oldest first. The tapped one is row 3 of the chat
  // but the second picture, so its position is 1.
  EXPECT_EQ(preview->urls,
            (std::vector<std::string>{hv::textOf(&*chat->msgList()[1]->content),
                                      hv::textOf(&*chat->msgList()[3]->content)}));
  EXPECT_EQ(preview->currentPosition, 1);
}

TEST_F(HVMsgChatRoomTest, APartnersVoiceMessageNamingAFileOfThisDeviceDoesNotPlayIt) {
  // Each file the player is asked to open is noted here, so an empty list proves that none was,
  // not merely that none was heard.
  std::vector<std::string> opened;
  ui::AudioPlayer::setFactoryForTesting([&opened](const std::string& file) {
    opened.push_back(file);
    return std::make_unique<FakePlayer>();
  });
  // The file really exists, in the folder of the app's own clips. The refusal must therefore come
  // from the message being the partner's and not from a missing file.
  const auto own = hv::HVAudioHelper::mp3FileDirectory() + "/audio_1.mp3";
  std::ofstream(own) << "ID3";
  SiteMessages::deliver(site().db(), kFriend, kMe, "audio", own);
  auto* chat = openChat(kFriend, "小红");
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(chat->msgList().size(), 1u);
  ui::testing::tap(cellAt(chat, 0)->contentBox());
  ui::testing::pumpEvents();
  EXPECT_TRUE(opened.empty());
  // The tap still has an outcome: the state turns to an error, so the bubble is not left waiting
  // for a clip.
  EXPECT_EQ(hv::HVAudioHelper::sharedInstance().audioStateModel().state, hv::HVAudioHelper::PlayError);
}

}  // namespace
}  // namespace hvtest
