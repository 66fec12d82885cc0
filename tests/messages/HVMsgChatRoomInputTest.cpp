// The chat's input against the local site on a desktop, where no keyboard takes room: typing leaves the
// conversation where it was, and the emoticon pages fill the space under the bar instead of a black gap.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <chrono>
#include <functional>
#include <memory>
#include <sys/wait.h>

#include "composer/emoticons/HVEmotionManagement.h"
#include "core/HVFormatText.h"
#include "core/HVJson.h"
#include "framework/HVNavigationHelper.h"
#include "messages/HVMsgChatRoomTableViewCell.h"
#include "messages/HVMsgChatRoomViewController.h"
#include "messages/MessageScreensTest.h"
#include "platform/Button.h"
#include "platform/Pasteboard.h"
#include "platform/TextView.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/Testing.h"
#include "SiteMessages.h"
#include "support/HelperProcess.h"

namespace hvtest {
namespace {

using hv::HVMsgChatRoomViewController;

class HVMsgChatRoomInputTest : public MessageScreensTest {
 protected:
  void TearDown() override {
    closeWindow();
    MessageScreensTest::TearDown();
  }
  HVMsgChatRoomViewController* openChat() {
    hv::HVNavigationHelper::HVNavigationHelperPushToChatRoomWithUid(std::to_string(kFriend), "小红", false);
    settle();
    return dynamic_cast<HVMsgChatRoomViewController*>(nav_->topViewController());
  }
  // The share of nearly black pixels in a band of the chat's page, drawn as a member sees it.
  static double blackShare(HVMsgChatRoomViewController& chat, double top, double bottom) {
    ui::testing::pumpEvents();
    const QImage image = chat.view()->renderImage(1).convertToFormat(QImage::Format_RGB32);
    int black = 0, all = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom) && y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x, ++all) {
        const QRgb pixel = image.pixel(x, y);
        if (qRed(pixel) < 30 && qGreen(pixel) < 30 && qBlue(pixel) < 30) ++black;
      }
    }
    return all ? static_cast<double>(black) / all : 1;
  }
};

TEST_F(HVMsgChatRoomInputTest, TypingKeepsTheConversationInPlaceAndEmoticonPagesFillTheBottom) {
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  auto* panel = chat->fastPublishView();
  auto* bar = panel->toolView();
  const double H = chat->view()->h();
  ASSERT_TRUE(ui::testing::typeText(bar->textView(), "你好"));
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(panel->y(), H - 40) << "the input stays at the bottom";
  EXPECT_EQ(chat->tableView()->y(), 0) << "the conversation does not slide away";
  EXPECT_LT(blackShare(*chat, chat->contentView()->y(), H), 0.01);

  ui::testing::tap(bar->emoijButton());
  ui::testing::advanceTime(0.4);
  ASSERT_NE(panel->EmojiView(), nullptr);
  EXPECT_TRUE(ui::testing::isVisible(panel->EmojiView()));
  EXPECT_EQ(chat->tableView()->frame().maxY() + chat->contentView()->y(), panel->y()) << "the table ends at the panel";
  EXPECT_LT(blackShare(*chat, panel->y() + bar->h(), H), 0.01) << "the pages, not a black block";

  ui::testing::tap(ui::testing::findViews<ui::Button>(panel->EmojiView()->scrollView()).front());
  const auto token = hv::HVEmotionManagement::sharedInstance().allPictureName().front();
  ASSERT_EQ(panel->text(), "你好" + token);
  ui::testing::tap(bar->sendBtn());
  settle();
  EXPECT_EQ(site().db().query("SELECT 1 FROM pm_messages WHERE content = ?", {"你好" + token}).size(), 1u);
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(panel->y(), H - 40);
  EXPECT_EQ(chat->tableView()->frame().maxY() + chat->contentView()->y(), panel->y());
}

// What the chat's input takes is what a bubble shows: a longer paste goes in up to that bound but never half an
// emoticon, with a word why; at the bound nothing more goes in, and what is sent shows whole.
// The open input covers the chat's back button: the back keys close the input first, keeping what was typed.
TEST_F(HVMsgChatRoomInputTest, TheBackKeysCloseTheOpenInputThenLeaveTheChat) {
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  auto* panel = chat->fastPublishView();
  auto* bar = panel->toolView();
  for (const auto modifiers : {Qt::NoModifier, Qt::AltModifier}) {
    SCOPED_TRACE(modifiers ? "Alt+Left" : "Escape");
    ui::testing::tap(bar->textView());
    ASSERT_TRUE(ui::testing::typeText(bar->textView(), "abc"));
    ASSERT_TRUE(panel->isOpenFrontLayer());
    ASSERT_TRUE(ui::testing::pressKey(modifiers ? Qt::Key_Left : Qt::Key_Escape, modifiers));
    settle();
    ASSERT_EQ(nav_->topViewController(), chat) << "the chat stays";
    EXPECT_FALSE(panel->isOpenFrontLayer());
    EXPECT_FALSE(bar->textView()->isFirstResponder());
    bar->textView()->setText("");
  }
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  settle();
  EXPECT_NE(nav_->topViewController(), chat) << "with the input closed, the key leaves the chat";
}

