/*
 * Drives what a reader can do on an opened topic page: like, favourite, copy, share, report,
 * manage, reply and leave. Most tests open the seeded picture topic, act through its buttons, menu
 * or helper functions, let events run, and then compare the requests the site received with what
 * the page, the alert sink and the navigation stack show. Tests that need a member log in before
 * the page is opened. The last fixture swaps in the app's own navigation stack and the real
 * composer to check the drag back from the left edge.
 */
#include <gtest/gtest.h>

#include "SiteReplies.h"
#include "SiteTopicPage.h"
#include <boost/json.hpp>
#include <cstdint>
#include <functional>
#include "composer/ComposerRegistration.h"
#include "composer/publish/NewPublishViewController.h"
#include "composer/quickreply/FR_FastPublishToolView.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVSlipNavigationController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topic/HVBottomJumpPageCell.h"
#include "topic/HVMainTopicBottomTableViewCell.h"
#include "topic/TopicPageTest.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "widgets/HVPullTableView.h"
#include "widgets/HVSelectChoiceListView.h"
#include "screen-support/routed/ShareGridTesting.h"

namespace hvtest {
namespace {

using forumsite::SiteTopicPage;

class HVTopicPageActionsTest : public TopicPageTest {
 protected:
  // The base fixture is set up first, then the social apps are marked as installed for the tests
  // that use the share grid.
  void SetUp() override {
    TopicPageTest::SetUp();
    hvtest::installSocialApps(true);
  }
  // The id is looked up on the site at each call, so no test depends on a fixed number.
  hv::HVTopicContentViewController* openPictureTopic() {
    return openTopic(SiteTopicPage::topicIdOf(site(), SiteTopicPage::kPictureTopic));
  }
  // The tap goes to the view around the icon, not to the icon itself. The page must have a like
  // icon, since it is used here without a check, so callers assert it first.
  void tapLike(hv::HVTopicContentViewController& page) {
    ui::testing::tap(page.likeIcon()->superview());
    settle();
  }
  // Gives the class name held by the placeholder on the top screen. Each cast may fail, and then
  // the result is an empty string, so a non-empty one proves that a public screen with a
  // placeholder is on top.
  std::string publicBodyClass() {
    auto* shown = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    auto* placeholder = shown ? dynamic_cast<hv::HVPlaceholderComponentView*>(shown->componentView()) : nullptr;
    return placeholder ? placeholder->className() : "";
  }
};

TEST_F(HVTopicPageActionsTest, ALikeIsSentOnceAndShowsAtOnce) {
  logInDemoMember(site(), 4);
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->likeIcon()) << "the picture topic allows likes";
  ASSERT_FALSE(page->likeIcon()->isHighlighted());
  // The count is read from the label, so the later check of one more holds whatever number the
  // site was seeded with.
  const auto before = std::stoll(page->likeCountLabel()->text());
  tapLike(*page);
  tapLike(*page);
  const auto likes = site().requestsTo("URL_SUFFIX_SUPPORT");
  ASSERT_EQ(likes.size(), 1u) << "a second tap after a like sends nothing";
  EXPECT_EQ(sentField(likes.front(), "type"), "thread");
  EXPECT_TRUE(page->likeIcon()->isHighlighted());
  EXPECT_EQ(page->likeCountLabel()->text(), std::to_string(before + 1));

