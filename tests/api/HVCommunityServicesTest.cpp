// Albums, notices, announcements, reports, the invitation activity and topic search.
#include "SiteTopicPage.h"
#include "api/HVAlbumListService.h"
#include "api/HVAnnouncementService.h"
#include "api/HVAwardService.h"
#include "api/HVConvertService.h"
#include "api/HVInviteService.h"
#include "api/HVNoticeService.h"
#include "api/HVPhotoListService.h"
#include "api/HVReportService.h"
#include "api/HVSearchListService.h"
#include "api/HVValidateService.h"
#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"
#include "core/TSLDateHelper.h"
#include "core/VIDAZ_Data.h"
#include "support/DemoMembers.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

// The text given to reply must be valid JSON, because the parse result is dereferenced directly.
class HVCommunityServicesTest : public hvtest::SiteTest {
 protected:
  static hv::json::value reply(std::string_view text) { return *hv::parseJson(text); }
};

// The service object keeps the next page number, so all calls here must go through the same
// instance. Page 1 succeeds and moves it to 2.
TEST_F(HVCommunityServicesTest, AlbumPagesAdvanceAfterEachSuccess) {
  hv::HVAlbumListService albums("3");
  const auto first = albums.getAlbumListModelWithPage(1);
  ASSERT_TRUE(first->rs);
  ASSERT_EQ(first->albumList->size(), 2u);
  EXPECT_EQ(first->albumList->at(0).albumId, "1");
  EXPECT_EQ(hv::textIfPresent(&*first->albumList->at(0).title), "旅行相册");
  EXPECT_EQ(albums.page, 2u);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_USER_PHOTOALBUM", "pageSize"), "20");
  // The refusal is injected for one request only, so the call after it reaches the ordinary site
  // again. A refused reply leaves the page at 2, and the retry therefore asks for page 2 instead
  // of skipping it.
  site().inject("URL_SUFFIX_USER_PHOTOALBUM", {.body = R"({"rs":0})", .times = 1});
  EXPECT_FALSE(albums.getAlbumListModel()->rs);
  const auto empty = albums.getAlbumListModel();
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_USER_PHOTOALBUM", "page"), "2");
  EXPECT_TRUE(empty->rs);
  // Both albums fit on the first page of 20, so page 2 has none. The list is then absent rather
  // than empty, yet rs is true and the page still moves on to 3.
  EXPECT_FALSE(empty->albumList);
  EXPECT_EQ(albums.page, 3u);
}

TEST_F(HVCommunityServicesTest, PhotosCarryRelativeDates) {
  constexpr std::int64_t now = 1700000000;
  // The clock is fixed because the texts depend on the current time. Release dates are in
  // milliseconds and may be text or a number: 1699999910000 is 90 seconds before now and gives one
  // minute, rounded down, while 1698272000000 is 1728000 seconds before, exactly 20 days.
  hv::HVClock::setForTesting([] { return now; });
  hv::HVPhotoListService photos("3", "1");
  const auto model = photos.parseDataWith(reply(R"({"rs":1,"list":[{"pic_id":1,"release_date":"1699999910000","hot":4},
      {"release_date":1698272000000},{"uid":3}]})"));
  // The override is removed before the first ASSERT, since a failed ASSERT leaves the test at once
  // and would keep the clock frozen for the tests that follow.
  hv::HVClock::setForTesting(nullptr);
  ASSERT_EQ(model->photoList->size(), 3u);
  EXPECT_EQ(model->photoList->at(0).releaseDate, "1分钟前");
  EXPECT_EQ(model->photoList->at(0).hot, "4");
  EXPECT_EQ(model->photoList->at(1).releaseDate, "20天前");
  // A missing date stays absent, but a missing count becomes the text "(null)".
  EXPECT_FALSE(model->photoList->at(2).releaseDate);
  EXPECT_EQ(model->photoList->at(2).replies, "(null)");
  EXPECT_EQ(hv::HVPhotoListService("3", "1").getPhotoListModelWithPage(1)->photoList->size(), 3u);
}

TEST_F(HVCommunityServicesTest, NoticesLoadMoreOnlyWhileThereIsMore) {
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  hv::HVNoticeService replies("post");
  // Without a page number the service asks only if an earlier reply announced more. A new service
  // has seen no reply, so it returns a null pointer and sends nothing.
  EXPECT_EQ(replies.getReplyNoticeListModel(), nullptr);
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_POST_NOTICES").empty());
  const auto page = replies.getReplyNoticeListModelWithPage(1);
  ASSERT_TRUE(page->rs);
  ASSERT_EQ(page->replyNoticeList->size(), 1u);
  EXPECT_EQ(page->replyNoticeList->at(0).topicId, "1");
  EXPECT_FALSE(page->friendNoticeList);
  // The reply to page 1 announced no further page, so loading more gives a null pointer again.
  // Callers must check the pointer before reading rs.
  EXPECT_EQ(replies.getReplyNoticeListModel(), nullptr);

  hv::HVNoticeService friends("friend");
  const auto notices = friends.getReplyNoticeListModelWithPage(1);
  ASSERT_EQ(notices->friendNoticeList->size(), 1u);
  const auto& notice = notices->friendNoticeList->at(0);
  EXPECT_EQ(notice.fromId, "5");
  ASSERT_EQ(notice.actions.size(), 2u);
  EXPECT_EQ(hv::textIfPresent(&*notice.actions[1].title), "忽略");
}

