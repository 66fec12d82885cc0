// What the topic page's rows do when touched, against the local site: copy, links, pictures, the poll, the
// activity sign-up, ratings, the main post's footer and the reply footer.
#include <gtest/gtest.h>
#include <httplib.h>

#include "SiteTopicPage.h"
#include "SiteTopics.h"
#include "api/HVTopicDetailService.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVRouteTargets.h"
#include "kit/TSLADView.h"
#include "platform/Button.h"
#include "platform/ImageCache.h"
#include "platform/Label.h"
#include "platform/MenuController.h"
#include "platform/NavigationController.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"
#include "topic/HVContentImageCell.h"
#include "topic/HVContentTextCell.h"
#include "topic/HVMainTopicActivityCell.h"
#include "topic/HVMainTopicBottomTableViewCell.h"
#include "topic/HVMainTopicRateCell.h"
#include "topic/HVMainTopicVoteCell.h"
#include "topic/HVReplyBottomCell.h"
#include "topic/HVReplyTopCell.h"
#include "topic/HVUrlInfoCell.h"
#include "topic/TopicCellsTest.h"
#include "screen-support/routed/ShareGridTesting.h"
#include "widgets/HVSmallLabels.h"

namespace {

using forumsite::SiteTopicPage;

// Gives the first row of the page that holds a Model, or null when none does, so check it before
// use. The shared pointer keeps the model alive after the temporary row list from pageRows is
// gone.
template <class Model>
std::shared_ptr<Model> firstOf(const std::vector<hv::HVTopicRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (auto model = hvtest::rowAs<Model>(rows, i)) return model;
  }
  return nullptr;
}

// Keeps page order, so index 1 is the page's second such row. With no matching row the list is
// empty, not null.
template <class Model>
std::vector<std::shared_ptr<Model>> allOf(const std::vector<hv::HVTopicRow>& rows) {
  std::vector<std::shared_ptr<Model>> found;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (auto model = hvtest::rowAs<Model>(rows, i)) found.push_back(model);
  }
  return found;
}

class HVTopicCellsTest : public hvtest::TopicCellsTest {
 protected:
  // Reads a flag on a shared object that outlives a single tap. A test that goes on after the
  // login page must clear it with setIsLoginNow(false), or a later check could pass on the old
  // value.
  bool loginShown() { return hv::HVUserData::sharedInstance().isLoginNow(); }
};

TEST_F(HVTopicCellsTest, LongPressCopiesTheRawTextOfTheBlockOnce) {
  auto item = std::make_shared<hv::HVContentTextInfo>();
  item->infor = "看这里[微笑]好看";
  item->frameOrigin = {15, 7.5};
  item->maxW = 290;
  item->font.pointSize = 18;
  // The cast is unchecked: it holds only because a text item is shown by a text cell. Another kind
  // of row here needs another cell type.
  auto* cell = static_cast<hv::HVContentTextCell*>(showRow(item));
  cell->resetHVContentTextCellWithItem(item);  // a refill leaves one long press acting
  ui::testing::longPress(cell->textView());
  auto& menu = ui::MenuController::shared();
  // Asserted, not expected, because the next lines read the first menu item and tap its view.
  ASSERT_TRUE(menu.isMenuVisible());
  ASSERT_EQ(menu.menuItems().size(), 1u);
  EXPECT_EQ(menu.menuItems()[0].title, hv::HVLocalizedString("HV_Topic_Cell_Copy"));
  ui::testing::tap(ui::testing::findViewWithText(menu.menuView(), menu.menuItems()[0].title));
  // The bracketed code comes back exactly as it stands in infor, whatever the cell draws in its
  // place.
  EXPECT_EQ(ui::Pasteboard::general().string(), "看这里[微笑]好看");
  ASSERT_EQ(alerts_->toasts().size(), 1u);
  EXPECT_EQ(alerts_->toasts()[0], std::make_pair(hv::HVLocalizedString("webView_copy_seccess"), 0.6));
}

