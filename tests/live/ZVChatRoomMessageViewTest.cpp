/*
 * Exercises the live room's chat view at phone size, under a clock the tests move by hand. A
 * message enters through reloadItem and ends up as a list row, a bubble or nothing, depending on
 * its command and the chosen style. Hearts come from the member's own taps or from received likes;
 * both raise the same counter, but only own taps fill the pool of likes to report. Checks are made
 * between clock steps, so the step lengths matter: many stop just before or just after an
 * animation ends.
 */
#include "live/ZVChatRoomMessageView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <limits>

#include "core/HVSecretStore.h"
#include "live/ZVChatRoomMessageViewCell.h"
#include "platform/Animation.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/Toast.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "support/ShownWhole.h"

namespace {

using hv::ZVChatMessageModel;
using hv::ZVChatRoomMessageView;

// Name and ids all derive from the sender number, so equal numbers stand for one viewer, which the
// repeated-join tests rely on. Sender 399 gets openId 9000000399; the LL suffix keeps that sum in
// 64 bits.
ZVChatMessageModel line(const std::string& command, int sender, const std::string& content = "你好") {
  ZVChatMessageModel model;
  model.command = command;
  model.userId = std::to_string(5000 + sender);
  model.name = "观众" + std::to_string(sender);
  model.content = content;
  model.openId = std::to_string(9000000000LL + sender);
  return model;
}

std::string hanText(int characters) {
  std::string text;
  for (int i = 0; i < characters; ++i) text += "字";
  return text;
}

class ZVChatRoomMessageViewTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ui::Screen::main().setBoundsForTesting({0, 0, 375, 667});
    ui::Keyboard::shared().resetForTesting();
    ui::Keyboard::shared().setHeight(216);  // a phone's keyboard: a desktop's takes no room
    root_ = std::make_unique<ui::View>(ui::Rect{0, 0, 375, 667});
    // chat_ is only borrowed: as a subview it belongs to root_ and dies with it in TearDown.
    chat_ = new ZVChatRoomMessageView(root_->bounds(), false, "");
    root_->addSubview(chat_);
    toasts_ = ui::Toast::addObserver([this](const std::string& text, double seconds) { toasts.push_back({text, seconds}); });
  }
  void TearDown() override {
    // The toast observer captures this, so it is removed before anything it could touch goes away.
    ui::Toast::removeObserver(toasts_);
    root_.reset();
    ui::Keyboard::shared().resetForTesting();
    PlatformTest::TearDown();
  }
  // The short step lets the view take the message in. It counts towards a test's timing, but is
  // small enough that a new bubble still reads as fully transparent.
  void show(const ZVChatMessageModel& message) {
    chat_->reloadItem(message);
    ui::testing::advanceTime(0.01);
  }
  // Oldest first, so back() is the newest bubble. The pointers are borrowed, and a bubble that has
  // faded out is destroyed.
  std::vector<ui::View*> bubbles() const { return chat_->chatBoxView()->subviews(); }

  std::unique_ptr<ui::View> root_;
  ZVChatRoomMessageView* chat_ = nullptr;
  std::vector<std::pair<std::string, double>> toasts;
  int toasts_ = 0;
};

// A chat line draws every character of "name: text" inside the label sized to it, on the lines its row measured.
TEST_F(ZVChatRoomMessageViewTest, AChatLineShowsItsWholeText) {
  const double width = 250;
  auto texts = hvtest::textsShownWhole();
  // An edge case made for the row's text width, 250 - 16 = 234: the name and text together fill
  // the line, where a small measuring difference would wrap or cut the last character.
  texts.push_back(hvtest::lineAsWideAs(width - 16, ui::Font::systemFont(14), "观众1: "));
  hv::ZVChatRoomMessageViewCell cell;
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const auto message = line("chat", 1, text);
    cell.setItems(message, width, nullptr);
    const auto labels = ui::testing::findViews<hv::ZVChatRoomMessageLabel>(&cell);
    ASSERT_EQ(labels.size(), 1u);
    const auto& drawn = labels.front()->laidOut();
    ASSERT_TRUE(drawn.has_value());
    // The label must lay its text out to the size that measure() gives for the row; if the two
    // differed, lines would be cut off or leave a gap.
    EXPECT_EQ(drawn->size(), hv::ZVChatRoomMessageLabel::measure(hv::ZVChatMessageLine(message), width - 16));
    hvtest::expectDrawnInside(*drawn, {0, -3, labels.front()->w(), labels.front()->h()});
  }
}

