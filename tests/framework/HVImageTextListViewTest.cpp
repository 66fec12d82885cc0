/*
 * Opens pages built from the site's own configuration and checks that each shows its module's
 * components: as flat rows in the image-text list, as segments over paged content in the channels
 * page. open() looks the module up in the shared configuration, gives it to the page and pushes
 * the page, so SetUp() has to load that configuration first. The expected row and segment counts
 * depend on the layout the test site serves.
 */
#include <gtest/gtest.h>

#include "api/HVConfigService.h"
#include "framework/FrameworkFixture.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVImageTextListView.h"
#include "framework/HVSecondaryNavViewController.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "widgets/HVSegmentedControl.h"
#include "widgets/HVSmallLabels.h"

namespace hvtest {
namespace {

// Pages built from the site's own layout: its image-text list (module 8) and its page of channels (module 9).
class SiteLayoutPagesTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    window_->setFrame({0, 0, 320, 568});
    hv::HVAppGlobals::shared().setGlobalConfigModel(hv::HVConfigService().getConfigModel());
  }
  std::shared_ptr<hv::HVModuleModel> module(int id) {
    return hv::HVAppGlobals::shared().globalConfigModel()->getModuleModelWithId(id);
  }
  template <class Page>
  std::shared_ptr<Page> open(int moduleId, bool tabPage) {
    // The module and the back button setting are in place before the push, so the page never sits
    // on the stack without them. A tab page is one without a back button.
    auto page = std::make_shared<Page>();
    page->setConfigModel(module(moduleId));
    page->setNeedBackBtn(!tabPage);
    nav().pushViewController(page, false);
    settle();
    return page;
  }
};

TEST_F(SiteLayoutPagesTest, TheImageTextListShowsTheModulesComponentsAsRows) {
  auto page = open<hv::HVImageTextListViewController>(8, false);
  auto* list = page->imageTextListView();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->frame(), ui::Rect(0, 64, 320, 568 - 64));
  // Compares the pointers, so a copy with equal contents would fail.
  EXPECT_EQ(list->moduleModel(), module(8)) << "the configuration's own module";
  auto* table = list->tableView();
  ASSERT_EQ(table->numberOfRowsInSection(0), 4);
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 65);
  EXPECT_TRUE(table->isHideRefreshView());
  auto cellAt = [&](int row) {
    return dynamic_cast<hv::HVImageTextListFlatCell*>(table->cellForRowAtIndexPath({0, row}));
  };
  // An icon moves the title from 10 to 65 and takes the same 55 off its width: 320 - 45 = 275
  // without it, 220 with it. A subject lifts the title from 25 to 14.
  struct Case {
    int row;
    double titleX, titleY;
    bool iconShown, subjectShown;
  };
  // Icon and subject; icon only; subject only; neither.
  for (const Case c : {Case{0, 65, 14, true, true}, Case{1, 65, 25, true, false}, Case{2, 10, 14, false, true},
                       Case{3, 10, 25, false, false}}) {
    SCOPED_TRACE(c.row);
    auto* cell = cellAt(c.row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->frame().origin, ui::Point(c.titleX, c.titleY));
    EXPECT_EQ(cell->titleLabel()->width(), c.titleX == 65 ? 320 - 45 - 55 : 320 - 45);
    EXPECT_EQ(!cell->icon()->isHidden(), c.iconShown);
    EXPECT_EQ(!cell->subjectLabel()->isHidden(), c.subjectShown);
  }
  EXPECT_EQ(cellAt(0)->titleLabel()->text(), "全部版块");

  ui::testing::tap(cellAt(0));
  EXPECT_EQ(topTarget(), "HVBoardListComponentView") << "a row opens as its component would anywhere";
}

TEST_F(SiteLayoutPagesTest, AsATabTheListIsShorterAndABodyFindsItsModuleById) {
  auto page = open<hv::HVImageTextListViewController>(8, true);
  EXPECT_EQ(page->imageTextListView()->height(), 568 - 64 - 50);
  // A body made without a controller has only the element to go by, so the text "8" has to lead it
  // to the module.
  hv::HVImageTextListView body({0, 0, 320, 400});
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = "moduleRef";
  element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
  element->model->extParams->moduleId = "8";
  body.setComponetElement(element);
  EXPECT_EQ(body.moduleModel(), module(8));
  element->model->extParams->moduleId = "99";
  // The same element is set again with a changed id: the body has to look the module up anew and
  // drop the rows of module 8.
  body.setComponetElement(element);
  EXPECT_EQ(body.tableView()->numberOfRowsInSection(0), 0) << "no such module: an empty list";
}

TEST_F(SiteLayoutPagesTest, TheChannelsPageShowsATabPerComponent) {
  auto page = open<hv::HVSecondaryNavViewController>(9, false);
  ASSERT_NE(page->segmentedControl(), nullptr);
  // The strip and the scroll view both count the module's components, so the two numbers have to
  // agree.
  EXPECT_EQ(page->segmentedControl()->numberOfSegments(), 3);
  EXPECT_EQ(page->segmentedControl()->frame().height(), 46) << "the card strip";
  EXPECT_EQ(page->pageScroll()->pageCount, 3);
}

}  // namespace
}  // namespace hvtest
