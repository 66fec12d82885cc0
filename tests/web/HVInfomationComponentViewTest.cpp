// The article page and its comment list against the local site: article 1 has two comments, article 2 takes
// none, article 3 has every kind of block, a two-line title and twelve comments (one quoting, one with two texts).
#include <gtest/gtest.h>

#include <regex>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/SentFields.h"
#include "support/ShownWhole.h"
#include "support/SiteMember.h"
#include "web/WebRegistration.h"
#include "web/info/HVInfoFastReplyView.h"
#include "web/info/HVInfoReplyCell.h"
#include "web/info/HVInfoReplyListComponentView.h"
#include "web/info/HVInfoTitleViewCell.h"
#include "web/info/HVInfomationComponentView.h"

namespace {

using hv::HVInfomationComponentView;
using hv::HVInfoReplyListComponentView;

class HVInfomationComponentViewTest : public hvtest::RoutedScreenTest {
 protected:
  // The width of 320 matters: the title heights of 88 and 78 and the wrapping of comment texts are
  // checked against it.
  void SetUp() override {
    RoutedScreenTest::SetUp();
    hv::registerWebScreens();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  }
  // Pumps first, so that a push just asked for has put its controller on top. Gives null when the
  // top screen is no public container or when its component is of another class.
  template <class Body>
  Body* topBody() {
    ui::testing::pumpEvents();
    auto* container = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    return container ? dynamic_cast<Body*>(container->componentView()) : nullptr;
  }
  // Pass false for wait to get the page while its article is still on the way. The request log
  // also holds the loads of an earlier article, so a test that opens a second one waits for the
  // page's own rows as well.
  HVInfomationComponentView* openArticle(const std::string& id, bool wait = true) {
    hv::HVNavigationHelper::HVNavigationHelperPushToInfoContentViewWithInfoId(id, nullptr, nullptr);
    auto* page = topBody<HVInfomationComponentView>();
    if (page && wait)
      pumpUntil([&] { return site().requestsTo("URL_SUFFIX_HOLVAN_INFORMATION_LIST").size() && queueIdle(); });
    return page;
  }
  // Waits for a comment request and an idle queue, yet the rows may arrive a little later; the
  // tests therefore wait for the row count they expect.
  HVInfoReplyListComponentView* openComments(const std::string& id) {
    hv::HVNavigationHelper::HVNavigationHelperPushToInfoReplyListViewWithInfoId(id, "news", nullptr, nullptr);
    auto* list = topBody<HVInfoReplyListComponentView>();
    if (list) pumpUntil([&] { return !site().requestsTo("URL_SUFFIX_COMMENT_LIST").empty() && queueIdle(); });
    return list;
  }
  static bool queueIdle() { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; }
  // Types into the bar and taps its send button, then lets the answer come.
  void send(hv::HVInfoFastReplyView& bar, const std::string& text) {
    bar.toolView()->textView()->setText(text);
    bar.HV_FastPublishViewButtonAction(hv::kFastPublishSend);
    // The condition never holds, so this pumps for the full 50 ms. Without it the queue could look
    // idle before the comment has entered it, and the caller would check too early.
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
    pumpUntil(queueIdle);
    ui::testing::pumpEvents();
  }
  // Counts in the site's own database, so a test sees what was stored and not what the page
  // claims.
  std::int64_t commentsOn(int aid) {
    return site()
        .db()
        .query("SELECT count(*) AS n FROM article_comments WHERE aid = ?", {aid})
        .at(0)
        .at("n")
        .as_int64();
  }
  // Reads the json field of the latest comment request. A comment that answers no other one gives
  // an empty string here.
  std::string sentQuote() {
    const auto json = hvtest::lastSentField(site(), "URL_SUFFIX_COMMENT", "json");
    return hv::textOf(hv::hv_getObjectForKey(boost::json::parse(json), "quoteCommentId"));
  }

