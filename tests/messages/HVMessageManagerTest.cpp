/*
 * Checks how the message centre moves messages and notice counters between the site, the local
 * message table, the posted states and the banner. A case prepares the site's database or injects
 * a reply, runs a heartbeat or a piece of queue work to its end, and then compares table rows,
 * states and recorded requests. In the table a status of 1 is unread, 0 is read or sent and 2 is
 * failed; a source of 1 marks the partner's message and 0 the member's own. The centre, the
 * defaults, the clock and the time-out are shared by the whole process, so cases have to set or
 * clear what they depend on.
 */
#include <gtest/gtest.h>

#include <set>

#include "SiteMessages.h"
#include "api/HVMsgDBHelper.h"
#include "api/HVServiceSupport.h"
#include "core/HVClock.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "messages/HVAlertMessageView.h"
#include "messages/HVHeartHelper.h"
#include "messages/MessagesFixture.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "platform/testing/AlertSink.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"

namespace hvtest {
namespace {

using forumsite::SiteMessages;
using hv::HVMessageManager;
using Messages = std::vector<std::shared_ptr<hv::HVMsgModel>>;

class HVMessageManagerTest : public MessagesTest {
 protected:
  HVMessageManager& centre() { return HVMessageManager::sharedInstance(); }
  // Work the screens queue: run on a queue thread, to its end.
  void onQueue(std::function<void()> work) {
    hv::HVOperationQueue::GlobalQueue().addOperation(hv::HVInvocationOperation::create(
        owner_,
        [work = std::move(work)] {
          work();
          return std::shared_ptr<int>();
        },
        [](std::shared_ptr<int>) {}));
    // The work often captures the caller's locals by reference, so it has to be over before this
    // returns. That also lets a caller read its results on the next line.
    settle();
  }
  // fromUid holds the partner even though the message goes out to them; a case with another
  // recipient overwrites it. No time is set, which is what sets a new message apart from a resend
  // here.
  static std::shared_ptr<hv::HVMsgModel> outgoing(const std::string& type, const std::string& content) {
    auto msg = std::make_shared<hv::HVMsgModel>();
    msg->fromUid = std::to_string(kFriend);
    msg->type = boost::json::value(type);
    msg->content = boost::json::value(content);
    return msg;
  }
  // The field carries JSON as text. Malformed text makes parse throw, which fails the case.
  boost::json::value sentJson(const forumsite::RecordedRequest& request, const char* field) {
    return boost::json::parse(sentField(request, field));
  }
  void hideBanner() {
    hv::HVAlertMessageView::sharedInstance().resetForTesting();
    // The banner's own window is key while it shows, so the app's window has to be made key again
    // before the next check.
    window_->makeKeyAndVisible();
  }

  void TearDown() override {
    // Done here and not at the end of a case, because a failed ASSERT leaves the case early and
    // the short time-out would reach the next one.
    hv::HVServiceSupport::setTimeOutForTesting(std::nullopt);
    MessagesTest::TearDown();
  }

