/*
 * Runs the chat room helper against a local broker and the test site, and checks what the room,
 * the site and the screen each get to see. SetUp installs a client and a timer callback that
 * stores the requested waits, so the tests decide when a wait ends and no test sleeps through one.
 * Lines travel from the helper through the broker to the stack's observed record, and from the
 * broker through the helper to the Recorder. Since both paths are asynchronous, the tests pump
 * until a condition holds before they compare anything.
 */
#include "api/live/ZVChatRoomHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "LiveStack.h"
#include "SiteLive.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVSecretStore.h"
#include "core/MqttImClient.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"

namespace {

// The same id is the chatroomId that the site gives for video 1001, so kAnchor is the anchor of
// this room.
constexpr const char* kRoom = "31001";
constexpr std::int64_t kAnchor = 880003;  // the anchor of video 1001
constexpr std::int64_t kOtherViewer = 880005;

// Keeps each callback's arguments in order of arrival, so tests can wait on a size and then read
// back(). errors and unsentLines grow together: the entry at one index in both belongs to the same
// failed line.
struct Recorder : hv::ZVReceiveMessageDelegate {
  void responseOnReceivedWithMessage(const hv::ZVChatMessageModel& message) override { messages.push_back(message); }
  // The tests see type 0 for the full viewer list after a join or rejoin, and type 1 for the one
  // viewer named by a JOIN line.
  void responseOnReceivedWithUserList(const hv::ZVChatRoomUserListModel& list, int type) override {
    lists.emplace_back(list, type);
  }
  void responseOnReceivedError(int code, const hv::ZVChatMessageModel& unsent) override {
    errors.push_back(code);
    unsentLines.push_back(unsent);
  }
  std::vector<hv::ZVChatMessageModel> messages;
  std::vector<std::pair<hv::ZVChatRoomUserListModel, int>> lists;
  std::vector<int> errors;
  std::vector<hv::ZVChatMessageModel> unsentLines;
};

class ZVChatRoomHelperTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    stack_ = std::make_unique<forumsite::LiveStack>(site(), tempRoot() / "live");
    // The callback stores the wait and the call instead of starting a timer. waits_ is kept for
    // the whole test, while runWaits empties calls_, so calls_.size() == 1 means one wait is
    // pending now.
    hv::ZVChatRoomHelper::install(
        std::make_shared<hv::MqttImClient>("127.0.0.1", stack_->brokerPort(), stack_->appKey()),
        [this](double seconds, std::function<void()> call) {
          waits_.push_back(seconds);
          calls_.push_back(std::move(call));
        });
    // The forum login comes first because the bind posts that session, and the live user id can be
    // read only after the bind has stored it.
    hvtest::logInDemoMember(site(), 2);
    hv::ZVLoginBindService::login();
    ownId_ = hv::ZVLiveCredentials::userId();
  }
  void TearDown() override {
    // The installed callback captures this fixture and the client points at the stack's broker, so
    // both are replaced first. Queued operations then finish before the stack they may still talk
    // to is destroyed.
    hv::ZVChatRoomHelper::install(nullptr, nullptr);
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    stack_.reset();
    SiteTest::TearDown();
  }
  hv::ZVChatRoomHelper& helper() { return *hv::ZVChatRoomHelper::sharedInstance(); }
  // Runs the waits the helper asked for so far, as the clock would.
  void runWaits() {
    // The calls are moved out before they run because a call may ask for another wait, which
    // appends to calls_ and would upset a loop over it. Such a new wait stays pending until the
    // next runWaits.
    auto calls = std::move(calls_);
    calls_.clear();
    for (auto& call : calls) call();
  }
  // Counts again on each pump, over all that observed() returns. A repeated line therefore needs a
  // higher atLeast, such as 2 for the JOIN sent after a reconnect.
  bool observedFrom(const std::string& sender, const std::string& command, std::size_t atLeast = 1) {
    return pumpUntil([&] {
      std::size_t seen = 0;
      for (const auto& line : stack_->observed()) {
        // if_contains gives null for a missing key, and get_string needs a value that holds a
        // string, so both are checked before the comparison.
        const auto* kind = line.message.if_contains("command");
        if (line.senderId == sender && kind && kind->is_string() && kind->get_string() == command) ++seen;
      }
      return seen >= atLeast;
    });
  }
  // Joins the room and waits for the viewers, past the helper's one-second wait.
  void join() {
    // The chat token arrives asynchronously, so the join waits until it is in the secret store. A
    // failed ASSERT here leaves join() but does not by itself end the test that called it.
    helper().initChatRoom();
    ASSERT_TRUE(pumpUntil([] { return hv::HVSecretStore::instance().load("im_token").has_value(); }));
    helper().joinChatRoom(kRoom, recorder_, std::to_string(kAnchor));
    ASSERT_TRUE(pumpUntil([&] { return !calls_.empty(); }));
    EXPECT_EQ(waits_.back(), 1);
    runWaits();
    ASSERT_TRUE(pumpUntil([&] { return !recorder_->lists.empty(); }));
  }
  // The userId "1" in the body differs on purpose from the ids the tests publish as: the helper
  // must name the sender the broker reports, not the one the line claims.
  boost::json::object line(const std::string& command, const std::string& forumKey, const std::string& isRecord) {
    return {{"name", "路人"}, {"userId", "1"}, {"content", "你好"}, {"command", command}, {"isRecord", isRecord},
            {"forumKey", forumKey}, {"openId", "9"}};
  }

  std::unique_ptr<forumsite::LiveStack> stack_;
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
  std::vector<double> waits_;
  std::vector<std::function<void()>> calls_;
  std::string ownId_;
};