TEST_F(ZVChatRoomMessageViewTest, TheListStartsUnderBlankRowsAndKeepsTheLatest200) {
  // Style 0 shows the list, which starts with five blank rows; each message replaces one until
  // none are left.
  chat_->showChatRoomStyle(0);
  EXPECT_EQ(chat_->messageList().size(), 5u);
  show(line("MESSAGE", 1));
  ASSERT_EQ(chat_->messageList().size(), 5u) << "one blank row gave way";
  EXPECT_EQ(chat_->messageList().back().name, "观众1");
  EXPECT_TRUE(hv::ZVChatMessageIsBlank(chat_->messageList().front()));
  for (int n = 2; n <= 5; ++n) show(line("MESSAGE", n));
  EXPECT_FALSE(hv::ZVChatMessageIsBlank(chat_->messageList().front()));
  show(line("JOIN", 7, "来了"));
  show(line("JOIN", 7, "来了"));
  // Five messages plus the first join.
  EXPECT_EQ(chat_->messageList().size(), 6u) << "a second join of one viewer shows no row";
  // Messages arrive with no clock step between them, so the whole burst has to be absorbed
  // together. Six rows plus 300 exceed the limit of 200, the oldest are dropped, and the last
  // sender is 100 + 299 = 399.
  for (int n = 0; n < 300; ++n) chat_->reloadItem(line("MESSAGE", 100 + n));
  ui::testing::advanceTime(0.01);
  ui::testing::advanceTime(0.5);
  ASSERT_EQ(chat_->messageList().size(), ZVChatRoomMessageView::kMostRows);
  EXPECT_EQ(chat_->messageList().back().name, "观众399");
  // Row 199 is the last of 200. A cell comes back only if the row is on screen, which proves the
  // scrolling.
  auto* cell = dynamic_cast<hv::ZVChatRoomMessageViewCell*>(chat_->tableView()->cellForRowAtIndexPath({0, 199}));
  ASSERT_NE(cell, nullptr) << "the list scrolled to its last row";
  EXPECT_EQ(cell->contentLabel()->text(), "观众399: 你好");
  EXPECT_EQ(cell->contentLabel()->uid, 9000000399LL);
  EXPECT_LT(bubbles().size(), 20u) << "bubbles pushed above their box are gone at once";
  for (auto* bubble : bubbles()) EXPECT_GE(bubble->bottom(), 0);
}

TEST_F(ZVChatRoomMessageViewTest, ABubbleFadesInOverAFifthStaysSixSecondsAndFadesInThree) {
  show(line("MESSAGE", 1));
  ASSERT_EQ(bubbles().size(), 1u);
  auto* bubble = bubbles().front();
  EXPECT_EQ(bubble->alpha(), 0);
  ui::testing::advanceTime(0.2);
  // About 0.42 seconds have passed since the message, twice the fade-in of 0.2.
  ui::testing::advanceTime(0.21);
  EXPECT_EQ(bubble->alpha(), 1);
  show(line("MESSAGE", 2));
  ui::testing::advanceTime(0.2);
  EXPECT_LT(bubble->bottom(), bubbles().back()->y()) << "older bubbles stack upwards";
  // The first bubble is now about 5.7 seconds old, short of the 0.2 + 6 at which its fade begins.
  // The next step takes it to about 7.2, inside the three-second fade, and the last one to about
  // 9.2, when it is gone. The second bubble came about 0.4 seconds later, so it is still there.
  ui::testing::advanceTime(5.1);
  EXPECT_EQ(bubble->alpha(), 1);
  ui::testing::advanceTime(1.5);
  EXPECT_GT(bubble->alpha(), 0);
  EXPECT_LT(bubble->alpha(), 1) << "fading";
  ui::testing::advanceTime(2.0);
  EXPECT_EQ(bubbles().size(), 1u) << "the first bubble is gone after about nine seconds";
}