  // Catches the alerts and toasts for the whole test, so they can be read back from the sink.
  ui::testing::AlertSink sink_;
};

TEST_F(HVInfomationComponentViewTest, EveryBlockShowsUnderItsHeaderAndAnUnknownOneIsLeftOut) {
  auto* page = openArticle("3");
  ASSERT_TRUE(page);
  ASSERT_TRUE(pumpUntil([&] { return !page->tableDataArr().empty(); }));
  std::vector<std::size_t> kinds;
  // index() tells which alternative of the row variant is held. The values 0 to 5 in order show
  // that the known blocks keep their places and that the unknown one left no row behind.
  for (const auto& row : page->tableDataArr()) kinds.push_back(row.index());
  EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5})) << "title, text, picture, video, audio, link";
  auto* table = page->tableView();
  ASSERT_EQ(table->numberOfRowsInSection(0), 6);
  auto* header = dynamic_cast<hv::HVInfoTitleViewCell*>(table->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
  ASSERT_TRUE(header);
  EXPECT_DOUBLE_EQ(header->h(), 88) << "a two-line title";
  EXPECT_EQ(header->fromLabel()->text(), hv::HVLocalizedString("HV_portal_from") + ":霍尔凡摄影");
  EXPECT_FALSE(page->fastPublish()->isHidden());
  // The table gives up 40 points at the bottom to the comment bar; an article that takes no
  // comments keeps the full height.
  EXPECT_DOUBLE_EQ(table->h(), page->h() - 40);

  auto* short_ = openArticle("1");
  ASSERT_TRUE(short_ && pumpUntil([&] { return !short_->tableDataArr().empty(); }));
  const auto& title = std::get<std::shared_ptr<hv::HVInfoTitleViewItem>>(short_->tableDataArr().front());
  // One title line less makes the header 10 points lower than the 88 of article 3.
  EXPECT_DOUBLE_EQ(hv::HVInfoTitleViewCell::heightWithItem(*title), 78);
}

TEST_F(HVInfomationComponentViewTest, AnArticleTakingNoCommentsHasNoBarAndItsButtonSaysSo) {
  // Holds back the first article answer for 800 ms, which leaves time to press the comment button
  // before the page knows whether comments are allowed.
  site().inject("URL_SUFFIX_HOLVAN_INFORMATION_LIST", {.delay = std::chrono::milliseconds(800), .times = 1});
  auto* early = openArticle("1", false);
  ASSERT_TRUE(early);
  early->openComments();
  ASSERT_FALSE(sink_.toasts().empty()) << "before the article came";
  EXPECT_EQ(sink_.toasts().back().first, hv::HVLocalizedString("info_contentview_no_comment"));
  // Article 1 does take comments, so the refusal above came from the missing answer and not from
  // the article.
  ASSERT_TRUE(pumpUntil([&] { return early->allowComment(); }, std::chrono::seconds(10)));

  auto* page = openArticle("2");
  ASSERT_TRUE(page && pumpUntil([&] { return !page->tableDataArr().empty(); }));
  EXPECT_TRUE(page->fastPublish()->isHidden());
  EXPECT_DOUBLE_EQ(page->tableView()->h(), page->h());
  const auto screens = nav_->viewControllers().size();
  page->openComments();
  EXPECT_EQ(sink_.toasts().back().first, hv::HVLocalizedString("info_contentview_no_comment"));
  // A push would show up after pumping, so the count of screens is compared after it.
  ui::testing::pumpEvents();
  EXPECT_EQ(nav_->viewControllers().size(), screens) << "no list opened";
}

TEST_F(HVInfomationComponentViewTest, ACommentAsksForALoginIsStoredAndComesBackWhenItFails) {
  auto* page = openArticle("3");
  ASSERT_TRUE(page && pumpUntil([&] { return page->allowComment(); }));
  auto& bar = *page->fastPublish();
  // Taken from the database first, because article 3 already has comments; the checks below count
  // from here.
  const auto before = commentsOn(3);
  send(bar, "写得好");
  ASSERT_FALSE(sink_.alerts().empty());
  EXPECT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("login_regist_view_homePage_alert"));
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_COMMENT").empty()) << "logged out: nothing sent";

  hvtest::logInDemoMember(site(), 2);
  // Both & and % have to be escaped in a URL-encoded request, so the text also tries out the
  // encoding.
  send(bar, "好文章 & 100%");
  EXPECT_EQ(commentsOn(3), before + 1);
  EXPECT_TRUE(bar.toolView()->textView()->text().empty());
  ASSERT_FALSE(sink_.toasts().empty());
  // The key speaks of a failure, yet this is the toast after a comment that was stored, as the
  // count above shows.
  EXPECT_EQ(sink_.toasts().back().first, hv::HVLocalizedString("info_replyview_replyFail"));
  EXPECT_EQ(sentQuote(), "") << "the article page answers no comment";

  // Answers a single comment request with rs 0 in place of the site, so nothing is stored and the
  // count stays at before + 1. The next request goes to the site again.
  site().inject("URL_SUFFIX_COMMENT", {.body = R"({"rs":0,"head":{"errInfo":"x","alert":0}})", .times = 1});
  send(bar, "第二条");
  EXPECT_EQ(sink_.toasts().back().first, hv::HVLocalizedString("sendTopic_Err"));
  EXPECT_EQ(bar.toolView()->textView()->text(), "第二条") << "a failed comment is not lost";
  EXPECT_EQ(commentsOn(3), before + 1);

  // Spaces, line breaks, and a tab with the full-width space U+3000 are all taken as empty. The
  // notice is read from the alert's title, where the login alert used its message.
  for (const char* blank : {"   ", "\n\n", " \t\u3000"}) {
    send(bar, blank);
    EXPECT_EQ(sink_.alerts().back().title, hv::HVLocalizedString("fast_repy_notnil")) << "blank: " << blank;
  }
}

