// A board's page against the local site: tabs by the board's flags, tabs kept while the page lives, the
// classification filter and the publish menu.
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVTopButton.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Button.h"
#include "platform/ImageLibrary.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/HVTopicsTour.h"
#include "topics/TopicsScreenTest.h"
#include "topics/board/HVTopicListComplexComponentView.h"
#include "topics/board/HVfilterView.h"
#include "topics/boards/HVBoardListComponentView.h"
#include "widgets/HVSegmentedControl.h"
#include "widgets/HVSelectChoiceListView.h"

namespace {

using hv::HVTopicListComplexComponentView;
namespace kit = ui::testing;

class HVTopicListComplexComponentViewTest : public hvtest::TopicsScreenTest {
 protected:
  // The base set-up has to run first. Recording the composer's route then lets the tests read the
  // values it was opened with through topRoute.
  void SetUp() override {
    TopicsScreenTest::SetUp();
    recordRoute<hv::route::Publish>("NewPublishViewController");
  }
  // Builds the page's element by hand, since the two flags sit on the element and not in its
  // parameters: content becomes boardContent and sub becomes huaSubBoard, and together they decide
  // the tabs. Returns null when the controller made another kind of view.
  HVTopicListComplexComponentView* openBoard(const std::string& boardId, bool content = true, bool sub = false,
                                             const std::string& style = "flat") {
    // The screen and the window get the same size before the page is made, so whatever it measures
    // agrees.
    ui::Screen::main().setBoundsForTesting({0, 0, 375, 667});
    window_->setFrame({0, 0, 375, 667});
    auto element = std::make_shared<hv::HVComponentViewBaseModel>();
    element->model = std::make_shared<hv::HVComponentModel>();
    element->model->type = "topiclist";
    element->model->style = style;
    element->model->title = "茶馆";
    element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
    element->model->extParams->forumId = boardId;
    element->boardContent = content ? 1 : 0;
    element->huaSubBoard = sub;
    auto controller = std::make_shared<hv::HVPublicViewController>(element);
    nav_->pushViewController(controller, false);
    kit::pumpEvents();
    settle();
    return dynamic_cast<HVTopicListComplexComponentView*>(controller->componentView());
  }
  // The member has to be logged in before the settings are loaded, and settling lets the reply
  // arrive. Tests call this before they open the board whose filters or publish kinds they check.
  void loadSettingsAs(std::int64_t uid) {
    hvtest::logInDemoMember(site(), uid);
    hv::HVUserData::sharedInstance().loadData();
    settle();
  }
  // Through the page's own top bar, as a member taps it.
  void tap(HVTopicListComplexComponentView&, const char* type) {
    // A failed assertion here leaves only this helper; the calling test goes on. The button is
    // looked up in the top page, so a page pushed over the board has to be popped before the next
    // tap.
    ASSERT_TRUE(hv::tapTopBarButton(nav_->topViewController()->view(), type)) << type;
    kit::pumpEvents();
  }
  // An item without readable text gives an empty string instead of being skipped, so positions in
  // the result match the bar's rows.
  static std::vector<std::string> names(const hv::HVfilterView& bar) {
    std::vector<std::string> out;
    for (const auto& item : bar.items()) out.push_back(hv::filterText(item.filterName).value_or(""));
    return out;
  }
};

// Titles are compared through their keys, so the expected values hold in whatever language the
// strings resolve to.
std::vector<std::string> localized(std::initializer_list<const char*> keys) {
  std::vector<std::string> out;
  for (const char* key : keys) out.push_back(hv::HVLocalizedString(key));
  return out;
}

// New, Marrow and Top are there in all four cases. The content flag puts All in front. The sub
// flag adds the tab of boards: last when All is present, first when it is not.
TEST_F(HVTopicListComplexComponentViewTest, TheBoardsFlagsGiveItsTabs) {
  struct Case {
    bool content, sub;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {true, true,
       localized({"HV_TopicList_All", "HV_TopicList_Title_New", "HV_TopicList_Marrow", "HV_TopicList_Top",
                  "HV_TopicList_aclass"})},
      {true, false,
       localized({"HV_TopicList_All", "HV_TopicList_Title_New", "HV_TopicList_Marrow", "HV_TopicList_Top"})},
      {false, true,
       localized({"HV_TopicList_aclass", "HV_TopicList_Title_New", "HV_TopicList_Marrow", "HV_TopicList_Top"})},
      {false, false, localized({"HV_TopicList_Title_New", "HV_TopicList_Marrow", "HV_TopicList_Top"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.content) + std::to_string(c.sub));
    auto* page = openBoard("2", c.content, c.sub);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titles(), c.titles);
    EXPECT_EQ(page->segmentedControl()->visitSize, static_cast<int>(c.titles.size()));
    // The first page holds a list of boards only where that tab leads; in the other cases it holds
    // topics.
    const bool boardsFirst = !c.content && c.sub;
    auto* first = page->pageScroll()->getCurrentItem(0);
    EXPECT_EQ(kit::findView<hv::HVBoardListComponentView>(first) != nullptr, boardsFirst);
    nav_->popViewControllerAnimated(false);
    kit::pumpEvents();
  }
}

TEST_F(HVTopicListComplexComponentViewTest, ATopicTabShownAgainIsTheSameListWithItsRows) {
  auto* page = openBoard("2", true, true);
  auto* all = page->allTopicListView();
  ASSERT_NE(all, nullptr);
  ASSERT_FALSE(all->rows().empty());
  const auto rows = all->rows().size();
  // A list built anew would start at the top, so an offset of 500 tells a kept list from a
  // replaced one.
  all->tableView()->setContentOffset({0, 500}, false);
  // With both flags set there are five tabs, and index 4 is the tab of boards.
  page->segmentedControl()->setSelectedSegmentIndex(4, false, true);
  kit::pumpEvents();
  settle();
  EXPECT_EQ(page->pageScroll()->currentPage(), 4);
  EXPECT_NE(dynamic_cast<hv::HVBoardListComponentView*>(page->pageScroll()->getCurrentItem(4)), nullptr);
  page->segmentedControl()->setSelectedSegmentIndex(0, false, true);
  kit::pumpEvents();
  settle();
  // Compares addresses: an equal list at another address would mean the page was rebuilt and its
  // rows loaded again.
  EXPECT_EQ(page->allTopicListView(), all);
  EXPECT_EQ(all->rows().size(), rows);
  EXPECT_EQ(all->tableView()->contentOffset().y, 500) << "where the list stood";
  EXPECT_TRUE(kit::isVisible(all)) << "shown in the pager again";
  EXPECT_EQ(kit::findView<hv::HVTopicListComponentView>(page->pageScroll()->getCurrentItem(0)), all);
}

TEST_F(HVTopicListComplexComponentViewTest, AFilterFromTheEssenceTabReloadsTheAllTabWithIt) {
  loadSettingsAs(1);
  auto* page = openBoard("2");
  // Index 2 is the essence tab in All, New, Marrow, Top. Starting away from All shows that
  // choosing a filter also turns the pager back to page 0.
  page->segmentedControl()->setSelectedSegmentIndex(2, false, true);
  settle();
  // Drops what the tabs have asked for so far, so the requests read below come from the filter.
  site().clearRequests();
  tap(*page, "topCentButton");
  auto* bar = page->filterView();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(names(*bar), (std::vector<std::string>{"全部", "二手交易", "闲聊", "求助", "分享"}));
  kit::tap(kit::findViewWithText(bar, "求助"));
  settle();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(page->pageScroll()->currentPage(), 0);
  const auto sent = site().requestsTo("URL_SUFFIX_TOPICLIST");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(hvtest::sentField(sent.back(), "filterType"), "typeid");
  // The id belongs to the classification and is not its place in the bar: 求助 stands at index 3 and
  // sends 4.
  EXPECT_EQ(hvtest::sentField(sent.back(), "filterId"), "4");
  EXPECT_EQ(hvtest::sentField(sent.back(), "sortby"), "all");
  ASSERT_FALSE(page->allTopicListView()->rows().empty());

  // The all row clears the filter.
  site().clearRequests();
  tap(*page, "topCentButton");
  EXPECT_FALSE(bar->isHidden()) << "the same bar, shown again";
  kit::tap(kit::findViewWithText(bar, "全部"));
  settle();
  const auto cleared = site().requestsTo("URL_SUFFIX_TOPICLIST");
  ASSERT_FALSE(cleared.empty());
  // sentField gives this mark when a request lacks the field, so clearing the filter leaves the
  // field out and does not send it empty.
  EXPECT_EQ(hvtest::sentField(cleared.back(), "filterType"), "<absent>");
}

// With these flags the first tab lists boards and takes no filter. The choice goes to the next
// tab, the newest topics, which is why the request sorts by new and not by all.
TEST_F(HVTopicListComplexComponentViewTest, WithoutAnAllTabTheFilterGoesToTheFirstTopicTab) {
  loadSettingsAs(1);
  auto* page = openBoard("2", false, true);
  site().clearRequests();
  tap(*page, "topCentButton");
  kit::tap(kit::findViewWithText(page->filterView(), "闲聊"));
  settle();
  const auto sent = site().requestsTo("URL_SUFFIX_TOPICLIST");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(hvtest::sentField(sent.back(), "sortby"), "new");
  EXPECT_EQ(hvtest::sentField(sent.back(), "filterId"), "3");
}

// The tap still makes a filter view, but one without rows and so of height 0; what the member sees
// is a toast of 0.7 seconds.
TEST_F(HVTopicListComplexComponentViewTest, ABoardWithoutClassificationsSaysSo) {
  loadSettingsAs(1);
  auto* page = openBoard("5");
  tap(*page, "topCentButton");
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("HV_TopicList_no_class"));
  EXPECT_DOUBLE_EQ(alerts_->toasts().back().second, 0.7);
  EXPECT_EQ(page->filterView()->h(), 0);
}