TEST_F(ZVChatRoomMessageViewTest, TheListGlidesToANewLineOnlyWhereItShows) {
  for (const bool shown : {true, false}) {
    // Style 0 shows the list and style 1 hides it; messages are added to it either way.
    chat_->showChatRoomStyle(shown ? 0 : 1);
    for (int n = 0; n < 12; ++n) show(line("MESSAGE", 20 * shown + n));
    ui::testing::advanceTime(1);
    auto* table = chat_->tableView();
    const double before = table->contentOffset().y;
    // Thirty characters make the new row tall enough to wrap, so the list has a clear distance to
    // travel.
    show(line("MESSAGE", 99 + shown, hanText(30)));
    // Only the 0.01 seconds of show() have passed. A visible list is still on its way here and
    // differs from its end position, while a hidden one has already arrived.
    const double now = table->contentOffset().y;
    ui::testing::advanceTime(1);
    const double end = table->contentOffset().y;
    EXPECT_GT(end, before);
    EXPECT_EQ(now == end, !shown) << (shown ? "gliding" : "hidden: at its end at once");
  }
}

// The bubble's rounded mask clips its avatar and tint too, as a layer mask clips what the layer holds.
TEST_F(ZVChatRoomMessageViewTest, ABubblesRoundedCornersCutItsAvatarTint) {
  show(line("MESSAGE", 1));
  ui::testing::advanceTime(0.5);
  auto* bubble = bubbles().front();
  // The bubble must be fully faded in, or the pixel under the white could not reach 255 below.
  ASSERT_EQ(bubble->alpha(), 1);
  const QImage image = root_->renderImage(2);
  const auto place = bubble->convertRect(bubble->bounds(), root_.get());
  // The image has two pixels per point, so points are doubled. Right and bottom edges lie just
  // outside the bubble, hence the half point taken off: a maxY of 100 reads pixel row 199, the
  // last one inside.
  const auto alphaAt = [&](double x, double y) { return qAlpha(image.pixel(int(x * 2), int(y * 2))); };
  EXPECT_EQ(alphaAt(place.x(), place.y()), 0) << "top-left, under the tint";
  EXPECT_EQ(alphaAt(place.x(), place.maxY() - 0.5), 0) << "bottom-left, under the tint";
  EXPECT_GT(alphaAt(place.x() + 10, place.y() + 10), 0) << "the tint inside";
  EXPECT_EQ(alphaAt(place.maxX() - 0.5, place.y()), 0) << "top-right, under the white";
  EXPECT_EQ(alphaAt(place.maxX() - 10, place.y() + 10), 255);
}

TEST_F(ZVChatRoomMessageViewTest, JoinBubblesReplaceEachOtherAndARepeatedJoinShowsNothing) {
  show(line("JOIN", 1, "来了"));
  show(line("JOIN", 2, "来了"));
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_NE(ui::testing::findViewContainingText(bubbles().front(), "观众2 来了"), nullptr);
  show(line("JOIN", 2, "来了"));
  EXPECT_EQ(bubbles().size(), 1u);
  // The join bubble is only a few hundredths of a second old and cannot have faded, so a count of
  // one means neither command added a bubble.
  show(line("EXIT", 3));
  show(line("LOVE", 3));
  EXPECT_EQ(bubbles().size(), 1u) << "only messages and joins show";
}

TEST_F(ZVChatRoomMessageViewTest, AnOverlongTextIsRefusedWithTheToastAndStays) {
  chat_->openChatTextView();
  ASSERT_TRUE(chat_->textView()->isFirstResponder());
  EXPECT_FALSE(chat_->closeBtn()->isHidden());
  EXPECT_TRUE(chat_->sendBtn()->isHidden());
  // The limit is 200 bytes with a Chinese character counted as two, not the three it takes in
  // UTF-8. A hundred of them plus "a" make 201, one too many; without the letter the text is
  // exactly 200 and is sent.
  ui::testing::typeText(chat_->textView(), hanText(100) + "a");
  EXPECT_FALSE(chat_->sendBtn()->isHidden());
  ui::testing::tap(chat_->sendBtn());
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts.front(), std::make_pair(std::string("发言太长了，请删减后再发送"), 2.0));
  EXPECT_EQ(chat_->textView()->text(), hanText(100) + "a");
  ui::testing::pressBackspace(chat_->textView());
  // The newline acts as the return key: it sends the text and is not inserted.
  ui::testing::typeText(chat_->textView(), "\n");
  EXPECT_EQ(toasts.size(), 1u) << "200 bytes go";
  EXPECT_EQ(chat_->textView()->text(), "");
  EXPECT_TRUE(chat_->sendBtn()->isHidden());
  EXPECT_TRUE(chat_->textView()->isFirstResponder()) << "the keyboard stays up";
}