  hv::HVOwner owner_;
  // Catches the toasts, so a case can read their text and their seconds.
  ui::testing::AlertSink alerts_;
};

// The notice counters of one heartbeat reply: stored per member, posted as state 0 between two badge
// recounts, and a banner by the member's settings.
TEST_F(HVMessageManagerTest, NoticeCountersRiseOnlyWithANewerTimeAndRaiseTheBannerBySetting) {
  struct Row {
    const char* name;
    const char* kind;  // "reply", "at" or "friend": in the reply and the keys
    const char* storedTime;
    const char* reply;  // the heartbeat's body part
    bool remindOff;     // the member turned the kind's setting off
    // The states in the order posted. "5 3" is a badge recount that came to 3; a reply that brings
    // nothing newer leaves just the first recount.
    std::vector<std::string> states;
    std::string count;
    bool banner;
  };
  // The time alone decides. 2000 after 1000 is taken, 2000 after 2000 is not, and 2000 after 5000
  // is not although its count is 9. A count of 0 with a newer time is still stored and still
  // raises the banner. Times arrive as numbers or as strings.
  const std::vector<Row> rows{
      {"replies rose", "reply", "1000", R"("replyInfo":{"count":3,"time":2000})", false,
       {"5 0", R"(0 {"replyCount":"3"})", "5 3"}, "3", true},
      {"the same time again", "reply", "2000", R"("replyInfo":{"count":3,"time":2000})", false, {"5 0"}, "", false},
      {"an older time", "reply", "5000", R"("replyInfo":{"count":9,"time":"2000"})", false, {"5 0"}, "", false},
      {"mentions rose but their setting is off", "at", "0", R"("atMeInfo":{"count":2,"time":"1700000000000"})", true,
       {"5 0", R"(0 {"atCount":"2"})", "5 2"}, "2", false},
      {"friend requests have no setting", "friend", "0", R"("friendInfo":{"count":1,"time":7})", true,
       {"5 0", R"(0 {"friendCount":"1"})", "5 1"}, "1", true},
      {"a newer time with no count", "reply", "1", R"("replyInfo":{"count":0,"time":2})", false,
       {"5 0", R"(0 {"replyCount":"0"})", "5 0"}, "0", true},
      {"a wrong-typed part", "reply", "1", R"("replyInfo":[1,2])", false, {"5 0"}, "", false},
  };
  const std::string me = std::to_string(kMe);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto& defaults = hv::HVUserDefaults::standardUserDefaults();
    // A count left by an earlier row would enter the recount, and the first state would no longer
    // be "5 0".
    for (const char* kind : {"reply", "at", "friend"}) defaults.removeObjectForKey(me + "_" + kind + "_count");
    defaults.setObject(boost::json::value(row.storedTime), me + "_" + row.kind + "_time");
    auto& user = hv::HVUserData::sharedInstance();
    user.setReplyNoticeStatus(!row.remindOff);
    user.setReferMeStatus(!row.remindOff);
    hideBanner();
    site().inject("URL_SUFFIX_NEWHEARTBEAT",
                  {.body = std::string(R"({"rs":1,"head":{"errInfo":""},"body":{)") + row.reply + "}}", .times = 1});
    // Drops what the preparation may have posted, so only the heartbeat's states are compared.
    takeStates();
    heartbeat();
    EXPECT_EQ(takeStates(), row.states);
    // A missing count reads as "", which keeps it apart from a stored "0".
    EXPECT_EQ(defaults.stringForKey(me + "_" + row.kind + "_count").value_or(""), row.count);
    EXPECT_EQ(bannerShowing(), row.banner);
  }
}

TEST_F(HVMessageManagerTest, AnotherMembersMessageIsFetchedStoredUnreadAnnouncedAndCounted) {
  const auto first = SiteMessages::sendText(site().db(), kFriend, kMe, "在吗？");
  takeStates();
  heartbeat();
  const auto asked = site().requestsTo("URL_SUFFIX_MESSAGE_PM_List");
  ASSERT_EQ(asked.size(), 1u);
  // With nothing cached, cacheCount and startTime are the number 0. Once a message is cached they
  // are strings, here "1" and that message's time, and the JSON comparison tells the two types
  // apart.
  const auto entry = sentJson(asked[0], "pmlist").at("body").at("pmInfos").at(0);
  EXPECT_EQ(entry.at("fromUid"), "3");
  EXPECT_EQ(entry.at("cacheCount"), 0);
  EXPECT_EQ(entry.at("startTime"), 0);
  auto rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["content"], "在吗？");
  EXPECT_EQ(rows[0]["status"], "1");
  EXPECT_EQ(rows[0]["source"], "1");
  // The badge is counted twice: "5 0" before the message is in the table and "5 1" after it.
  EXPECT_EQ(takeStates(), (std::vector<std::string>{"5 0", "1", "0", "5 1"}));
  EXPECT_TRUE(bannerShowing());
  ASSERT_NE(hv::HVAlertMessageView::sharedInstance().currentPmModel(), nullptr);
  EXPECT_EQ(hv::HVAlertMessageView::sharedInstance().currentPmModel()->fromUid, "3");
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 1);

  // The next fetch asks only for what came after the newest cached message.
  SiteMessages::sendText(site().db(), kFriend, kMe, "回个话");
  heartbeat();
  const auto again = sentJson(site().requestsTo("URL_SUFFIX_MESSAGE_PM_List").back(), "pmlist");
  const auto& next = again.at("body").at("pmInfos").at(0);
  EXPECT_EQ(next.at("cacheCount"), "1");
  EXPECT_EQ(next.at("startTime"), boost::json::value(std::to_string(first.time)));
  EXPECT_EQ(rowsWith(kFriend).size(), 2u);
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 2);
}

