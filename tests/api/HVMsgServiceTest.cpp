// Private messages end to end: one demo member writes, the other finds the conversation in
// the session list, fetches it, keeps it in the local table and reads it back.
#include "api/HVMsgDBHelper.h"
#include "api/HVMsgService.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "support/DemoMembers.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

using hvtest::kXiaoHong;
using hvtest::kXiaoMing;

class HVMsgServiceTest : public hvtest::SiteTest {
 protected:
  // The send text the message centre builds: text content escaped as passwords are.
  static std::string sendJson(const std::string& toUid, const std::string& text) {
    // The plid is empty, so the message names its conversation by the receiver alone; the reply is
    // expected to bring the plid.
    return hv::prettyJson(boost::json::object{
        {"action", "send"},
        {"toUid", toUid},
        {"plid", ""},
        {"msg", {{"type", "text"}, {"content", hv::stringByURLEncodingStringParameter(text)}}}});
  }
  static std::string pmListJson(const hv::HVPmModel& pm) {
    // Turns a session row into the request that fetches its messages; a missing plid or pmid is
    // sent as JSON null. The array and its element are typed outright because Boost.JSON otherwise
    // picks object or array from the shape of the braces.
    return hv::prettyJson(boost::json::object{
        {"body",
         {{"pmInfos", boost::json::array{boost::json::object{{"fromUid", pm.fromUid},
                                                             {"plid", pm.plid.value_or(nullptr)},
                                                             {"pmid", pm.lastPmId.value_or(nullptr)},
                                                             {"cacheCount", 0},
                                                             {"stopTime", 0}}}}}}});
  }
  hv::HVMsgService service_;
};

TEST_F(HVMsgServiceTest, MessageTravelsFromOneMemberToAnother) {
  // Quotes, a percent sign, markup, an emoji and 3000 more letters would show any step that
  // escapes once too often, cuts the text or breaks its encoding.
  const std::string text = "你好 \"朋友\" it's 100% & <b>粗体</b> 😀" + std::string(3000, 'z');
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  const auto sent = service_.sendMsg(sendJson("3", text));
  ASSERT_TRUE(sent->rs) << sent->errorInfo.value_or("");
  EXPECT_TRUE(sent->pmid);
  EXPECT_TRUE(sent->plid);

  // The service object stays the same; the login alone decides for whom it asks. Member 2 wrote
  // the message, and member 3 reads from here on.
  ASSERT_TRUE(hvtest::logInAs(kXiaoHong)->rs);
  const auto sessions = service_.getPmSessionlistModel(false);
  ASSERT_TRUE(sessions && sessions->rs);
  ASSERT_EQ(sessions->pmList.size(), 1u);
  const auto& pm = *sessions->pmList[0];
  EXPECT_EQ(pm.fromUid, "2");
  EXPECT_EQ(hv::textIfPresent(&*pm.name), kXiaoMing);
  EXPECT_EQ(hv::textIfPresent(&*pm.lastSummary), text);
  // The request text is compared character by character, with its single quotes and the space
  // before 100, so building it with a JSON writer would fail here.
  EXPECT_EQ(hvtest::lastSentField(site(), "/ferrun/app/web/index.php?r=message/pmsessionlist", "json"),
            "{'page':1,'pageSize': 100}");

  const auto fetched = service_.getPmListModel(pmListJson(pm));
  ASSERT_TRUE(fetched->rs);
  ASSERT_EQ(fetched->userInfoModel->uId, "3");
  ASSERT_EQ(fetched->pmList.size(), 1u);
  ASSERT_EQ(fetched->pmList[0]->msgList.size(), 1u);
  const auto& message = *fetched->pmList[0]->msgList[0];
  EXPECT_EQ(hv::textIfPresent(&*message.content), text);
  // Source 1 with status 1 marks a received message that counts as unread once it is saved.
  EXPECT_EQ(message.source, 1);
  EXPECT_EQ(message.status, 1);
  // A received message takes its picture from the session partner, an own one from the user info
  // in the reply.
  EXPECT_EQ(message.avatar, pm.avatar);

  auto& table = hv::HVMsgDBHelper::sharedInstance();
  // The table has to exist before anything is saved, and fetching does not fill it: the caller
  // stores the fetched model itself.
  ASSERT_TRUE(table.createMsgTableWithUserId("3"));
  ASSERT_TRUE(table.saveMsgArrayWithUserId("3", *fetched, false));
  // Passing true reads the copy kept from the earlier server read. The number of new messages
  // comes from the local table, so it is "1" only after the save above.
  const auto cached = service_.getPmSessionlistModel(true);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->pmList.at(0)->numberNewMsg, "1");
  const auto page = service_.getCacheMsgListModelWithOtherUserId("2", std::nullopt, false);
  ASSERT_TRUE(page->msgList);
  ASSERT_EQ(page->msgList->size(), 1u);
  EXPECT_EQ(hv::textIfPresent(&*page->msgList->at(0)->content), text);
  EXPECT_EQ(page->msgList->at(0)->fromUid, "2");
  EXPECT_EQ(page->msgList->at(0)->source, 1);
}

TEST_F(HVMsgServiceTest, OwnMessagesComeBackAsOwn) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  ASSERT_TRUE(service_.sendMsg(sendJson("3", "第一条"))->rs);
  const auto sessions = service_.getPmSessionlistModel(false);
  ASSERT_EQ(sessions->pmList.size(), 1u);
  const auto fetched = service_.getPmListModel(pmListJson(*sessions->pmList[0]));
  const auto& message = *fetched->pmList.at(0)->msgList.at(0);
  // Source and status are both 0 for an own message, so fetching it back does not raise the unread
  // count.
  EXPECT_EQ(message.source, 0);
  EXPECT_EQ(message.status, 0);
  EXPECT_EQ(message.avatar, fetched->userInfoModel->avatar);
}