TEST_F(ZVChatRoomMessageViewTest, SendingWithTheChatHiddenTurnsTheBubblesOnAndBlanksAreIgnored) {
  chat_->showChatRoomStyle(2);
  chat_->openChatTextView();
  ui::testing::typeText(chat_->textView(), "   ");
  EXPECT_TRUE(chat_->sendBtn()->isHidden());
  // Called directly because the send button is hidden for blank text. The bubbles come on even
  // though nothing is sent, and the blanks stay in the field.
  chat_->sendMessage();
  ASSERT_NE(chat_->chatBoxView(), nullptr);
  EXPECT_FALSE(chat_->chatBoxView()->isHidden());
  EXPECT_EQ(chat_->textView()->text(), "   ");
}

TEST_F(ZVChatRoomMessageViewTest, TheKeyboardLiftsTheInputTheListAndTheHeartsAndAMentionAppends) {
  chat_->showChatRoomStyle(0);
  chat_->openChatTextView();
  const double keyboard = ui::Keyboard::shared().height();
  // With the 216-point keyboard the list's top is 667 - 216 - 185 = 266 and the hearts' box moves
  // to 120 - 216 = -96.
  EXPECT_EQ(chat_->tableView()->y(), 667 - keyboard - 185);
  EXPECT_EQ(chat_->inputViewBox()->y(), chat_->tableView()->bottom() + 5);
  EXPECT_EQ(chat_->loveBoxView()->y(), 120 - keyboard);
  hv::ZVUserInfoModel user;
  user.userNickname = "小红";
  chat_->closeKeyboard();
  EXPECT_TRUE(chat_->inputViewBox()->isHidden());
  EXPECT_EQ(chat_->loveBoxView()->y(), 120);
  chat_->openChatTextViewWithAtUserModel(user);
  EXPECT_EQ(chat_->textView()->text(), "@小红 ");
  EXPECT_TRUE(chat_->sendBtn()->isHidden()) << "set text switches no button";
  // Typing, unlike setting the text from code, is what updates the send button.
  ui::testing::typeText(chat_->textView(), "hi");
  EXPECT_FALSE(chat_->sendBtn()->isHidden());
  const auto typed = chat_->textView()->text();
  // The mention goes after what is already typed, so a half-written message is not lost.
  chat_->openChatTextViewWithAtUserModel(user);
  EXPECT_EQ(chat_->textView()->text(), typed + "@小红 ");
}

TEST_F(ZVChatRoomMessageViewTest, HeartsRiseOnlyOnceTheRoomIsKnownAndTheThirtyFirstIsSpecial) {
  // Without a room id a tap neither starts a heart nor counts.
  ui::testing::tap(chat_);
  EXPECT_TRUE(chat_->hearts().empty());
  EXPECT_EQ(chat_->loveNumber(), 0);
  chat_->setChatRoomId("31001");
  for (int tap = 1; tap <= 31; ++tap) chat_->onClickLove();
  auto hearts = chat_->hearts();
  ASSERT_EQ(hearts.size(), 31u);
  // The first thirty hearts use the view's own picture; the special one is the thirty-first, at
  // index 30.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(hearts[i]->image().name(), chat_->loveImageName()) << i;
  EXPECT_EQ(hearts[30]->image().name(), ZVChatRoomMessageView::kSpecialHeart);
  EXPECT_EQ(hearts[30]->w(), 40);
  EXPECT_EQ(chat_->loveNumberLabel()->text(), "31");
  EXPECT_EQ(chat_->loveCountPool(), 31);
  ui::testing::advanceTime(3.9);
  EXPECT_EQ(chat_->hearts().size(), 31u) << "the shortest flight takes four seconds";
  // This makes 6.4 seconds in all, enough for the longest flight of six seconds and its fade.
  ui::testing::advanceTime(2.5);
  EXPECT_TRUE(chat_->hearts().empty());
}