TEST_F(HVMessageManagerTest, NoBannerForTheOpenChatsPartnerNorOverTheConversationList) {
  centre().setPmId("3");
  SiteMessages::sendText(site().db(), kFriend, kMe, "一");
  heartbeat();
  EXPECT_FALSE(bannerShowing());
  centre().setPmId(std::nullopt);
  centre().setShowPmlist(true);
  SiteMessages::sendText(site().db(), kFriend, kMe, "二");
  heartbeat();
  EXPECT_FALSE(bannerShowing());
  centre().setShowPmlist(false);
  // The list flag has to be off by now, since it held the banner back by itself above. With
  // partner 4's chat open, a message from 3 is one the member does not see arrive.
  centre().setPmId("4");
  SiteMessages::sendText(site().db(), kFriend, kMe, "三");
  heartbeat();
  EXPECT_TRUE(bannerShowing());
  centre().setPmId("3");
  // The box is out once its left edge stands at the screen's right edge, so x equals the screen's
  // width.
  ui::testing::advanceTime(0.2);
  EXPECT_DOUBLE_EQ(hv::HVAlertMessageView::sharedInstance().msgBox()->x(), ui::Screen::main().bounds().width())
      << "opening a chat slides the banner out";
  EXPECT_FALSE(bannerShowing());
}

TEST_F(HVMessageManagerTest, FetchedMessagesGoOnlyToTheMemberTheyWereAskedForAndNeverTwice) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "只一次");
  // Written by hand with both values at 0, so all three fetches ask for the whole conversation and
  // only the storing can keep the message to one row.
  const std::string text = R"({"body":{"pmInfos":[{"fromUid":"3","cacheCount":0,"startTime":0}]}})";
  // Overlapping fetches of the same messages.
  for (int i = 0; i < 3; ++i) {
    hv::HVOperationQueue::GlobalQueue().addOperation(hv::HVInvocationOperation::create(
        owner_, [&] { return std::make_shared<bool>(centre().saveMessageWithJsonParm(text, {"3"}, false)); },
        [](std::shared_ptr<bool>) {}));
  }
  // The operations use text by reference and have to finish while it lives.
  settle();
  EXPECT_EQ(rowsWith(kFriend).size(), 1u);

  // The reply names member 4 while member 2 is logged in and asked. Message 900 may then be stored
  // for neither of them.
  site().inject("URL_SUFFIX_MESSAGE_PM_List",
                {.body = R"({"rs":1,"body":{"userInfo":{"uid":4},"pmList":[{"fromUid":3,"msgList":[{"sender":3,"mid":900,"content":"x","type":"text","time":"5"}]}]}})"});
  onQueue([&] { EXPECT_FALSE(centre().saveMessageWithJsonParm(text, {"3"}, false)); });
  EXPECT_EQ(rowsWith(kFriend).size(), 1u);
  // The table is made first, so that the empty list below means no message and not a missing
  // table.
  EXPECT_TRUE(hv::HVMsgDBHelper::sharedInstance().createMsgTableWithUserId("4"));
  EXPECT_TRUE(hv::HVMsgDBHelper::sharedInstance().getCacheMsgArrayWithUserId("4", "3", std::nullopt, false)->empty());
}

// A heartbeat asked for one member and answered after another logged in is theirs: the next member gets no
// counters, badge, banner or fetch from it.
TEST_F(HVMessageManagerTest, AHeartbeatAnsweredAfterTheMemberChangedShowsTheNextOneNothing) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "给2号的");
  site().inject("URL_SUFFIX_NEWHEARTBEAT", {.held = true, .times = 1});
  hideBanner();
  hv::HVHeartHelper::sharedInstance().onRequestHeart();
  // The request has to reach the site before the login changes, or it would go out as the next
  // member's own heartbeat.
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("URL_SUFFIX_NEWHEARTBEAT").size() == 1; }));
  logInDemoMember(site(), 4);
  // Gives the site notices to report, so the silence checked below is not just for want of news.
  site().db().run("UPDATE notices SET unread = 1");
  takeStates();
  site().releaseHeld();
  settle();
  EXPECT_TRUE(takeStates().empty());
  EXPECT_FALSE(bannerShowing());
  auto& defaults = hv::HVUserDefaults::standardUserDefaults();
  for (const char* kind : {"reply", "at", "friend"}) {
    EXPECT_FALSE(defaults.stringForKey(std::string("4_") + kind + "_count")) << kind;
  }
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_MESSAGE_PM_List").empty());
}