TEST_F(HVCommunityServicesTest, NoticeParseFillsBothListsAndPagesAfterSuccess) {
  hv::HVNoticeService service("at");
  // Parsing fills replyNoticeList from "list" and friendNoticeList from "body.data", whichever
  // kind the service was made for. It also changes the service: has_next is 1, so the next page
  // becomes 2 and loading more is allowed.
  const auto model = service.parseDataWithDic(reply(R"({"rs":1,"has_next":1,"list":[{"topic_id":1234}],
      "body":{"data":[{"authorId":9},{"actions":"x"}]}})"));
  EXPECT_EQ(model->replyNoticeList->at(0).topicId, "1234");
  EXPECT_EQ(model->replyNoticeList->at(0).boardName, "(null)");
  EXPECT_EQ(model->friendNoticeList->size(), 2u);
  // An actions value that is not a list gives no actions, and the notice itself is kept.
  EXPECT_TRUE(model->friendNoticeList->at(1).actions.empty());
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  site().inject("URL_SUFFIX_POST_NOTICES", {.body = R"({"rs":0})", .times = 1});
  EXPECT_FALSE(service.getReplyNoticeListModel()->rs);
  // The refused reply neither advanced the page nor ended the paging, so this call repeats page 2.
  service.getReplyNoticeListModel();
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_POST_NOTICES", "page"), "2");
}

TEST_F(HVCommunityServicesTest, AnnouncementWithAndWithoutContent) {
  const auto anno = hv::HVAnnouncementService("1").getAnnouncement();
  ASSERT_TRUE(anno->rs);
  EXPECT_EQ(hv::textIfPresent(&*anno->title), "社区升级公告");
  EXPECT_TRUE(anno->infor);
  // Only the title is given here. The other members stay absent, which lets a reader tell a
  // missing value from an empty one.
  const auto bare = hv::HVAnnouncementService::parseDateWith(reply(R"({"rs":1,"body":{"list":{"title":"t"}}})"));
  EXPECT_TRUE(bare->title);
  EXPECT_FALSE(bare->infor);
  EXPECT_FALSE(bare->type);
  EXPECT_FALSE(hv::HVAnnouncementService("404").getAnnouncement()->rs);
}

TEST_F(HVCommunityServicesTest, ReportTextArrivesEscapedAndIntact) {
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  // Brackets, spaces, an ampersand, a percent sign, quotes and an emoji are all characters that a
  // missing or doubled escape would damage.
  const std::string text = "[广告]买 1 送 1 & 100% \"真\" 😀";
  EXPECT_TRUE(hv::HVReportService().getReportWithId("3", text, "user")->rs);
  // The message field still holds the escaped text, while the stored row below holds the original.
  // The escape must therefore be undone exactly once between the request and the database.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_REPORTUSERORTOPIC", "message"), hv::stringByURLEncodingStringParameter(text));
  const auto stored = site().db().query("SELECT message FROM reports");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].at("message").as_string(), text);
}

TEST_F(HVCommunityServicesTest, InvitationRewardsAddUpAndExchangeOnce) {
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  // The inviter's code is read from the site instead of being written out, and both friends use it
  // below.
  const auto mine = hv::HVInviteService().getInviteWithAct("init", "device-a", "1");
  ASSERT_TRUE(mine->rs);
  const auto code = hv::textIfPresent(&*mine->exchangeNum).value();
  EXPECT_EQ(mine->firstReward, "5");
  EXPECT_TRUE(mine->isShowCheck);

  // Each friend logs in and uses a device id of their own. A wrong code does not spend the
  // friend's chance, since the right one is accepted straight after it; using the right one again
  // is refused.
  for (const char* friendName : {hvtest::kXiaoHong, "阿强"}) {
    ASSERT_TRUE(hvtest::logInAs(friendName)->rs);
    EXPECT_FALSE(hv::HVValidateService().getValidateWithCode("HV000000", std::string("dev-") + friendName, "1")->rs);
    EXPECT_TRUE(hv::HVValidateService().getValidateWithCode(code, std::string("dev-") + friendName, "1")->rs);
    EXPECT_FALSE(hv::HVValidateService().getValidateWithCode(code, std::string("dev-") + friendName, "1")->rs);
  }
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  const auto award = hv::HVAwardService().getAwardWithAct("user", "device-a", "1");
  // Rewards are credited to the inviter, so the test logs in as that member again before reading
  // them. After two accepted codes 20 is available.
  EXPECT_EQ(award->availabelReward, "20");
  EXPECT_FALSE(award->exchangeStatus) << "no phone credit exchange is pending";
  // A forum exchange has no phone number, and the mobile field is then left out of the request
  // instead of being sent empty. The exchange spends the whole reward, so a second one is refused
  // and 0 remains.
  EXPECT_TRUE(hv::HVConvertService().getConvertWithType("forum", std::nullopt, "1")->rs);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_ACTIVITY_INVITEEXCHANGE", "mobile"), "<absent>");
  EXPECT_FALSE(hv::HVConvertService().getConvertWithType("forum", std::nullopt, "1")->rs);
  EXPECT_EQ(hv::HVAwardService().getAwardWithAct("user", "device-a", "1")->availabelReward, "0");
}

