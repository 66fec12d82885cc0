/*
 * Builds the root tabs from the site configuration and joins them to the bottom bar. viewDidLoad
 * makes one bar item and one page per navigation item, in the same order, so one index serves
 * both; viewWillAppear then creates the bar from those items and, if there is a quick-publish
 * item, its menu. Message-centre notifications arrive at observerMessage, which finds the messages
 * tab and either opens it or updates the unread dot.
 */
#include "framework/HVBottomTabBarController.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVBaseCustomViewController.h"
#include "framework/HVMessageCentreHooks.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVTabBarPublishView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

namespace hv {

namespace {

// Picks the registry name of a tab's container. A missing type equals none of these words, so it
// ends at the secondary navigation page like an unknown one.
std::string containerFor(const std::optional<std::string>& type) {
  if (type == "full") return "HVFullPageViewController";
  if (type == "custom") return "HVCustomViewController";
  if (type == "imageTextList" || type == "news") return "HVImageTextListViewController";
  return "HVSecondaryNavViewController";
}

bool isFastpost(const HVBottomNavigationItem& item) { return item.model && item.model->type == "fastpost"; }

}  // namespace

HVBottomTabBarController::HVBottomTabBarController() = default;

HVBottomTabBarController::~HVBottomTabBarController() {
  // The observer's callback captures this, so it must not outlive the controller.
  HVNotificationCenter::removeObserver(this, HVMessageCentreHooks::kNotificationName);
}

std::shared_ptr<ui::ViewController> HVBottomTabBarController::tabControllerFor(
    const std::shared_ptr<HVModuleModel>& module) {
  const std::optional<std::string> type = module ? module->type : std::nullopt;
  const std::string detail = module ? "module " + std::to_string(module->moduleId) : "no module";
  // A quick-publish item still gets a plain page, so that the pages after it keep the same index
  // as their bar buttons.
  if (type == "fastpost") {
    fastpost_ = true;
    auto page = std::make_shared<HVBaseCustomViewController>();
    page->setConfigModel(module);
    page->setNeedBackBtn(false);
    return page;
  }
  auto& registry = HVScreenRegistry::shared();
  // The type is "full" only when there is a module, so the module needs no null check here. A full
  // page whose first component is the user's info opens the user centre for the current uid
  // instead of the generic container.
  if (type == "full" && !module->componentList.empty() && module->componentList.front()->type == "userinfo") {
    route::UserCent args{HVUserData::sharedInstance().currentUserValue("uid"), module->componentList.front()->style,
                         nullptr, module, false};
    return registry.makeController("HVUserCentViewController", args, detail);
  }
  return registry.makeController(containerFor(type), route::Module{module, false}, detail);
}

void HVBottomTabBarController::viewDidLoad() {
  HVBaseTabBarController::viewDidLoad();
  // Minus one means that no messages tab has been found yet.
  messagePosition_ = -1;
  HVNotificationCenter::addObserver(this, HVMessageCentreHooks::kNotificationName, [this](const HVNotification& note) {
    for (int state : {HVMessageCentreHooks::kStateOpenMessages, HVMessageCentreHooks::kStateUnreadCount}) {
      // The state travels as text in the notification's object; notes with any other text are
      // ignored.
      if (note.object == std::to_string(state)) {
        observerMessage(state, static_cast<int>(integerOf(note.userInfo.if_contains("value"))));
      }
    }
  });
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  std::vector<std::shared_ptr<ui::ViewController>> controllers;
  if (config && config->navigationModel) {
    for (const auto& navItem : config->navigationModel->navigationItemList) {
      auto module = config->getModuleModelWithId(navItem.moduleId);
      HVBottomNavigationItem item;
      item.model = module;
      // An icon named "home" becomes "home_n.png" and "home_h.png". A quick-publish item keeps
      // only its module.
      if (!(module && module->type == "fastpost")) {
        item.title = navItem.title;
        item.normalImage = navItem.icon.value_or("") + "_n.png";
        item.highlightImage = navItem.icon.value_or("") + "_h.png";
      }
      items_.push_back(item);
      controllers.push_back(tabControllerFor(module));
    }
  }
  setViewControllers(controllers);
  // Starts on the first real tab, the one the bar shows selected.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Must skip the same items as HVBottomNavigation does when it picks its first highlight, or
    // the bar and the page shown would disagree.
    if (!isFastpost(items_[i])) {
      setSelectedIndex(static_cast<int>(i));
      break;
    }
  }
}

