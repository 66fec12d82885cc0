/*
 * Drives the conversation list screen against the local test site. Messages are planted in the
 * site's database, the screen is opened with its loads run to their end, and the checks read the
 * list's model, cells, badges and toasts. The list shows its stored copy first and takes the
 * site's copy a second later, so a test has to move the clock as well as settle the queue.
 * heartbeat() comes before the checks on a conversation's unread count or on the member's own
 * message table.
 */
#include <gtest/gtest.h>

#include "SiteMessages.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "framework/HVRouteTargets.h"
#include "messages/HVMessageViewHelpers.h"
#include "messages/HVMsgUserListComponentView.h"
#include "messages/HVMsgUserListTableViewCell.h"
#include "messages/MessageScreensTest.h"
#include "platform/testing/Testing.h"
#include "support/SiteMember.h"

namespace hvtest {
namespace {

using forumsite::SiteMessages;
using hv::HVMsgUserListComponentView;

class HVMsgUserListTest : public MessageScreensTest {
 protected:
  // open() has already settled the first load; the later fetch needs the clock moved on and a
  // second settle() for its completion. The result is null when the screen has another type, so
  // callers assert on it first.
  HVMsgUserListComponentView* openList() {
    auto* list = open<HVMsgUserListComponentView>("messagelist");
    ui::testing::advanceTime(1);  // the site's copy follows the stored one
    settle();
    return list;
  }
  static std::vector<std::string> names(HVMsgUserListComponentView& list) {
    std::vector<std::string> shown;
    for (auto* cell : ui::testing::findViews<hv::HVMsgUserListTableViewCell>(list.tableView())) {
      if (!cell->isHidden()) shown.push_back(cell->nameLabel()->text());
    }
    return shown;
  }
  // A null button and a hidden one both read "-", so one comparison covers a badge's text and its
  // absence.
  static std::string badge(ui::Button* button) { return button && !button->isHidden() ? button->currentTitle() : "-"; }
};

TEST_F(HVMsgUserListTest, UnreadBadgesAreCappedAtNinetyNine) {
  struct Row {
    std::string count;
    std::optional<std::string> shown;
  };
  // Counts above 99 are cut to "99" without a plus sign. Zero, an empty string and text that is no
  // number give no title at all, which is not the same as an empty title.
  for (const Row& row : std::vector<Row>{{"0", std::nullopt},
                                         {"7", "7"},
                                         {"99", "99"},
                                         {"100", "99"},
                                         {"250", "99"},
                                         {"", std::nullopt},
                                         {"many", std::nullopt}}) {
    SCOPED_TRACE(row.count);
    EXPECT_EQ(hv::unreadBadgeTitle(row.count), row.shown);
  }
  auto& defaults = hv::HVUserDefaults::standardUserDefaults();
  // The 2 that starts the key is the member's id, kMe. The counters are stored before the list
  // opens because the badges checked first come from them: 120 shows as 99, 3 as it is.
  defaults.setObject(boost::json::value("120"), "2_at_count");
  defaults.setObject(boost::json::value("3"), "2_reply_count");
  auto* list = openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(badge(list->atNumberBtn()), "99");
  EXPECT_EQ(badge(list->replyNumberBtn()), "3");
  EXPECT_EQ(badge(list->friendNumberBtn()), "-");
  // Only the counts a change names move.
  hv::HVMessageManager::sharedInstance().notificationUserListWithDic(boost::json::object{{"atCount", "0"}});
  // There is no settle() before this read, so the list has to update its badges within the
  // notification call itself. A count of "0" hides the button rather than showing a zero.
  EXPECT_EQ(badge(list->atNumberBtn()), "-");
  EXPECT_EQ(badge(list->replyNumberBtn()), "3");
}

TEST_F(HVMsgUserListTest, ConversationsShowWithTheirUnreadCountsAndOpenTheChat) {
  // With the route recorded, the tap on a row can be checked by the parameters the chat would get.
  recordRoute<hv::route::ChatRoom>("HVMsgChatRoomViewController");
  SiteMessages::sendText(site().db(), kFriend, kMe, "第一条");
  SiteMessages::sendText(site().db(), 4, kMe, "另一个人");
  heartbeat();
  auto* list = openList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->msgListModel()->pmList.size(), 2u);
  EXPECT_EQ(list->tableView()->tableHeaderView()->height(), 183);
  auto cells = ui::testing::findViews<hv::HVMsgUserListTableViewCell>(list->tableView());
  ASSERT_FALSE(cells.empty());
  // Each partner wrote one message, so the first cell shows 1 whichever of the two conversations
  // is on top.
  EXPECT_EQ(badge(cells.front()->numberBtn()), "1");
  ui::testing::tap(cells.front());
  settle();
  ASSERT_NE(topRoute<hv::route::ChatRoom>(), nullptr);
  EXPECT_FALSE(topRoute<hv::route::ChatRoom>()->pmModel.fromUid.empty());
}

TEST_F(HVMsgUserListTest, LogoutEmptiesAndLoginShowsTheStoredCopyThenTheSites) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "在吗");
  auto* list = openList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->msgListModel()->pmList.size(), 1u);

  hv::HVUserData::sharedInstance().clearUserSetWithUid(nullptr);
  settle();
  EXPECT_EQ(list->tableView()->tableHeaderView(), nullptr);
  EXPECT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 0);

  // Sent while nobody is logged in, so the stored copy still has one conversation and the site has
  // two. That difference is what tells the two loads apart after the login.
  SiteMessages::sendText(site().db(), 4, kMe, "新的");
  logInDemoMember(site(), kMe);
  hv::HVNotificationCenter::postHVUserLoginNotification();
  // The clock stands still here: moving it would let the site's copy replace the stored one before
  // the check.
  settle();
  EXPECT_EQ(list->msgListModel()->pmList.size(), 1u) << "the stored copy first";
  ui::testing::advanceTime(1);
  settle();
  EXPECT_EQ(list->msgListModel()->pmList.size(), 2u) << "then the site's";
}

