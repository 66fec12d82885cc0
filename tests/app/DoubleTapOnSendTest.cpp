// Every 发送 of the client against the local site, each reached as a member reaches it: a double tap sends once,
// and after the site refused a send the member's next tap sends it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "composer/ComposerRegistration.h"
#include "composer/HVSendTopicHelper.h"
#include "composer/publish/NewPublishViewController.h"
#include "core/HVGlobal.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "live/ZVWatchScreenTest.h"
#include "messages/HVMessageManager.h"
#include "messages/HVMsgChatRoomViewController.h"
#include "messages/MessagesRegistration.h"
#include "platform/AnimationClock.h"
#include "platform/Button.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/FakeMediaPlayer.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "screen-support/routed/PhotoPicking.h"
#include "SiteTopicPage.h"
#include "topic/HVTopicContentViewController.h"
#include "topic/TopicRegistration.h"
#include "web/WebRegistration.h"
#include "web/info/HVInfoFastReplyView.h"
#include "web/info/HVInfomationComponentView.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using hv::NewPublishViewController;

constexpr const char* kText = "双击只发一次";

// The live room's broker is up for every road, so one fixture reaches them all.
class DoubleTapOnSendTest : public ZVWatchScreenTest {
 public:
  // The composer's kinds. One the site refused under a kind is still on screen with everything entered; the
  // others leave at once, and the member writes again.
  // A board's 发表帖子, with a title and a photo.
  ui::View* newTopic() {
    return composerSend([this] {
      hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
      typeIntoComposer(true);
      composer()->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
      pickNewestPhotos(*nav_, {0});
    });
  }
  // Text only, as the "+" tab opens it for a site of one board.
  ui::View* quickPost() {
    return composerSend([this] {
      hv::route::Publish args;
      args.publishType = 370;
      args.isShowTopicTitle = false;
      args.topTitle = "闲聊区";
      args.boardList = std::vector<hv::HVExtParamsFastpostForumModel>{{"2", "闲聊区"}};
      nav_->pushViewController(std::make_shared<NewPublishViewController>(args), false);
      typeIntoComposer(false);
    });
  }
  ui::View* poll() {
    return composerSend([this] {
      hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::string("2"), 376);
      typeIntoComposer(true);
      auto* editor = composer()->contentView()->votingView();
      kit::typeText(editor->textOne(), "是");
      kit::typeText(editor->textTwo(), "否");
      editor->textTwo()->resignFirstResponder();
    });
  }
  ui::View* classified() {
    return composerSend([this] {
      hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::string("2"), 375);
      typeIntoComposer(true);
    });
  }
  ui::View* replyComposer() {
    return composerSend([this] {
      hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), topicId(), std::nullopt,
                                                                         false);
      typeIntoComposer(false);
    });
  }
  // Written, kept in the draft box on leaving, and opened from there again.
  ui::View* reopenedDraft() {
    return composerSend([this] {
      hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
      typeIntoComposer(true);
      kit::tap(composer()->cancelButton());
      alerts_.answer(hv::HVLocalizedString("sendTopic_save"));
      settle();
      hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
      settle();
      kit::tap(kit::findViewWithText(nav_->topViewController()->view(), kText));
    });
  }

  // A reply the site refused comes back into the topic's input.
  ui::View* quickReply() {
    auto* page = dynamic_cast<hv::HVTopicContentViewController*>(nav_->topViewController());
    if (!page) {
      hv::HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
          std::nullopt, topicId(), std::nullopt, false, nullptr, nullptr);
      settle();
      page = dynamic_cast<hv::HVTopicContentViewController*>(nav_->topViewController());
    }
    // The comment half of the bottom bar opens the input.
    const auto* bar = page->bottomBar();
    kit::tapAt(page->view()->rootView(), {bar->w() * 3 / 4, bar->y() + bar->h() / 2});
    return typedInto(*page->fastPublishView()->toolView()->textView(), page->fastPublishView()->toolView()->sendBtn());
  }
  // A refused message stays in the conversation, marked: the member writes again.
  ui::View* chat() {
    auto* room = dynamic_cast<hv::HVMsgChatRoomViewController*>(nav_->topViewController());
    if (!room) {
      hv::HVNavigationHelper::HVNavigationHelperPushToChatRoomWithUid("3", "小红", false);
      settle();
      room = dynamic_cast<hv::HVMsgChatRoomViewController*>(nav_->topViewController());
    }
    return typedInto(*room->fastPublishView()->toolView()->textView(), room->fastPublishView()->toolView()->sendBtn());
  }
  // A line the broker refused comes back into the box, and goes again once the room is joined again.
  ui::View* liveChat() {
    if (!screen_) {
      open("1001");
      if (!loaded() || !joined()) return nullptr;
      kit::tap(screen_->chatButton());
    }
    pumpUntil([] {
      kit::advanceTime(0.5);
      return hv::ZVChatRoomHelper::sharedInstance()->isConnected();
    }, std::chrono::seconds(30));
    return typedInto(*screen_->messageView()->textView(), screen_->messageView()->sendBtn());
  }
  // A refused comment comes back into the bar.
  ui::View* articleComment() {
    auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    if (!page) {
      hv::HVNavigationHelper::HVNavigationHelperPushToInfoContentViewWithInfoId("3", nullptr, nullptr);
      settle();
      page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    }
    auto* article = dynamic_cast<hv::HVInfomationComponentView*>(page->componentView());
    pumpUntil([article] { return article->allowComment(); });
    return typedInto(*article->fastPublish()->toolView()->textView(), article->fastPublish()->toolView()->sendBtn());
  }

  std::int64_t storedPosts() { return count("posts"); }
  std::int64_t storedMessages() { return count("pm_messages"); }
  std::int64_t storedComments() { return count("article_comments"); }
  // The lines the broker passed on: the live room keeps no other record.
  std::int64_t storedLines() {
    std::int64_t lines = 0;
    for (const auto& line : stack_->observed()) {
      const auto* content = line.message.if_contains("content");
      if (line.senderId == ownId_ && content && *content == kText) ++lines;
    }
    return lines;
  }

 protected:
  void SetUp() override {
    ZVWatchScreenTest::SetUp();
    // The live layer's registration would put the app's own chat client in place of the fixture's.
    hv::registerComposerScreens();
    hv::registerTopicScreens();
    hv::registerMessagesScreens();
    hv::registerWebScreens();
    hv::HVAppGlobals::shared().setGlobalQueue(&hv::HVOperationQueue::GlobalQueue());
    library_ = kit::generatePhotoLibrary(tempRoot() / "Pictures");
    ui::PhotoLibrary::shared().setFolder(library_.folder);
    hv::setConnectionProbeForTesting("127.0.0.1", site().port());
    hv::HVUserData::sharedInstance().loadData();
    ASSERT_TRUE(pumpUntil([] { return hv::HVUserData::sharedInstance().userSettings().hasSettings(); }));
    // The home's 搜索 lies where a composer's 发送 was.
    auto* search = new ui::Button(ui::Rect{ui::Screen::main().bounds().width() - 60, 20, 60, 44});
    search->addTarget(
        nullptr, [this](ui::Control&) { nav_->pushViewController(std::make_shared<ui::ViewController>(), true); },
        ui::TouchUpInside);
    tabBar_->viewControllers().front()->view()->addSubview(search);
  }
  void TearDown() override {
    settle();
    hv::HVMessageManager::sharedInstance().resetForTesting();
    hv::setConnectionProbeForTesting("", 0);
    ui::PhotoLibrary::shared().setFolder({});
    ZVWatchScreenTest::TearDown();
  }

  // Moves the clock past a double tap's time once every send under way has ended.
  void settle() {
    for (int round = 0; round < 2; ++round) {
      pumpUntil(sendsEnded, std::chrono::seconds(30));
      kit::advanceTime(0.5);
    }
  }
  static bool sendsEnded() {
    return hv::HVOperationQueue::GlobalQueue().operationCount() == 0 &&
           hv::HVSendTopicHelper::sendQueue().operationCount() == 0;
  }

 private:
  NewPublishViewController* composer() { return dynamic_cast<NewPublishViewController*>(nav_->topViewController()); }
  ui::View* composerSend(const std::function<void()>& start) {
    if (!composer()) {
      start();
      settle();
    }
    return composer() ? composer()->sendButton() : nullptr;
  }
  void typeIntoComposer(bool withTitle) {
    // A refused post waits in the draft box, which the next new topic offers first: the member writes anew.
    if (alerts_.openPanel()) alerts_.answer(0);
    settle();
    auto* body = composer()->contentView();
    if (withTitle) {
      kit::tap(body->titleButton());
      kit::typeText(body->titleField(), kText);
    }
    kit::tap(body->contentButton());
    kit::typeText(body->contentText(), kText);
  }
  // The input holding the text, typed unless it came back; answers its 发送.
  static ui::View* typedInto(ui::TextView& input, ui::View* send) {
    if (input.text() != kText) kit::typeText(&input, kText);
    kit::pumpEvents();
    return send;
  }
  std::string topicId() {
    return std::to_string(forumsite::SiteTopicPage::topicIdOf(site(), forumsite::SiteTopicPage::kVoiceTopic));
  }
  std::int64_t count(const std::string& table) {
    return site()
        .db()
        .query("SELECT COUNT(*) AS n FROM " + table + " WHERE content LIKE ?", {std::string("%") + kText + "%"})
        .front()
        .at("n")
        .as_int64();
  }

  kit::GeneratedPhotoLibrary library_;
  kit::FakeMediaPlayers players_;

 protected:
  kit::AlertSink alerts_;
};