TEST_F(ZVChatRoomHelperTest, AJoinAnnouncesItselfTellsTheServerAndHandsOverThisSitesViewers) {
  // This goes out before the helper joins, so it can reach the helper only as the room's retained
  // line. Waiting until it is observed makes sure the broker has it before join() starts.
  stack_->publishAs(kAnchor, kRoom, line("MESSAGE", "Hq7bDemoSite2", "1"));
  ASSERT_TRUE(observedFrom(std::to_string(kAnchor), "MESSAGE"));
  join();
  ASSERT_TRUE(observedFrom(ownId_, "JOIN"));
  for (const auto& seen : stack_->observed()) {
    // At this point the helper has sent nothing but its JOIN, which must lack the content key
    // altogether rather than carry an empty text.
    if (seen.senderId == ownId_) {
      EXPECT_FALSE(seen.message.contains("content"));
    }
  }
  EXPECT_EQ(site().requestsTo("/zorvikApi/talk/joinChatroom.json").size(), 1u);
  const auto& [viewers, type] = recorder_->lists.front();
  EXPECT_EQ(type, 0);
  ASSERT_EQ(viewers.usersArr.size(), 1u) << "the other site's viewer is left out";
  EXPECT_EQ(viewers.usersArr[0].userId, ownId_);
  // The room's last line and the broker's receipt for our own JOIN come in either order: the broker sends
  // retained lines from its queue after the subscription's answer, while the JOIN goes out on that answer.
  const auto from = [&](const std::string& sender, const std::string& command) {
    // Searches by sender and command because the order of arrival is not fixed. The result is a
    // copy, so it stays valid when a later message makes the vector reallocate.
    const auto& heard = recorder_->messages;
    const auto found = std::find_if(heard.begin(), heard.end(),
                                    [&](const auto& m) { return m.userId == sender && m.command == command; });
    return found == heard.end() ? std::optional<hv::ZVChatMessageModel>() : *found;
  };
  ASSERT_TRUE(pumpUntil([&] { return from(std::to_string(kAnchor), "MESSAGE").has_value(); }))
      << "the room's last line comes with the join";
  EXPECT_EQ(from(std::to_string(kAnchor), "MESSAGE")->content, "你好");
  EXPECT_GT(from(std::to_string(kAnchor), "MESSAGE")->sentTime, 0);
  ASSERT_TRUE(pumpUntil([&] { return from(ownId_, "JOIN").has_value(); })) << "one's own JOIN once the broker took it";
  EXPECT_TRUE(from(ownId_, "JOIN")->content.empty());
}

TEST_F(ZVChatRoomHelperTest, ASentLineReachesTheRoomAndComesBackOnceTheBrokerTookIt) {
  join();
  helper().sendMessageContent(kRoom, "第一条", false);
  ASSERT_TRUE(observedFrom(ownId_, "MESSAGE"));
  ASSERT_TRUE(pumpUntil([&] {
    return std::any_of(recorder_->messages.begin(), recorder_->messages.end(),
                       [](const auto& m) { return m.content == "第一条"; });
  }));
  // This refers into the recorder's vector, so it is read before the next send and pump can add an
  // entry and move the elements.
  const auto& echo = recorder_->messages.back();
  EXPECT_EQ(echo.openId, "2") << "one's own line names one's forum uid";
  EXPECT_EQ(echo.userId, ownId_);
  helper().sendMessageCommand(kRoom, hv::ZVMessageCommandLove, std::string("video_detail_dianzan_icon3"));
  ASSERT_TRUE(observedFrom(ownId_, "LOVE"));
  EXPECT_EQ(stack_->observed().back().message.at("icon"), "video_detail_dianzan_icon3");
  EXPECT_TRUE(recorder_->errors.empty());
}