TEST_F(HVTopicCellsTest, TextHeightIsMeasuredOncePerItem) {
  auto item = std::make_shared<hv::HVContentTextInfo>();
  item->infor = "一行";
  item->frameOrigin = {15, 7.5};
  item->maxW = 290;
  const double first = hv::HVContentTextCell::getHVContentTextCellHightWithItem(*item);
  EXPECT_GT(first, 15);
  // The item is changed in place to 400 letters, far more than one line of 290 holds. Getting the
  // same height back shows that the number comes from the item and is not measured again.
  item->infor = std::string(400, 'x');
  EXPECT_EQ(hv::HVContentTextCell::getHVContentTextCellHightWithItem(*item), first);
  // An empty block at no margin measures 0, which is not kept.
  auto empty = std::make_shared<hv::HVContentTextInfo>();
  empty->maxW = 290;
  EXPECT_EQ(hv::HVContentTextCell::getHVContentTextCellHightWithItem(*empty), 0);
  empty->infor = "有了";
  // A height of 0 counts as not yet measured, so text put into the same item afterwards still gets
  // a real height.
  EXPECT_GT(hv::HVContentTextCell::getHVContentTextCellHightWithItem(*empty), 0);
}

TEST_F(HVTopicCellsTest, LinksOpenTheSitesThreadsOnATopicPageAndTheRestInTheBrowser) {
  const std::string base = site().baseUrl();
  struct Case {
    std::string url;
    std::string opens;                         // "topic:<tid>", "browser" or "nothing"
    std::string text = std::string(120, 'L');  // wraps: the lower lines answer too
  };
  // The first three name a thread, by mod=viewthread with a tid or by the thread-77-1-1 form. The
  // next two are on the site but lack mod=viewthread, and one has an empty tid. The sixth carries
  // the site's address only inside its query, so finding that address somewhere in the link is not
  // enough.
  const std::vector<Case> cases{
      {base + "/forum.php?mod=viewthread&tid=42", "topic:42", "站内帖子"},
      {base + "/forum.php?mod=viewthread&tid=42&page=1", "topic:42"},
      {base + "/thread-77-1-1.html", "topic:77"},
      {base + "/forum.php?tid=42&page=2", "browser"},
      {base + "/forum.php?tid=&page=1", "browser"},
      {"http://elsewhere.example/forum.php?tid=42&x=" + base, "browser"},
      {"javascript:alert(1)", "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Each case must start from the root alone: a page left by the case before would still be on
    // top, and the count of one controller for "nothing" would fail.
    nav_->popToRootViewControllerAnimated(false);
    ui::testing::pumpEvents();
    auto item = std::make_shared<hv::HVContentUrlInfo>();
    item->infor = c.text;
    item->url = c.url;
    item->frameOrigin = {42, 2};
    item->maxW = 320 - 61;
    auto* cell = static_cast<hv::HVUrlInfoCell*>(showRow(item));
    const ui::Rect label = cell->label()->frame();
    // A single letter cannot wrap, so its height is that of one line. Dividing the label's height
    // by it gives the number of lines; rounding absorbs fractions, so a label about three times as
    // high must have three underlines.
    hv::HVContentUrlInfo oneLine;
    oneLine.infor = "L";
    oneLine.maxW = 100;
    const double lineHeight = hv::HVUrlInfoCell::getUrlCellHightWithItems(oneLine);
    EXPECT_EQ(cell->label()->underlines().size(), static_cast<std::size_t>(std::lround(label.height() / lineHeight)))
        << "every line of the link is underlined";
    // The point is 5 in from the label's left and 3 above its bottom edge, so on a wrapped link it
    // falls on the last line, not the first.
    ui::testing::tapAt(cell->rootView(), cell->convertPoint({label.x() + 5, label.maxY() - 3}, nullptr));
    ui::testing::pumpEvents();
    if (c.opens == "browser") {
      ASSERT_NE(topRoute<hv::route::WebView>(), nullptr);
      EXPECT_EQ(topRoute<hv::route::WebView>()->url, c.url);
    } else if (c.opens == "nothing") {
      // One controller is the root itself: nothing was pushed.
      EXPECT_EQ(nav_->viewControllers().size(), 1u);
    } else {
      const auto* opened = topRoute<hv::route::TopicContent>();
      ASSERT_NE(opened, nullptr);
      // The first six characters are "topic:", so "topic:42" leaves "42" to compare with the
      // opened page's id.
      EXPECT_EQ(opened->topicId, c.opens.substr(6));
      EXPECT_EQ(opened->style, "flat");
    }
  }
}

// A picture's row has a provisional height until the picture arrives. The cell then stores the
// real height in the item and calls back once, so that the row can be laid out again.
TEST_F(HVTopicCellsTest, PicturesStartAtSixtyThenReloadTheirOwnRowOnceAndOpenThePreview) {
  const auto rows = pageRows(topicIdOf(SiteTopicPage::kPictureTopic));
  const auto pictures = allOf<hv::HVContentImageInfo>(rows);
  ASSERT_GE(pictures.size(), 2u);
  const auto& second = pictures[1];
  EXPECT_EQ(hv::HVContentImageCell::getContentImageHightWithItem(*second), 60);
  std::vector<const hv::HVContentImageInfo*> known;
  // Built by hand, not through showRow, so that the test can pass its own callback. It records
  // addresses, which shows that the call was for this very item and not for an equal one.
  auto* cell = new hv::HVContentImageCell("HVContentImageCell",
                                          [&known](const hv::HVContentImageInfo& item) { known.push_back(&item); });
  host_->addSubview(cell);
  cell->resetItem(second);
  ASSERT_TRUE(pumpUntil([&] { return !known.empty(); }));
  EXPECT_EQ(known, std::vector<const hv::HVContentImageInfo*>{second.get()});
  const double sized = hv::HVContentImageCell::getContentImageHightWithItem(*second);
  // Twice the origin's y stands for the space above and below, so anything more is the picture's
  // own height.
  EXPECT_GT(sized, 2 * second->frameOrigin.y);
  EXPECT_EQ(second->sizeHight, sized);
  // Centred on the screen whatever the origin, never wider than the content.
  EXPECT_LE(cell->button()->w(), second->maxW);
  // With a content width of 290, for example, the left edge is (320 - 290) / 2 = 15.
  EXPECT_DOUBLE_EQ(cell->button()->x(), (320 - second->maxW) / 2);
  // Shown again: no second reload.
  cell->resetItem(second);
  // The events are run so that a second callback put off until later would be counted too.
  ui::testing::pumpEvents();
  EXPECT_EQ(known.size(), 1u);

  ui::testing::tap(cell->button());
  ui::testing::advanceTime(0.5);
  // The preview is presented over the navigation stack, not pushed on it, so topRoute would not be
  // the place to look.
  auto* preview = dynamic_cast<hvtest::RecordedRoute*>(nav_->presentedViewController());
  ASSERT_NE(preview, nullptr);
  // Given a pointer, any_cast returns null for another type of route instead of throwing, so the
  // assertion below can report it.
  const auto* args = std::any_cast<hv::route::ImagePreview>(&preview->args);
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->urls, *second->Images);
  // Positions count from 0, so the second picture is 1 in the full list of addresses that the item
  // carries.
  EXPECT_EQ(args->currentPosition, 1);
}

