/*
 * Keeps one overlay for sharing and a stack of menus on it. A share enters through
 * showGridMenuWithTitle or shareWithFilePath; both call makeGrid, which stores the item, app key
 * and presenter on the sheet and starts a fetch, before the grid reads them back in tapIndex.
 * setMenu puts a menu on top and slides it in; dismissMenu takes one off and detaches the sheet
 * with the last. The fetch writes to the user defaults alone, so its reply does not depend on the
 * sheet still existing.
 */
#include "share/QWActionView.h"

#include <QPointer>
#include <algorithm>

#include "api/HVSocialLibraries.h"
#include "core/HVHttpTransport.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserDefaults.h"
#include "platform/Animation.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "share/FRSGlobals.h"
#include "share/FRSDevice.h"
#include "share/QWGridMenu.h"

namespace hv {
namespace {

constexpr double kFetchTimeOut = 30;

ui::Color dimColor(int style) { return ui::Color::fromWhite(style == 0 ? 0.2 : 1.0, 0.7); }

// A missing reply or field removes the stored value, while a JSON null stores an empty text.
// QWGridMenu reads both as empty.
void storeReplyValue(const boost::json::object* reply, std::string_view field, std::string_view key) {
  auto& defaults = HVUserDefaults::standardUserDefaults();
  const auto* value = reply ? reply->if_contains(field) : nullptr;
  if (!value) return defaults.removeObjectForKey(key);
  defaults.setObject(boost::json::value(value->is_null() ? std::string() : textOf(value)), key);
}

}  // namespace

// The QPointer turns null when the sheet is deleted, so the next call makes a new one, with no
// menus, item or presenter.
QWActionView& QWActionView::sharedActionView() {
  static QPointer<QWActionView> sheet;
  if (!sheet) sheet = new QWActionView();
  return *sheet;
}

QWActionView::QWActionView() : ui::View(ui::Screen::main().bounds()) {
  setBackgroundColor(dimColor(0));
  auto* tap = new ui::TapGestureRecognizer(this, [this](ui::GestureRecognizer&) {
    if (!menus_.empty()) dismissMenu(menus_.back(), true);
  });
  tap->setDelegate(this);
}

QWActionView::~QWActionView() {
  // Menus in the view tree go with their parent; those that setMenu took out of it have to be
  // deleted here.
  for (auto* menu : menus_) {
    if (!menu->superview()) delete menu;
  }
}

void QWActionView::registerAppToWebSite(std::string_view plistName) {
  sharedActionView().registerToWebSite(FerrunGetShareSDKRegist(plistName));
}

void QWActionView::registerToWebSite(const FRSPlatformIds& ids) {
  auto& defaults = HVUserDefaults::standardUserDefaults();
  // Off until an entry with code 17 is registered below, so a value from an earlier run does not
  // linger when the early return is taken.
  defaults.setObject(boost::json::value("0"), kShareToWX);
  if (ids.size() < 2) return;
  auto& libraries = HVSocialLibraries::shared();
  for (const auto& [code, value] : ids) {
    std::string id = value;
    // The libraries get the id without its prefix: wb123 becomes 123. An id with neither prefix is
    // passed whole.
    if (id.starts_with("tencent")) {
      id.erase(0, 7);
    } else if (id.starts_with("wb")) {
      id.erase(0, 2);
    }
    if (code == "17") {
      libraries.registerApp(HVSocialLibraries::App::WeChat, id);
      defaults.setObject(boost::json::value("1"), kShareToWX);
    } else if (code == "22") {
      libraries.registerApp(HVSocialLibraries::App::QQ, id);
    } else if (code == "23") {
      libraries.registerApp(HVSocialLibraries::App::Weibo, id);
    }
  }
}

// The caller owns the grid, which has no parent yet. The presenter is held weakly, so the sheet
// does not keep it alive.
QWGridMenu* QWActionView::makeGrid(std::string_view plistName, std::shared_ptr<ui::ViewController> controller,
                                   FRShareItem item, std::string appKey) {
  const FRSPlatformIds usable = FerrunGetShareSDKDescriptionAndAppKey(plistName);
  std::vector<std::string> codes;
  for (const auto& entry : usable) codes.push_back(entry.first);  // the map keeps them in string order
  auto* grid = new QWGridMenu(std::move(codes), usable);
  viewController_ = controller;
  item_ = std::move(item);
  appKey_ = std::move(appKey);
  loadSyncSelectorInBackGround(appKey_);
  return grid;
}

void QWActionView::showGridMenuWithTitle(std::string_view plistName, std::shared_ptr<ui::ViewController> controller,
                                         FRShareItem item, std::string appKey) {
  auto& sheet = sharedActionView();
  auto* grid = sheet.makeGrid(plistName, std::move(controller), std::move(item), std::move(appKey));
  QPointer<QWGridMenu> weak(grid);
  // The code is ignored, as the grid does the sending itself. The call comes after a delay, hence
  // the weak pointer.
  grid->triggerSelectedAction([weak](int) {
    if (weak) sharedActionView().dismissMenu(weak, true);
  });
  sheet.setMenu(grid, true);
}

void QWActionView::shareWithFilePath(std::string_view plistName, std::shared_ptr<ui::ViewController> controller,
                                     FRShareItem item, std::string appKey, int tapIndex) {
  // The grid is never put on screen and dies at the end of this call. Calling tapIndex directly
  // skips the handler and delay of tapAction; the fetch is not awaited, so the values used are
  // those stored at that moment.
  std::unique_ptr<QWGridMenu> grid(
      sharedActionView().makeGrid(plistName, std::move(controller), std::move(item), std::move(appKey)));
  grid->tapIndex(tapIndex);
}

void QWActionView::loadSyncSelectorInBackGround(const std::string& appKey) {
  std::string address = FRSBaseUrl() + "/share/weibo/wbList.do?";
  for (const auto& [name, value] : FRSDevice::commonParameters()) {
    address += "&" + name + "=" + stringByURLEncodingStringParameter(name == "appKey" ? appKey : value);
  }
  static const HVOwner kSheet;
  auto fetch = [address] {
    return std::make_shared<HVHttpTransport::Exchange>(HVHttpTransport::exchangeGet(address, kFetchTimeOut, kFetchTimeOut));
  };
  auto finish = [](std::shared_ptr<HVHttpTransport::Exchange> exchange) {
    if (!exchange || exchange->status != 200 || !exchange->body) return;  // the stored values stay
    boost::system::error_code error;
    const auto reply = boost::json::parse(*exchange->body, error);
    // A reply with status 200 that is not a JSON object gives null here, which clears both stored
    // values.
    const auto* object = !error && reply.is_object() ? &reply.get_object() : nullptr;
    storeReplyValue(object, "shareUrl", kShareCurrentAppShareUrl);
    storeReplyValue(object, "content", kShareCurrentContentTitle);
  };
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(kSheet, std::move(fetch), std::move(finish)));
}