TEST_F(ZVChatRoomHelperTest, ReceivedLinesPassBySiteAnchorAndSender) {
  join();
  struct Case {
    std::int64_t sender;
    std::string command, forumKey, isRecord;
    bool delivered;
  };
  // A MESSAGE passes if it carries this site's key, or if the anchor sent it with isRecord "1";
  // the same mark from another viewer does not help. A LOVE passes from a foreign site too. The
  // member's own MESSAGE is dropped when the room echoes it, since the helper already reports it
  // on the broker's receipt and the screen would show it twice.
  const Case cases[] = {
      {kOtherViewer, "MESSAGE", "Zt9qOtherSite", "0", false},
      {kOtherViewer, "MESSAGE", "Zt9qOtherSite", "1", false},  // only the anchor's mark counts
      {kAnchor, "MESSAGE", "Zt9qOtherSite", "1", true},
      {kOtherViewer, "LOVE", "Zt9qOtherSite", "0", true},
      {std::stoll(ownId_), "MESSAGE", "Hq7bDemoSite2", "0", false},  // own echo
      {kOtherViewer, "MESSAGE", "Hq7bDemoSite2", "0", true},
  };
  const auto heard = [&](const std::string& content) {
    return std::any_of(recorder_->messages.begin(), recorder_->messages.end(),
                       [&](const auto& m) { return m.content == content; });
  };
  int at = 0;
  for (const auto& c : cases) {
    // Gives each case its own text: the first is "第1条" and its follower "第1条之后". heard() compares
    // whole texts, so the follower is not mistaken for the line under test.
    const std::string marker = "第" + std::to_string(++at) + "条";
    auto message = line(c.command, c.forumKey, c.isRecord);
    message["content"] = marker;
    stack_->publishAs(c.sender, kRoom, message);
    // A line that passes after it shows it had its turn.
    auto sentinel = line("MESSAGE", "Hq7bDemoSite2", "0");
    sentinel["content"] = marker + "之后";
    stack_->publishAs(kOtherViewer, kRoom, sentinel);
    ASSERT_TRUE(pumpUntil([&] { return heard(marker + "之后"); }));
    EXPECT_EQ(heard(marker), c.delivered) << c.sender << " " << c.command << " " << c.forumKey << " " << c.isRecord;
  }
  // join() left one list in the recorder, so the second comes from this JOIN. It holds just the
  // viewer who entered, with the id taken from the sender.
  stack_->publishAs(kOtherViewer, kRoom, line("JOIN", "Hq7bDemoSite2", "0"));
  ASSERT_TRUE(pumpUntil([&] { return recorder_->lists.size() == 2; }));
  EXPECT_EQ(recorder_->lists.back().second, 1);
  EXPECT_EQ(recorder_->lists.back().first.usersArr.at(0).userId, std::to_string(kOtherViewer));
  // Text that is not JSON yields no message. A number as content does not reject the line, and the
  // sender "0007" becomes "7" and replaces the "1" in the body.
  EXPECT_FALSE(hv::ZVChatRoomHelper::decode({"<b>不是</b>", "5", 0, kRoom}));
  EXPECT_EQ(hv::ZVChatRoomHelper::decode({R"({"userId":"1","content":5})", "0007", 0, kRoom})->userId, "7");
}

