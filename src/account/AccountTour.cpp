/*
 * Brings the account screens into the states that the demo tour photographs. A stop is a closure
 * kept under an order number and a name; when run, it pushes a screen, lets queued work finish,
 * and then may type, tap or open a menu. Stops that need a member go through asMember, which logs
 * in, takes the picture itself and logs out again. The session, the navigation stack and the photo
 * library are shared between stops, so one that must show a guest logs out first.
 */
#include "account/AccountTour.h"

#include <algorithm>
#include <functional>
#include <string>

#include "account/login/HVRegistCompleteViewController.h"
#include "account/platform/HVExotericTerraceViewController.h"
#include "account/settings/HVAboutComponentView.h"
#include "account/user/HVUserSettingViewController.h"
#include "composer/photos/HVPhotoPickerTour.h"
#include "account/user/HVUserCentCellComponentView.h"
#include "account/user/HVUserCentComponentView.h"
#include "account/user/HVUserCentViewController.h"
#include "api/HVLoginService.h"
#include "core/HVBuildSettings.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVScreenRegistry.h"
#include "platform/NavigationController.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// Lets a screen come to rest: the global operation queue has to be empty both before and after
// half a second of tour time.
void settle(TourContext& t) {
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  // Work that falls due in this half second can queue new operations, which the second wait
  // catches. With the first wait alone, a picture could show a half-filled page.
  t.advance(0.5);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
}

// Null when the top controller is not a HVPublicViewController. The callers test for that and skip
// their typing, so the picture is still taken of whatever is on top.
HVBaseComponentView* topBody(TourContext& t) {
  auto* page = dynamic_cast<HVPublicViewController*>(t.navigation().topViewController());
  return page ? page->componentView() : nullptr;
}

// Does nothing when no uid is stored, so a stop can call it without knowing whether someone is
// logged in.
void logOut() {
  auto& session = HVUserData::sharedInstance();
  if (const auto uid = session.currentUserValue("uid")) {
    const boost::json::value id(*uid);
    session.clearUserSetWithUid(&id);
  }
}

// The stop's picture taken as the demo member, who is logged out again afterwards.
void asMember(TourContext& t, const std::string& name, const std::function<void()>& show) {
  // Logs in through the service and not through the login form, so the stop does not depend on
  // that screen. The user data is loaded before show runs, because the closures read the current
  // uid from it.
  HVLoginService().loginAppWithUserName("小明", "123456", "1", std::nullopt, std::nullopt);
  HVUserData::sharedInstance().loadData();
  settle(t);
  show();
  settle(t);
  // The picture has to be taken here, while the member is still logged in; once the stop returns,
  // the session is gone. That is why callers pass the stop's name a second time.
  t.snapshot(name);
  logOut();
  settle(t);
}

// The order number, not the place in this source, says where a stop belongs: 705 is added after
// 714 below, and 703 after 715.
void stop(int order, const std::string& name, std::function<void(TourContext&)> run) {
  ui::testing::TourStops::shared().add(order, name, std::move(run));
}

// Makes the controller through the registry, so registerAccountScreens must have registered this
// name. The page it pushes is read back with fullCentreOnTop, while pages pushed by the navigation
// helper are read with centreOnTop.
void pushFullCentre(TourContext& t, const std::string& uid) {
  t.navigation().pushViewController(
      HVScreenRegistry::shared().makeController("HVUserCentViewController",
                                                route::UserCent{uid, std::string("style1"), nullptr, nullptr, true}),
      true);
  settle(t);
}

// Looks for the same controller class as centreOnTop but returns its other body. Null when another
// kind of controller is on top, in which case the callers leave the menu closed.
HVUserCentComponentView* fullCentreOnTop(TourContext& t) {
  auto* controller = dynamic_cast<HVUserCentViewController*>(t.navigation().topViewController());
  return controller ? controller->userCentComponentView() : nullptr;
}

HVUserCentCellComponentView* centreOnTop(TourContext& t) {
  auto* controller = dynamic_cast<HVUserCentViewController*>(t.navigation().topViewController());
  return controller ? controller->userCentCellComponentView() : nullptr;
}

// The newest picture of the tour's library as the square crop hands it over.
void pickTourAvatar(HVAvatarEditor* editor) {
  // Has to come before the assets are read, since both work on the one shared library.
  useTourPhotoLibrary();
  const auto assets = ui::PhotoLibrary::shared().assets();
  if (!editor || assets.empty()) return;
  const ui::Image photo = assets.back().fullScreenImage();
  // The crop is a square on the shorter side, taken from the top left corner: a 400 by 300 photo
  // gives the 300 by 300 square at 0, 0.
  const int side = std::min(photo.pixels().width(), photo.pixels().height());
  // Calls the editor's completion directly with JPEG data, so no picker or crop screen has to be
  // driven.
  editor->selectHeadPhotoComplete(
      photo.cropped(ui::Rect{0, 0, static_cast<double>(side), static_cast<double>(side)}).jpegData(0.9));
}

}  // namespace