struct Road {
  const char* name;
  // Brings the road's 发送 up with the text entered, as a member gets there.
  ui::View* (DoubleTapOnSendTest::*send)();
  std::int64_t (DoubleTapOnSendTest::*stored)();
  // The request the site refuses once; none for the live room, whose broker refuses a muted member.
  const char* refused;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

using T = DoubleTapOnSendTest;
const Road kRoads[] = {
    {"Topic", &T::newTopic, &T::storedPosts, "URL_SUFFIX_PUBLISH_TOPIC"},
    {"QuickPost", &T::quickPost, &T::storedPosts, "URL_SUFFIX_PUBLISH_TOPIC"},
    {"Poll", &T::poll, &T::storedPosts, "URL_SUFFIX_PUBLISHPOLL"},
    {"Classified", &T::classified, &T::storedPosts, "URL_SUFFIX_PUBLISH_TOPIC"},
    {"ReplyComposer", &T::replyComposer, &T::storedPosts, "URL_SUFFIX_PUBLISH_TOPIC"},
    {"ReopenedDraft", &T::reopenedDraft, &T::storedPosts, "URL_SUFFIX_PUBLISH_TOPIC"},
    {"QuickReply", &T::quickReply, &T::storedPosts, "URL_SUFFIX_PUBLISH_TOPIC"},
    {"Chat", &T::chat, &T::storedMessages, "URL_SUFFIX_SEND_MESSAGE"},
    {"LiveChat", &T::liveChat, &T::storedLines, nullptr},
    {"ArticleComment", &T::articleComment, &T::storedComments, "URL_SUFFIX_COMMENT"},
};

class EverySend : public DoubleTapOnSendTest, public ::testing::WithParamInterface<Road> {
 protected:
  ui::View* send() { return (this->*GetParam().send)(); }
  std::int64_t stored() { return (this->*GetParam().stored)(); }
  // The site's refusal reached the client, or the broker's was told.
  bool refusalArrived(std::size_t toldBefore) {
    if (GetParam().refused) return !site().requestsTo(GetParam().refused).empty();
    return alerts_.toasts().size() > toldBefore;
  }
  // The site refuses the road's next send, or no longer does.
  void refuse(bool refused) {
    if (!GetParam().refused) {
      stack_->mute(std::stoll(ownId_), refused);
    } else if (refused) {
      site().clearRequests();
      site().inject(GetParam().refused, {.body = R"({"rs":0,"head":{"errInfo":"服务器忙"}})", .times = 1});
    }
  }
};

// Two taps as far apart as a member's, the site answering the first in between or after the second, the loop
// taking the second up as it is made or later (still drawing what the first started).
struct DoubleTap {
  double apart;
  bool answeredBetween;
  double takenUpLate = 0;
};
void PrintTo(const DoubleTap& taps, std::ostream* out) {
  *out << taps.apart * 1000 << " ms apart, answered " << (taps.answeredBetween ? "between" : "after") << ", taken up "
       << taps.takenUpLate * 1000 << " ms late";
}
const DoubleTap kDoubleTaps[] = {
    {0, false},  // both before the next frame
    {0.08, false},
    {0.04, true}, {0.08, true}, {0.16, true}, {0.25, true}, {0.32, true}, {0.40, true},
    {0.40, true, 0.3}, {0.45, true, 0.35},
    {0.6, true},  // 450 ms apart as a loaded window system stamps them
};

// On the right half of 发送 where a thumb lands (a composer sliding away after the first still has its 发送 there, its
// 取消 coming, and the screen beneath lies under it): the second tap starts nothing, says nothing, opens nothing and
// leaves the input as the first left it. After the site refused a send the member's next tap sends it.
TEST_P(EverySend, ADoubleTapStoresOneAndAfterARefusalTheNextTapSendsAgain) {
  for (const DoubleTap& taps : kDoubleTaps) {
    SCOPED_TRACE(::testing::PrintToString(taps));
    auto* button = send();
    ASSERT_NE(button, nullptr);
    const ui::Point spot = button->convertPoint({button->w() * 3 / 4, button->h() / 2}, nullptr);
    auto* root = button->rootView();
    const auto said = alerts_.alerts().size();
    const auto before = stored();
    const auto& stack = nav_->viewControllers();
    const std::weak_ptr<ui::ViewController> sender = stack.back();
    const bool leaves = dynamic_cast<NewPublishViewController*>(stack.back().get()) != nullptr;
    ui::ViewController* beneath = leaves ? stack[stack.size() - 2].get() : stack.back().get();
    // Tapped as the window delivers them; the site's answer comes in only where the loop turns.
    auto& touches = ui::TouchDispatcher::shared();
    const auto tapOnSend = [&](double late) {
      touches.begin(*root, spot, late);
      touches.end(spot);
    };
    tapOnSend(0);
    if (taps.answeredBetween) {
      ASSERT_TRUE(pumpUntil([&] { return stored() > before && sendsEnded(); }));
    }
    ui::AnimationClock::shared().advance(taps.apart + taps.takenUpLate);
    const ui::View* editing = ui::View::firstResponder();
    tapOnSend(taps.takenUpLate);
    // Once the send emptied the input, what shows in 发送's place (the chat's voice button) takes no tap either.
    if (taps.answeredBetween) {
      EXPECT_EQ(touches.currentTouch().view, nullptr) << "the second tap reached a view";
    }
    kit::pumpEvents();
    EXPECT_EQ(ui::View::firstResponder(), editing) << "the input stays as it was";
    // Frame by frame: nothing slides up from the screen that sent, nor over what it leaves (a board picker the
    // composer's title opens would show over the home until the composer is gone).
    for (int frame = 0; frame < 30; ++frame) {
      kit::advanceTime(ui::AnimationClock::kFrameInterval);
      const auto still = sender.lock();
      if ((still && still->presentedViewController()) || nav_->presentedViewController()) {
        ADD_FAILURE() << "a screen slid up at frame " << frame;
        break;
      }
    }
    ASSERT_TRUE(pumpUntil([&] { return stored() > before; }, std::chrono::seconds(30)));
    settle();
    EXPECT_EQ(stored(), before + 1);
    EXPECT_EQ(alerts_.alerts().size(), said) << "nothing was asked";
    EXPECT_EQ(nav_->visibleViewController(), beneath) << "no other screen opened";
    if (leaves) {
      EXPECT_TRUE(sender.expired()) << "nothing of the composer is left";
    }
  }
  const auto once = stored();

  refuse(true);
  auto* button = send();
  ASSERT_NE(button, nullptr);
  const auto told = alerts_.toasts().size();
  kit::tap(button);
  ASSERT_TRUE(pumpUntil([&] { return refusalArrived(told); }, std::chrono::seconds(30)));
  settle();
  EXPECT_EQ(stored(), once) << "refused";
  refuse(false);

  button = send();
  ASSERT_NE(button, nullptr);
  kit::tap(button);
  ASSERT_TRUE(pumpUntil([&] { return stored() > once; }, std::chrono::seconds(30))) << "the next tap sends";
  settle();
  EXPECT_EQ(stored(), once + 1);
}

INSTANTIATE_TEST_SUITE_P(OnEveryRoad, EverySend, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& road) { return std::string(road.param.name); });

}  // namespace
}  // namespace hvtest
