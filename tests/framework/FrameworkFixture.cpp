#include "framework/FrameworkFixture.h"

#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVRouteTargets.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"

namespace hvtest {

namespace {

class RecordingBody : public hv::HVBaseComponentView {
 public:
  RecordingBody(const ui::Rect& frame, std::string name) : hv::HVBaseComponentView(frame), name(std::move(name)) {}
  std::string name;
};

template <class Args>
void fake(const std::string& name) {
  hv::HVScreenRegistry::shared().registerController<Args>(
      name, [name](const Args& args) { return std::make_shared<RecordedController>(name, std::any(args)); });
}

}  // namespace

void FrameworkTest::SetUp() {
  ScreenSiteTest::SetUp();
  hv::HVAppGlobals::shared().resetForTesting();
  hv::HVScreenRegistry::shared().resetForTesting();
  hv::HVNavigationHelper::setDraftCheck({});
  hv::HVUserData::sharedInstance().setIsLoginNow(false);
  window_ = std::make_unique<ui::Window>();
  tabBar_ = std::make_shared<ui::TabBarController>();
  tabBar_->setViewControllers({std::make_shared<ui::ViewController>()});
  nav_ = std::make_shared<ui::NavigationController>(tabBar_);
  nav_->setNavigationBarHidden(true, false);
  window_->setRootViewController(nav_);
  window_->makeKeyAndVisible();
  hv::HVAppGlobals::shared().setWindow(window_.get());
  hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
}

void FrameworkTest::TearDown() {
  hv::HVAppGlobals::shared().resetForTesting();
  hv::HVScreenRegistry::shared().resetForTesting();
  hv::HVNavigationHelper::setDraftCheck({});
  hv::HVUserData::sharedInstance().setIsLoginNow(false);
  window_.reset();
  nav_.reset();
  tabBar_.reset();
  ScreenSiteTest::TearDown();
}

void FrameworkTest::registerFakes() {
  auto& registry = hv::HVScreenRegistry::shared();
  for (const auto& name : hv::HVScreenRegistry::knownBodies()) {
    registry.registerBody(name, [name](const ui::Rect& frame) { return new RecordingBody(frame, name); });
  }
  using namespace hv::route;
  for (const char* name : {"HVExotericTerraceViewController", "HVRegistCompleteViewController",
                           "HVDraftBoxViewController", "TSLWeatherViewController"}) {
    fake<NoArgs>(name);
  }
  fake<UserCent>("HVUserCentViewController");
  fake<UserSetting>("HVUserSettingViewController");
  fake<TopicContent>("HVTopicContentViewController");
  fake<ChatRoom>("HVMsgChatRoomViewController");
  fake<Publish>("NewPublishViewController");
  fake<WebView>("HVWebViewController");
  fake<ImagePreview>("HVImagePreviewViewController");
  fake<LiveVideo>("ZVPlayViewController");
  for (const char* name : {"HVFullPageViewController", "HVCustomViewController", "HVImageTextListViewController",
                           "HVSecondaryNavViewController"}) {
    fake<Module>(name);
  }
}

void FrameworkTest::setToken(const std::optional<std::string>& token) {
  boost::json::object record{{"uid", "7"}};
  if (token) record["token"] = *token;
  boost::json::object data{{"currentUid", "7"}, {"7", record}};
  hv::HVUserData::sharedInstance().setData(data);
}

hv::HVPublicViewController* FrameworkTest::topPublic() { return dynamic_cast<hv::HVPublicViewController*>(top()); }

std::string FrameworkTest::topTarget() {
  settle();
  if (auto* pub = topPublic()) {
    pub->view();
    auto* body = dynamic_cast<RecordingBody*>(pub->componentView());
    return body ? body->name : "HVBaseComponentView";
  }
  if (auto* recorded = dynamic_cast<RecordedController*>(top())) return recorded->name;
  return {};
}

void FrameworkTest::settle() {
  ui::testing::advanceTime(1);
  ui::testing::pumpEvents();
}

}  // namespace hvtest
