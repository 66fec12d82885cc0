/*
 * Opens announcement pages on the test site and checks their scroll height, colours, link and
 * sharing. A case opens a page by its id, waits for the reply with settle and then reads the
 * page's own views. Sharing starts from a button that carries the page's own top bar model, and is
 * judged by the menu in the key window or by what the social libraries recorded as sent. A tap on
 * a link is judged by the route that ends up on top.
 */
#include <gtest/gtest.h>

#include "framework/HVRouteTargets.h"
#include "framework/TopNViewHVComponentModel.h"
#include "messages/HVAnnouncementComponentView.h"
#include "messages/MessageScreensTest.h"
#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/Label.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/ShareGridTesting.h"

namespace hvtest {
namespace {

using hv::HVAnnouncementComponentView;

class HVAnnouncementTest : public MessageScreensTest {
 protected:
  HVAnnouncementComponentView* openAnnouncement(const std::string& id) {
    auto* page = open<HVAnnouncementComponentView>("Announcement", id);
    settle();
    return page;
  }
  // The handler learns what was pressed from the model on the button, so a fresh button with the
  // page's first right-hand model stands in for the one on screen.
  void share(HVAnnouncementComponentView& page) {
    auto button = std::make_unique<ui::Button>();
    hv::setMyModel(*button, page.getTopBarButtonModel()->rightTopbarList.at(0));
    page.topNavBarButtonClick(button.get());
  }
  // Only the window that is key now is searched, so a menu in another window counts as not shown.
  static bool shareMenuShown() {
    return ui::Window::keyWindow() && ui::testing::findView<hv::QWActionView>(ui::Window::keyWindow());
  }
};

TEST_F(HVAnnouncementTest, ALongTextScrollsFiftyPointsPastItsEnd) {
  auto* page = openAnnouncement("1");
  ASSERT_TRUE(page);
  EXPECT_GT(page->content()->height(), page->scrollView()->height());
  // A text that ends at 900 points gives a scroll height of 950.
  EXPECT_DOUBLE_EQ(page->scrollView()->contentSize().height, page->content()->frame().maxY() + 50);
  EXPECT_EQ(page->link(), nullptr);
}

// The title, the text and the end date draw in the skin's own colours, never in the colour of a missing key.
TEST_F(HVAnnouncementTest, TheTextsDrawInTheSkinsColours) {
  auto* page = openAnnouncement("1");
  ASSERT_TRUE(page);
  const auto missing = ui::Color::skin("a colour no skin names");
  const std::pair<ui::Label*, const char*> texts[] = {
      {page->title(), "obviousText"}, {page->content(), "obviousText"}, {page->time(), "noObviousText"}};
  for (const auto& [label, key] : texts) {
    // This check comes first because a label and a lookup that both fell back to the missing
    // colour would still be equal below.
    EXPECT_NE(ui::Color::skin(key), missing) << key << " is in the colour table";
    EXPECT_EQ(label->textColor(), ui::Color::skin(key)) << key;
  }
  EXPECT_NE(ui::Color::skin("obviousText"), ui::Color::skin("noObviousText")) << "the date stands back";
}

TEST_F(HVAnnouncementTest, ALinkIsUnderlinedOpensTheBrowserAndIsWhatIsShared) {
  recordRoute<hv::route::WebView>("HVWebViewController");
  auto* page = openAnnouncement("2");
  ASSERT_TRUE(page && page->link());
  EXPECT_TRUE(page->link()->shouldShowLine);
  EXPECT_EQ(page->link()->text(), page->shareInfor());
  // The tap goes to a button laid over the label, so its frame has to match for the whole link to
  // respond.
  auto* over = ui::testing::findView<ui::Button>(page->scrollView());
  ASSERT_TRUE(over);
  EXPECT_EQ(over->frame(), page->link()->frame());
  ui::testing::tap(over);
  settle();
  ASSERT_NE(topRoute<hv::route::WebView>(), nullptr);
  EXPECT_EQ(topRoute<hv::route::WebView>()->url, page->shareInfor());

  installSocialApps(true);
  share(*page);
  ASSERT_TRUE(tapShareTile(hv::kShareWeibo));
  const auto& sent = hv::HVSocialLibraries::shared().sentMessages();
  // The send may finish later; sent is a reference, so the wait sees the new entry.
  ASSERT_TRUE(pumpUntil([&] { return sent.size() == 1; }));
  EXPECT_NE(sent.front().text.find(page->shareInfor()), std::string::npos) << sent.front().text;
}

TEST_F(HVAnnouncementTest, AnotherKindShowsOnlyTheHeaderAndNothingIsSharedBeforeItLoads) {
  // Nothing pumped yet: the reply cannot have landed.
  auto* page = open<HVAnnouncementComponentView>("Announcement", "3", false);
  ASSERT_TRUE(page);
  share(*page);
  EXPECT_FALSE(shareMenuShown()) << "nothing to share yet";
  settle();
  EXPECT_TRUE(page->content()->text().empty());
  EXPECT_EQ(page->link(), nullptr);
  // The menu opens now although text and link are still empty: what it waited for was the reply,
  // not something to read.
  share(*page);
  EXPECT_TRUE(shareMenuShown());
}

TEST_F(HVAnnouncementTest, ALinkOfAnotherSchemeOpensNothing) {
  recordRoute<hv::route::WebView>("HVWebViewController");
  site().inject("URL_SUFFIX_ANNOUNCE_DETAIL",
                {.body = R"j({"rs":1,"body":{"list":{"author":"x","title":"t","content":{"infor":"javascript:alert(1)",)j"
                         R"j("type":"url"}}}})j",
                 .times = 1});
  auto* page = openAnnouncement("2");
  ASSERT_TRUE(page && page->link());
  // The link is drawn even for this scheme, so the refusal shows only after a real tap and a
  // settle.
  ui::testing::tap(ui::testing::findView<ui::Button>(page->scrollView()));
  settle();
  EXPECT_EQ(topRoute<hv::route::WebView>(), nullptr);
}

}  // namespace
}  // namespace hvtest