// Only stores the closures. The inner ones capture the tour context by reference, which holds
// because asMember calls them before it returns.
void addAccountTourStops() {
  stop(700, "login", [](TourContext& t) {
    logOut();
    HVNavigationHelper::HVNavigationHelperPushToLoginPage();
    settle(t);
  });
  stop(701, "phone-check-countdown", [](TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToMobileTestPageIsLogin(false);
    settle(t);
    if (auto* body = topBody(t)) {
      const auto fields = ui::testing::findViews<ui::TextField>(body);
      // The number goes in before the button is tapped. The button is found by its caption, so a
      // change to that text has to be made here too.
      if (!fields.empty()) ui::testing::typeText(fields.front(), "13812340000");
      ui::testing::tap(ui::testing::findViewWithText(body, "获取验证码"));
    }
    settle(t);
    // Three more seconds after the code was asked for, so that the picture shows the countdown
    // under way and not at its start.
    t.advance(3);
  });
  stop(702, "sign-up-form", [](TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToRegistPageWithMobileDic(std::nullopt);
    settle(t);
    if (auto* body = topBody(t)) {
      const auto fields = ui::testing::findViews<ui::TextField>(body);
      // Both fields are indexed below, so a form with fewer than two is left blank.
      if (fields.size() > 1) {
        ui::testing::typeText(fields[0], "新朋友");
        ui::testing::typeText(fields[1], "friend@1");
      }
    }
    settle(t);
  });
  stop(710, "own-centre", [](TourContext& t) {
    asMember(t, "own-centre", [&t] {
      // The uid is read inside the closure because asMember has logged the member in by then; read
      // outside it, the value would be from before the login.
      HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(HVUserData::sharedInstance().currentUid());
      settle(t);
    });
  });
  stop(711, "own-centre-manage-menu", [](TourContext& t) {
    asMember(t, "own-centre-manage-menu", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(HVUserData::sharedInstance().currentUid());
      settle(t);
      // The menu is opened only after settling, when the page is in place. asMember settles once
      // more before the picture.
      if (auto* centre = centreOnTop(t)) centre->doManage();
    });
  });
  stop(712, "other-centre", [](TourContext& t) {
    asMember(t, "other-centre", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(std::string("3"));
      settle(t);
    });
  });
  stop(713, "other-centre-more-menu", [](TourContext& t) {
    asMember(t, "other-centre-more-menu", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(std::string("3"));
      settle(t);
      // Another member's page has its own menu, opened by a different call than doManage on the
      // member's own page.
      if (auto* centre = centreOnTop(t)) centre->doBlackOrReport();
    });
  });
  stop(714, "profile", [](TourContext& t) {
    asMember(t, "profile", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(HVUserData::sharedInstance().currentUid());
      settle(t);
      // Goes by way of the centre's bottom item instead of pushing the profile directly, so it
      // needs the centre on top first.
      if (auto* centre = centreOnTop(t)) centre->HomePageBottomItemsCall(HVUserCentCellComponentView::Profile);
      settle(t);
    });
  });
  stop(705, "qq-login-page", [](TourContext& t) {
    logOut();
    HVNavigationHelper::HVNavigationHelperPushToExotericTerraceLoginPage();
    settle(t);
    auto* page = dynamic_cast<HVExotericTerraceViewController*>(t.navigation().topViewController());
    // The waits below use the page pointer, so the stop ends here if another controller is on top.
    if (!page) return;
    // Loaded, then drawn: the engine paints a finished page a moment later.
    t.pumpUntil([page] { return page->indicatorView()->indicatorType() == HVIndicatorView::Hidden; });
    t.pumpUntil([page] { return !ui::testing::drawsBlank(page->contentWebView()); }, 10);
  });
  stop(716, "own-full-page", [](TourContext& t) {
    asMember(t, "own-full-page", [&t] { pushFullCentre(t, HVUserData::sharedInstance().currentUid()); });
  });
  stop(717, "own-full-page-manage-menu", [](TourContext& t) {
    asMember(t, "own-full-page-manage-menu", [&t] {
      pushFullCentre(t, HVUserData::sharedInstance().currentUid());
      if (auto* page = fullCentreOnTop(t)) page->doManage();
    });
  });
  stop(718, "other-full-page", [](TourContext& t) {
    asMember(t, "other-full-page", [&t] { pushFullCentre(t, "3"); });
  });
  stop(719, "other-full-page-more-menu", [](TourContext& t) {
    asMember(t, "other-full-page-more-menu", [&t] {
      pushFullCentre(t, "3");
      if (auto* page = fullCentreOnTop(t)) page->doBlackOrReport();
    });
  });
  // Only shows the picker. No row is tapped, so no name is posted and the null arguments go unused
  // by this stop's own steps.
  stop(715, "mention-picker", [](TourContext& t) {
    asMember(t, "mention-picker", [&t] {
      HVNavigationHelper::HVNAvigationHelperPushToFriendListViewWithUid(HVUserData::sharedInstance().currentUid(),
                                                                        nullptr, nullptr);
      settle(t);
    });
  });
  stop(703, "platform-bind", [](TourContext& t) {
    logOut();
    HVNavigationHelper::HVNavigationHelperBindToPlatformLoginWithOpenID(std::string("o"), std::string("t"),
                                                                       std::string("30"));
    settle(t);
  });
  stop(704, "platform-sign-up", [](TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToPlatformProfileWithOpenID(std::string("o"), std::string("t"),
                                                                         std::string("30"));
    settle(t);
    if (auto* body = topBody(t)) {
      const auto fields = ui::testing::findViews<ui::TextField>(body);
      // Three fields are needed because the third is typed into; the second is left as the page
      // set it.
      if (fields.size() > 2) {
        ui::testing::typeText(fields[0], "微信新人");
        ui::testing::typeText(fields[2], "wx@");
      }
    }
    settle(t);
  });
  stop(720, "settings", [](TourContext& t) {
    asMember(t, "settings", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToSystemSettingWithConmentModel(nullptr, nullptr);
      settle(t);
    });
  });
  // The same page as the stop before, pushed the same way; the login state alone makes the
  // difference.
  stop(721, "guest-settings", [](TourContext& t) {
    logOut();
    HVNavigationHelper::HVNavigationHelperPushToSystemSettingWithConmentModel(nullptr, nullptr);
    settle(t);
  });
  stop(722, "password-change", [](TourContext& t) {
    asMember(t, "password-change", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToChangeUserPassWordWithConmentModel(nullptr, nullptr);
      settle(t);
    });
  });
  stop(724, "profile-editing", [](TourContext& t) {
    asMember(t, "profile-editing", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToChangeUserInfoWithUmail(std::string("xiaoming@demo.holvan"),
                                                                          std::string("1"));
      settle(t);
      auto* screen = dynamic_cast<HVUserSettingViewController*>(t.navigation().topViewController());
      // The avatar is picked after settling, so that loading the page does not run after it and
      // replace the picture.
      if (screen) pickTourAvatar(screen->avatarEditor());
    });
  });
  stop(706, "sign-up-completion", [](TourContext& t) {
    asMember(t, "sign-up-completion", [&t] {
      HVNavigationHelper::HVNavigationHelperPushToRegistCompleteView();
      settle(t);
      auto* screen = dynamic_cast<HVRegistCompleteViewController*>(t.navigation().topViewController());
      if (screen) pickTourAvatar(screen->avatarEditor());
    });
  });
  stop(723, "about", [](TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToAbout(nullptr);
    settle(t);
  });
  // A test build's footer: the site's download code with the line under it, scrolled into view.
  stop(724, "about-test-build", [](TourContext& t) {
    // Set before the push, so that the page is built with the flag already on.
    HVBuildSettings::setTestBuildForTesting(true);
    HVNavigationHelper::HVNavigationHelperPushToAbout(nullptr);
    settle(t);
    if (auto* about = dynamic_cast<HVAboutComponentView*>(topBody(t))) {
      if (auto* table = ui::testing::findView<ui::TableView>(about)) {
        // The offset that puts the end of the content at the table's lower edge: content of 900 in
        // a table of 500 gives 400. Content shorter than the table would give a negative offset,
        // which the max turns into 0.
        const double bottom = table->contentSize().height - table->h();
        table->setContentOffset({0, std::max(0.0, bottom)});
      }
      // The code's image view is found through the label's parent. Waiting for its image keeps an
      // empty frame out of the picture.
      auto* icon = ui::testing::findView<ui::ImageView>(about->appLabel()->superview());
      t.pumpUntil([icon] { return icon && !icon->image().isNull(); });
    }
    // Taken inside the stop, because the next line takes the flag away again.
    t.snapshot("about-test-build");
    // Clears the forced value, so that later stops see the build's own setting.
    HVBuildSettings::setTestBuildForTesting(std::nullopt);
  });
}

}  // namespace hv
