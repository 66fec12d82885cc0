/*
 * Checks the square page, a table whose sections are the built-in or host's default rows, the
 * site's modules and the host's own modules, with an optional banner on top. Rows and delegate are
 * set first, then loadView shows what is known, and the modules join once the ad manager has the
 * site's reply. The ad manager is shared and can be asked again at any time, so the tests change
 * the injected reply, call getSquareData and look at the sections. Taps come back through the
 * recorder as type, object and title.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "KitTest.h"
#include "kit/TSLSlideView.h"
#include "kit/TSLSquareTableViewCell.h"
#include "kit/TSLSquareView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"

namespace {

using hv::TSLSquareView;
using hv::TSLSquareViewModel;

constexpr const char* kSquarePath = "/clientapi/m/getSquare.do";

struct SquareTapRecorder : hv::TSLSquareViewDelegate {
  void onclickItemWithType(int type, const std::any& object, const std::string& title) override {
    // The pointer form of any_cast gives null for another type instead of throwing. A string is
    // recorded as it is, any other value as "<object>", and an empty object as "".
    const auto* text = std::any_cast<std::string>(&object);
    taps.emplace_back(type, text ? *text : object.has_value() ? "<object>" : "", title);
  }
  std::vector<std::tuple<int, std::string, std::string>> taps;
};

class TSLSquareViewTest : public kittest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Starts the manager before any square is loaded; the user id 0 given here returns as uid=0 in
    // the module links.
    hv::TSLADManager::sharedInstance().startWithAppKey("Hq7bDemoSite2", "1", 0);
  }
  TSLSquareView* openSquare(std::vector<TSLSquareViewModel> slides = {}, std::vector<TSLSquareViewModel> modules = {}) {
    auto* square = new TSLSquareView({0, 64, 375, 554});
    // Rows and delegate go in before loadView, so the first layout already has them.
    square->setSlideViewArray(std::move(slides));
    square->setModuleViewArray(std::move(modules));
    square->setDelegate(&recorder);
    root->view()->addSubview(square);
    square->loadView();
    square->viewDidAppear(false);
    ui::testing::pumpEvents();
    return square;
  }
  static std::vector<std::string> titlesIn(TSLSquareView* square, int section) {
    std::vector<std::string> titles;
    auto& table = *square->tableView();
    for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
      // A row whose cell is missing or of another class gives "<no cell>", so the comparison fails
      // with a readable list instead of a crash.
      auto* cell = dynamic_cast<hv::TSLSquareTableViewCell*>(table.cellForRowAtIndexPath({section, row}));
      titles.push_back(cell ? cell->titleLabel()->text() : "<no cell>");
    }
    return titles;
  }
  hv::TSLSquareTableViewCell* cellWithTitle(TSLSquareView* square, const std::string& title) {
    auto* label = ui::testing::findViewWithText(square, title);
    // Climbs from the label to the cell around it. The result is null if the title is not shown or
    // has no such cell above it, and callers here use it unchecked.
    for (auto* v = label; v; v = v->superview()) {
      if (auto* cell = dynamic_cast<hv::TSLSquareTableViewCell*>(v)) return cell;
    }
    return nullptr;
  }

  SquareTapRecorder recorder;
};

TEST_F(TSLSquareViewTest, FourBuiltInRowsThenTheSiteModulesBetweenThemAndTheHostsRows) {
  // Holding the reply keeps the table in its first state until releaseHeld; only one request is
  // held.
  site().inject(kSquarePath, {.held = true, .times = 1});  // the rows before the site answers
  TSLSquareView* square = openSquare({}, {{.type = 8, .title = "本站活动", .icon = "fr_square_module", .object = {}}});
  EXPECT_EQ(square->sectionArray(), (std::vector<std::string>{"default", "module"}));
  EXPECT_EQ(titlesIn(square, 0), (std::vector<std::string>{"个人中心", "附近的人", "附近的帖子", "推荐用户"}));
  // Without a banner the table still has a header, 11 points high.
  EXPECT_EQ(square->tableView()->tableHeaderView()->height(), 11);
  EXPECT_EQ(square->slideView(), nullptr);

  site().releaseHeld();
  // The site's section is inserted between the two existing ones, so the host's modules move from
  // section 1 to section 2.
  ASSERT_TRUE(pumpUntil([square] { return square->noChangedViewArray().size() == 5; }));
  EXPECT_EQ(square->sectionArray(), (std::vector<std::string>{"default", "noChanged", "module"}));
  EXPECT_EQ(titlesIn(square, 1),
            (std::vector<std::string>{"会员活动", "积分商城", "同城摄影", "茶友问答", "本地版块"}));
  const auto& modules = square->noChangedViewArray();
  EXPECT_EQ(modules[4].type, 8);
  // A type 8 module carries a plain string, while the type 7 module below carries a full link. The
  // any_cast throws if the object is not a std::string.
  EXPECT_EQ(std::any_cast<std::string>(modules[4].object), "12");
  EXPECT_EQ(modules[2].type, 7);
  EXPECT_TRUE(std::any_cast<std::string>(modules[2].object)
                  .starts_with(site().baseUrl() + "/clientapi/m/linkModule.do?ak=Hq7bDemoSite2&uid=0&mid=7103&"));

  // Icons: the built-in rows' pictures, a module's shipped picture by name, its site picture by address.
  EXPECT_EQ(cellWithTitle(square, "个人中心")->iconView()->image().name(), "fr_forum_squre_icon9");
  EXPECT_EQ(cellWithTitle(square, "附近的人")->iconView()->image().name(), "fr_forum_squre_icon5");
  EXPECT_EQ(cellWithTitle(square, "同城摄影")->iconView()->image().name(), "fr_square_module");
  auto* remote = cellWithTitle(square, "会员活动")->iconView();
  // Only this icon comes from the site, so it is waited for; the shipped pictures above are there
  // at once.
  ASSERT_TRUE(pumpUntil([remote] { return !remote->image().isNull(); }));
  EXPECT_EQ(hits("/kit/ad/ad71.png"), 1u);

  // Only the last row of each section goes without its line.
  for (const auto& [title, lineHidden] : std::vector<std::pair<std::string, bool>>{
           {"附近的人", false}, {"推荐用户", true}, {"茶友问答", false}, {"本地版块", true}, {"本站活动", true}}) {
    // The host's section has a single row, which is also its last, so its line is hidden too.
    EXPECT_EQ(cellWithTitle(square, title)->lineView()->isHidden(), lineHidden) << title;
  }

  ui::testing::tap(cellWithTitle(square, "本地版块"));
  ui::testing::tap(cellWithTitle(square, "附近的人"));
  ui::testing::tap(cellWithTitle(square, "同城摄影"));
  ASSERT_EQ(recorder.taps.size(), 3u);
  EXPECT_EQ(recorder.taps[0], std::make_tuple(8, std::string("12"), std::string("本地版块")));
  // The built-in row has no object, which the recorder turns into an empty string.
  EXPECT_EQ(recorder.taps[1], std::make_tuple(4, std::string(), std::string("附近的人")));
  EXPECT_EQ(std::get<0>(recorder.taps[2]), 7);
  EXPECT_EQ(std::get<1>(recorder.taps[2]), std::any_cast<std::string>(modules[2].object));

  square->reloadSquareUserIcon(site().baseUrl() + "/kit/ad/ad90.64x64.png");
  auto* avatar = cellWithTitle(square, "个人中心")->iconView();
  // The new avatar is 64 points wide, so the width shows that it has replaced the built-in
  // picture.
  ASSERT_TRUE(pumpUntil([avatar] { return avatar->image().size().width == 64; }));
}

// A refused or failed request keeps the site's section (none on the first load); an accepted empty list removes it.
TEST_F(TSLSquareViewTest, ARefusalKeepsTheSiteModulesAndAnEmptyListRemovesThem) {
  auto& manager = hv::TSLADManager::sharedInstance();
  site().inject(kSquarePath, {.dropConnection = true});
  TSLSquareView* square = openSquare();
  // A failed request changes nothing on screen that could be waited for, so the test drains the
  // queue and then pumps the events.
  manager.queue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  EXPECT_EQ(square->sectionArray(), (std::vector<std::string>{"default"}));

  // Removes the dropped connection so that the site answers with its five modules, which the
  // refusals below must leave alone.
  site().clearInjections();
  manager.getSquareData();
  ASSERT_TRUE(pumpUntil([square] { return square->noChangedViewArray().size() == 5; }));
  // One reply is valid JSON that refuses with rs 0, the other is not JSON at all; both must leave
  // the section as it was.
  for (const std::string reply : {R"({"rs":0,"sdList":[]})", "<html>维护中</html>"}) {
    site().inject(kSquarePath, {.body = reply});
    manager.getSquareData();
    manager.queue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
    EXPECT_EQ(square->sectionArray(), (std::vector<std::string>{"default", "noChanged"})) << reply;
  }
  // The same empty list with rs 1 counts as an answer, and so removes the section.
  site().inject(kSquarePath, {.body = std::string(R"({"rs":1,"sdList":[]})")});
  manager.getSquareData();
  ASSERT_TRUE(pumpUntil([square] { return square->noChangedViewArray().empty(); }));
  EXPECT_EQ(square->sectionArray(), (std::vector<std::string>{"default"}));

  // The square goes before the request is made, so the reply finds the manager alive but the view
  // deleted.
  delete square;
  manager.getSquareData();
  manager.queue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();  // a square that went hears nothing
}

TEST_F(TSLSquareViewTest, TheHostsRowsAndBannerComeFirstAndTheBannerReportsItsItem) {
  const std::string pictures = site().baseUrl() + "/kit/ad/ad";
  // The objects are ints, which the recorder reports as "<object>"; the test shows that an object
  // gets through, not which value it has.
  TSLSquareView* square = openSquare({{.type = 8, .title = "甲", .icon = pictures + "81.640x280.png", .object = 1},
                                      {.type = 7, .title = "乙", .icon = pictures + "82.640x280.png", .object = 2}});
  ASSERT_NE(square->slideView(), nullptr);
  // 0.4375 is 280 / 640, the shape of the pictures, so the banner is 164.0625 points high at a
  // width of 375.
  EXPECT_EQ(square->slideView()->frame(), (ui::Rect{0, 0, 375, 375 * 0.4375}));
  EXPECT_EQ(square->slideView()->dataArray().size(), 2u);
  // Long enough for the banner to settle, yet far below five seconds, so the first item is still
  // the one tapped.
  ui::testing::advanceTime(0.4);
  ui::testing::tap(square->slideView());
  ASSERT_EQ(recorder.taps.size(), 1u);
  EXPECT_EQ(recorder.taps[0], std::make_tuple(8, std::string("<object>"), std::string("甲")));
}

// Host rows keep their own; the user row takes the avatar; lines follow the screen's hairline.
TEST_F(TSLSquareViewTest, HostRowsAndTheCellLayoutAtTwoScreenWidths) {
  // Built by hand because openSquare sets neither default rows nor a user icon, and both must be
  // in place before loadView.
  auto* square = new TSLSquareView({0, 64, 375, 554});
  square->setDefaultViewArray(
      {{.type = 2, .title = "设置", .icon = "", .object = {}}, {.type = 1, .title = "小茶", .icon = "", .object = {}}});
  square->setUserIcon(site().baseUrl() + "/kit/ad/ad91.64x64.png");
  root->view()->addSubview(square);
  square->loadView();
  EXPECT_EQ(square->defaultViewArray().size(), 2u);
  // The avatar goes to the row of type 1, here the second one, so the row is found by type and not
  // by position.
  EXPECT_EQ(square->defaultViewArray()[1].icon, site().baseUrl() + "/kit/ad/ad91.64x64.png");
  // The type 2 row came with an empty icon and gets a shipped picture instead.
  EXPECT_EQ(cellWithTitle(square, "设置")->iconView()->image().name(), "fr_forum_squre_icon7");

  for (const auto& [width, line] : std::vector<std::pair<double, double>>{{375, 0.5}, {414, 0.33}}) {
    // The cell takes its layout from the screen width, so the bounds are set before it is built.
    // At 414 the arrow starts at 391 and the title is 303 wide; at 375 these are 352 and 264.
    ui::Screen::main().setBoundsForTesting({0, 0, width, 736});
    hv::TSLSquareTableViewCell cell;
    EXPECT_EQ(cell.lineView()->frame(), (ui::Rect{0, 49.5, width, line})) << width;
    EXPECT_EQ(cell.arrowView()->frame(), (ui::Rect{width - 23, 18, 8, 13})) << width;
    EXPECT_EQ(cell.titleLabel()->frame(), (ui::Rect{73, 0, width - 111, 50})) << width;
    EXPECT_EQ(cell.iconView()->frame(), (ui::Rect{18, 6, 37, 37})) << width;
  }
  // The screen is shared by all tests, and without this the width of 414 would carry over into the
  // next one.
  ui::Screen::main().resetForTesting();
}

}  // namespace