// The bar draws a configured icon as its "_n" and "_h" pictures; a missing one shows the placeholder.
TEST_F(HVTopicListComplexComponentViewTest, TheTopBarButtonsHaveTheirPictures) {
  openBoard("2");
  const auto buttons = kit::findViews<hv::HVTopButton>(nav_->topViewController()->view());
  std::vector<std::string> icons;
  for (auto* button : buttons) {
    const auto model = hv::myModel(*button);
    // Buttons without a configured icon have no pictures to look up, so they are passed over.
    if (!model || !model->icon || model->icon->empty()) continue;
    icons.push_back(*model->icon);
    for (const char* state : {"_n", "_h"})
      EXPECT_TRUE(ui::ImageLibrary::shared().hasImageNamed(*model->icon + state)) << *model->icon << state;
  }
  // The order counts too: it is the order in which the buttons are found in the view tree.
  EXPECT_EQ(icons, (std::vector<std::string>{"fr_forum_top_bar_button1", "fr_forum_top_bar_button17",
                                             "fr_forum_top_bar_button10"}));
}

TEST_F(HVTopicListComplexComponentViewTest, PublishOpensTheComposerByKind) {
  auto* page = openBoard("2");
  tap(*page, "publish");
  EXPECT_EQ(page->choiceView(), nullptr) << "logged out: the login page only";
  // The logged-out half leaves the login page and sets its flag to false, so the member's half
  // starts with neither.
  nav_->popToRootViewControllerAnimated(false);
  hv::HVUserData::sharedInstance().setIsLoginNow(false);

  loadSettingsAs(1);
  // The page from before was popped, so the old pointer must not be used again.
  page = openBoard("2");
  tap(*page, "publish");
  auto* menu = page->choiceView();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->isHidden());
  tap(*page, "publish");
  EXPECT_TRUE(menu->isHidden()) << "a second tap hides it";

  struct Case {
    const char* title;
    int type;
    std::optional<std::string> actionId;
  };
  // The publish type follows the kind chosen. Only 二手交易 carries an id of its own, 1, while the
  // poll and the plain topic send 0. The loop uses the menu pointer from the first opening
  // throughout, so the page has to keep one menu and show it again.
  for (const Case& c : {Case{"发起投票", 376, "0"}, Case{"二手交易", 375, "1"}, Case{"发表帖子", 373, "0"}}) {
    SCOPED_TRACE(c.title);
    tap(*page, "publish");
    kit::tap(kit::findViewWithText(menu, c.title));
    kit::pumpEvents();
    const auto* route = topRoute<hv::route::Publish>();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->publishType, c.type);
    EXPECT_EQ(route->boardId, std::optional<std::string>("2"));
    EXPECT_EQ(route->classifeidTopId, c.actionId);
    // The composer covers the board, and the next tap looks for the button in the top page.
    nav_->popViewControllerAnimated(false);
    kit::pumpEvents();
  }
}