TEST_F(HVTopicCellsTest, AFailedPictureKeepsItsPlaceholderUncachedAndTriesAgain) {
  // One path names a picture that is not there and the other a sound file, so a missing file and a
  // file that is no picture are held to the same result.
  for (const std::string path : {"/forum-site/pic/none-404.png", "/forum-site/voice/1.mp3"}) {
    SCOPED_TRACE(path);
    auto item = std::make_shared<hv::HVContentImageInfo>();
    item->infor = site().baseUrl() + path;
    item->frameOrigin = {15, 7.5};
    item->maxW = 290;
    int reloads = 0;
    auto* cell = new hv::HVContentImageCell("HVContentImageCell", [&reloads](const auto&) { ++reloads; });
    host_->addSubview(cell);
    // The site's list of requests keeps growing over both rounds, so arrivals are counted from
    // here and not from zero.
    const auto requests = site().requests().size();
    cell->resetItem(item);
    ASSERT_TRUE(pumpUntil([&] { return site().requests().size() > requests; }));
    // The condition is never true, so this waits the full 300 milliseconds, and its result is
    // ignored on purpose. A wrong reload gets time to show itself before the count is checked.
    ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(reloads, 0);
    // A stored height of 0 means the size is still unknown, which is why the row goes on asking
    // for 60.
    EXPECT_EQ(item->sizeHight, 0);
    EXPECT_EQ(hv::HVContentImageCell::getContentImageHightWithItem(*item), 60);
    cell->resetItem(item);
    // The first fill made at least one request, so more than requests + 1 means that the refill
    // went back to the site.
    EXPECT_TRUE(pumpUntil([&] { return site().requests().size() > requests + 1; })) << "asked again";
  }
}

