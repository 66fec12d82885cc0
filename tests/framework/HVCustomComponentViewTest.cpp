/*
 * Follows a custom page through its two loads: the stored copy first, then, after
 * kSecondLoadDelay, the site's answer. The tests move the clock with advanceTime(), pump events
 * until the rows or the header state arrive, and script the site's answer with inject() where they
 * need a certain one. Rows are checked in the page body and in the shared module configuration,
 * which a successful reload also updates.
 */
#include <gtest/gtest.h>

#include "api/HVConfigService.h"
#include "core/HVCache.h"
#include "framework/FrameworkFixture.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVCustomComponentView.h"
#include "framework/HVCustomItemViews.h"
#include "framework/HVCustomTableViewCell.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "widgets/PRFRefreshTableHeaderView.h"

namespace hvtest {
namespace {

constexpr const char* kCustomKey = "URL_SUFFIX_MODULECONFIG";
// Used as a number to find the module and as the text "7" to read its rows.
constexpr int kPicks = 7;

// One block of one tile as the site would send a page of a single row.
const char* kOneRowPage = R"({"rs":1,"body":{"module":{"componentList":[
  {"type":"layout","style":"layoutDefault","componentList":[
    {"type":"layout","style":"layoutOneCol_Low","componentList":[{"type":"forumlist","title":"版块"}]}]}]}}})";

class CustomPageTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    window_->setFrame({0, 0, 320, 568});
    // The cache goes first, so the layout loaded next does not start from what an earlier test
    // stored.
    hv::HVCache::clearCache();
    hv::HVAppGlobals::shared().setGlobalConfigModel(hv::HVConfigService().getConfigModel());
  }
  std::shared_ptr<hv::HVModuleModel> picks() {
    return hv::HVAppGlobals::shared().globalConfigModel()->getModuleModelWithId(kPicks);
  }
  std::shared_ptr<hv::HVCustomViewController> open(bool tabPage = false) {
    auto page = std::make_shared<hv::HVCustomViewController>();
    page->setConfigModel(picks());
    page->setNeedBackBtn(!tabPage);
    nav().pushViewController(page, false);
    ui::testing::pumpEvents();
    return page;
  }
  // Gives up after 20 seconds and returns false, so callers wrap it in ASSERT_TRUE.
  static bool waitFor(const std::function<bool()>& done) {
    return ui::testing::pumpUntil(done, std::chrono::seconds(20));
  }
};

TEST_F(CustomPageTest, ShowsTheStoredRowsAtOnceThenTheSitesAndKeepsThemWhenTheSiteGivesNothing) {
  // Called before clearRequests(), so a request made here is not counted as the page's own.
  const auto stored = hv::HVConfigService().getCustomModel(std::to_string(kPicks), false);
  ASSERT_TRUE(stored);
  site().clearRequests();
  // The waits below tell the stored rows from the site's by their number, so the stored page must
  // not have exactly one row like this answer.
  site().inject(kCustomKey, {.body = kOneRowPage});

  auto page = open();
  auto* body = page->customComponentView();
  ASSERT_TRUE(waitFor([&] { return body->componentList().size() == stored->size(); }));
  EXPECT_TRUE(site().requestsTo(kCustomKey).empty()) << "the first load reads the stored copy";
  EXPECT_FALSE(body->isCache());

  // The first step reaches the moment of the second load; the extra half second gives what starts
  // there time to show.
  ui::testing::advanceTime(hv::HVCustomComponentView::kSecondLoadDelay);
  ui::testing::advanceTime(0.5);
  EXPECT_EQ(body->tableView()->contentInset().top, 0) << "a quiet refresh over the rows shown";
  ASSERT_TRUE(waitFor([&] { return body->componentList().size() == 1; }));
  EXPECT_EQ(site().requestsTo(kCustomKey).size(), 1u);
  EXPECT_EQ(picks()->componentList, body->componentList()) << "later pages of the module start from these rows";
  EXPECT_EQ(body->tableView()->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal);

  // Neither the site nor a stored copy: the rows stay, the configuration is not touched.
  hv::HVCache::clearCache();
  site().inject(kCustomKey, {.body = R"({"rs":0})"});
  // A copy, so the comparison is with the rows as they were before the refresh.
  const auto shown = body->componentList();
  body->tableView()->onRefresh();
  ASSERT_TRUE(
      waitFor([&] { return body->tableView()->refreshView()->state() == hv::PRFRefreshTableHeaderView::Normal; }));
  // The header was Normal before onRefresh() too, so this second request is what shows that the
  // refresh went out.
  EXPECT_EQ(site().requestsTo(kCustomKey).size(), 2u);
  EXPECT_EQ(body->componentList(), shown);
  EXPECT_EQ(picks()->componentList, shown);
  EXPECT_EQ(body->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(CustomPageTest, WithoutAStoredCopyTheHeaderSlidesInAndTheSitesRowsFollow) {
  auto page = open(true);
  auto* body = page->customComponentView();
  // open(true) turns the back button off, which makes this a tab page: 568 - 64 - 50 leaves a
  // height of 454.
  EXPECT_EQ(body->frame(), ui::Rect(0, 64, 320, 568 - 64 - 50)) << "a tab page leaves room for the tab bar";
  ui::testing::advanceTime(hv::HVCustomComponentView::kSecondLoadDelay);
  ui::testing::advanceTime(0.5);
  ASSERT_TRUE(waitFor([&] { return !body->componentList().empty(); }));
  EXPECT_EQ(body->componentList().size(), hv::HVConfigService().getCustomModel("7", true)->size());
  EXPECT_EQ(body->tableView()->loadMoreView()->isHidden(), true);
}

TEST_F(CustomPageTest, APageOfAModuleTheLayoutLacksStaysEmpty) {
  // Built by hand instead of taken from the configuration; the request it leads to is expected to
  // carry "0", not "404".
  auto module = std::make_shared<hv::HVModuleModel>();
  module->moduleId = 404;
  auto page = std::make_shared<hv::HVCustomViewController>();
  page->setConfigModel(module);
  nav().pushViewController(page, false);
  ui::testing::advanceTime(hv::HVCustomComponentView::kSecondLoadDelay);
  auto* body = page->customComponentView();
  ASSERT_TRUE(
      waitFor([&] { return body->tableView()->refreshView()->state() == hv::PRFRefreshTableHeaderView::Normal; }));
  EXPECT_TRUE(body->componentList().empty());
  EXPECT_EQ(site().requestsTo(kCustomKey).back().fields.find("moduleId")->second, "0");
}

}  // namespace
}  // namespace hvtest