// With a single kind there is nothing to choose, so no menu is made and the composer opens with
// that kind.
TEST_F(HVTopicListComplexComponentViewTest, OnePublishKindOpensTheComposerAtOnce) {
  loadSettingsAs(1);
  auto* page = openBoard("3");
  tap(*page, "publish");
  EXPECT_EQ(page->choiceView(), nullptr);
  const auto* route = topRoute<hv::route::Publish>();
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->publishType, 373);
}

// Every board of the site takes a plain topic, as on a real site: 旅行 names no kinds of its own.
TEST_F(HVTopicListComplexComponentViewTest, ABoardWithoutKindsOfItsOwnOffersAPlainTopicAndAPoll) {
  loadSettingsAs(1);
  auto* page = openBoard("4");
  tap(*page, "publish");
  auto* menu = page->choiceView();
  ASSERT_NE(menu, nullptr);
  // The two rows are the plain topic and the poll.
  EXPECT_EQ(menu->arrayCount(), 2);
  ASSERT_NE(kit::findViewWithText(menu, "发表帖子"), nullptr);
  kit::tap(kit::findViewWithText(menu, "发表帖子"));
  kit::pumpEvents();
  const auto* route = topRoute<hv::route::Publish>();
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->publishType, 373);
  EXPECT_EQ(route->boardId, std::optional<std::string>("4"));
}