TEST_F(HVMsgUserListTest, AFailedFetchKeepsTheRowsAndSaysWhy) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "在吗");
  auto* list = openList();
  ASSERT_TRUE(list);
  // The reply is used once, for the refresh below; the list is already filled by then, so there
  // are rows to lose. The refusal is rs 0 with its reason in head.errInfo, which the toast repeats
  // for one second.
  site().inject("/ferrun/app/web/index.php?r=message/pmsessionlist",
                {.body = R"({"rs":0,"head":{"errInfo":"服务器忙"}})", .times = 1});
  list->tableView()->onRefresh();
  settle();
  EXPECT_EQ(list->msgListModel()->pmList.size(), 1u);
  ASSERT_FALSE(alerts_.toasts().empty());
  EXPECT_EQ(alerts_.toasts().back(), std::make_pair(std::string("服务器忙"), 1.0));
}

TEST_F(HVMsgUserListTest, AConversationLeavesOnlyAfterTheSiteConfirms) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "删了吧");
  // Brings the message into the member's own table, which rowsWith() reads; the list by itself is
  // filled without it.
  heartbeat();
  auto* list = openList();
  ASSERT_TRUE(list);
  // An ASSERT in a lambda leaves the lambda, not the test, so after a failure in here the checks
  // below still run.
  auto deleteFirst = [&] {
    auto cells = ui::testing::findViews<hv::HVMsgUserListTableViewCell>(list->tableView());
    ASSERT_FALSE(cells.empty());
    ui::testing::longPress(cells.front());
    ASSERT_TRUE(alerts_.answer("删除"));
    settle();
  };
  // Refuses the first delete only. The list and the member's table must both keep the conversation
  // then, and both lose it when the second delete reaches the site.
  site().inject("URL_SUFFIX_SEND_MESSAGE", {.body = R"({"rs":0,"head":{"errInfo":"不行"}})", .times = 1});
  deleteFirst();
  EXPECT_EQ(list->msgListModel()->pmList.size(), 1u);
  EXPECT_EQ(rowsWith(kFriend).size(), 1u);
  deleteFirst();
  EXPECT_TRUE(list->msgListModel()->pmList.empty());
  EXPECT_TRUE(rowsWith(kFriend).empty());
}