  // The reload takes the like from the site's answer, which shows that the highlight was more than
  // a change made on the page at the tap.
  page->pullRefreshViewDidTriggerRefresh(*page->tableView());
  settle();
  EXPECT_TRUE(page->likeIcon()->isHighlighted()) << "the site remembers the like";
}

TEST_F(HVTopicPageActionsTest, ALikeAtTheLargestCountKeepsItInsteadOfWrapping) {
  logInDemoMember(site(), 4);
  const auto id = SiteTopicPage::topicIdOf(site(), SiteTopicPage::kPictureTopic);
  // recommendAdd is the count the label shows, and isHasRecommendAdd at 0 leaves the like still to
  // be given. Starting at 9223372036854775807, the largest 64-bit signed value, adding one would
  // overflow, so the page has to keep the number while it still highlights the icon.
  const boost::json::object support{{"type", "support"},
                                    {"title", "赞"},
                                    {"action", ""},
                                    {"extParams", {{"recommendAdd", INT64_MAX}, {"isHasRecommendAdd", 0}}}};
  const auto reply = forumsite::SiteReplies::success(
      {{"total_num", 1},
       {"list", boost::json::array{}},
       {"topic", {{"topic_id", id}, {"title", "赞"}, {"user_id", 2}, {"content", boost::json::array{}},
                  {"extraPanel", boost::json::array{support}}}}});
  // The injection has to be in place before the page is opened, because the count comes with the
  // topic's load.
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY", {.body = boost::json::serialize(reply)});
  auto* page = openTopic(id);
  ASSERT_TRUE(page && page->likeIcon());
  EXPECT_EQ(page->likeCountLabel()->text(), std::to_string(INT64_MAX));
  tapLike(*page);
  EXPECT_TRUE(page->likeIcon()->isHighlighted());
  EXPECT_EQ(page->likeCountLabel()->text(), std::to_string(INT64_MAX));
}

TEST_F(HVTopicPageActionsTest, ALikeWhileLoggedOutOpensLoginAndSendsNothing) {
  auto* page = openPictureTopic();
  ASSERT_TRUE(page && page->likeIcon());
  // With no login before it, the tap has to lead to another screen and leave the icon's request
  // unsent.
  ui::testing::tap(page->likeIcon()->superview());
  settle();
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_SUPPORT").empty());
  EXPECT_NE(topPage(), page) << "the login page is pushed";
}

TEST_F(HVTopicPageActionsTest, AFavouriteSurvivesAReload) {
  logInDemoMember(site(), 4);
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_addSave"));
  settle();
  EXPECT_EQ(lastSentField(site(), "URL_SUFFIX_ADD_DELETE_FAVOURITE", "action"), "favorite");
  EXPECT_EQ(lastSentField(site(), "URL_SUFFIX_ADD_DELETE_FAVOURITE", "idType"), "tid");
  ASSERT_FALSE(alerts_->toasts().empty());
  // A toast is recorded as its text and its duration, so both are compared.
  EXPECT_EQ(alerts_->toasts().back(), (std::pair<std::string, double>("收藏成功", 1.5)));

  // The second page makes its own load. Its menu can offer the delete entry only if that load
  // brought the favourite back from the site.
  auto* again = openPictureTopic();
  ASSERT_TRUE(again);
  ASSERT_TRUE(chooseMenu(*again, "HV_Topic_Details_delSave")) << "a fresh page knows the favourite";
  settle();
  EXPECT_EQ(lastSentField(site(), "URL_SUFFIX_ADD_DELETE_FAVOURITE", "action"), "delfavorite");
}

TEST_F(HVTopicPageActionsTest, CopyShareAndBrowserTakeTheTopicsAddress) {
  logInDemoMember(site(), 4);
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  // The expected address is built from the site's base address and the topic's id, and the
  // clipboard, the shared message and the web view are all held against this one string.
  const auto address = site().baseUrl() + "/forum-site/topic/" +
                       std::to_string(SiteTopicPage::topicIdOf(site(), SiteTopicPage::kPictureTopic));
  EXPECT_EQ(page->topicUrl, address);

  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_copyUrl"));
  EXPECT_EQ(ui::Pasteboard::general().string(), page->topicTitle + " " + address);
  EXPECT_FALSE(page->topicTitle.empty());

  page->topNavBarButtonClick("share");
  ui::testing::pumpEvents();
  // The codes are compared in order, so moving a tile in the grid fails here as well as adding or
  // removing one.
  EXPECT_EQ(hvtest::shareTileCodes(), (std::vector<int>{16, 17, 18, 19, 22, 23})) << "the share grid opens";
  ASSERT_TRUE(hvtest::tapShareTile(hv::kShareWeibo));
  const auto& sent = hv::HVSocialLibraries::shared().sentMessages();
  // The message may arrive only while events run, so the test waits for it before it reads the
  // front of the list.
  ASSERT_TRUE(pumpUntil([&] { return sent.size() == 1; }));
  EXPECT_NE(sent.front().text.find(address), std::string::npos) << sent.front().text;
  settle(0.5);

  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_safari"));
  ASSERT_EQ(topRouteName(), "HVWebViewController");
  EXPECT_EQ(topRoute<hv::route::WebView>()->url, address);
  EXPECT_TRUE(topRoute<hv::route::WebView>()->siteOwned);
}

// Each layer in front of the topic closes with a back key; the topic stays until a key finds none.
TEST_F(HVTopicPageActionsTest, TheBackKeysCloseWhatIsInFrontOfTheTopicFirst) {
  logInDemoMember(site(), 4);
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  // Pairs the way to bring up one layer with a test for whether it is up, so that the loop below
  // can treat all the layers alike.
  struct Layer {
    const char* name;
    std::function<void()> open;
    std::function<bool()> isOpen;
  };
  // The go-to-page bar is judged by its position and not by a hidden flag: it counts as open while
  // its top edge lies above the bottom of the screen.
  const double bottom = ui::Screen::main().bounds().maxY();
  const std::vector<Layer> layers = {
      {"the share sheet", [&] { page->topNavBarButtonClick("share"); }, [] { return hvtest::shownShareGrid(); }},
      {"the go-to-page bar", [&] { chooseMenu(*page, "HV_Topic_Details_JPage"); },
       [&] { return page->jumpPageBar()->y() < bottom; }},
      {"the menu", [&] { page->topNavBarButtonClick("more"); }, [&] { return !page->menu()->isHidden(); }},
      {"the reply input", [&] { page->doReply(); }, [&] { return !page->fastPublishView()->bgButton()->isHidden(); }},
      {"the emoticon pages",
       [&] {
         // The emoticon pages open from the reply input, so the input has to be up before their
         // button can be tapped. Their open check is the same as the input's, which means one key
         // has to close both together. A failed assertion in this function ends only the function,
         // though the test is still marked as failed.
         page->doReply();
         settle(0.5);
         ui::Button* faces = page->fastPublishView()->toolView()->emoijButton();
         ASSERT_EQ(ui::testing::tap(faces), faces);
       },
       [&] { return !page->fastPublishView()->bgButton()->isHidden(); }},
  };
  for (const auto& layer : layers) {
    // Each layer is opened twice, once per key. NoModifier is zero, so it selects Escape, and
    // AltModifier selects the left arrow.
    for (const auto modifiers : {Qt::NoModifier, Qt::AltModifier}) {
      SCOPED_TRACE(std::string(layer.name) + (modifiers ? " Alt+Left" : " Escape"));
      layer.open();
      settle(0.5);
      // Without this check a layer that never opened would pass as one that the key had closed.
      ASSERT_TRUE(layer.isOpen());
      ASSERT_TRUE(ui::testing::pressKey(modifiers ? Qt::Key_Left : Qt::Key_Escape, modifiers));
      settle(0.5);
      ASSERT_EQ(topPage(), page) << "the topic stays";
      EXPECT_FALSE(layer.isOpen());
    }
  }
  // All the layers were closed in the loop, so this key finds none and takes the topic off the
  // stack.
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  settle(0.5);
  EXPECT_NE(topPage(), page) << "with nothing in front, the key leaves the topic";
}

TEST_F(HVTopicPageActionsTest, ShareWithoutAnAddressToastsAndSharesNothing) {
  // A good reply without a topic object, served once, gives the page nothing to take an address
  // from.
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY", {.body = R"({"rs":1,"list":[],"total_num":0})", .times = 1});
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  page->topNavBarButtonClick("share");
  ui::testing::pumpEvents();
  EXPECT_TRUE(alerts_->alerts().empty());
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("share_ferrun_error"));
  EXPECT_FALSE(hvtest::shownShareGrid());
}