// One poll is followed through its states in order: logged out, no choice, too many choices, one
// vote sent, results shown. The ticks carry over from step to step, so moving or dropping a tap
// changes what the later ones mean.
TEST_F(HVTopicCellsTest, PollTicksVotesAndShowsResults) {
  forumsite::NewTopic poll;
  poll.boardId = 2;
  poll.uid = 2;
  poll.userName = "小明";
  poll.title = "投票";
  poll.type = "vote";
  // This is how many options a member may tick; the limit message below is filled with the same 1.
  poll.pollType = 1;
  poll.pollItems = {"甲", "乙", "丙"};
  poll.content = {{{"type", 0}, {"infor", "选一个"}}};
  const auto id = forumsite::SiteTopics::insertTopic(site().db(), poll, forumsite::SiteTopics::nowMs());
  auto model = firstOf<hv::HVMainTopicVoteInfo>(pageRows(id));
  ASSERT_TRUE(model);
  EXPECT_EQ(hv::HVMainTopicVoteCell::getVoteCellHightWithItem(*model), 135);
  auto* cell = static_cast<hv::HVMainTopicVoteCell*>(showRow(model));
  const auto checks = ui::testing::findViews<hv::voteLabelView>(cell);
  ASSERT_EQ(checks.size(), 3u);

  // Logged out: the login page.
  ui::testing::tap(cell->voteButton());
  EXPECT_TRUE(loginShown());
  ui::testing::advanceTime(ui::NavigationController::kTransitionDuration);  // the login page has slid in
  // The flag is cleared and the member logged in before the next tap, so that the button goes on
  // to check the choice instead of asking for a login again.
  hv::HVUserData::sharedInstance().setIsLoginNow(false);
  hvtest::logInDemoMember(site(), 3);

  // Ticked and unticked: no choice.
  ui::testing::tap(checks[0]->checkButton());
  ui::testing::tap(checks[0]->checkButton());
  ui::testing::tap(cell->voteButton());
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("HV_Topic_Details_no_vote"));
  // Two where one is allowed: the limit.
  ui::testing::tap(checks[0]->checkButton());
  ui::testing::tap(checks[2]->checkButton());
  ui::testing::tap(cell->voteButton());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedFormat("HV_Topic_Details_vote_num", {"1"}));
  // Both refusals were decided in the cell: no vote has reached the site so far.
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_USERVOTE").empty());

  // Options 0 and 2 were ticked. This unticks 0 and leaves only the third, which is within the
  // limit and is the one whose bar is full later.
  ui::testing::tap(checks[0]->checkButton());
  site().inject("URL_SUFFIX_USERVOTE", {.held = true, .times = 1});  // a tap pumps events: the reply must wait
  ui::testing::tap(cell->voteButton());
  EXPECT_FALSE(cell->voteButton()->isEnabled()) << "off until the reply";
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return cell->voteButton()->isEnabled(); }));
  ASSERT_EQ(site().requestsTo("URL_SUFFIX_USERVOTE").size(), 1u);
  // The same model is filled in again without loading the page: the vote's reply has already
  // changed it, so the cell turns to results and its height goes from 135 to 175.
  cell->setVoteCellWithItem(model);
  EXPECT_TRUE(cell->voteButton()->isHidden());
  EXPECT_EQ(hv::HVMainTopicVoteCell::getVoteCellHightWithItem(*model), 175);
  // The option views are looked up again, since those in checks were found before the refill.
  const auto lines = ui::testing::findViews<hv::voteLabelView>(cell);
  ASSERT_EQ(lines.size(), 3u);
  // One vote of one: the chosen option's bar is the whole 200 points, the others none.
  EXPECT_EQ(lines[2]->bar()->w(), 200);
  EXPECT_EQ(lines[0]->bar()->w(), 0);
  // With a bar of no width, the percentage stands 5 from the left edge.
  EXPECT_EQ(lines[0]->percentLabel()->x(), 5);
}

