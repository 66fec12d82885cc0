// The mention picker against the site: the members one follows, paged; a tap hands the name on and closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/AccountScreenTest.h"
#include "account/lists/HVFriendListComponentView.h"
#include "core/HVNotificationCenter.h"
#include "framework/HVNavigationHelper.h"
#include "platform/testing/Testing.h"
#include "support/SiteMember.h"

namespace hvtest {
namespace {

// The tests act as member 2: the login, the picker's uid and the rows that follow() inserts all
// use that number and must change together.
class HVFriendListTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    logInDemoMember(site(), 2);
  }
  void TearDown() override {
    // The tap test's observer writes to a local vector that is gone by now, so it must not stay
    // registered. Tests that added no observer pass through here too.
    hv::HVNotificationCenter::removeObserverHVAtFriendNotificationWithTaget(this);
    AccountScreenTest::TearDown();
  }
  hv::HVFriendListComponentView* openPicker() {
    hv::HVNavigationHelper::HVNAvigationHelperPushToFriendListViewWithUid(std::string("2"), nullptr, nullptr);
    settle();
    return top<hv::HVFriendListComponentView>();
  }
  void follow(int count) {
    for (int i = 0; i < count; ++i) {
      // run returns the new account's uid, which the next insert needs as the target. Salt and
      // hash are empty, as these accounts are only listed and never log in.
      const auto uid = site().db().run("INSERT INTO accounts (username, salt, pwhash) VALUES (?, '', '')",
                                       {"好友" + std::to_string(i)});
      site().db().run("INSERT INTO follows (uid, target) VALUES (2, ?)", {uid});
    }
  }
  static std::vector<std::string> names(const hv::HVFriendListComponentView& picker) {
    std::vector<std::string> out;
    // value() insists on a name, so a nameless row that got into the table would break the test
    // and not be passed over.
    for (const auto& user : picker.tableDataArr()) out.push_back(hv::HVFriendListComponentView::nameOf(user).value());
    return out;
  }
};

// 25 members at 20 a page make one full page and a second of 5, so the test sees both a first load
// and an append.
TEST_F(HVFriendListTest, PagesThroughTheMembersOneFollowsAndAGoodEmptyReloadClears) {
  follow(25);
  auto* picker = openPicker();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->tableDataArr().size(), 20u);
  EXPECT_EQ(names(*picker).front(), "好友0");
  picker->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(picker->tableDataArr().size(), 25u);
  EXPECT_EQ(names(*picker).back(), "好友24");
  const auto sent = site().requestsTo("URL_SUFFIX_GET_FRIENDSLIST_AT_USERLIST");
  EXPECT_EQ(sent.back().fields.find("page")->second, "2");
  EXPECT_EQ(sent.back().fields.find("pageSize")->second, "20");
  EXPECT_EQ(sent.back().fields.count("uid"), 0u) << "the site lists the logged-in member's candidates";

  // The refusal is injected for one request only, so the second reload below reaches the site
  // again.
  site().inject("URL_SUFFIX_GET_FRIENDSLIST_AT_USERLIST",
                {.body = R"({"rs":0,"head":{"errInfo":"稍后再试","alert":1}})", .times = 1});
  picker->loadDateWithString(hv::HVListLoadMode::Reload);
  settle();
  EXPECT_EQ(picker->tableDataArr().size(), 25u) << "a failed load keeps the rows";
  // With no follows left the site's reply is good but empty. Unlike the failed load before it,
  // this one must clear the 25 rows.
  site().db().run("DELETE FROM follows");
  picker->loadDateWithString(hv::HVListLoadMode::Reload);
  settle();
  EXPECT_TRUE(picker->tableDataArr().empty());
}

// Of the eight entries three remain: 甲, the number 7 turned into the text "7", and 乙. The others
// have no name, an empty or blank one, or are not objects at all. has_next is a string here, and
// the rows must still load.
TEST_F(HVFriendListTest, HostileOrNamelessEntriesAreSkipped) {
  site().inject("URL_SUFFIX_GET_FRIENDSLIST_AT_USERLIST",
                {.body = R"({"rs":1,"list":[{"uid":1,"name":"甲"},{"uid":2},{"uid":3,"name":""},{"uid":4,"name":7},)"
                         R"(7,"x",{"uid":5,"name":"  "},{"uid":6,"name":"乙"}],"has_next":"x"})"});
  auto* picker = openPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(names(*picker), (std::vector<std::string>{"甲", "7", "乙"}));
}

TEST_F(HVFriendListTest, ATapHandsTheNameOnOnceAndCloses) {
  follow(2);
  std::vector<std::string> handed;
  // Registered before the picker opens, so no hand-over can be missed.
  hv::HVNotificationCenter::addObserverHVAtFriendNotificationWithTaget(this, [&](const hv::HVNotification& note) {
    handed.push_back(std::string(note.userInfo.at("name").as_string()));
  });
  auto* picker = openPicker();
  ASSERT_NE(picker, nullptr);
  const auto depth = nav_->viewControllers().size();
  // Section 0, row 1 is the second member, 好友1. The table's callback is called directly, without a
  // simulated touch.
  picker->pullTableViewDidSelectRowAtIndexPath(*picker->tableView(), {0, 1});
  settle();
  // Comparing the whole vector also proves that the name was handed on once.
  EXPECT_EQ(handed, (std::vector<std::string>{"好友1"}));
  EXPECT_EQ(nav_->viewControllers().size(), depth - 1);
}

}  // namespace
}  // namespace hvtest