TEST_F(HVMsgChatRoomInputTest, ALongPasteIsCutToWhatABubbleShowsKeepingEmoticonsWhole) {
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  auto* panel = chat->fastPublishView();
  auto* input = panel->toolView()->textView();
  const std::size_t most = hv::HVMsgChatRoomTableViewCell::kMaxShownCharacters;
  ASSERT_EQ(most, 1000u);
  const auto paste = [&](const std::string& text) {
    ui::Pasteboard::general().setString(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(input->editor(), &press);
    ui::testing::pumpEvents();
  };
  const std::string tooLong = hv::HVLocalizedFormat("fast_publish_text_too_long", {"1000"});
  ASSERT_TRUE(ui::testing::typeText(input, "开头"));
  // The bound falls inside the emoticon: it stays out, and what follows it too.
  paste(std::string(996, 'a') + "[微笑]尾巴");
  const std::string kept = "开头" + std::string(996, 'a');
  EXPECT_EQ(panel->text(), kept);
  ASSERT_FALSE(alerts_.toasts().empty());
  EXPECT_EQ(alerts_.toasts().back().first, tooLong);
  EXPECT_EQ(input->selectedRange(), (ui::TextRange{998, 0})) << "the caret after what went in";

  // Two characters of room: an emoticon from the pages does not fit whole, so it does not go in.
  const std::size_t told = alerts_.toasts().size();
  ui::testing::tap(panel->toolView()->emoijButton());
  ui::testing::advanceTime(0.4);
  ui::testing::tap(ui::testing::findViews<ui::Button>(panel->EmojiView()->scrollView()).front());
  EXPECT_EQ(panel->text(), kept);
  EXPECT_EQ(alerts_.toasts().size(), told + 1);
  ASSERT_TRUE(ui::testing::typeText(input, "\U0001F600好"));
  EXPECT_FALSE(ui::testing::typeText(input, "多")) << "at the bound a key adds nothing";
  const std::string full = kept + "\U0001F600好";
  EXPECT_EQ(panel->text(), full);
  ASSERT_TRUE(input->deleteBackward()) << "a deletion always goes";
  ASSERT_TRUE(ui::testing::typeText(input, "好"));

  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  EXPECT_EQ(site().db().query("SELECT 1 FROM pm_messages WHERE content = ?", {full}).size(), 1u);
  ASSERT_EQ(chat->msgList().size(), 1u);
  EXPECT_EQ(hv::HVMsgChatRoomTableViewCell::shownTextOf(*chat->msgList()[0]), full) << "the bubble shows it whole";
}

// A double tap on 发送 sends once, and its second tap is not taken by the voice button that shows in 发送's place
// once the input is empty: the input stays text. A tap there after the double-tap time is the member's.
TEST_F(HVMsgChatRoomInputTest, ASecondTapOfADoubleTapOnSendLeavesTheInputAsItIs) {
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  auto* bar = chat->fastPublishView()->toolView();
  ASSERT_TRUE(ui::testing::typeText(bar->textView(), "双击发送"));
  ui::testing::pumpEvents();
  const ui::Point spot = bar->sendBtn()->convertPoint(bar->sendBtn()->boundsCenter(), nullptr);
  ASSERT_EQ(ui::testing::tapAt(chat->view()->rootView(), spot), bar->sendBtn());
  ui::testing::advanceTime(ui::TouchDispatcher::kMultiTapInterval / 2);
  ui::testing::tapAt(chat->view()->rootView(), spot);
  settle();
  EXPECT_FALSE(bar->isBeginVoice()) << "the input stays text";
  EXPECT_FALSE(bar->voiceImageButton()->isSelected());
  EXPECT_EQ(site().db().query("SELECT 1 FROM pm_messages WHERE content = ?", {"双击发送"}).size(), 1u);
  ASSERT_EQ(chat->msgList().size(), 1u);

  ui::testing::advanceTime(ui::TouchDispatcher::kMultiTapInterval);
  EXPECT_EQ(ui::testing::tapAt(chat->view()->rootView(), spot), bar->voiceImageButton());
  EXPECT_TRUE(bar->isBeginVoice()) << "a later tap switches to voice";
}

// The editor's own insertions are held to the same bound as keys: a paste from its menu and a dropped text put
// in what fits, never half an emoticon, and say why.
TEST_F(HVMsgChatRoomInputTest, APasteFromTheMenuOrADropIsCutToTheBoundToo) {
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  auto* panel = chat->fastPublishView();
  auto* input = panel->toolView()->textView();
  QPlainTextEdit* editor = input->editor();
  const std::string longer = std::string(996, 'a') + "[微笑]尾巴";
  const std::string tooLong = hv::HVLocalizedFormat("fast_publish_text_too_long", {"1000"});
  const auto fromMenu = [&] {
    ui::Pasteboard::general().setString(longer);
    const std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
    QAction* paste = menu->findChild<QAction*>("edit-paste");
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
  };
  const auto dropped = [&] {
    QMimeData text;
    text.setText(QString::fromStdString(longer));
    const QPointF end = editor->cursorRect().center();
    QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &drop);
  };
  const std::vector<std::pair<const char*, std::function<void()>>> roads{{"menu", fromMenu}, {"drop", dropped}};
  for (const auto& [name, insert] : roads) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ui::testing::typeText(input, "开头"));
    const std::size_t told = alerts_.toasts().size();
    insert();
    ui::testing::pumpEvents();
    EXPECT_EQ(panel->text(), "开头" + std::string(996, 'a')) << "what fits, the emoticon left out";
    EXPECT_EQ(alerts_.toasts().size(), told + 1);
    if (alerts_.toasts().size() > told) {
      EXPECT_EQ(alerts_.toasts().back().first, tooLong);
    }
    input->setText("");
  }
}

