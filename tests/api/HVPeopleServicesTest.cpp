// Follows, user lists, the @-list, the daily sign-in and what is near the member.
#include "api/HVFocusService.h"
#include "api/HVLocationService.h"
#include "api/HVSignInService.h"
#include "api/HVSurroundListService.h"
#include "api/HVUserCentService.h"
#include "api/HVUserListService.h"
#include "core/HVJson.h"
#include "support/DemoMembers.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

// Runs the services around members against the local site, with one demo member logged in before
// each test. Most checks go through the whole path: a service sends its request, the site answers
// from its data, and the test reads both the parsed model and the fields that were sent. Replies
// the site would not give by itself are injected or handed straight to a parse method. The tests
// write the logged-in member's uid as "2", so changing who logs in means changing those too.
class HVPeopleServicesTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test goes on without a login.
    ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  }
  // Keeps the order of the list, so one comparison checks both who is in it and how the rows are
  // sorted.
  std::vector<std::string> uidsOf(const hv::HVUserListModel& model) {
    std::vector<std::string> uids;
    for (const auto& user : model.userList) uids.push_back(user.uid);
    return uids;
  }
};

// Walks one member through the numbers requestWithUid takes: 1 and 0 follow, 2 ends a follow, 3
// puts the other on the blacklist and 4 takes them off. The lists and profiles are read back in
// between, so the effect is seen on the site and not just in the reply.
TEST_F(HVPeopleServicesTest, FollowsPersistAndShowInTheLists) {
  hv::HVFocusService focus;
  ASSERT_TRUE(focus.requestWithUid("3", 1)->rs);
  ASSERT_TRUE(focus.requestWithUid("4", 0)->rs);  // any other number follows too
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_ADD_FOCUS", "type"), "follow");
  // Uid 2 is the member logged in, and following oneself is refused.
  EXPECT_FALSE(focus.requestWithUid("2", 1)->rs);

  hv::HVUserListService following("2", "follow", "dateline");
  EXPECT_EQ(uidsOf(*following.getUserListWithPage(1)), (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(following.page, 2);
  EXPECT_EQ(hv::HVUserCentService("3").getUserCentData()->isFollow, 1);

  hv::HVUserListService mentions("2", std::nullopt, std::nullopt);
  // Page 0 is asked for on purpose: the request goes out with page "1", as checked below. The two
  // names are the members followed above.
  const auto at = mentions.getAtListModelWithPage(0);
  ASSERT_EQ(at->atList.size(), 2u);
  EXPECT_EQ(hv::textIfPresent(&*at->atList[0].name), hvtest::kXiaoHong);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_GET_FRIENDSLIST_AT_USERLIST", "page"), "1");

  ASSERT_TRUE(focus.requestWithUid("3", 2)->rs);
  ASSERT_TRUE(focus.requestWithUid("4", 3)->rs);
  // Uid 3 is gone after the unfollow, but uid 4 stays although now on the blacklist, so
  // blacklisting does not end a follow.
  EXPECT_EQ(uidsOf(*following.getUserListWithPage(1)), (std::vector<std::string>{"4"}));
  EXPECT_EQ(hv::HVUserCentService("4").getUserCentData()->isBlack, 1);
  ASSERT_TRUE(focus.requestWithUid("4", 4)->rs);
  EXPECT_EQ(hv::HVUserCentService("4").getUserCentData()->isBlack, 0);
}

TEST_F(HVPeopleServicesTest, UserListPagesOnlyAfterSuccess) {
  hv::HVUserListService all("2", "all", "dateline");
  EXPECT_EQ(all.getUserListModel()->userList.size(), 4u) << "the five demo members but the one asking";
  // No position was given to the service, so the field is left out of the request instead of being
  // sent empty.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_FOCUS_LIST", "longitude"), "<absent>");
  // Limited to one use, so the call after the failed one reaches the site's own answer again.
  site().inject("URL_SUFFIX_FOCUS_LIST", {.body = R"({"rs":0})", .times = 1});
  EXPECT_FALSE(all.getUserListModel()->rs);
  all.getUserListModel();
  // The first load moved the counter from 1 to 2 and the failure left it there, so the retry asks
  // for page 2 and skips nothing.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_FOCUS_LIST", "page"), "2");
}

// Numbers and strings are both accepted. A distance of 0 or of blanks counts as absent, "12.5"
// becomes "12.500000" with six decimals, and a missing uid reads as "(null)". A list that is null
// or an object gives no rows.
TEST_F(HVPeopleServicesTest, UserRowsReadOddValues) {
  hv::HVUserListService service("2", "all", "distance");
  const auto model = service.parseUserListDataWithDic(*hv::parseJson(
      R"({"rs":1,"list":[{"uid":7,"distance":0},{"uid":"8","distance":"12.5"},{"distance":null},{"distance":"  "}]})"));
  ASSERT_EQ(model->userList.size(), 4u);
  EXPECT_EQ(model->userList[0].uid, "7");
  EXPECT_FALSE(model->userList[0].distance);
  EXPECT_EQ(model->userList[1].distance, "12.500000");
  EXPECT_EQ(model->userList[2].uid, "(null)");
  EXPECT_FALSE(model->userList[3].distance);
  EXPECT_TRUE(service.parseUserListDataWithDic(*hv::parseJson(R"({"rs":1,"list":null})"))->userList.empty());
  EXPECT_TRUE(service.parseUserListDataWithDic(*hv::parseJson(R"({"rs":1,"list":{"a":1}})"))->userList.empty());
}

TEST_F(HVPeopleServicesTest, SignInCreditsAddUpOncePerDay) {
  hv::HVSignInService signIn;
  const auto first = signIn.stateRequest();
  ASSERT_TRUE(first->rs);
  EXPECT_EQ(first->errorInfo, "签到成功，积分+5，金币+1");
  EXPECT_FALSE(signIn.stateRequest()->rs);
  // Moves the stored sign-in back to yesterday in local time, so the once-a-day rule lets the
  // member sign in again without waiting.
  site().db().run("UPDATE signins SET day = date('now', 'localtime', '-1 day') WHERE uid = 2");
  EXPECT_TRUE(signIn.stateRequest()->rs);
  const auto profile = hv::HVUserCentService("2").getUserCentData();
  // Two sign-ins succeeded and the refused one adds nothing. At +5 and +1 apiece, 330 and 47 mean
  // that the member began with 320 and 45.
  EXPECT_EQ(profile->score, boost::json::value(330));
  EXPECT_EQ(profile->goldNum, boost::json::value(47));
}

TEST_F(HVPeopleServicesTest, NearbyUsersAndTopicsComeByDistance) {
  hv::HVLocationService().locationUserInfoWithLongitude("116.400000", "39.910000", "北京市东城区");
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_GETLOCATION", "location"), "北京市东城区");

  hv::HVSurroundListService people(1);
  // This service was given no position, and the site refuses the search even though the member's
  // own location was just reported.
  const auto noPosition = people.getSurroundListModelWithPage(1);
  EXPECT_FALSE(noPosition->rs);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOOKAROUND", "poi"), "user");
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOOKAROUND", "latitude"), "<absent>");

  const auto parse = [](hv::HVSurroundListService& service, std::string_view text) {
    return service.parseDataWithDic(*hv::parseJson(text));
  };
  hv::HVSurroundListService topics(2);
  // Topic distances are cut toward zero to whole numbers: 12.9 gives "12", "-3.7" gives "-3", and
  // text that is no number gives "0".
  const auto model = parse(topics, R"({"rs":1,"has_next":1,"pois":[{"topic_id":1,"distance":12.9},
                                    {"distance":"-3.7","uid":5},{"distance":"abc"}]})");
  // The list is a variant: a service built with 2 fills it with topic rows and one built with 1
  // with user rows. Asking std::get for the other kind throws.
  const auto& rows = std::get<std::vector<hv::HVSurroundTopicModel>>(*model->surroundList);
  EXPECT_EQ(rows[0].distance, "12");
  EXPECT_EQ(rows[1].distance, "-3");
  EXPECT_EQ(rows[1].uid, "5");
  EXPECT_EQ(rows[2].distance, "0");
  EXPECT_TRUE(topics.hasNext);
  const auto users = parse(people, R"({"rs":1,"pois":[{"uid":4,"distance":"7.2"}]})");
  EXPECT_EQ(std::get<std::vector<hv::HVSurroundUserModel>>(*users->surroundList).at(0).distance, "7");
  // An empty pois array leaves the list unset, so callers have to test it before they dereference
  // it.
  EXPECT_FALSE(parse(people, R"({"rs":1,"pois":[]})")->surroundList);
}