TEST_F(ZVChatRoomMessageViewTest, ReceivedHeartsShowTheirOwnPictureOrTheStandbyAndTheCounterReadsTenThousands) {
  chat_->setChatRoomId("31001");
  auto love = line("LOVE", 1);
  // A received name is used only if it matches a known picture exactly, with a plain number from 1
  // to 28 or the special form. Zero, 29, a leading zero, a sign, a trailing space, another prefix,
  // a path or an empty name all show picture 8 instead.
  for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
           {"video_detail_dianzan_icon3", "video_detail_dianzan_icon3"},
           {"video_detail_dianzan_special_icon2", "video_detail_dianzan_special_icon2"},
           {"video_detail_dianzan_icon28", "video_detail_dianzan_icon28"},
           {"video_detail_dianzan_icon29", "video_detail_dianzan_icon8"},
           {"video_detail_dianzan_icon0", "video_detail_dianzan_icon8"},
           {"video_detail_dianzan_icon03", "video_detail_dianzan_icon8"},
           {"video_detail_dianzan_icon-3", "video_detail_dianzan_icon8"},
           {"video_detail_dianzan_icon3 ", "video_detail_dianzan_icon8"},
           {"video_detail_dianzan_icon", "video_detail_dianzan_icon8"},
           {"video_detail2_icon6", "video_detail_dianzan_icon8"},
           {"../../etc/passwd", "video_detail_dianzan_icon8"},
           {"", "video_detail_dianzan_icon8"}}) {
    love.icon = name;
    chat_->popLoveView(love);
    EXPECT_EQ(chat_->hearts().back()->image().name(), shown) << name;
  }
  EXPECT_EQ(chat_->loveCountPool(), 0) << "received hearts are not reported";
  // Setting the number replaces the likes counted so far; one more makes 12000, shown in units of
  // ten thousand as 1.2w.
  chat_->setPraiseNumber(11999);
  chat_->popLoveView(love);
  EXPECT_EQ(chat_->loveNumberLabel()->text(), "1.2w");
  // Every number up to kHeartCount needs a picture of its own, so raising the constant means
  // adding pictures too.
  for (int number = 1; number <= ZVChatRoomMessageView::kHeartCount; ++number) {
    EXPECT_EQ(ui::Image::named("video_detail_dianzan_icon" + std::to_string(number)).name(),
              "video_detail_dianzan_icon" + std::to_string(number));
  }
}

// Counts the reads of the secrets, kept where they were.
class CountingSecretStore : public hv::HVSecretStore {
 public:
  // Both members are set before setInstance(this); otherwise kept_ would refer to this object and
  // load() would call itself. kept_ is declared first because installed_ takes its address. With
  // no previous store installed_ is null, so the destructor puts back that state and not the store
  // found through instance().
  CountingSecretStore()
      : kept_(hv::HVSecretStore::instance()), installed_(hv::HVSecretStore::previousStore() ? &kept_ : nullptr) {
    hv::HVSecretStore::setInstance(this);
  }
  ~CountingSecretStore() override { hv::HVSecretStore::setInstance(installed_); }
  std::optional<std::string> load(std::string_view name) const override {
    ++loads;
    return kept_.load(name);
  }
  bool save(std::string_view name, std::string_view secret) override { return kept_.save(name, secret); }
  bool remove(std::string_view name) override { return kept_.remove(name); }
  // Mutable because load() is const and still has to count.
  mutable int loads = 0;

 private:
  hv::HVSecretStore& kept_;
  hv::HVSecretStore* installed_;
};