// A menu without rows is toggled and shows nothing: the tabs under it take their taps, the back key goes back.
TEST_F(HVTopicListComplexComponentViewTest, AnEmptyPublishMenuTakesNoTapAndNoBackKey) {
  loadSettingsAs(1);
  auto* page = openBoard("99");  // a board the site keeps no rules for
  tap(*page, "publish");
  auto* menu = page->choiceView();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->arrayCount(), 0);
  EXPECT_FALSE(menu->isHidden()) << "toggled, as a board without kinds does";
  EXPECT_EQ(topRoute<hv::route::Publish>(), nullptr) << "nothing opens";

  auto* tabs = page->segmentedControl();
  // One and a half segment widths is the middle of the second tab: with segments of 80 the point
  // is at 120, between 80 and 160. Converting to a null view gives window coordinates, which tapAt
  // needs for the window.
  const ui::Point second = tabs->convertPoint({tabs->segmentWidth() * 1.5, tabs->h() / 2}, nullptr);
  ui::View* hit = kit::tapAt(window_.get(), second);
  EXPECT_FALSE(hit && hit->isDescendantOf(menu)) << "the tap landed on the menu";
  EXPECT_EQ(tabs->selectedSegmentIndex(), 1);

  // The back key is worth testing only while the menu counts as shown.
  if (menu->isHidden()) tap(*page, "publish");  // up again, whatever the tap did
  // Taken just before the key, so that one page less means the board itself was closed. The 0.6
  // seconds let the closing animation end.
  const auto depth = nav_->viewControllers().size();
  window_->goBack();
  kit::advanceTime(0.6);
  EXPECT_EQ(nav_->viewControllers().size(), depth - 1) << "the back key went to the menu";
}

// The height comes from the rows and not from the 88 passed in the frame. Each row takes 45, so
// three give 135 and none gives 0. Above six the view stops at 6 * 45 = 270 and scrolls a content
// of 7 * 45 = 315.
TEST_F(HVTopicListComplexComponentViewTest, FilterRowsStackAndScrollBeyondSix) {
  auto items = [](int n) {
    std::vector<hv::HVfilterItem> out;
    for (int i = 0; i < n; ++i)
      out.push_back({"typeid", boost::json::value(i), boost::json::value("分类" + std::to_string(i))});
    return out;
  };
  hv::HVfilterView none({0, 0, 130, 88}, items(0));
  EXPECT_EQ(none.h(), 0);
  hv::HVfilterView three({10, 0, 130, 88}, items(3));
  EXPECT_EQ(three.h(), 135);
  // Positions are relative to the bar, so its own x of 10 plays no part.
  std::vector<double> rows;
  for (auto* b : kit::findViews<ui::Button>(&three)) rows.push_back(b->y());
  EXPECT_EQ(rows, (std::vector<double>{0, 45, 90}));
  hv::HVfilterView seven({0, 0, 130, 88}, items(7));
  EXPECT_EQ(seven.h(), 270);
  EXPECT_EQ(seven.scrollView()->contentSize().height, 315);

  const hv::HVfilterItem* reported = nullptr;
  // Kept apart from the pointer, so that a report of null can be told from no report at all.
  bool called = false;
  three.buttonCall = [&](const hv::HVfilterItem* item) {
    called = true;
    reported = item;
  };
  kit::tap(kit::findViewWithText(&three, "分类2"));
  ASSERT_TRUE(called);
  ASSERT_NE(reported, nullptr);
  // The id was given as a JSON number, and filterText turns it into the text 2.
  EXPECT_EQ(hv::filterText(reported->filterId), "2");
}

}  // namespace
