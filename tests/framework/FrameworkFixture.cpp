/*
 * Puts the login flag and the draft check back to a known value around each test, fills the screen
 * registry with fakes, and reports which target a test ended on. registerFakes() has to run before
 * a route is taken, because topTarget() reads the name back from the fakes it planted.
 */
#include "framework/FrameworkFixture.h"

#include "core/HVUserData.h"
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

}  // namespace

void FrameworkTest::SetUp() {
  RoutedScreenTest::SetUp();
  hv::HVNavigationHelper::setDraftCheck({});
  hv::HVUserData::sharedInstance().setIsLoginNow(false);
}

// Resets before the base class tears down, the reverse of SetUp(), so neither the check nor the
// login flag leaks into the next test.
void FrameworkTest::TearDown() {
  hv::HVNavigationHelper::setDraftCheck({});
  hv::HVUserData::sharedInstance().setIsLoginNow(false);
  RoutedScreenTest::TearDown();
}

void FrameworkTest::registerFakes() {
  auto& registry = hv::HVScreenRegistry::shared();
  for (const auto& name : hv::HVScreenRegistry::knownBodies()) {
    // The lambda copies name, since the maker runs after the loop and its reference have ended.
    registry.registerBody(name, [name](const ui::Rect& frame) { return new RecordingBody(frame, name); });
  }
  using namespace hv::route;
  for (const char* name : {"HVExotericTerraceViewController", "HVRegistCompleteViewController",
                           "HVDraftBoxViewController", "TSLWeatherViewController"}) {
    recordRoute<NoArgs>(name);
  }
  recordRoute<UserCent>("HVUserCentViewController");
  recordRoute<UserSetting>("HVUserSettingViewController");
  recordRoute<TopicContent>("HVTopicContentViewController");
  recordRoute<ChatRoom>("HVMsgChatRoomViewController");
  recordRoute<Publish>("NewPublishViewController");
  recordRoute<WebView>("HVWebViewController");
  recordRoute<ImagePreview>("HVImagePreviewViewController");
  recordRoute<LiveVideo>("ZVPlayViewController");
  for (const char* name : {"HVFullPageViewController", "HVCustomViewController", "HVImageTextListViewController",
                           "HVSecondaryNavViewController"}) {
    recordRoute<Module>(name);
  }
}

// currentUid names the key of the member's record, so both have to read "7"; without a token the
// record is still there, only lacking that field.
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
    // A body that is not a recording fake, or no body at all, is reported under the plain class
    // name.
    return body ? body->name : "HVBaseComponentView";
  }
  if (auto* recorded = dynamic_cast<RecordedRoute*>(top())) return recorded->name;
  return {};
}

void FrameworkTest::settle() {
  ui::testing::advanceTime(1);
  ui::testing::pumpEvents();
}

}  // namespace hvtest