// decode is static and needs neither broker nor login, so this is a plain TEST without the
// fixture.
TEST(ZVChatRoomHelperDecodeTest, AReceivedLineIsCutToTheChatsOwnBounds) {
  // Each 字 takes three bytes in UTF-8, so texts built here tell a limit in characters from one in
  // bytes.
  const auto han = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "字";
    return text;
  };
  struct Case {
    std::string name, content, icon;
    std::string shownName, shownContent, shownIcon;
  };
  const std::string address = "http://127.0.0.1/a.png";
  // Names stop at 30 characters and contents at 100, while the overlong icon comes back empty
  // instead of cut, as part of an address would be useless. The leading "a" shifts the byte
  // positions: "a" and 29 Han characters make 30 characters but 88 bytes, so a cut at 90 bytes,
  // which would fit 30 Han characters exactly, would leave two bytes of a split character here.
  const Case cases[] = {
      {"路人", "你好", address, "路人", "你好", address},
      {han(100), han(150), std::string(3000, 'a'), han(30), han(100), ""},
      {"a" + han(40), "a" + han(150), address, "a" + han(29), "a" + han(99), address},
  };
  for (const auto& c : cases) {
    const auto text = hv::prettyJson(boost::json::object{{"name", c.name}, {"content", c.content}, {"icon", c.icon}});
    const auto line = hv::ZVChatRoomHelper::decode({text, "5", 0, kRoom});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name, c.shownName);
    EXPECT_EQ(line->content, c.shownContent);
    EXPECT_EQ(line->icon, c.shownIcon);
  }
}

TEST_F(ZVChatRoomHelperTest, ALineOverTheBrokersLimitNeitherGoesNorArrives) {
  join();
  auto big = line("MESSAGE", "Hq7bDemoSite2", "0");
  // 1 << 20 is 1,048,576 bytes for the content alone; the other fields and the JSON around them
  // come on top.
  big["content"] = std::string(1 << 20, 'x');
  stack_->publishAs(kOtherViewer, kRoom, big);
  helper().sendMessageContent(kRoom, std::string(1 << 20, 'y'), false);
  // Two oversized lines were tried, but one error is expected: the helper reports its own unsent
  // line, and the other viewer's line does not concern this screen.
  ASSERT_TRUE(pumpUntil([&] { return recorder_->errors.size() == 1; }));
  EXPECT_EQ(recorder_->unsentLines.back().content.size(), 1u << 20) << "the line goes back to its screen";
  // An ordinary line still gets through afterwards, which shows that the oversized ones did not
  // cost the helper its subscription.
  auto after = line("MESSAGE", "Hq7bDemoSite2", "0");
  after["content"] = "之后";
  stack_->publishAs(kOtherViewer, kRoom, after);
  ASSERT_TRUE(pumpUntil([&] {
    return std::any_of(recorder_->messages.begin(), recorder_->messages.end(),
                       [](const auto& m) { return m.content == "之后"; });
  }));
  for (const auto& seen : stack_->observed()) {
    EXPECT_LT(hv::prettyJson(seen.message).size(), hv::MqttImClient::kMostLineBytes) << "the room never had it";
  }
}

TEST_F(ZVChatRoomHelperTest, AMutedMembersLineIsRefusedOnceWithoutAReconnect) {
  helper().initChatRoom();
  ASSERT_TRUE(pumpUntil([] { return hv::HVSecretStore::instance().load("im_token").has_value(); }));
  // Muting falls between fetching the token and joining, so the connection succeeds and the
  // refusals hit the lines themselves. The JOIN gives the first error and the message the second.
  stack_->mute(std::stoll(ownId_), true);
  helper().joinChatRoom(kRoom, recorder_, std::to_string(kAnchor));
  ASSERT_TRUE(pumpUntil([&] { return recorder_->errors.size() == 1; })) << "its join line is refused too";
  helper().sendMessageContent(kRoom, "说不出", false);
  ASSERT_TRUE(pumpUntil([&] { return recorder_->errors.size() == 2; }));
  EXPECT_EQ(recorder_->errors.back(), hv::ImClient::kSendRefused);
  EXPECT_EQ(recorder_->unsentLines.back().content, "说不出") << "the refused line goes back to its screen";
  EXPECT_TRUE(helper().isConnected());
  for (const double wait : waits_) EXPECT_EQ(wait, 1) << "only the viewer list's wait, no reconnect";
}

TEST_F(ZVChatRoomHelperTest, ABrokerRestartBringsOneRejoinAndANewViewerList) {
  join();
  stack_->stopBroker();
  stack_->startBroker();
  // join() ran its own wait, so the single pending call here is the reconnect. The one awaited
  // further down, after the rejoin, is the wait before the viewer list is fetched.
  ASSERT_TRUE(pumpUntil([&] { return calls_.size() == 1; }));
  EXPECT_EQ(waits_.back(), 1);
  runWaits();
  ASSERT_TRUE(observedFrom(ownId_, "JOIN"));
  ASSERT_TRUE(pumpUntil([&] { return calls_.size() == 1; }));
  runWaits();
  ASSERT_TRUE(pumpUntil([&] { return recorder_->lists.size() == 2; }));
  EXPECT_EQ(recorder_->lists.back().second, 0);
  // A successful connection sets the delay back to its start, so the next outage begins with the
  // short wait again.
  EXPECT_EQ(helper().retryDelay(), hv::ZVChatRoomHelper::kFirstRetrySeconds);
}