TEST_F(HVTopicPageActionsTest, ReportsAndTheComposerReachTheirRoutes) {
  logInDemoMember(site(), 4);
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  const auto topicId = std::to_string(SiteTopicPage::topicIdOf(site(), SiteTopicPage::kPictureTopic));
  // Calls the helper directly with the author's uid and the topic's id, as strings, instead of
  // looking for the button in a cell. The table view passed along belongs to the page under test.
  hv::HVTopicDetailFunctionHelper::showMoreButtonClickWithUid("2", topicId, std::nullopt, std::nullopt,
                                                              page->tableView());
  ASSERT_FALSE(alerts_->alerts().empty());
  // The whole list is compared, so the order of the buttons counts and an extra one fails.
  EXPECT_EQ(alerts_->alerts().back().buttons,
            (std::vector<std::string>{hv::HVLocalizedString("HV_Topic_Details_show_report_user"),
                                      hv::HVLocalizedString("HV_Topic_Details_show_report_topic"),
                                      hv::HVLocalizedString("HV_AlertCancelButtonTitle")}));
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("HV_Topic_Details_show_report_topic")));
  ui::testing::pumpEvents();
  EXPECT_FALSE(publicBodyClass().empty()) << "the report screen's placeholder names it";
  // The report screen has to go before the menu is used, so that the topic page is on top again
  // and the next route seen is the composer's.
  nav_->popViewControllerAnimated(false);
  ui::testing::pumpEvents();

  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_Hreply"));
  ASSERT_EQ(topRouteName(), "NewPublishViewController");
  EXPECT_EQ(topRoute<hv::route::Publish>()->topicId, topicId);
  EXPECT_EQ(topRoute<hv::route::Publish>()->publishType, 374);
}