TEST_F(HVMessageManagerTest, TextsAreSentEscapedStoredAsWrittenAndTurnSent) {
  std::vector<std::string> tempIds;
  // The address of tempIds is the observer's key, and the callback writes into that local, so it
  // is removed before the case ends. Payloads that are not message lists are passed over.
  centre().addObserver(&tempIds, HVMessageManager::kChatRoom, [&](const HVMessageManager::Payload& payload) {
    if (const auto* sent = std::get_if<Messages>(&payload)) tempIds.push_back(sent->front()->tempTimeId.value_or(""));
  });
  // The clock stands still at 1800000000 seconds, which makes the first id 1800000000000 in
  // milliseconds. The next two can differ only by the centre's own counting.
  hv::HVClock::setForTesting([] { return 1800000000.0; });
  takeStates();
  onQueue([&] { centre().sendMsgWithArray({outgoing("text", "a&b c"), outgoing("text", "第二条")}, false); });
  onQueue([&] { centre().sendMsgWithArray({outgoing("text", "again")}, false); });
  EXPECT_EQ(tempIds, (std::vector<std::string>{"1800000000000", "1800000000001", "1800000000002"}))
      << "temporary ids keep rising across batches on a still clock";
  const auto sends = site().requestsTo("URL_SUFFIX_SEND_MESSAGE");
  ASSERT_EQ(sends.size(), 3u);
  const auto json = sentJson(sends[0], "json");
  // The text is escaped inside the JSON: "&" becomes "%26" and the space "%20". The local row
  // keeps the text as it was written.
  EXPECT_EQ(json.at("msg").at("content"), "a%26b%20c");
  EXPECT_EQ(json.at("action"), "send");
  EXPECT_EQ(json.as_object().count("plid"), 0u) << "a first message to a new partner has no conversation yet";
  const auto rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 3u);
  const auto onSite = site().db().query("SELECT mid, content FROM pm_messages ORDER BY mid");
  // Both lists stand in sending order, so row i is compared with the site's message i, and the
  // local row has to have taken over the site's mid.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].at("status"), "0");
    EXPECT_EQ(rows[i].at("mid"), std::to_string(onSite[i].at("mid").as_int64()));
    EXPECT_EQ(rows[i].at("content"), std::string(onSite[i].at("content").as_string()));
  }
  EXPECT_EQ(rows[0].at("content"), "a&b c");
  const auto states = takeStates();
  // Only the first four are compared; what the further messages post after them is left open.
  EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 4),
            (std::vector<std::string>{"1", "1 [1]", "0", "5 0"}));
  centre().removeObserver(&tempIds);
}

TEST_F(HVMessageManagerTest, ASendThatFailsIsResentIntoTheSameRowOnce) {
  // The port is kept so that the restarted site answers at the address the app already uses.
  const int port = site().port();
  site().stop();
  onQueue([&] { centre().sendMsgWithArray({outgoing("text", "断网了")}, false); });
  auto rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("status"), "2");
  site().start(port);
  auto failed = std::make_shared<hv::HVMsgModel>(*outgoing("text", "断网了"));
  // The time ties the resend to its failed row. Together with the true flag it makes the send
  // update that row and not add a second one.
  failed->time = boost::json::value(rows[0].at("time"));
  onQueue([&] { centre().sendMsgWithArray({failed}, true); });
  rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("status"), "0");
  // The first attempt met a stopped site, so the single message there comes from the resend.
  EXPECT_EQ(site().db().query("SELECT 1 FROM pm_messages").size(), 1u);
}