void HVBottomTabBarController::viewWillAppear(bool animated) {
  HVBaseTabBarController::viewWillAppear(animated);
  // This runs at each appearance, but the bar and menu are made once. They wait until here because
  // the bar needs the items gathered in viewDidLoad.
  if (!bar_) {
    const double width = ui::Screen::main().bounds().width();
    bar_ = new HVBottomNavigation(
        {0, view()->height() - HVBottomNavigation::kHeight, width, HVBottomNavigation::kHeight}, items_);
    // Runs only for selections the bar let through, so a tap stopped by the login gate leaves the
    // page as it is.
    bar_->setSelectedBlock([this](int index) { setSelectedIndex(index); });
    view()->addSubview(bar_);
    loadPublishMenu();
  }
  HVMessageCentreHooks::recountBadge();
}

void HVBottomTabBarController::loadPublishMenu() {
  // Points into the bar's own storage, so it is valid only as long as the bar lives.
  const HVBottomNavigationItem* item = bar_->fastpostItem();
  if (!item) return;
  publishView_ = new HVTabBarPublishView(view()->bounds(), item, view());
  const double slot = bar_->slotWidth();
  const double screenHeight = ui::Screen::main().bounds().height();
  // Centres the 36-point button in its slot, 8 points above the screen's bottom. With 64-point
  // slots and the item third, x is 14 + 128 = 142; on a 568-point-high screen y is 526.
  publishView_->disappearBtn()->setFrame(
      {(slot - 36) / 2 + bar_->fastpostSlotX().value_or(0), screenHeight - 8 - 34, 36, 34});
}

void HVBottomTabBarController::observerMessage(int state, int value) {
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  if (!config || !config->navigationModel) return;
  const auto& navItems = config->navigationModel->navigationItemList;
  for (std::size_t i = 0; i < navItems.size(); ++i) {
    // The first tab with a single message list wins.
    if (config->componentModuleWithId(navItems[i].moduleId, "messagelist")) {
      messagePosition_ = static_cast<int>(i);
      break;
    }
  }
  if (state == HVMessageCentreHooks::kStateUnreadCount) {
    showUnreadDot(value);
  } else if (state == HVMessageCentreHooks::kStateOpenMessages && messagePosition_ >= 0 && bar_) {
    bar_->selectedNav(messagePosition_);
  }
}

void HVBottomTabBarController::showUnreadDot(int count) {
  // Relies on observerMessage having checked that the configuration and its navigation model
  // exist.
  const auto& navItems = HVAppGlobals::shared().globalConfigModel()->navigationModel->navigationItemList;
  // The dot is made on the first count and then reused, only moved and shown or hidden.
  if (!messageTag_) {
    messageTag_ = new ui::ImageView();
    messageTag_->setImage(ui::Image::named("fr_forum_prompt_button2.png"));
    messageTag_->setHidden(true);
    // Above the bottom bar, below the publish menu when there is one.
    if (publishView_) {
      view()->insertSubviewBelow(messageTag_, publishView_);
    } else {
      view()->addSubview(messageTag_);
    }
  }
  const ui::Rect screen = ui::Screen::main().bounds();
  const double slot = navItems.empty() ? 0 : screen.width() / navItems.size();
  // Puts the dot 40 points right of the icon's left edge. With 64-point slots and the messages tab
  // at index 3, x is 7 + 192 + 40 = 239.
  messageTag_->setFrame({(slot - 50) / 2 + slot * messagePosition_ + 40, screen.height() - 45, 11, 11});
  messageTag_->setHidden(count == 0);
}

}  // namespace hv
