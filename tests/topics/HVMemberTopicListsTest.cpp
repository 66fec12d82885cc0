// A member's topics, replies and favourites, and the topics nearby, against the local site.
#include <gtest/gtest.h>

#include "api/kit/TSLKitSettings.h"
#include "api/kit/TSLLocationProvider.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVGlobal.h"
#include "core/HVLocationHelper.h"
#include "framework/HVRouteTargets.h"
#include "kit/TSLLocationManager.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/TestLocationDevice.h"
#include "topics/TopicsScreenTest.h"
#include "topics/member/HVPeripheryTopicListCells.h"
#include "topics/member/HVPeripheryTopicListComponentView.h"
#include "topics/member/HVUserCentTopicListComponentView.h"

namespace {

class HVMemberTopicListsTest : public hvtest::TopicsScreenTest {
 protected:
  // Builds the component model by hand, because the member's id, the list type and the title are
  // carried by the element around it. After the return the navigation stack is what keeps the
  // screen alive, so read what you need from the view before popping.
  hv::HVUserCentTopicListComponentView* openUserTopics(int type, const std::string& style, const std::string& uid) {
    ui::Screen::main().setBoundsForTesting({0, 0, 375, 568});
    auto element = std::make_shared<hv::HVUserCentTopicListModel>();
    element->model = std::make_shared<hv::HVComponentModel>();
    element->model->type = "userCentTopicList";
    element->model->style = style;
    element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
    // Deliberately small and unlike the list's own limit of 40, so a test can tell which of the
    // two is in use.
    element->model->extParams->listTitleLength = 8;
    element->uid = uid;
    element->type = type;
    element->topTitle = "TA的发表";
    auto controller = std::make_shared<hv::HVPublicViewController>(element);
    nav_->pushViewController(controller, false);
    settle();
    return dynamic_cast<hv::HVUserCentTopicListComponentView*>(controller->componentView());
  }

  // Loads on opening with whatever position the device identity holds at that moment, so a test
  // sets or clears the position first.
  hv::HVPeripheryTopicListComponentView* openNearby(const std::string& style) {
    auto* view = dynamic_cast<hv::HVPeripheryTopicListComponentView*>(open("surroudingPostlist", style, 320));
    settle();
    return view;
  }
};

TEST_F(HVMemberTopicListsTest, EachListTypeAsksItsKindOfTopics) {
  const struct {
    int type;
    const char* sent;
  } cases[] = {{1, "topic"}, {2, "reply"}, {3, "favorite"}, {7, "<absent>"}};
  // Types 1 to 3 each have a word the site knows. Type 7 has none, and then the field is left out
  // while the request is still sent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Cleared for each case, so that exactly one request can be expected from each opening.
    site().clearRequests();
    auto* list = openUserTopics(c.type, "flat", "2");
    ASSERT_TRUE(list);
    const auto sent = site().requestsTo("URL_SUFFIX_MYTOPIC_LIST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(hvtest::sentField(sent[0], "type"), c.sent);
    EXPECT_EQ(hvtest::sentField(sent[0], "uid"), "2");
    EXPECT_EQ(hvtest::sentField(sent[0], "page"), "1");
    nav_->popToRootViewControllerAnimated(false);
    ui::testing::pumpEvents();
  }
}

TEST_F(HVMemberTopicListsTest, RowsAreSizedOnACopyWithTheFixedLimitsAndATapOpensTheTopic) {
  auto* flat = openUserTopics(1, "flat", "2");
  ASSERT_TRUE(flat);
  ASSERT_FALSE(flat->rows().empty());
  EXPECT_EQ(flat->getTopNavigationTitle(), "TA的发表");
  // extParams is held by a shared pointer, so copying only the outer model would write the 40
  // through to the configured component. The next check, still 8, guards against that.
  EXPECT_EQ(flat->rowModel().extParams->listTitleLength, 40);
  EXPECT_EQ(flat->element()->model->extParams->listTitleLength, 8) << "the configured component stays";
  const double flatHeight = flat->tableView()->rectForRowAtIndexPath({0, 0}).height();
  // Two heights are accepted for the flat row, 95 and 75. The one found is kept as a number,
  // because it is compared after this screen has been popped.
  EXPECT_TRUE(flatHeight == 95 || flatHeight == 75) << flatHeight;

  flat->pullTableViewDidSelectRowAtIndexPath(*flat->tableView(), {0, 0});
  ui::testing::pumpEvents();
  const auto* route = topRoute<hv::route::TopicContent>();
  ASSERT_TRUE(route);
  EXPECT_EQ(route->topicId, flat->rows()[0]->sourceId);
  EXPECT_EQ(route->boardId, flat->rows()[0]->fId);
  nav_->popToRootViewControllerAnimated(false);

  auto* plain = openUserTopics(1, "default", "2");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->tableView()->rectForRowAtIndexPath({0, 0}).height(), flatHeight) << "default takes the flat row";
  nav_->popToRootViewControllerAnimated(false);
  auto* other = openUserTopics(1, "neteaseNews", "2");
  ASSERT_TRUE(other);
  // This style has a fixed height of its own, 80, which neither flat height equals, so falling
  // back to the flat row would be noticed.
  EXPECT_EQ(other->tableView()->rectForRowAtIndexPath({0, 0}).height(), 80);
}