TEST_F(HVTopicCellsTest, ActivityButtonFollowsTheViewerAndSignsUpOnTheSite) {
  const auto topicId = topicIdOf(SiteTopicPage::kActivityTopic);
  auto activity = firstOf<hv::HVMainTopicActivityInfo>(pageRows(topicId));
  ASSERT_TRUE(activity);
  auto* cell = static_cast<hv::HVMainTopicActivityCell*>(showRow(activity));
  // The button's tag tells which of its actions a tap will take, so the test reads the tag instead
  // of the title.
  EXPECT_EQ(cell->button()->tag(), hv::HVMainTopicActivityCell::Login);
  ui::testing::tap(cell->button());
  EXPECT_TRUE(loginShown());
  ui::testing::advanceTime(ui::NavigationController::kTransitionDuration);  // the login page has slid in
  hv::HVUserData::sharedInstance().setIsLoginNow(false);

  hvtest::logInDemoMember(site(), 3);
  // What the button offers comes with the loaded page, so after each login, sign-up or
  // cancellation the page is loaded again and a new cell shown.
  activity = firstOf<hv::HVMainTopicActivityInfo>(pageRows(topicId));
  cell = static_cast<hv::HVMainTopicActivityCell*>(showRow(activity));
  ASSERT_EQ(cell->button()->tag(), hv::HVMainTopicActivityCell::Apply);
  ui::testing::tap(cell->button());
  const auto* opened = topRoute<hv::route::WebView>();
  ASSERT_NE(opened, nullptr);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The added slash matters: without it, a base ending in port 80 would also match an
  // address on port 8080.
  EXPECT_EQ(opened->url.rfind(site().baseUrl() + "/", 0), 0u) << opened->url;
  EXPECT_NE(opened->url.find("&act=apply"), std::string::npos);
  EXPECT_NE(opened->url.find("accessSecret="), std::string::npos);

  // The browser fetches it; the next load offers to cancel.
  httplib::Client browser(site().baseUrl());
  // Cutting off the base leaves the path with its leading slash, which is what a client already
  // bound to that base expects.
  const auto path = opened->url.substr(site().baseUrl().size());
  const auto fetched = browser.Get(path);
  // The result is false when no reply came at all, so it is tested before the status is read.
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->status, 200);
  activity = firstOf<hv::HVMainTopicActivityInfo>(pageRows(topicId));
  cell = static_cast<hv::HVMainTopicActivityCell*>(showRow(activity));
  ASSERT_EQ(cell->button()->tag(), hv::HVMainTopicActivityCell::Cancel);

  // Cancelled the same way, the next load offers to apply again.
  ui::testing::advanceTime(ui::NavigationController::kTransitionDuration);  // the first page has slid in
  ui::testing::tap(cell->button());
  // Fetched anew because the earlier pointer belongs to the sign-up page, while the cancel page is
  // now on top.
  opened = topRoute<hv::route::WebView>();
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened->url.find("&act=cancel"), std::string::npos);
  const auto cancelled = browser.Get(opened->url.substr(site().baseUrl().size()));
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->status, 200);
  activity = firstOf<hv::HVMainTopicActivityInfo>(pageRows(topicId));
  cell = static_cast<hv::HVMainTopicActivityCell*>(showRow(activity));
  EXPECT_EQ(cell->button()->tag(), hv::HVMainTopicActivityCell::Apply);
}

TEST_F(HVTopicCellsTest, ActivitySessionGoesToTheSiteOnly) {
  hvtest::logInDemoMember(site(), 3);
  // The address can be absent, so it is asserted before it is dereferenced. The topic id and the
  // action go into the query as given: "7" and "apply" become &tid=7&act=apply.
  const auto address = hv::HVMainTopicActivityCell::signUpAddress("7", "apply");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->rfind(site().baseUrl() + "/", 0), 0u);
  EXPECT_NE(address->find("&tid=7&act=apply"), std::string::npos);
}