// The parsers fill the members whatever rs says, so a caller has to check rs itself. Numbers
// become text, a missing sum becomes "(null)", and the text "0" reads as false.
TEST_F(HVCommunityServicesTest, RewardModelFillsFieldsEvenWhenRefused) {
  const auto model = hv::HVAwardService::awardParseDataWith(reply(R"({"rs":0,"body":{"availableReward":7}})"));
  EXPECT_EQ(model->availabelReward, "7");
  EXPECT_EQ(model->rewardSum, "(null)");
  EXPECT_FALSE(model->exchangeStatus);
  const auto invite = hv::HVInviteService::inviteParseDataWith(reply(R"({"rs":1,"body":{"firstReward":5,"isShowCheck":"0"}})"));
  EXPECT_EQ(invite->firstReward, "5");
  EXPECT_FALSE(invite->isShowCheck);
}

TEST_F(HVCommunityServicesTest, SearchGoesToTheAppBuilderWithoutTheMembersCredentials) {
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  hv::HVSearchListService search;
  // The member is logged in on purpose: only then does the absence of accessToken and accessSecret
  // below show that search leaves them out.
  const auto found = search.getSearchListModelWithKeyWord("骑行", 5);
  ASSERT_TRUE(found->rs) << found->errorInfo.value_or("");
  ASSERT_EQ(found->searchList->size(), 1u);
  EXPECT_EQ(found->searchList->at(0).topicId,
            std::to_string(forumsite::SiteTopicPage::topicIdOf(site(), forumsite::SiteTopicPage::kActivityTopic)))
      << "the site's own topic";
  const auto fields = site().requestsTo("URL_SUFFIX_SEARCH_TOPIC").back().fields;
  EXPECT_EQ(fields.count("forumKey"), 1u);
  EXPECT_EQ(fields.count("accessToken"), 0u);
  EXPECT_EQ(fields.count("accessSecret"), 0u);
  EXPECT_EQ(hvtest::sentField(fields, "baseUrl"),
            hv::textIfPresent(hv::VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic().if_contains("holvanRequestDominUrl")));
  // The second argument was 5, yet page 1 was requested, so that argument is not the page number
  // sent.
  EXPECT_EQ(hvtest::sentField(fields, "page"), "1");
  // The keyword holds characters that are special in URLs and in SQL LIKE patterns. Finding
  // nothing leaves the list absent, not empty.
  EXPECT_FALSE(search.getSearchListModelWithKeyWord("100%_不存在", 1)->searchList);
}

// The page moves on only after a successful reply with has_next set. Page 1 reports more, so page
// 2 is asked next; the site reports no more there, and the following call asks for page 2 again
// instead of returning a null pointer as the notices do.
TEST_F(HVCommunityServicesTest, SearchPagingFollowsHasNext) {
  hv::HVSearchListService search;
  const auto page = [this] { return hvtest::lastSentField(site(), "URL_SUFFIX_SEARCH_TOPIC", "page"); };
  const forumsite::Injection more{.body = R"({"phpResult":{"rs":1,"has_next":1,"list":[]}})", .times = 1};
  site().inject("URL_SUFFIX_SEARCH_TOPIC", more);
  EXPECT_FALSE(search.getSearchListModelWithKeyWord("a", 1)->searchList);
  search.getSearchListModelWithKeyWord("a");
  EXPECT_EQ(page(), "2");  // the site says there is no more
  search.getSearchListModelWithKeyWord("a");
  EXPECT_EQ(page(), "2");
  // With more announced for page 2, the next request is for page 3. The failed reply to it leaves
  // the number alone, so page 3 is asked once more.
  site().inject("URL_SUFFIX_SEARCH_TOPIC", more);
  search.getSearchListModelWithKeyWord("a");
  // The outer rs is 1 here, but the result is read from phpResult, so an envelope without that
  // object counts as a failure.
  site().inject("URL_SUFFIX_SEARCH_TOPIC", {.body = R"({"rs":1,"head":{"errInfo":"x"}})", .times = 1});
  EXPECT_FALSE(search.getSearchListModelWithKeyWord("a")->rs);  // no phpResult: a failure
  EXPECT_EQ(page(), "3");
  search.getSearchListModelWithKeyWord("a");
  EXPECT_EQ(page(), "3");
  const auto row = search.parseDataWithDic(reply(R"({"phpResult":{"rs":1,"list":[{"topic_id":12}]}})"));
  EXPECT_EQ(row->searchList->at(0).topicId, "12");
  EXPECT_EQ(row->searchList->at(0).hits, "(null)");
}

}  // namespace
