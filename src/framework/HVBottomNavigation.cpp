/*
 * Draws the bottom bar and turns taps into tab changes. The constructor lays out one equal slot
 * per item and highlights the first real tab; later taps and selectedNav both go through
 * buttonDidSelected, which asks the login gate, moves the highlight and then calls the owner's
 * block. Items and buttons share one index, which is also the button's tag and the number given to
 * the block.
 */
#include "framework/HVBottomNavigation.h"

#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace hv {

namespace {

bool isRemote(const std::optional<std::string>& name) { return name && name->rfind("http://", 0) == 0; }

// Without a configuration or a module no login is asked for.
bool needsLogin(const HVModuleModel* module) {
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  if (!config || !module) return false;
  return config->componentModuleWithId(module->moduleId, "userinfo") ||
         config->componentModuleWithId(module->moduleId, "messagelist");
}

}  // namespace

HVBottomNavigation::HVBottomNavigation(const ui::Rect& frame, std::vector<HVBottomNavigationItem> items)
    : ui::ImageView(frame), items_(std::move(items)) {
  setUserInteractionEnabled(true);
  setImage(ui::Image::named("fr_forum_main_bar_bg.png"));
  loadItems();
}

// The empty check avoids a division by zero; a 320-point bar with five items gives slots of 64.
double HVBottomNavigation::slotWidth() const { return items_.empty() ? 0 : width() / items_.size(); }

void HVBottomNavigation::loadItems() {
  const double slot = slotWidth();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item.model && item.model->type == "fastpost") {
      auto* unseen = new ui::Button();  // keeps the indexes aligned; never shown
      unseen->setHidden(true);
      addSubview(unseen);
      buttons_.push_back(unseen);
      // Kept for the owner, which places the publish button there: the third of five 64-point
      // slots starts at 128.
      fastpostX_ = slot * i;
      fastpostItem_ = item;
      continue;
    }
    auto* slotView = new ui::Button({slot * i, 0, slot, kHeight});
    addSubview(slotView);
    ui::Button* button = getButtonWithFrame({0, 0, 50, kHeight}, item);
    button->setTag(static_cast<int>(i));
    buttons_.push_back(button);
    slotView->addSubview(button);
    // The button is 50 wide whatever the slot; in a 64-point slot it runs from 7 to 57.
    button->setCenterX(slot / 2);
    // Only the highlight is set here. No block is installed yet during construction, so the owner
    // must select the matching page itself.
    if (!hilight_) changeButtonStyle(button);
  }
}

ui::Button* HVBottomNavigation::getButtonWithFrame(const ui::Rect& frame, const HVBottomNavigationItem& item) {
  auto* button = new ui::Button(frame);
  if (isRemote(item.normalImage)) {
    button->setBackgroundImageWithURL(*item.normalImage, ui::StateNormal);
    if (item.highlightImage) {
      button->setBackgroundImageWithURL(*item.highlightImage, ui::StateHighlighted);
      button->setBackgroundImageWithURL(*item.highlightImage, ui::StateSelected);
    }
  } else {
    button->setBackgroundImage(ui::Image::named(item.normalImage.value_or("")));
    button->setBackgroundImage(ui::Image::named(item.highlightImage.value_or("")), ui::StateHighlighted);
    button->setBackgroundImage(ui::Image::named(item.highlightImage.value_or("")), ui::StateSelected);
  }
  const std::string title = item.title.value_or("");
  for (unsigned state : {unsigned(ui::StateNormal), unsigned(ui::StateHighlighted), unsigned(ui::StateSelected)}) {
    button->setTitle(title, state);
  }
  button->setTitleEdgeInsets({0, 0, -33, 0});
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  button->setTitleColor(ui::Color::skin("fr_forum_mainbar_normal_color"));
  button->setTitleColor(ui::Color::skin("fr_forum_mainbar_press_color"), ui::StateHighlighted);
  button->setTitleColor(ui::Color::skin("fr_forum_mainbar_press_color"), ui::StateSelected);
  button->addAction([this](ui::Control& sender) { buttonDidSelected(sender.tag()); }, ui::TouchUpInside);
  return button;
}

// Keeps at most one button selected; there is no earlier one on the first call.
void HVBottomNavigation::changeButtonStyle(ui::Button* button) {
  if (hilight_) hilight_->setSelected(false);
  button->setSelected(true);
  hilight_ = button;
}

void HVBottomNavigation::buttonDidSelected(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  // The gate comes before any change, so when it stops the tap the old tab stays highlighted and
  // the block is not called.
  if (needsLogin(items_[index].model.get()) && HVNavigationHelper::cheakNeedLogin()) return;
  changeButtonStyle(buttons_[index]);
  if (selectedBlock_) selectedBlock_(index);
}

void HVBottomNavigation::selectedNav(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  buttons_[index]->setTag(index);
  buttonDidSelected(index);
}

}  // namespace hv