TEST_F(HVTopicCellsTest, RatingButtonsOpenTheSitesPagesRatingOnlyForMembers) {
  const auto rows = pageRows(topicIdOf(SiteTopicPage::kPictureTopic));
  auto rate = firstOf<hv::HVMainTopicRateModel>(rows);
  ASSERT_TRUE(rate);
  EXPECT_TRUE(rate->hasData);
  auto* cell = static_cast<hv::HVMainTopicRateCell*>(showRow(rate));
  // Tapped while nobody is logged in: seeing all the ratings needs no member, unlike the rate
  // button further down.
  ui::testing::tap(cell->showAllButton());
  ASSERT_NE(topRoute<hv::route::WebView>(), nullptr);
  EXPECT_EQ(topRoute<hv::route::WebView>()->url, rate->showAllUrl);

  // The model is edited by hand so that the rate button appears. Its action is the address which
  // the button opens, and the row must be shown again to pick up both values.
  rate->hasMyRate = true;
  rate->rateDic = boost::json::object{{"action", site().baseUrl() + "/forum-site/rate/1"}};
  // Takes away the page with all the ratings, so that it cannot be mistaken for one opened by the
  // rate button.
  nav_->popToRootViewControllerAnimated(false);
  cell = static_cast<hv::HVMainTopicRateCell*>(showRow(rate));
  ASSERT_FALSE(cell->rateButton()->isHidden());
  ui::testing::tap(cell->rateButton());
  EXPECT_TRUE(loginShown());
  ui::testing::advanceTime(ui::NavigationController::kTransitionDuration);  // the login page has slid in
  hv::HVUserData::sharedInstance().setIsLoginNow(false);
  hvtest::logInDemoMember(site(), 3);
  // The same button on the same cell now opens the page: the login is looked up at the tap, not
  // when the cell is filled.
  ui::testing::tap(cell->rateButton());
  ASSERT_NE(topRoute<hv::route::WebView>(), nullptr);
  EXPECT_EQ(topRoute<hv::route::WebView>()->url, site().baseUrl() + "/forum-site/rate/1");
}

TEST_F(HVTopicCellsTest, MainPostFooterSharesAndAsksForALoginBeforeItsMenu) {
  auto footer = firstOf<hv::HVMainTopicBottomModel>(pageRows(topicIdOf(SiteTopicPage::kPictureTopic)));
  ASSERT_TRUE(footer);
  // The model's flag and the installed apps are both set before the row is shown, so the cell is
  // filled with sharing already possible.
  footer->isWeixin = true;
  hvtest::installSocialApps(true);
  auto& apps = hv::HVSocialLibraries::shared();
  auto* cell = static_cast<hv::HVMainTopicBottomTableViewCell*>(showRow(footer));
  ASSERT_FALSE(cell->shareView()->isHidden());
  for (const auto& title : {"HV_Topic_Cell_Friend", "HV_Topic_Cell_FriendG"}) {
    ui::testing::tap(ui::testing::findViewWithText(cell->shareView(), hv::HVLocalizedString(title)));
  }
  // Messages may go out after the taps return, so the test waits for both before reading them.
  // They are expected in the order tapped: the friend first, then the moments.
  ASSERT_TRUE(pumpUntil([&] { return apps.sentMessages().size() == 2; }));
  EXPECT_EQ(apps.sentMessages()[0].scene, 0) << "a chat";
  EXPECT_EQ(apps.sentMessages()[1].scene, 1) << "the moments, with no grid";
  EXPECT_EQ(apps.sentMessages()[0].url, footer->shareMode.shareUrl);
  EXPECT_FALSE(hvtest::shownShareGrid());
  // No member is logged in here, so the tap leads to the login page and not to the menu.
  ui::testing::tap(cell->moreButton());
  EXPECT_TRUE(loginShown());
}