// The sheet deletes the conversation that was pressed, though a reload while it was up moved another into its
// row; and nothing when that conversation has left the list meanwhile.
TEST_F(HVMsgUserListTest, DeleteTakesTheConversationPressedOrNothing) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "留着");
  SiteMessages::sendText(site().db(), 4, kMe, "删掉");
  heartbeat();
  auto* list = openList();
  ASSERT_TRUE(list);
  const auto partners = [&] {
    std::vector<std::string> shown;
    for (const auto& pm : list->msgListModel()->pmList) shown.push_back(pm->fromUid);
    return shown;
  };
  // The newest conversation comes first: partner 4 wrote after kFriend, which is 3.
  ASSERT_EQ(partners(), (std::vector<std::string>{"4", "3"}));
  const auto pressFirst = [&] {
    auto cells = ui::testing::findViews<hv::HVMsgUserListTableViewCell>(list->tableView());
    ASSERT_FALSE(cells.empty());
    ui::testing::longPress(cells.front());
  };
  pressFirst();
  // The sheet for partner 4 is still open. This message lifts partner 3 into the pressed row, so a
  // delete that went by row number would take the wrong conversation.
  SiteMessages::sendText(site().db(), kFriend, kMe, "又来一条");
  heartbeat();
  ASSERT_EQ(partners(), (std::vector<std::string>{"3", "4"})) << "the reload moved the other conversation up";
  ASSERT_TRUE(alerts_.answer("删除"));
  settle();
  EXPECT_EQ(partners(), (std::vector<std::string>{"3"}));
  EXPECT_EQ(rowsWith(kFriend).size(), 2u);
  EXPECT_TRUE(rowsWith(4).empty());

  // The sheet is opened for partner 3, the one conversation left, before the site hides it.
  pressFirst();
  const auto deletes = site().requestsTo("URL_SUFFIX_SEND_MESSAGE").size();
  // Hides every message for both sides on the site, so the next list it sends is empty.
  site().db().run("UPDATE pm_messages SET hidden_receiver = 1, hidden_sender = 1");
  // Makes the open list reload, as a change of conversations would, while the sheet stays up.
  hv::HVMessageManager::sharedInstance().notificationWithState(hv::HVMessageManager::kUserList);
  settle();
  ASSERT_TRUE(list->msgListModel()->pmList.empty());
  ASSERT_TRUE(alerts_.answer("删除"));
  settle();
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_SEND_MESSAGE").size(), deletes) << "a conversation gone is not deleted";
  // The member's own table still holds both messages, so neither the reload nor the unanswered
  // delete touched it.
  EXPECT_EQ(rowsWith(kFriend).size(), 2u);
}

// A broken reply never costs the rows shown; odd entries show as rows without crashing the list.
TEST_F(HVMsgUserListTest, BrokenConversationRepliesLoseNothingAndCrashNothing) {
  SiteMessages::sendText(site().db(), kFriend, kMe, "在吗");
  auto* list = openList();
  ASSERT_TRUE(list);
  struct Case {
    const char* body;
    std::size_t rows;
  };
  // The cases share one list and run in order, so each starts from the rows the last one left. A
  // reply that is no JSON keeps the 1 row; three entries of the wrong kind replace it with 3; a
  // successful reply whose list is a string counts as an empty list and leaves 0.
  for (const Case& broken :
       std::vector<Case>{{"<html>502 Bad Gateway</html>", 1},
                         {R"({"rs":1,"body":{"list":[7,null,{"toUserId":{"a":1},"toUserName":["<b>x</b>"],)"
                          R"("lastSummary":"<script>alert(1)</script>\u0000","toUserAvatar":"javascript:x"}]}})",
                          3},
                         {R"({"rs":1,"body":{"list":"oops"}})", 0}}) {
    SCOPED_TRACE(broken.body);
    site().inject("/ferrun/app/web/index.php?r=message/pmsessionlist", {.body = broken.body, .times = 1});
    list->tableView()->onRefresh();
    settle();
    ASSERT_TRUE(list->msgListModel());
    EXPECT_EQ(list->msgListModel()->pmList.size(), broken.rows);
    // Lays the table out at once, so that cells are built from the odd entries inside this case
    // and not after the test's checks.
    list->tableView()->layoutIfNeeded();
  }
}

}  // namespace
}  // namespace hvtest