TEST_F(HVPeopleServicesTest, NearbyDistancesNoIntegerHoldsAreAbsent) {
  site().inject("URL_SUFFIX_LOOKAROUND",
                {.body = R"({"rs":1,"pois":[{"distance":1e19},{"distance":-1e300},{"distance":"1e300"},
                            {"distance":"1e400"},{"distance":9.2e18},{"distance":"-12345e40"},{"distance":1e400}]})",
                 .times = 1});
  hv::HVSurroundListService topics(2);
  const auto model = topics.getSurroundListModelWithPage(1);
  ASSERT_TRUE(model->rs);
  const auto& rows = std::get<std::vector<hv::HVSurroundTopicModel>>(*model->surroundList);
  ASSERT_EQ(rows.size(), 7u);
  // The streamed dereference is evaluated only when the expectation fails, which is when the
  // distance has a value.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u}) EXPECT_FALSE(rows[i].distance) << i << ": " << *rows[i].distance;
  EXPECT_EQ(rows[4].distance, "9200000000000000000");

  site().inject("URL_SUFFIX_FOCUS_LIST",
                {.body = R"({"rs":1,"list":[{"distance":"1e400"},{"distance":1e300}]})", .times = 1});
  // User rows print the distance as a decimal number without going through an integer, so 1e300 is
  // kept here while a topic row drops it.
  const auto users = hv::HVUserListService("2", "all", "distance").getUserListModel();
  ASSERT_EQ(users->userList.size(), 2u);
  EXPECT_FALSE(users->userList[0].distance);
  EXPECT_EQ(users->userList[1].distance->size(), 308u);  // 301 digits and ".000000", not cut short
}

TEST_F(HVPeopleServicesTest, NearbyPagingAsksTheSamePageUntilThereIsMore) {
  hv::HVSurroundListService topics(2);
  site().inject("URL_SUFFIX_LOOKAROUND", {.body = R"({"rs":1,"has_next":1,"pois":[]})", .times = 1});
  // The argument 3 does not reach the site: a new service sends page "1". The reply promises more,
  // which moves the counter to 2.
  topics.getSurroundListModelWithPage(3);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOOKAROUND", "page"), "1");
  site().inject("URL_SUFFIX_LOOKAROUND", {.body = R"({"rs":0})", .times = 1});
  topics.getSurroundListModel();
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOOKAROUND", "page"), "2");
  site().inject("URL_SUFFIX_LOOKAROUND", {.body = R"({"rs":1,"has_next":0})", .times = 1});
  // Page 2 is asked for again after the failure. The reply then says there is no more, so the
  // counter stays and the last call repeats page 2.
  topics.getSurroundListModel();
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOOKAROUND", "page"), "2");
  topics.getSurroundListModel();
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOOKAROUND", "page"), "2");
}

}  // namespace