// Like a picture, the footer learns part of its height late. The first height of its ads is stored
// in the model and reported once; later changes are ignored, so the row does not keep growing
// under the reader.
TEST_F(HVTopicCellsTest, FooterGrowsOnceWhenItsAdsArrive) {
  auto footer = std::make_shared<hv::HVMainTopicBottomModel>();
  footer->frameOrigin = {15, 0};
  footer->maxW = 290;
  int learnt = 0;
  auto* cell = new hv::HVMainTopicBottomTableViewCell("HVMainTopicBottomTableViewCell",
                                                      [&learnt](const hv::HVMainTopicBottomModel&) { ++learnt; });
  host_->addSubview(cell);
  cell->resetMainTopicBottomCellWithItem(footer);
  EXPECT_EQ(hv::HVMainTopicBottomTableViewCell::getMainTopicBottomTableViewCellHight(*footer), 40);
  cell->adView()->setH(90);  // as the kit does once its ads are laid out
  // If the callback ran inside setH, a table reloading the row would do so in the middle of the
  // cell's own layout change.
  EXPECT_EQ(learnt, 0) << "later, not inside the change";
  ASSERT_TRUE(pumpUntil([&] { return learnt == 1; }));
  EXPECT_EQ(footer->ADh, 90);
  // The 140 is made of the bare footer's 40, the ads' 90 and 10 more that come only with ads.
  EXPECT_EQ(hv::HVMainTopicBottomTableViewCell::getMainTopicBottomTableViewCellHight(*footer), 140);
  cell->resetMainTopicBottomCellWithItem(footer);
  cell->adView()->setH(120);
  ui::testing::pumpEvents();
  EXPECT_EQ(learnt, 1);
  // The view is now 120 high, but the model keeps the 90 it learnt first, and the row's height is
  // worked out from the model.
  EXPECT_EQ(footer->ADh, 90);
}

TEST_F(HVTopicCellsTest, ReplyFooterOfAReplyJustSentHasNoButtonsAndRepliesNeedALogin) {
  // The screen is set to the same 414 that is passed below, so the temporary rows are measured for
  // the width they are shown at.
  setScreenWidth(414);
  const auto temporary = hv::HVTopicDetailService::addTempDataWithContent("刚发的", {}, std::nullopt, 414);
  // The last of the temporary rows is the reply's footer, and the cast depends on that order.
  auto* sent = static_cast<hv::HVReplyBottomCell*>(showRow(temporary.back()));
  const auto buttons = ui::testing::findViews<ui::Button>(sent);
  for (auto* button : buttons) EXPECT_FALSE(ui::testing::isVisible(button));

  auto reply = firstOf<hv::HVReplyBottomModel>(pageRows(topicIdOf(SiteTopicPage::kPictureTopic)));
  ASSERT_TRUE(reply && reply->userId);
  auto* cell = static_cast<hv::HVReplyBottomCell*>(showRow(reply));
  ui::testing::tap(cell->replyButton());
  EXPECT_TRUE(loginShown());
}

// A reused row is filled from memory before the earlier row's picture arrives: that picture must not land on it.
TEST_F(HVTopicCellsTest, AReusedPictureRowOrReplyAvatarShowsOnlyItsOwnPicture) {
  auto& cache = ui::ImageCache::shared();
  const auto picture = [&](int seed) { return site().baseUrl() + "/forum-site/pic/" + std::to_string(seed) + ".png"; };
  int inMemory = 0;
  // Two of the four pictures are loaded beforehand, so that they can be shown from memory at once
  // while the other two still have to come from the site.
  for (const int seed : {28002, 28004}) cache.load(picture(seed), [&](const ui::Image&) { ++inMemory; });
  ASSERT_TRUE(pumpUntil([&] { return inMemory == 2; }));
  auto item = [&](int seed) {
    auto info = std::make_shared<hv::HVContentImageInfo>();
    info->infor = picture(seed);
    info->frameOrigin = {15, 7.5};
    info->maxW = 290;
    return info;
  };
  auto* cell = new hv::HVContentImageCell("HVContentImageCell", [](const auto&) {});
  host_->addSubview(cell);
  // The order is the point: 28001 starts a fetch, then 28002 fills the same cell from memory, so
  // the answer for 28001 arrives when the cell has moved on. The avatar goes through the same with
  // 28003 and 28004.
  cell->resetItem(item(28001));
  cell->resetItem(item(28002));
  auto* avatar = new ui::Button(ui::Rect(10, 10, 27, 27));
  host_->addSubview(avatar);
  hv::loadAvatar(*avatar, picture(28003));
  hv::loadAvatar(*avatar, picture(28004));

  // The late pictures must have arrived before the check. Looked at earlier, the cell and the
  // avatar would show the right pictures even if a late one could still replace them.
  ASSERT_TRUE(pumpUntil([&] { return cache.loadsInFlight() == 0; }));
  EXPECT_EQ(cell->button()->backgroundImageForState(ui::StateNormal), *cache.imageFromMemoryCache(picture(28002)));
  EXPECT_EQ(avatar->imageForState(ui::StateNormal), *cache.imageFromMemoryCache(picture(28004)));
}

}  // namespace