// The middle button pastes the window system's selection, which only a display has: this part runs in a copy of
// the program on a virtual display of its own, its selection the long text.
class DISABLED_HelperProcess : public HVMsgChatRoomInputTest {};

TEST_F(DISABLED_HelperProcess, MiddleButtonPaste) {
  ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  auto* panel = chat->fastPublishView();
  auto* input = panel->toolView()->textView();
  QGuiApplication::clipboard()->setText(QString::fromStdString(std::string(996, 'a') + "[微笑]尾巴"),
                                        QClipboard::Selection);
  ASSERT_TRUE(ui::testing::typeText(input, "开头"));
  QWidget* area = input->editor()->viewport();
  const QPointF end = input->editor()->cursorRect().center();
  QMouseEvent press(QEvent::MouseButtonPress, end, area->mapToGlobal(end), Qt::MiddleButton, Qt::MiddleButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(area, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, end, area->mapToGlobal(end), Qt::MiddleButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(area, &release);
  ui::testing::pumpEvents();
  EXPECT_EQ(panel->text(), "开头" + std::string(996, 'a')) << "what fits, the emoticon left out";
  ASSERT_EQ(alerts_.toasts().size(), 1u);
  EXPECT_EQ(alerts_.toasts().back().first, hv::HVLocalizedFormat("fast_publish_text_too_long", {"1000"}));
}

TEST(HVMsgChatRoomInputOnADisplayTest, AMiddleButtonPasteIsCutToTheBoundToo) {
  const auto status = waitForProcessWithin(
      startHelperProcess("MiddleButtonPaste", {{"QT_QPA_PLATFORM", "xcb"}}, {"xvfb-run", "--auto-servernum"}),
      std::chrono::seconds(120));
  ASSERT_TRUE(status) << "the copy on its display did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0) << "the paste went in beyond the bound, or no display came up";
}

// With the emoticon pages open and closed again, the newest row stays between the top bar and the panel, and
// in a conversation shorter than the page so does the first.
void expectRowsInViewWithPagesOpen(HVMsgChatRoomViewController& chat, bool shortConversation) {
  auto* table = chat.tableView();
  auto* panel = chat.fastPublishView();
  const int last = table->numberOfRowsInSection(0) - 1;
  ASSERT_GE(last, 1);
  const auto onPage = [&](int row) { return table->convertRect(table->rectForRowAtIndexPath({0, row}), chat.view()); };
  const double top = chat.contentView()->y();
  for (const bool open : {true, false}) {
    ui::testing::tap(panel->toolView()->emoijButton());
    ui::testing::advanceTime(0.4);
    if (open) {
      ASSERT_TRUE(ui::testing::isVisible(panel->EmojiView()));
    }
    EXPECT_EQ(table->frame().maxY() + top, panel->y()) << "open " << open;
    EXPECT_LE(onPage(last).maxY(), panel->y() + 0.5) << "open " << open << ": the newest row above the panel";
    EXPECT_GE(onPage(last).y(), top) << "open " << open;
    if (shortConversation) {
      EXPECT_GE(onPage(0).y(), top) << "open " << open << ": the first row under the top bar";
    }
  }
}

TEST_F(HVMsgChatRoomInputTest, OpenPagesKeepAShortConversationInView) {
  forumsite::SiteMessages::seedChat(site(), kMe, kFriend, 2);
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  expectRowsInViewWithPagesOpen(*chat, true);
}

TEST_F(HVMsgChatRoomInputTest, OpenPagesKeepTheNewestRowOfALongConversationAboveThem) {
  forumsite::SiteMessages::seedChat(site(), kMe, kFriend, 30);
  auto* chat = openChat();
  ASSERT_NE(chat, nullptr);
  expectRowsInViewWithPagesOpen(*chat, false);
}

}  // namespace
}  // namespace hvtest