TEST_F(HVTopicPageActionsTest, AManageEntryOpensItsSiteAddressInTheBrowserNotTheThreadItNames) {
  // The admin's login gives the footer's sheet the manage entry that is answered below.
  logInDemoMember(site(), SiteTopicPage::kAdminUid);
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  auto* table = page->tableView();
  hv::HVMainTopicBottomTableViewCell* footer = nullptr;
  // The footer's row number depends on how many content rows the topic has, so the rows are
  // searched. Each is scrolled to the top and laid out before its cell is asked for; the cast
  // gives null for other cells and the search goes on until it finds the footer.
  for (int i = 0; !footer && i < table->numberOfRowsInSection(0); ++i) {
    table->scrollToRowAtIndexPath({0, i}, ui::TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    footer = dynamic_cast<hv::HVMainTopicBottomTableViewCell*>(table->cellForRowAtIndexPath({0, i}));
  }
  ASSERT_TRUE(footer);
  ui::testing::tap(footer->moreButton());
  // Two sheets follow each other: the first offers the manage entry, the second the site's own
  // actions. Events run in between so that the second sheet is up when it is answered.
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("HV_Topic_Details_show_manage")));
  ui::testing::pumpEvents();
  ASSERT_TRUE(alerts_->answer("删除"));
  ui::testing::pumpEvents();
  ASSERT_EQ(topRouteName(), "HVWebViewController") << "the address carries tid= yet is no thread to read";
  const auto topicId = std::to_string(SiteTopicPage::topicIdOf(site(), SiteTopicPage::kPictureTopic));
  EXPECT_EQ(topRoute<hv::route::WebView>()->url,
            site().baseUrl() + "/forum-site/manage/delete?tid=" + topicId + "&pid=0");
  EXPECT_TRUE(topRoute<hv::route::WebView>()->siteOwned);
}