TEST_F(ZVChatRoomHelperTest, ARefusedTokenIsReplacedAndTheHelperReconnects) {
  join();
  // Taken after join(), which already fetched a token, so that the later count shows exactly one
  // replacement.
  const auto tokens = site().requestsTo("/zorvikApi/talk/getToken.json").size();
  // The token is checked when a client connects, so the broker is restarted to make the helper
  // present the refused one.
  stack_->refuseToken(std::stoll(ownId_));
  stack_->stopBroker();
  stack_->startBroker();
  ASSERT_TRUE(pumpUntil([&] { return calls_.size() == 1; }));
  runWaits();  // reconnects with the old token, which is refused
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("/zorvikApi/talk/getToken.json").size() == tokens + 1; }));
  ASSERT_TRUE(pumpUntil([&] { return calls_.size() == 1; }));
  runWaits();
  ASSERT_TRUE(observedFrom(ownId_, "JOIN", 2));
  EXPECT_TRUE(pumpUntil([&] { return helper().isConnected(); }));
}

// The site answered nothing (a stall past the request's time-out) or refused: the room asks again after its wait.
TEST_F(ZVChatRoomHelperTest, AChatTokenThatDidNotComeIsAskedForAgainAfterTheWaitAndTheRoomJoins) {
  // Two refusals are set up and the third request reaches the site's own answer, which is why
  // three token requests are counted at the end.
  site().inject("/zorvikApi/talk/getToken.json",
                {.body = R"({"rs":0,"errorCode":"500","errorDesc":"忙","type":0})", .times = 2});
  // initChatRoom is not called here, so the join has to fetch the token by itself.
  helper().joinChatRoom(kRoom, recorder_, std::to_string(kAnchor));
  for (const double expected : {1.0, 2.0}) {
    ASSERT_TRUE(pumpUntil([&] { return calls_.size() == 1; })) << "no new try after " << expected;
    EXPECT_EQ(waits_.back(), expected);
    EXPECT_FALSE(hv::HVSecretStore::instance().load("im_token").has_value());
    runWaits();
  }
  ASSERT_TRUE(observedFrom(ownId_, "JOIN"));
  EXPECT_EQ(site().requestsTo("/zorvikApi/talk/getToken.json").size(), 3u);
  EXPECT_TRUE(helper().isConnected());
}

TEST_F(ZVChatRoomHelperTest, ReconnectsWaitLongerEachTimeUpToHalfAMinute) {
  join();
  stack_->stopBroker();
  // Each runWaits makes an attempt that fails because the broker is down, and the delay doubles:
  // 1, 2, 4, 8, 16. The next would be 32 and is held at 30, where it stays.
  for (const double expected : {1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0}) {
    ASSERT_TRUE(pumpUntil([&] { return calls_.size() == 1; }));
    EXPECT_EQ(waits_.back(), expected);
    runWaits();
  }
}

TEST_F(ZVChatRoomHelperTest, LeavingSaysSoAndForgetsTheRoom) {
  join();
  helper().exitChatRoom(recorder_.get());
  ASSERT_TRUE(observedFrom(ownId_, "EXIT"));
  // The quit call runs on the global queue, so it is waited for before its requests are counted.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  EXPECT_EQ(site().requestsTo("/zorvikApi/talk/quitChatroom.json").size(), 1u);
  EXPECT_TRUE(helper().currentChatRoomId().empty());
  const auto heard = recorder_->messages.size();
  // A line still on its way from the room just left reaches nobody.
  helper().onReceived({hv::prettyJson(line("MESSAGE", "Hq7bDemoSite2", "0")), std::to_string(kOtherViewer), 0, kRoom});
  // Delivery to the delegate goes through the main thread, so pending work is run first; otherwise
  // an unwanted delivery would still be queued and the unchanged count would prove nothing.
  mainThread().runPending();
  EXPECT_EQ(recorder_->messages.size(), heard);
}

}  // namespace
