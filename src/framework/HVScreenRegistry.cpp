/*
 * Turns class names into screens through maps of makers, one each for bodies, controllers,
 * embedded views and actions. Subsystems fill the maps at start-up, and the factory and router
 * then ask by name. When no maker delivers, the outcome depends on the kind: a placeholder or
 * plain body, a placeholder controller, a null view or a toast. Controllers handed out are also
 * remembered by weak pointer, so madeAs can later tell which name they were requested under.
 */
#include "framework/HVScreenRegistry.h"

#include <QtGlobal>
#include <algorithm>

#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Toast.h"

namespace hv {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Built on first use and kept until the program exits, so subsystems can register in whatever
// order they start.
HVScreenRegistry& HVScreenRegistry::shared() {
  static HVScreenRegistry registry;
  return registry;
}

// Registering a name again replaces the earlier maker, which is how a test can put a fake over a
// real screen. The maker must be callable, since makeBody invokes it without checking.
void HVScreenRegistry::registerBody(const std::string& className, BodyMaker make) {
  bodies_[className] = std::move(make);
}

HVBaseComponentView* HVScreenRegistry::makeBody(const std::string& className, const ui::Rect& frame,
                                                const std::string& detail) {
  if (auto found = bodies_.find(className); found != bodies_.end()) {
    // A maker may return null to decline; the name is then handled as if nothing had been
    // registered.
    if (HVBaseComponentView* body = found->second(frame)) return body;
  }
  // A name outside the known list gets an empty base body and no log line. A new factory name must
  // therefore be added to knownBodies, or its absence goes unnoticed.
  if (!contains(knownBodies(), className)) return new HVBaseComponentView(frame);
  logMissing(className, detail);
  return new HVPlaceholderComponentView(frame, className, detail);
}

std::shared_ptr<ui::ViewController> HVScreenRegistry::makeControllerAny(const std::string& className,
                                                                        std::type_index argsType, const std::any& args,
                                                                        const std::string& detail) {
  std::shared_ptr<ui::ViewController> controller;
  if (auto found = controllers_.find(className); found != controllers_.end()) {
    // Q_ASSERT_X does nothing in a release build, so the types are compared again below. Without
    // that second test a mismatch would reach any_cast and throw; with it, the caller gets a
    // placeholder.
    Q_ASSERT_X(found->second.argsType == argsType, "HVScreenRegistry", "registered with other arguments");
    if (found->second.argsType == argsType) controller = found->second.make(args);
  }
  if (!controller) {
    logMissing(className, detail);
    controller = std::make_shared<HVPlaceholderViewController>(className, detail);
  }
  // Entries whose controller is gone are dropped on each call, so the list stays near the number
  // of live controllers. Weak pointers keep it from extending a screen's life.
  std::erase_if(made_, [](const auto& entry) { return entry.first.expired(); });
  made_.emplace_back(controller, className);
  return controller;
}

bool HVScreenRegistry::madeAs(const ui::ViewController* controller, const std::string& className) const {
  // The null test must come first: an expired entry locks to a null pointer, which would otherwise
  // match a null controller.
  return controller && std::any_of(made_.begin(), made_.end(), [&](const auto& entry) {
           return entry.second == className && entry.first.lock().get() == controller;
         });
}

ui::View* HVScreenRegistry::makeViewAny(const std::string& className, std::type_index viewType, const ui::Rect& frame) {
  if (auto found = views_.find(className); found != views_.end()) {
    Q_ASSERT_X(found->second.viewType == viewType, "HVScreenRegistry", "registered as another view");
    // makeView casts the result down to its View with static_cast, which checks nothing at run
    // time. This comparison is what makes that cast valid, so a view registered as another type is
    // treated as missing.
    if (found->second.viewType == viewType) {
      if (ui::View* view = found->second.make(frame)) return view;
    }
  }
  logMissing(className, {});
  return nullptr;
}

void HVScreenRegistry::registerAction(const std::string& name, std::function<void()> action) {
  actions_[name] = std::move(action);
}

void HVScreenRegistry::runAction(const std::string& name) {
  // An empty function counts as missing here, because calling it would throw. isRegistered still
  // reports its name, as it looks only for the map entry.
  if (auto found = actions_.find(name); found != actions_.end() && found->second) {
    found->second();
    return;
  }
  logMissing(name, {});
  ui::Toast::show(HVLocalizedString("framework_screen_not_built") + " " + name, 2);
}

// The four maps are searched as one set of names, so a name registered as any kind counts. It says
// nothing about whether the maker will return a screen.
bool HVScreenRegistry::isRegistered(const std::string& className) const {
  return bodies_.count(className) > 0 || controllers_.count(className) > 0 || views_.count(className) > 0 ||
         actions_.count(className) > 0;
}

// Membership decides between a placeholder and a plain body in makeBody, and the order here is the
// order unregisteredTargets reports.
const std::vector<std::string>& HVScreenRegistry::knownBodies() {
  static const std::vector<std::string> names = {
      "HVTopicPhotoListComponentView",
      "HVTopicListComponentView",
      "HVLoginComponentView",
      "HVRegistComponentView",
      "HVMobileTestComponentView",
      "HVTopicListComplexComponentView",
      "HVUserCentTopicListComponentView",
      "HVInfomationComponentView",
      "HVInfoReplyListComponentView",
      "HVNoticeListComponentView",
      "HVPeripheryTopicListComponentView",
      "HVFriendListComponentView",
      "HVPortalsListComponentView",
      "HVBoardListSplitComponentView",
      "HVBoardListComponentView",
      "HVAlbumListComponentView",
      "HVInviteActvityComponentView",
      "HVSystemSettingComponentView",
      "HVPhotoListComponentView",
      "HVChangePassWordComponentView",
      "HVSquareComponentView",
      "HVMsgUserListComponentView",
      "HVAboutComponentView",
      "HVReportingComponentView",
      "HVQRCodeComponentView",
      "HVMyAwardComponentView",
      "HVInviteFaceToFaceCompnentView",
      "HVWebAppComponentView",
      "HVSearchTopicListComponentView",
      "HVAnnouncementComponentView",
      "HVUserCentCellComponentView",
      "HVUserProfileComponentView",
      "HVUserListComponentView",
      "HVPlatformBindComponentView",
      "HVPlatformRegistComponentView",
      "HVImageTextListView",
      "HVCustomComponentView",
      "ZVLiveListView",
  };
  return names;
}

// Used for reporting, not for lookup: makeControllerAny gives a placeholder for an unregistered
// name whether or not it is listed here.
const std::vector<std::string>& HVScreenRegistry::knownControllers() {
  static const std::vector<std::string> names = {
      "HVExotericTerraceViewController", "HVRegistCompleteViewController", "HVUserCentViewController",
      "HVUserSettingViewController",     "HVTopicContentViewController",   "HVMsgChatRoomViewController",
      "NewPublishViewController",        "HVDraftBoxViewController",       "HVWebViewController",
      "TSLWeatherViewController",        "HVImagePreviewViewController",   "ZVPlayViewController",
      "HVFullPageViewController",        "HVCustomViewController",         "HVImageTextListViewController",
      "HVSecondaryNavViewController",
  };
  return names;
}

const std::vector<std::string>& HVScreenRegistry::knownActions() {
  static const std::vector<std::string> names = {"HVSignInView"};
  return names;
}

// With nothing registered this returns 55 names: 38 bodies, 16 controllers and 1 action. Embedded
// views have no known list, so a missing one shows up only in the log when a page asks for it.
std::vector<std::string> HVScreenRegistry::unregisteredTargets() const {
  std::vector<std::string> missing;
  for (const auto* list : {&knownBodies(), &knownControllers(), &knownActions()}) {
    for (const auto& name : *list) {
      if (!isRegistered(name)) missing.push_back(name);
    }
  }
  return missing;
}

void HVScreenRegistry::logMissing(const std::string& className, const std::string& detail) {
  std::string line = "screen not built yet: " + className;
  if (!detail.empty()) line += " (" + detail + ")";
  // The text goes through "%s" so that a percent sign in the detail is not read as a format. The
  // line is moved into the log only afterwards, since c_str() points into it.
  qWarning("%s", line.c_str());
  missingLog_.push_back(std::move(line));
}

// Forgets registrations, remembered controllers and the log, so one test cannot affect the next.
// The known name lists are constants and stay.
void HVScreenRegistry::resetForTesting() {
  bodies_.clear();
  controllers_.clear();
  views_.clear();
  actions_.clear();
  made_.clear();
  missingLog_.clear();
}

HVPlaceholderComponentView::HVPlaceholderComponentView(const ui::Rect& frame, std::string className, std::string detail)
    : HVBaseComponentView(frame), className_(std::move(className)) {
  setBackgroundColor(ui::Color::fromWhite(0.93));
  // Uses the member className_, because the parameter was moved from in the initializer list. An
  // empty detail still takes up a row.
  const std::vector<std::string> lines = {HVLocalizedString("framework_screen_not_built"), className_, detail};
  // Three rows of 30 make 90, so starting 45 above the middle centres them. A frame 603 high puts
  // the rows at 256.5, 286.5 and 316.5; one under 90 high starts at 0 and lets the last rows run
  // past the bottom.
  double y = std::max(0.0, frame.height() / 2 - 45);
  for (const auto& text : lines) {
    auto* label = new ui::Label({10, y, frame.width() - 20, 30});
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::fromWhite(0.4));
    addSubview(label);
    y += 30;
  }
}

HVPlaceholderViewController::HVPlaceholderViewController(std::string className, std::string detail)
    : className_(std::move(className)), detail_(std::move(detail)) {
  setTitle(className_);
}

// The button's 20 offset plus its 44 height fills the 64 bar exactly. On a screen 667 high the
// placeholder body gets the remaining 603.
void HVPlaceholderViewController::loadView() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const double barHeight = 64;
  auto* root = new ui::View(screen);
  root->setBackgroundColor(ui::Color::fromWhite(1));
  auto* bar = new ui::View({0, 0, screen.width(), barHeight});
  bar->setBackgroundColor(ui::Color::skin("fr_forum_navigationbar_bg_color"));
  auto* back = new ui::Button({0, 20, 60, 44});
  back->setTitle(HVLocalizedString("framework_back"));
  back->addAction(
      [](ui::Control&) {
        // The stack is looked up at the tap rather than captured, so the action holds no pointer
        // that could go stale, and it does nothing when there is no stack.
        if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
      },
      ui::TouchUpInside);
  bar->addSubview(back);
  root->addSubview(bar);
  root->addSubview(
      new HVPlaceholderComponentView({0, barHeight, screen.width(), screen.height() - barHeight}, className_, detail_));
  setView(root);
}

}  // namespace hv
