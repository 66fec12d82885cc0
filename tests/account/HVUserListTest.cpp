// User lists against the site: each kind, paging, distances, and a row opening its member's centre.
#include <gtest/gtest.h>

#include <algorithm>

#include "account/AccountScreenTest.h"
#include "account/lists/HVUserListComponentView.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/testing/Testing.h"
#include "support/SiteMember.h"

namespace hvtest {
namespace {

// Logs in member 2 and opens lists for uid "2", so each list belongs to the member looking. Tests
// write their rows into the site's database before calling openList(), because the rows are loaded
// as the screen opens.
class HVUserListTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    // Records the centre as a route, so that tests can read its name and its userId through
    // topRouteName() and topRoute().
    recordRoute<hv::route::UserCent>("HVUserCentViewController");
    logInDemoMember(site(), 2);
  }
  // Pushes the screen through the navigation helper and hands back what is then on top; callers
  // check it against null before use.
  hv::HVUserListComponentView* openList(int type) {
    hv::HVNavigationHelper::HVNAvigationHelperPushToUserListViewWithUid(std::string("2"), type, nullptr);
    settle();
    settle();
    return top<hv::HVUserListComponentView>();
  }
  // A user without a name gives "", so the result is as long as userList().
  static std::vector<std::string> names(const hv::HVUserListComponentView& list) {
    std::vector<std::string> out;
    for (const auto& user : list.userList()) out.push_back(user.name ? std::string(user.name->as_string()) : "");
    return out;
  }
  // front() needs a row, so uid must exist in accounts.
  std::string nameOf(int uid) {
    return std::string(site().db().query("SELECT username FROM accounts WHERE uid = ?", {uid}).front().at("username").as_string());
  }
};

TEST_F(HVUserListTest, EachKindListsWhatTheSiteStores) {
  // A row (uid, target) says that uid follows target. Kind 1 lists those whose target is 2, here 3
  // and 5; kind 2 lists the targets of 2, here 3 and 4; kind 4 lists those found in both, here 3.
  site().db().run("INSERT INTO follows (uid, target) VALUES (2, 3), (3, 2), (2, 4), (5, 2)");
  const std::pair<int, std::vector<int>> cases[] = {{1, {3, 5}}, {2, {3, 4}}, {4, {3}}};
  for (const auto& [type, uids] : cases) {
    SCOPED_TRACE(type);
    auto* list = openList(type);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> expected;
    for (int uid : uids) expected.push_back(nameOf(uid));
    auto shown = names(*list);
    // Sorting both sides checks which members are shown and leaves their order open.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    const auto sent = site().requestsTo("URL_SUFFIX_FOCUS_LIST").back();
    EXPECT_EQ(sent.fields.find("orderBy")->second, "dateline");
  }
  for (const int type : {3, 5}) {
    auto* list = openList(type);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->userList().empty()) << type;
  }
  // back() is the request of kind 5, opened last in the loop, so this covers that kind alone.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_FOCUS_LIST").back().fields.find("orderBy")->second, "distance");
}

// The members nearby are the others: the member looking is not among them.
TEST_F(HVUserListTest, NearbyListsTheOthersButNotTheMemberLooking) {
  auto* list = openList(5);
  ASSERT_NE(list, nullptr);
  const auto shown = names(*list);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), nameOf(2)), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), nameOf(3)), 1);
}

TEST_F(HVUserListTest, PagesAppendAndAGoodEmptyReloadClearsTheRows) {
  // 25 followers overfill one page: the first load shows 20 and the second appends the other 5.
  for (int i = 0; i < 25; ++i) {
    const auto uid = site().db().run(
        "INSERT INTO accounts (username, salt, pwhash) VALUES (?, '', '')", {"粉丝" + std::to_string(i)});
    site().db().run("INSERT INTO follows (uid, target) VALUES (?, 2)", {uid});
  }
  auto* list = openList(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->userList().size(), 20u);
  list->loadDateWithType(hv::HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(list->userList().size(), 25u);
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_FOCUS_LIST").back().fields.find("page")->second, "2");

  // With .times = 1 the refusal is spent on the next load, so the reload after the DELETE gets the
  // site's own answer.
  site().inject("URL_SUFFIX_FOCUS_LIST", {.body = R"({"rs":0,"head":{"errInfo":"稍后再试","alert":1}})", .times = 1});
  list->loadDateWithType(hv::HVListLoadMode::Reload);
  settle();
  EXPECT_EQ(list->userList().size(), 25u) << "a failed load keeps the rows";
  // With no follows left the site gives a successful reply without members, which clears the rows
  // that the refusal above had to leave alone.
  site().db().run("DELETE FROM follows");
  list->loadDateWithType(hv::HVListLoadMode::Reload);
  settle();
  EXPECT_TRUE(list->userList().empty());
}

TEST_F(HVUserListTest, ARowOpensItsMembersCentre) {
  site().db().run("INSERT INTO follows (uid, target) VALUES (2, 3)");
  auto* list = openList(2);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->userList().size(), 1u);
  // Calls the selection handler directly; the test below goes through a tap on the row view
  // instead.
  list->pullTableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
  ASSERT_EQ(topRouteName(), "HVUserCentViewController");
  EXPECT_EQ(topRoute<hv::route::UserCent>()->userId, "3");
}

// A tap opens the member's centre; back on the list, the row is not left marked as chosen.
TEST_F(HVUserListTest, AVisitedRowIsNotLeftMarkedOnReturn) {
  site().db().run("INSERT INTO follows (uid, target) VALUES (2, 3)");
  auto* list = openList(2);
  ASSERT_NE(list, nullptr);
  // The row is fetched once and kept across the push and the pop, so the checks at the end look at
  // the same view that was tapped.
  auto* row = list->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_NE(row, nullptr);
  ui::testing::tap(row);
  settle();
  ASSERT_EQ(topRouteName(), "HVUserCentViewController");
  nav_->popViewControllerAnimated(false);
  settle();
  ASSERT_EQ(top<hv::HVUserListComponentView>(), list);
  ASSERT_NE(row->selectedBackgroundView(), nullptr);
  EXPECT_TRUE(row->selectedBackgroundView()->isHidden());
}

TEST(HVUserListDistanceTest, MetresBelowOneKilometreElseKilometres) {
  // The unit is chosen before rounding: 999.6 is below 1000, so it stays in metres and rounds to
  // 1000m, while 1000 becomes 1.00km. 12345 is 12.345 km, shown as 12.35km. A missing, empty or
  // zero distance leaves just the text.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "t"}, {"", "t"},          {"0", "t"},           {"999.4", "999m  t"},
      {"999.6", "1000m  t"}, {"1000", "1.00km  t"}, {"12345", "12.35km  t"},
  };
  for (const auto& [distance, expected] : cases)
    EXPECT_EQ(hv::HVUserListViewCell::distanceText(distance, "t"), expected) << distance.value_or("none");
}

}  // namespace
}  // namespace hvtest