// The open comment bar covers the page's back button: the back keys close the bar first, then leave.
TEST_F(HVInfomationComponentViewTest, TheBackKeysCloseTheOpenCommentBarThenLeaveTheArticle) {
  hvtest::logInDemoMember(site(), 2);
  auto* page = openArticle("3");
  ASSERT_TRUE(page && pumpUntil([&] { return page->allowComment(); }));
  // Kept for comparing addresses: after the second Escape the article may be gone, so neither
  // shown nor bar is used as an object from then on.
  auto* shown = nav_->topViewController();
  auto& bar = *page->fastPublish();
  bar.HV_FastPublishViewButtonAction(hv::kFastPublishText);  // what a tap into its text reports
  ui::testing::pumpEvents();
  ASSERT_TRUE(bar.isOpenFrontLayer());
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  // Half a second on the clock lets the closing run to its end before the state is read.
  ui::testing::advanceTime(0.5);
  ASSERT_EQ(nav_->topViewController(), shown) << "the article stays";
  EXPECT_FALSE(bar.isOpenFrontLayer());
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  ui::testing::advanceTime(0.5);
  EXPECT_NE(nav_->topViewController(), shown);
}

TEST_F(HVInfomationComponentViewTest, CommentsPageQuoteAndShowEveryText) {
  auto* list = openComments("3");
  // The site sends ten comments at a time, so article 3's twelve need a second page.
  ASSERT_TRUE(list && pumpUntil([&] { return list->tableDataArr().size() == 10; }));
  auto* table = list->tableView();
  auto* twoTexts = dynamic_cast<hv::HVInfoReplyCell*>(table->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
  ASSERT_TRUE(twoTexts);
  ASSERT_EQ(twoTexts->body()->replyLabels().size(), 2u) << "every text shows";
  EXPECT_EQ(twoTexts->body()->replyLabels()[0]->text(), "第一段");
  EXPECT_EQ(twoTexts->body()->replyLabels()[1]->text(), "第二段");
  EXPECT_GT(twoTexts->body()->replyLabels()[1]->y(), twoTexts->body()->replyLabels()[0]->frame().maxY());
  auto* quoting = dynamic_cast<hv::HVInfoReplyCell*>(table->cellForRowAtIndexPath(ui::IndexPath(0, 1)));
  ASSERT_TRUE(quoting);
  EXPECT_FALSE(quoting->body()->quoteBox()->isHidden());
  EXPECT_EQ(quoting->body()->quoteLabel()->text(), "阿强：第1条评论");
  const double height = quoting->setInfoReplyItem(list->tableDataArr()[1]);
  // Filling the cell and measuring the item must give the same height, or a row sized by
  // heightWithItem would cut its comment or leave a gap.
  EXPECT_DOUBLE_EQ(height, hv::HVInfoReplyCell::heightWithItem(list->tableDataArr()[1]));
  EXPECT_DOUBLE_EQ(quoting->timeLabel()->y(), height - 30);
  EXPECT_TRUE(std::regex_match(quoting->timeLabel()->text(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2})")))
      << "the site's time text, not its milliseconds: " << quoting->timeLabel()->text();

  // Calls the load-more step through the delegate interface, so no scrolling is needed; the two
  // comments left make 12.
  static_cast<hv::HVPullRefreshViewDelegate*>(list)->pullRefreshViewDidTriggerLoadMore(*table);
  ASSERT_TRUE(pumpUntil([&] { return list->tableDataArr().size() == 12; }));

  hvtest::logInDemoMember(site(), 3);
  // A copy, not a reference: sending a comment may change the list's rows, and the ID is still
  // compared after that.
  const auto quoted = list->tableDataArr()[4];
  list->buttonClickQuoteWithInfoReplyTableItem(quoted);
  send(*list->fastPublish(), "回复你");
  EXPECT_EQ(sentQuote(), quoted.ID);
  // Sent without choosing a quote again, to show that the first send cleared it.
  send(*list->fastPublish(), "再说一句");
  EXPECT_EQ(sentQuote(), "") << "the quote is sent once";
}

// A member pulls the comment list again while it still springs back from a long pull: it refreshes once more
// and comes to rest with its comments and its bar drawn, where the second pull ran the stack out.
TEST_F(HVInfomationComponentViewTest, APullDuringTheCommentListsSpringBackRefreshesOnceMore) {
  auto* list = openComments("3");
  ASSERT_TRUE(list && pumpUntil([&] { return list->tableDataArr().size() == 10; }));
  ui::testing::advanceTime(1);  // the push has ended
  ui::View* root = window_.get();
  auto* table = list->tableView();
  // The count so far is the baseline, so each pull must add exactly one request.
  const auto loads = site().requestsTo("URL_SUFFIX_COMMENT_LIST").size();
  for (std::size_t pull = 1; pull <= 2; ++pull) {
    // A drag of 400 points down from near the top. The clock is not moved between the two passes,
    // so the second drag meets the table while it is still springing back.
    ui::testing::drag(root, {160, 150}, {160, 550});
    ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("URL_SUFFIX_COMMENT_LIST").size() == loads + pull; }));
    ASSERT_TRUE(pumpUntil(queueIdle));
    ui::testing::pumpEvents();
  }
  // Two seconds let the spring-back end, and a refresh too many would have been sent by then.
  ui::testing::advanceTime(2);
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_COMMENT_LIST").size(), loads + 2);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_EQ(table->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal);
  // A refresh replaces the rows with the first page: after two of them there are still 10 and not
  // 20 or 30.
  EXPECT_EQ(list->tableDataArr().size(), 10u);
  const auto rows = table->indexPathsForVisibleRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().row, 0);
  EXPECT_TRUE(ui::testing::isVisible(list->fastPublish()));
  EXPECT_FALSE(ui::testing::drawsBlank(table));
}