TEST_F(HVMsgServiceTest, NobodyLoggedInAsksNothing) {
  // Without a user the answer is null both for the server and for the local copy, and no request
  // may leave.
  EXPECT_EQ(service_.getPmSessionlistModel(false), nullptr);
  EXPECT_EQ(service_.getPmSessionlistModel(true), nullptr);
  EXPECT_TRUE(site().requests().empty());
}

TEST_F(HVMsgServiceTest, LocalCopyExistsOnlyAfterAServerRead) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  EXPECT_EQ(service_.getPmSessionlistModel(true), nullptr);
  // The next reply is a refusal. It must not be kept as the local copy, so the cached read after
  // it still gives null.
  site().inject("/ferrun/app/web/index.php?r=message/pmsessionlist", {.body = R"({"rs":0})", .times = 1});
  EXPECT_FALSE(service_.getPmSessionlistModel(false)->rs);
  EXPECT_EQ(service_.getPmSessionlistModel(true), nullptr);
  ASSERT_TRUE(service_.getPmSessionlistModel(false)->rs);
  EXPECT_TRUE(service_.getPmSessionlistModel(true));
  // Kept text that no longer parses gives a model with rs false, while no kept text at all gives
  // null; callers have to handle both.
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::value("{broken"),
                                                       hv::HVUserDefaults::msgUserListKey("2"));
  EXPECT_FALSE(service_.getPmSessionlistModel(true)->rs);
}

TEST_F(HVMsgServiceTest, BlacklistedWriterIsRefused) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoHong)->rs);
  // The row makes member 3 block member 2, so the message below is refused by the site and gets no
  // id.
  site().db().run("INSERT INTO blacklist (uid, target) VALUES (3, 2)");
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  const auto refused = service_.sendMsg(sendJson("3", "在吗"));
  EXPECT_FALSE(refused->rs);
  EXPECT_FALSE(refused->pmid);
}

TEST_F(HVMsgServiceTest, DeletingAConversationClearsItLocallyAndOnTheSite) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  ASSERT_TRUE(service_.sendMsg(sendJson("3", "要删除的"))->rs);
  const auto sessions = service_.getPmSessionlistModel(false);
  const auto fetched = service_.getPmListModel(pmListJson(*sessions->pmList.at(0)));
  auto& table = hv::HVMsgDBHelper::sharedInstance();
  ASSERT_TRUE(table.createMsgTableWithUserId("2") && table.saveMsgArrayWithUserId("2", *fetched, true));

  // The first delete meets a refusal, so the local message has to stay; otherwise it would vanish
  // here while the site still had it. The injected reply serves once, and the second delete
  // reaches the site and clears both.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.body = R"({"rs":0})", .times = 1});
  const auto plid = hv::textOf(&*sessions->pmList[0]->plid);
  const auto deleteJson = hv::prettyJson(boost::json::object{{"action", "delplid"}, {"plid", plid}});
  EXPECT_FALSE(service_.deleteMsg(deleteJson, "3", "delplid")->rs);
  EXPECT_EQ(service_.getCacheMsgListModelWithOtherUserId("3", std::nullopt, false)->msgList->size(), 1u);

  EXPECT_TRUE(service_.deleteMsg(deleteJson, "3", "delplid")->rs);
  EXPECT_TRUE(service_.getCacheMsgListModelWithOtherUserId("3", std::nullopt, false)->msgList->empty());
  // The conversation is gone from the site's list for the member who deleted it, not just from the
  // local table.
  EXPECT_TRUE(service_.getPmSessionlistModel(false)->pmList.empty());
  ASSERT_TRUE(hvtest::logInAs(kXiaoHong)->rs);
  EXPECT_EQ(service_.getPmSessionlistModel(false)->pmList.size(), 1u);  // the other side keeps it
}

TEST_F(HVMsgServiceTest, RepliesOfTheWrongShapeGiveEmptyModels) {
  const auto parse = [](std::string_view text) { return hv::HVMsgService::parseDateWith(*hv::parseJson(text)); };
  // An object where the list should be gives a model with no conversations instead of an error.
  EXPECT_TRUE(parse(R"({"rs":1,"body":{"pmList":{"a":1}}})")->pmList.empty());
  const auto odd = parse(R"({"rs":1,"body":{"userInfo":{"uid":7},"pmList":[{"fromUid":15,"msgList":[{"sender":7},{"sender":"15"}]}]}})");
  EXPECT_EQ(odd->pmList.at(0)->fromUid, "15");
  // Ids match whether sent as numbers or as text: sender 7 is the user's own uid, so source is 0,
  // and sender "15" is the partner 15, so source is 1.
  EXPECT_EQ(odd->pmList[0]->msgList.at(0)->source, 0);
  EXPECT_EQ(odd->pmList[0]->msgList.at(1)->source, 1);
  const auto sessions =
      hv::HVMsgService::parseDate2With(*hv::parseJson(R"({"rs":1,"body":{"list":[{"toUserId":15}]}})"), {{"15", "4"}});
  // The count is looked up by the partner's id as text, so the number 15 in the reply finds the
  // entry "15".
  EXPECT_EQ(sessions->pmList.at(0)->numberNewMsg, "4");
  // A reply that is not an object still gives a model, with rs false, so the caller need not check
  // for null here.
  EXPECT_EQ(hv::HVMsgService::parseDate4With(boost::json::value("x"))->rs, false);
}

}  // namespace
