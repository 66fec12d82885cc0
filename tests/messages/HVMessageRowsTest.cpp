/*
 * Fills three kinds of message list rows, conversation, reply notice and friend notice, straight
 * from models made here and reads their views back, without a screen or a table around them. Small
 * builders make the conversation and reply models, so a test names only the value it is about.
 * Except in the avatar test, one row is filled twice, so whatever the first model leaves behind
 * shows as a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "messages/HVFriendNoticeCell.h"
#include "messages/HVMsgUserListTableViewCell.h"
#include "messages/HVReplyNoticeCell.h"
#include "messages/MessagesFixture.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

using RowsTest = MessagesTest;

std::shared_ptr<hv::HVPmModel> conversation(std::optional<std::string> unread) {
  auto model = std::make_shared<hv::HVPmModel>();
  model->fromUid = "3";
  model->name = boost::json::value("小红");
  model->lastSummary = boost::json::value("在吗");
  model->numberNewMsg = std::move(unread);
  return model;
}

TEST_F(RowsTest, AConversationRowShowsItsBadgeOnlyForUnreadMessagesAndReportsOneLongPress) {
  hv::HVMsgUserListTableViewCell row("Cell");
  int presses = 0;
  row.setLongClickItem([&](const std::shared_ptr<hv::HVPmModel>&) { ++presses; });
  row.setItems(conversation("100"));
  EXPECT_FALSE(row.numberBtn()->isHidden());
  // The badge stops at 99: a count of 100 reads "99", with no plus sign.
  EXPECT_EQ(row.numberBtn()->currentTitle(), "99");
  // The reused row's next conversation has nothing unread.
  row.setItems(conversation(std::nullopt));
  EXPECT_TRUE(row.numberBtn()->isHidden());
  EXPECT_EQ(row.nameLabel()->text(), "小红");
  EXPECT_EQ(row.msgLabel()->text(), "在吗");

  // The finger stays down long, so a row that reported again during the hold would push the count
  // past 1.
  ui::testing::longPress(&row, 3.0);
  EXPECT_EQ(presses, 1);
}

TEST_F(RowsTest, AFileAvatarThatCannotBeReadShowsThePlaceholder) {
  hv::HVMsgUserListTableViewCell row("Cell");
  auto model = conversation("1");
  model->avatarIsfile = true;
  // Nothing creates this file, so the row has a path to read but no picture behind it.
  model->avatar = boost::json::value((std::filesystem::temp_directory_path() / "no-such-avatar.png").string());
  row.setItems(model);
  EXPECT_FALSE(row.headImageView()->image().isNull());
  // A picture that is merely not null could be anything, so its size is matched with the
  // placeholder's.
  EXPECT_EQ(row.headImageView()->image().size(), ui::Image::named("fr_forum_head.png").size());
}

hv::HVReplyNoticeModel reply(const std::string& content, const std::string& passage) {
  hv::HVReplyNoticeModel model;
  model.replyNickName = boost::json::value("阿强");
  model.replyContent = boost::json::value(content);
  model.topicContent = boost::json::value(passage);
  model.repliedDate = "3分钟前";
  return model;
}

// The row asks for the room its laid-out views take, for short and long texts, and a reused row shows one text.
TEST_F(RowsTest, AReplyRowGrowsWithItsTextsAndKeepsItsLineInside) {
  std::string passage;
  for (int i = 0; i < 30; ++i) passage += "很长的一段原文，";
  hv::HVReplyNoticeCell row("cell");
  double shortHeight = 0;
  for (const auto& notice : {reply("欢迎！[微笑]", "大家好"), reply("\n\n两行空行之后", passage)}) {
    row.setItems(notice);
    // The height comes from the class and the model alone, so it must agree with the layout
    // setItems has just made.
    const double height = hv::HVReplyNoticeCell::getCellHeightWithModel(notice);
    // Zero marks the first pass; only the short notice's height is kept.
    if (shortHeight == 0) shortHeight = height;
    EXPECT_LE(row.lineImg()->frame().maxY(), height);
    EXPECT_EQ(row.detailBtn()->y(), row.replyBtn()->y());
    EXPECT_GE(row.detailBtn()->y(), row.detailLal()->frame().maxY());
  }
  // The passage is 30 times 8 characters, 240 in all, so it must add clearly more than rounding.
  EXPECT_GT(hv::HVReplyNoticeCell::getCellHeightWithModel(reply("\n\n两行空行之后", passage)), shortHeight + 40);
  EXPECT_EQ(ui::testing::findViews(row.contentView(), [&](ui::View* v) { return v == row.contentLal(); }).size(), 1u);
  EXPECT_EQ(ui::testing::findViewContainingText(&row, "欢迎"), nullptr) << "the earlier text went with its label";
}

TEST_F(RowsTest, AFriendNoticeShowsOnlyItsFirstActionAndNoneWithoutActions) {
  hv::HVFriendNoticeCell row("cell");
  hv::HVFriendNoticeModel notice;
  notice.author = boost::json::value("李雷");
  notice.note = boost::json::value("李雷 请求加您为好友");
  notice.actions = {
      {boost::json::value("https://a.example/ok"), boost::json::value("同意"), boost::json::value("accept")},
      {boost::json::value("https://a.example/no"), boost::json::value("忽略"), boost::json::value("ignore")}};
  int opened = 0;
  row.setDelegate({.gotoDetail = [&](const hv::HVFriendNoticeModel&) { ++opened; }, .gotoUserInfo = {}});
  row.setItems(notice);
  ASSERT_FALSE(row.button()->isHidden());
  EXPECT_EQ(row.button()->currentTitle(), "同意");
  ui::testing::tap(row.button());
  EXPECT_EQ(opened, 1);
  // Refilling the same row without actions must hide the button the first filling showed.
  notice.actions.clear();
  row.setItems(notice);
  EXPECT_TRUE(row.button()->isHidden());
  ui::testing::tap(row.headImageView());  // no handler for it: nothing happens
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace hvtest