TEST_F(HVTopicPageActionsTest, AManageEntryOfAnotherSchemeOpensNothingAndSaysSo) {
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  // Comparing the size of the stack catches a pushed screen of whatever kind, not just a web view.
  const auto screens = nav_->viewControllers().size();
  // The panel is given one made-up entry directly, so neither an admin login nor the site's own
  // list of actions is needed.
  hv::HVTopicDetailFunctionHelper::showManagePanel(
      boost::json::array{{{"title", "删除"}, {"action", "javascript:alert(1)"}}}, page->tableView());
  ASSERT_TRUE(alerts_->answer("删除"));
  ui::testing::pumpEvents();
  EXPECT_EQ(nav_->viewControllers().size(), screens);
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("HV_Topic_link_unsupported"));
}

// The app's own stack, which a drag from the left edge takes back a screen, and the real composer.
class TopicDragBackTest : public HVTopicPageActionsTest {
 protected:
  // The base setup comes first because the window and tab bar used here are made there. The stack
  // is then replaced, and nav_, the window and the app globals must all name the new one: the drag
  // is sent through the window while the checks read nav_. The composer is registered so that the
  // reply entry brings up the real screen, which the test casts to its class.
  void SetUp() override {
    HVTopicPageActionsTest::SetUp();
    hv::registerComposerScreens();
    nav_ = std::make_shared<hv::HVSlipNavigationController>(tabBar_);
    nav_->setNavigationBarHidden(true, false);
    window_->setRootViewController(nav_);
    hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
    settle();
  }
  // Whether a drag from the left edge took the top screen back.
  bool dragsBack() {
    // The result is read from the stack's size, so a successful drag really removes the top screen
    // and a test can't go on using it as the top one.
    const auto screens = nav_->viewControllers().size();
    // The drag starts 5 from the left edge and travels 200 beyond the distance that a pan needs
    // before it starts.
    ui::testing::drag(window_.get(), {5, 300}, {205 + ui::PanGestureRecognizer::kStartDistance, 300}, 2);
    settle();
    return nav_->viewControllers().size() < screens;
  }
};

// The page's input opens or closes under the reply composer the page opened: that turns the page's drag, not the
// composer's, which stays off while the composer is up.
TEST_F(TopicDragBackTest, ThePagesInputChangingUnderItsReplyComposerTurnsThePagesDragOnly) {
  logInDemoMember(site(), 4);
  auto* page = openPictureTopic();
  ASSERT_TRUE(page);
  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_Hreply"));
  settle();
  auto* composer = dynamic_cast<hv::NewPublishViewController*>(nav_->topViewController());
  ASSERT_TRUE(composer);
  // Heights given to the page in place of a real change of its input: 0 means closed, a positive
  // height means open.
  constexpr double kClosed = 0, kOpen = 300;

  // The page hears that its input closed, which allows its own drag again. The composer is on top
  // at that moment, so the drag tried next must still be refused.
  page->HV_FastPublishViewChangeHightWith(kClosed);
  EXPECT_FALSE(dragsBack()) << "the composer was dragged away mid-post";
  ASSERT_EQ(nav_->topViewController(), composer);
  // This time the input opens while the composer covers the page. The effect can be seen only
  // after the composer is cancelled, when the page on top has to refuse the drag.
  page->HV_FastPublishViewChangeHightWith(kOpen);
  ui::testing::tap(composer->cancelButton());
  settle();
  ASSERT_EQ(nav_->topViewController(), page);
  EXPECT_FALSE(dragsBack()) << "the page was dragged away with its input open";
  // Closing the input with the page on top allows the drag. This check comes last because it takes
  // the page off the stack.
  page->HV_FastPublishViewChangeHightWith(kClosed);
  EXPECT_TRUE(dragsBack()) << "the page with its input closed stays";
}

}  // namespace
}  // namespace hvtest
