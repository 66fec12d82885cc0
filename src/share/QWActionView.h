#pragma once
// The share sheet: a dimmed overlay on the key window that slides the platform grid up from the bottom, holds
// the share in progress (item, presenting controller, app key), registers the app with the social libraries
// at launch, and fetches the share server's current app address and content title as each share starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/GestureRecognizer.h"
#include "platform/View.h"
#include "share/FRSGlobals.h"
#include "share/FRShareItem.h"

namespace ui {
class ViewController;
class TapGestureRecognizer;
}  // namespace ui

namespace hv {

class QWBaseMenu;
class QWGridMenu;

class QWActionView : public ui::View, public ui::GestureRecognizerDelegate {
 public:
  static constexpr double kSlideSeconds = 0.3;

  // The one sheet; made again if a closed window took it with it.
  static QWActionView& sharedActionView();

  static void registerAppToWebSite(std::string_view plistName);
  void registerToWebSite(const FRSPlatformIds& ids);

  static void showGridMenuWithTitle(std::string_view plistName, std::shared_ptr<ui::ViewController> controller,
                                    FRShareItem item, std::string appKey);
  static void shareWithFilePath(std::string_view plistName, std::shared_ptr<ui::ViewController> controller,
                                FRShareItem item, std::string appKey, int tapIndex);

  void setMenu(QWBaseMenu* menu, bool animated);
  void dismissMenu(QWBaseMenu* menu, bool animated);

  FRShareItem& item() { return item_; }
  const std::string& appKey() const { return appKey_; }
  std::shared_ptr<ui::ViewController> viewController() const { return viewController_.lock(); }
  const std::vector<QWBaseMenu*>& menus() const { return menus_; }
  int style() const { return style_; }

  bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
  // The back keys close the top menu as a tap beside it does.
  bool isOpenFrontLayer() const override { return superview() && !menus_.empty(); }
  void closeForBack() override { dismissMenu(menus_.back(), true); }

 private:
  QWActionView();
  ~QWActionView() override;
  QWGridMenu* makeGrid(std::string_view plistName, std::shared_ptr<ui::ViewController> controller, FRShareItem item,
                       std::string appKey);
  void loadSyncSelectorInBackGround(const std::string& appKey);
  void dimmed(bool on);
  void forget(QWBaseMenu* menu);

  int style_ = 0;
  std::weak_ptr<ui::ViewController> viewController_;
  FRShareItem item_;
  std::string appKey_;
  std::vector<QWBaseMenu*> menus_;
};

}  // namespace hv
