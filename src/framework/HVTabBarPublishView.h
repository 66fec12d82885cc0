#pragma once
#include <map>
#include <memory>
#include <vector>

#include "api/HVModuleModel.h"
#include "framework/HVBottomNavigation.h"
#include "platform/View.h"

namespace ui {
class Button;
class BlurView;
}  // namespace ui

namespace hv {

// The quick-publish menu over the tab bar: a frosted full-screen pane whose publish buttons fly up from the
// bottom edge when the toggle over the publish tab opens it, and which routes the tapped button's publish mode
// or component. Its buttons come from the publish module's components, else a built-in set.
class HVTabBarPublishView : public ui::View {
  Q_OBJECT
 public:
  static constexpr int kTagText = 370;
  static constexpr int kTagImage = 371;
  static constexpr int kTagCamera = 372;
  static constexpr int kTagSign = 373;
  static constexpr int kTagAudio = 374;
  static constexpr int kPublishTypeAudio = 377;
  static constexpr std::size_t kMaxButtons = 9;

  // Adds itself, hidden, to `host` (the tab bar's view), and its toggle button above it.
  HVTabBarPublishView(const ui::Rect& frame, const HVBottomNavigationItem* item, ui::View* host);
  ~HVTabBarPublishView() override;

  ui::Button* disappearBtn() const { return disappearBtn_; }
  // The publish buttons, in order (the full-size background button is not one of them).
  const std::vector<ui::Button*>& publishButtons() const { return buttons_; }

  void disMissSelf();
  // Closes an open menu as its toggle does.
  bool isOpenFrontLayer() const override;
  void closeForBack() override { disMissSelf(); }
  void open();
  void close();
  // Hides the menu and unselects the toggle.
  void setHidden();
  using ui::View::setHidden;
  // The centre of button k (from 1) of n.
  ui::Point getCentPointWithIndex(int index, int count) const;
  void clickWithButton(const ui::Button& button);

 private:
  ui::Button* getPublishButton(const std::string& title, const std::string& image, int tag, ui::Point centre);
  void buttonCall(ui::Button* button);
  void changeButtonScale(ui::Button* except, double scale, double alpha);
  std::vector<ui::Button*> taggedButtons() const;  // every button subview with a tag of 0 or more, in order
  void starAnimation(ui::Button* button);
  void stopAnimation(ui::Button* button);
  void playSound();

  ui::BlurView* blurView_ = nullptr;
  std::vector<std::shared_ptr<HVComponentModel>> componentList_;
  std::vector<ui::Button*> buttons_;
  std::map<const ui::Button*, ui::Point> places_;  // where each tagged button was made: its place when open
  ui::Button* disappearBtn_ = nullptr;
};

}  // namespace hv