// The site stalls past the client's time-out with the first of two like messages in hand, then goes on and stores
// it: a resend learns from the site's list that it is there and sends nothing. A resend while the site still gives
// no list sends nothing either.
TEST_F(HVMessageManagerTest, AMessageTheSiteStoredAfterItsSendTimedOutIsNotSentAgain) {
  Messages heard;
  // Gathers the messages the chat is told about in order, so heard.back() is the latest news of a
  // row.
  centre().addObserver(&heard, HVMessageManager::kChatRoom, [&](const HVMessageManager::Payload& payload) {
    if (const auto* messages = std::get_if<Messages>(&payload)) heard.insert(heard.end(), messages->begin(), messages->end());
  });
  const auto onSite = [this](const char* text) {
    return site().db().query("SELECT mid FROM pm_messages WHERE content = ? ORDER BY mid", {text});
  };
  // Builds a resend from a table row. The row's time goes along, as it is what the centre reports
  // back as tempTimeId.
  const auto resend = [&](const std::map<std::string, std::string>& row) {
    auto failed = outgoing("text", row.at("content"));
    failed->time = boost::json::value(row.at("time"));
    onQueue([&] { centre().sendMsgWithArray({failed}, true); });
  };
  // Half a second is enough to make a held request fail without a long wait.
  hv::HVServiceSupport::setTimeOutForTesting(0.5);
  // Only the first send is held; the second goes through. The texts are the same on purpose, so a
  // resend cannot go by the text alone: one of the site's two copies already belongs to the other
  // row.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.held = true, .times = 1});
  onQueue([&] { centre().sendMsgWithArray({outgoing("text", "好"), outgoing("text", "好")}, false); });
  auto rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].at("status"), "2") << "its answer never came";
  ASSERT_EQ(rows[1].at("status"), "0");
  const auto failedTime = rows[0].at("time");
  site().releaseHeld();
  // The site goes on with the held send only now, so the resend has to wait until both copies are
  // stored.
  ASSERT_TRUE(pumpUntil([&] { return onSite("好").size() == 2; }));

  heard.clear();
  resend(rows[0]);
  EXPECT_EQ(onSite("好").size(), 2u) << "the resend found it on the site";
  // The count stays at the two first sends, as the resend got its answer from the list.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_SEND_MESSAGE").size(), 2u);
  rows = rowsWith(kFriend);
  ASSERT_EQ(rows.size(), 2u);
  const auto mids = onSite("好");
  // A set, because the order is open: the stalled message may have been stored after the second
  // one and then has the higher mid.
  std::set<std::string> shown{rows[0].at("mid"), rows[1].at("mid")};
  EXPECT_EQ(shown, (std::set<std::string>{std::to_string(mids[0].at("mid").as_int64()),
                                          std::to_string(mids[1].at("mid").as_int64())}));
  for (const auto& row : rows) EXPECT_EQ(row.at("status"), "0");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back()->tempTimeId, failedTime) << "the chat's row turns sent";
  EXPECT_EQ(heard.back()->status, 0);

  // Without times these two hold every such request until clearInjections, so both the send and
  // the list that a resend asks for time out.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.held = true});
  site().inject("URL_SUFFIX_MESSAGE_PM_List", {.held = true});
  onQueue([&] { centre().sendMsgWithArray({outgoing("text", "第二条")}, false); });
  resend(rowsWith(kFriend).back());
  EXPECT_EQ(rowsWith(kFriend).back().at("status"), "2") << "the site gave no list: nothing was sent";
  EXPECT_EQ(heard.back()->status, 2);
  site().clearInjections();
  // Waits for the stalled send to be stored, so that the next resend can find it in the list.
  ASSERT_TRUE(pumpUntil([&] { return onSite("第二条").size() == 1; }));
  resend(rowsWith(kFriend).back());
  EXPECT_EQ(rowsWith(kFriend).back().at("status"), "0");
  EXPECT_EQ(onSite("第二条").size(), 1u);
  // Two sends for the like messages and one for this text; neither of its two resends added
  // another.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_SEND_MESSAGE").size(), 3u);
  centre().removeObserver(&heard);
}

// The next poll after the partner answers brings the message back: it takes its failed row, turned sent.
TEST_F(HVMessageManagerTest, AFetchThatBringsAMessageWhoseAnswerWasLostMarksItsRowSent) {
  hv::HVServiceSupport::setTimeOutForTesting(0.5);
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.held = true, .times = 1});
  onQueue([&] { centre().sendMsgWithArray({outgoing("text", "收到了吗")}, false); });
  // The row counts as failed because no answer came, although the site has the message in hand.
  ASSERT_EQ(rowsWith(kFriend).at(0).at("status"), "2");
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return site().db().query("SELECT 1 FROM pm_messages").size() == 1; }));
  // The normal time-out is back before the heartbeat, so the fetch under test is not cut short.
  hv::HVServiceSupport::setTimeOutForTesting(std::nullopt);
  // The partner's answer gives the next heartbeat something new to report, and the fetch it starts
  // brings the member's own message along.
  SiteMessages::sendText(site().db(), kFriend, kMe, "收到了");
  heartbeat();
  const auto rows = rowsWith(kFriend);
  // Two rows, not three: the fetched copy went into the failed row. Its source stays 0, so it
  // still reads as the member's own.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("content"), "收到了吗");
  EXPECT_EQ(rows[0].at("status"), "0");
  EXPECT_EQ(rows[0].at("source"), "0");
  EXPECT_EQ(rows[1].at("content"), "收到了");
}