TEST_F(ZVChatRoomMessageViewTest, AThousandLikesAtOnceFlyAtMostTheCapAndEveryOneCounts) {
  chat_->setChatRoomId("31001");
  {
    // The braces limit the counting store to the received likes; the earlier store is back before
    // the taps below.
    CountingSecretStore secrets;
    // No clock step separates the likes, so they all fall in one frame and only kHeartsPerFrame of
    // them start a heart.
    for (int n = 0; n < 1000; ++n) chat_->popLoveView(line("LOVE", n));
    EXPECT_EQ(secrets.loads, 0) << "a like asks for the member's live id, never for the secrets beside it";
  }
  for (int tap = 0; tap < 10; ++tap) chat_->onClickLove();
  EXPECT_EQ(chat_->hearts().size(), static_cast<std::size_t>(ZVChatRoomMessageView::kHeartsPerFrame) + 10)
      << "a burst starts only a few hearts in its frame; each of the member's own taps starts one";
  // 1000 received and 10 tapped: likes without a heart count as well.
  EXPECT_EQ(chat_->loveNumber(), 1010);
  EXPECT_EQ(chat_->loveCountPool(), 10) << "one's own likes past the cap are still reported";
  // Twenty frames last a third of a second, far less than the shortest flight, so no heart leaves
  // while a thousand more likes push the number to its cap.
  for (int frame = 0; frame < 20; ++frame) {
    ui::testing::advanceTime(1.0 / 60);
    for (int n = 0; n < 50; ++n) chat_->popLoveView(line("LOVE", n));
  }
  EXPECT_EQ(chat_->hearts().size(), ZVChatRoomMessageView::kMostHearts) << "frame after frame, up to the cap";
  ui::testing::advanceTime(6.5);
  EXPECT_TRUE(chat_->hearts().empty());
  // Finished hearts must free their places under the cap, or this tap would start none.
  chat_->onClickLove();
  EXPECT_EQ(chat_->hearts().size(), 1u);
  constexpr auto kMost = std::numeric_limits<std::int64_t>::max();
  chat_->setPraiseNumber(kMost);
  // One more than the largest 64-bit value would overflow, so the count has to stop there.
  chat_->onClickLove();
  EXPECT_EQ(chat_->loveNumber(), kMost) << "the count holds at the top of its range";
}

// The highest point a heart reached and how long it lived.
std::pair<double, double> flight(ZVChatRoomMessageView& chat) {
  QPointer<ui::ImageView> heart(chat.hearts().back());
  double top = 1e9, lived = 0;
  while (heart && lived < 10) {
    top = std::min(top, heart->convertRect(heart->bounds(), &chat).center().y);
    ui::testing::advanceTime(0.05);
    lived += 0.05;
  }
  return {top, lived};
}

TEST_F(ZVChatRoomMessageViewTest, HeartsFlyFourToSixSecondsOrWithTheKeyboardUpTwoOrThreeToTheSameTop) {
  chat_->setChatRoomId("31001");
  for (const bool keyboard : {false, true}) {
    // The keyboard moves the hearts' box up, yet the top measured in the chat's own coordinates
    // must stay at 120.
    if (keyboard) chat_->openChatTextView();
    for (int heart = 0; heart < 5; ++heart) {
      chat_->onClickLove();
      const auto [top, lived] = flight(*chat_);
      EXPECT_NEAR(top, 120, 1) << "the centre ends at the column's resting top";
      // The limits are the flight times, 4 to 6 or 2 to 3 seconds, plus room for the fade and the
      // 0.05 sampling step.
      EXPECT_GE(lived, keyboard ? 2.25 : 4.25);
      EXPECT_LE(lived, keyboard ? 3.4 : 6.4) << "the flight and its fade";
    }
  }
}

// A view clips what it holds to itself: the half heart a sway carries past the column's left edge must still lie
// inside the view that draws it.
TEST_F(ZVChatRoomMessageViewTest, HeartsSwayingLeftAreWhole) {
  chat_->setChatRoomId("31001");
  // Twenty hearts give the sway enough chances to reach the left edge, and stay below the
  // thirty-first, whose special picture has its own width.
  for (int tap = 0; tap < 20; ++tap) chat_->onClickLove();
  const double columnLeft = chat_->w() - 80;
  // The same left edge is tracked twice: in the coordinates of the view that holds the heart,
  // where a negative value would be clipped, and in the chat's, where it is compared with the
  // column.
  double inHolder = 1e9, onScreen = 1e9;
  while (!chat_->hearts().empty()) {
    for (auto* heart : chat_->hearts()) {
      inHolder = std::min(inHolder, heart->x());
      onScreen = std::min(onScreen, heart->convertRect(heart->bounds(), chat_).x());
    }
    ui::testing::advanceTime(0.05);
  }
  EXPECT_GE(inHolder, 0) << "no heart is cut at the left";
  // The column starts at 375 - 80 = 295, so the leftmost edge seen must lie from 275 up to, but
  // not including, 285: past the column by about half a heart.
  EXPECT_LT(onScreen, columnLeft - 10) << "a heart's centre sways to the column's left edge";
  EXPECT_GE(onScreen, columnLeft - 20);
}

}  // namespace