// Each text of a comment shows whole, on the lines its row measured, inside its label.
TEST_F(HVInfomationComponentViewTest, ACommentShowsEachOfItsTextsWhole) {
  const double width = ui::Screen::main().bounds().width();
  auto texts = hvtest::textsShownWhole();
  // The hardest case is a line exactly as wide as the label, 300 points on this screen, where a
  // small rounding error would wrap or cut the text.
  texts.push_back(hvtest::lineAsWideAs(width - 20, ui::Font::systemFont(14)));
  hv::HVInfoReplyMode comment;
  boost::json::array content;
  // Each text becomes its own block of type 0, and the cell must give each block its own label.
  for (const auto& text : texts) content.push_back({{"type", 0}, {"infor", text}});
  comment.content = content;
  hv::HVInfoReplyCell cell("Cell");
  // Also lays out the labels that are checked below, so it has to come first.
  EXPECT_DOUBLE_EQ(cell.setInfoReplyItem(comment), hv::HVInfoReplyCell::heightWithItem(comment));
  ASSERT_EQ(cell.body()->replyLabels().size(), texts.size());
  for (const ui::Label* label : cell.body()->replyLabels()) {
    SCOPED_TRACE(label->text());
    hvtest::expectShownWhole(*label);
  }
}

TEST_F(HVInfomationComponentViewTest, AnAuthorsPictureOpensTheirCentreOrAsksForALogin) {
  auto* list = openComments("1");
  ASSERT_TRUE(list && pumpUntil([&] { return list->tableDataArr().size() == 2; }));
  auto* cell = dynamic_cast<hv::HVInfoReplyCell*>(list->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
  ASSERT_TRUE(cell);
  // Logged out, the stack must stay at this size; after the login the same cell, without a reload,
  // must add one screen.
  const auto screens = nav_->viewControllers().size();
  cell->doUserCenter();
  ASSERT_FALSE(sink_.alerts().empty());
  EXPECT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("login_regist_view_homePage_alert"));
  EXPECT_EQ(nav_->viewControllers().size(), screens);
  hvtest::logInDemoMember(site(), 2);
  cell->doUserCenter();
  ui::testing::pumpEvents();
  EXPECT_EQ(nav_->viewControllers().size(), screens + 1) << "the author's centre";
}

}  // namespace