TEST_F(HVMessageManagerTest, ARefusalFailsTheMessageWithTheSitesText) {
  // The partner is the one who blocks and the member is the target, so it is the member's send
  // that is refused.
  site().db().run("INSERT INTO blacklist (uid, target) VALUES (?, ?)", {kFriend, kMe});
  onQueue([&] { centre().sendMsgWithArray({outgoing("text", "你好")}, false); });
  EXPECT_EQ(rowsWith(kFriend).at(0).at("status"), "2");
  ASSERT_FALSE(alerts_.toasts().empty());
  // A toast is recorded as its text and the seconds it stays.
  EXPECT_EQ(alerts_.toasts().back(), std::make_pair(std::string("对方拒绝接收您的消息"), 1.5));

  SiteMessages::deleteMember(site().db(), 5);
  auto toGone = outgoing("text", "还在吗");
  // Replaces the partner that outgoing put in, so this send meets a different refusal from the
  // first.
  toGone->fromUid = "5";
  onQueue([&] { centre().sendMsgWithArray({toGone}, false); });
  EXPECT_EQ(alerts_.toasts().back().first, "收信人不存在");
}

TEST_F(HVMessageManagerTest, HistoryWithNothingCachedComesFromTheSiteAsRead) {
  // Numbered from 0 to 24, more than the 20 that one page holds, so the newest, 24, has to stand
  // at the back. No heartbeat runs first, which leaves the table empty and makes the site the only
  // source.
  for (int i = 0; i < 25; ++i) SiteMessages::sendText(site().db(), kFriend, kMe, "第" + std::to_string(i) + "条");
  hv::HVPmModel pm;
  pm.fromUid = "3";
  std::shared_ptr<hv::HVMsgListModel> page;
  onQueue([&] { page = centre().getMsgListWithPmModel(pm, std::nullopt, true); });
  const auto entry = sentJson(site().requestsTo("URL_SUFFIX_MESSAGE_PM_List").at(0), "pmlist")
                         .at("body").at("pmInfos").at(0);
  // There is no cached message to stop at, so stopTime goes out as the number 0.
  EXPECT_EQ(entry.at("stopTime"), 0);
  ASSERT_TRUE(page && page->msgList);
  ASSERT_EQ(page->msgList->size(), 20u);
  EXPECT_EQ(hv::textOf(&*page->msgList->back()->content), "第24条");
  EXPECT_EQ(page->msgList->front()->status, 0) << "history is stored read";
}

TEST_F(HVMessageManagerTest, AConversationGoesOnlyAfterTheSiteConfirms) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "删掉我");
  heartbeat();
  // The conversation's id comes from the site's own database, as the delete has to name a
  // conversation the site knows.
  const auto plid = std::to_string(SiteMessages::conversationId(site().db(), kMe, kFriend));
  takeStates();
  // A delete goes to the same address as a send. This refusal applies once, so the second call
  // below gets the site's own answer.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.body = R"({"rs":0,"head":{"errInfo":"不行"}})", .times = 1});
  // Starts as true, so the false expected below can only come from the call.
  bool deleted = true;
  onQueue([&] { deleted = centre().deletePlid(plid, "3"); });
  EXPECT_FALSE(deleted);
  EXPECT_EQ(rowsWith(kFriend).size(), 1u);
  EXPECT_TRUE(takeStates().empty());
  onQueue([&] { deleted = centre().deletePlid(plid, "3"); });
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(rowsWith(kFriend).empty());
  EXPECT_EQ(takeStates(), (std::vector<std::string>{"0"}));
}

TEST_F(HVMessageManagerTest, MessagesAnEarlierRunLeftSendingReadAsFailed) {
  auto& table = hv::HVMsgDBHelper::sharedInstance();
  ASSERT_TRUE(table.createMsgTableWithUserId("2"));
  // Saved straight into the table and not sent, as if the app had ended halfway. The time is given
  // by hand because no send assigns one.
  auto stuck = outgoing("text", "上次没发出去");
  stuck->time = boost::json::value("100");
  ASSERT_TRUE(table.saveMsgWithUserId("2", {stuck}));
  hv::HVPmModel pm;
  pm.fromUid = "3";
  std::shared_ptr<hv::HVMsgListModel> page;
  onQueue([&] { page = centre().getMsgListWithPmModel(pm, std::nullopt, true); });
  ASSERT_TRUE(page && page->msgList && page->msgList->size() == 1u);
  // Reading the page through the centre turns the row to failed, since no send is under way that
  // could still finish it.
  EXPECT_EQ(page->msgList->front()->status, 2);
}

}  // namespace
}  // namespace hvtest