TEST_F(HVMemberTopicListsTest, NearbyWithoutAPositionShowsTheSitesMessage) {
  // The identity is shared by the whole process and another test here gives it a position. Without
  // the reset the result would depend on the order of the tests.
  hv::HVDeviceIdentity::sharedInstance().resetForTesting();
  auto* nearby = openNearby("flat");
  ASSERT_TRUE(nearby);
  const auto sent = site().requestsTo("URL_SUFFIX_LOOKAROUND");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(hvtest::sentField(sent.back(), "latitude"), "<absent>");
  EXPECT_EQ(hvtest::sentField(sent.back(), "poi"), "topic");
  EXPECT_TRUE(nearby->rows().empty());
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, "无法获取您的位置");
}

// A fresh start on a device that gives no position: the list asks without one and shows the site's answer.
TEST_F(HVMemberTopicListsTest, NearbyOnADeviceGivingNoPositionShowsTheSitesMessage) {
  using hv::kit::TSLLocationManager;
  // The provider factory is static and would reach later tests. A destructor puts it back even
  // when a failed assertion leaves the test early. The factory is cleared first, so that the
  // manager is reset with the override already gone.
  struct Restore {
    ~Restore() {
      TSLLocationManager::setProviderFactory(nullptr);
      TSLLocationManager::sharedInstance().resetForTesting();
    }
  } restore;
  auto device = std::make_shared<hvtest::TestLocationDevice>();
  struct Case {
    const char* name;
    bool switchedOff;  // the demo's device with its location off
    std::function<void(hvtest::TestLocationDevice&)> happen;
  };
  // Each case ends without a position by another way: permission refused, permission given but the
  // fix fails, permission given and no answer until the time limit passes on the test clock, and a
  // provider that refuses by itself, which needs no event.
  const Case cases[] = {
      {"denial", false, [](auto& d) { d.deny(); }},
      {"failure", false, [](auto& d) { d.grant(), d.fail(); }},
      {"silence", false,
       [](auto& d) { d.grant(), ui::testing::advanceTime(hv::TSLKitSettings::shared().locationTimeOut()); }},
      {"location off", true, [](auto&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv::HVDeviceIdentity::sharedInstance().resetForTesting();
    // The flag is captured by value, since the factory may be called after this line and must
    // still see the setting of its own case.
    TSLLocationManager::setProviderFactory([device, off = c.switchedOff]() -> std::unique_ptr<hv::TSLLocationProvider> {
      if (off) return std::make_unique<hv::TSLDeniedLocationProvider>();
      return device->makeProvider();
    });
    // Must follow the new factory, so that the manager does not go on with a provider from the
    // case before.
    TSLLocationManager::sharedInstance().resetForTesting();
    // Shared with the callback, so an answer arriving after this round of the loop still has
    // somewhere to write. A list rather than a flag shows how often it was called.
    auto heard = std::make_shared<std::vector<bool>>();
    hv::HVLocationHelper::sharedInstance().requestLocationWith(
        [heard](std::shared_ptr<const hv::TSLLocationModel> location) { heard->push_back(location != nullptr); });
    // The event comes after the request, because it is the answer to a request that is already
    // waiting.
    c.happen(*device);
    ASSERT_TRUE(pumpUntil([&] { return !heard->empty(); }));
    EXPECT_EQ(*heard, std::vector<bool>{false}) << "no position is reported";

    site().clearRequests();
    // Messages pile up over the cases and all have the same text. Only a grown count shows that
    // this case produced one.
    const std::size_t toasts = alerts_->toasts().size();
    auto* nearby = openNearby("flat");
    ASSERT_TRUE(nearby);
    const auto sent = site().requestsTo("URL_SUFFIX_LOOKAROUND");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(hvtest::sentField(sent[0], "latitude"), "<absent>");
    EXPECT_EQ(hvtest::sentField(sent[0], "longitude"), "<absent>");
    EXPECT_TRUE(nearby->rows().empty());
    ASSERT_GT(alerts_->toasts().size(), toasts);
    EXPECT_EQ(alerts_->toasts().back().first, "无法获取您的位置");
    nav_->popToRootViewControllerAnimated(false);
    ui::testing::pumpEvents();
  }
}

TEST_F(HVMemberTopicListsTest, NearbyWithAPositionListsDistancesAPageAtATime) {
  // Longitude comes first, then latitude. The request below carries 116.397 as longitude with six
  // decimals.
  hv::HVDeviceIdentity::sharedInstance().setPosition(116.397, 39.909);
  for (const auto& [style, height] : {std::pair{"card", 85.0}, std::pair{"flat", 80.0}}) {
    SCOPED_TRACE(style);
    auto* nearby = openNearby(style);
    ASSERT_TRUE(nearby);
    ASSERT_EQ(nearby->rows().size(), 20u);
    EXPECT_EQ(nearby->tableView()->rectForRowAtIndexPath({0, 0}).height(), height);
    EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_LOOKAROUND").back(), "longitude"), "116.397000");
    nav_->popToRootViewControllerAnimated(false);
    ui::testing::pumpEvents();
  }
  auto* nearby = openNearby("flat");
  ASSERT_TRUE(nearby);
  auto* cell = dynamic_cast<hv::HVPeripheryTopicListViewCell*>(nearby->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  // Refers into the list's own rows, so it has to be used before the next page is loaded, which
  // may move them.
  const auto& first = nearby->rows()[0];
  EXPECT_EQ(cell->parts().locationLabel->text(), "距离" + first.distance.value_or("?") + "米");
  // On a row 320 wide the label ends at 313.
  EXPECT_EQ(cell->parts().countLabel->right(), 320 - 7) << "counts right aligned 7 pt from the edge";
  nearby->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  // The nearby topics come as pages of 20, 20 and 5, so the totals run 20, 40, 45 and the third
  // page is the last.
  EXPECT_EQ(nearby->rows().size(), 40u);
  nearby->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(nearby->rows().size(), 45u);
  EXPECT_EQ(nearby->tableView()->pullState(), 3);
  nearby->pullTableViewDidSelectRowAtIndexPath(*nearby->tableView(), {0, 2});
  ui::testing::pumpEvents();
  const auto* route = topRoute<hv::route::TopicContent>();
  ASSERT_TRUE(route);
  EXPECT_TRUE(route->topicId.has_value());
}

}  // namespace