void QWActionView::dimmed(bool on) { setBackgroundColor(on ? dimColor(style_) : ui::Color::clear()); }

// Takes ownership of the menu, and deletes it when there is no key window to show it in.
void QWActionView::setMenu(QWBaseMenu* menu, bool /*animated*/) {
  if (!superview()) {
    auto* window = ui::Window::keyWindow();
    if (!window) {
      delete menu;
      return;
    }
    setFrame(window->bounds());
    window->addSubview(this);
  }
  superview()->bringSubviewToFront(this);
  // Earlier menus leave the screen but stay in menus_, so dismissMenu can bring the last one back.
  for (auto* shown : menus_) shown->removeFromSuperview();
  menus_.push_back(menu);
  menu->setStyle(style_);
  addSubview(menu);
  // On a sheet 480 high, a menu of 210 slides from y 480 to 270.
  const ui::Rect final{0, h() - menu->h(), menu->w(), menu->h()};
  dimmed(false);
  menu->setFrame({0, h(), menu->w(), menu->h()});
  QPointer<QWActionView> sheet(this);
  QPointer<QWBaseMenu> shown(menu);
  ui::Animation::animateWithDuration(kSlideSeconds, [sheet, shown, final] {
    if (sheet) sheet->dimmed(true);
    if (shown) shown->setFrame(final);
  });
}

void QWActionView::forget(QWBaseMenu* menu) {
  menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end());
}

void QWActionView::dismissMenu(QWBaseMenu* menu, bool animated) {
  // A menu already dismissed is no longer listed, so a tap beside it and the grid's delayed
  // handler can both ask.
  if (!superview() || std::find(menus_.begin(), menus_.end(), menu) == menus_.end()) return;
  forget(menu);
  if (animated && menus_.empty()) {
    QPointer<QWBaseMenu> leaving(menu);
    QPointer<QWActionView> sheet(this);
    ui::Animation::animateWithDuration(
        kSlideSeconds,
        [leaving, sheet] {
          if (!sheet || !leaving) return;
          sheet->dimmed(false);
          leaving->setY(sheet->h());
        },
        [leaving, sheet](bool) {
          if (leaving) leaving->deleteLater();
          // A menu set during the slide keeps the sheet on the window.
          if (sheet && sheet->menus_.empty()) sheet->removeFromSuperview();
        });
    return;
  }
  menu->deleteLater();
  menu->removeFromSuperview();
  if (menus_.empty()) {
    removeFromSuperview();
    return;
  }
  auto* top = menus_.back();
  top->setStyle(style_);
  addSubview(top);
  top->setFrame({0, h() - top->h(), top->w(), top->h()});
}

// Touches on the top menu are refused here, so its tiles get them and only a tap beside it closes
// it.
bool QWActionView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
  return menus_.empty() || !menus_.back()->frame().contains(touch.locationInView(this));
}

}  // namespace hv
