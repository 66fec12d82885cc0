#include "framework/HVTopNavigationView.h"

#include <cmath>

#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Screen.h"

namespace hv {

HVTopNavigationView::HVTopNavigationView()
    : ui::View({0, 0, std::floor(ui::Screen::main().bounds().width()), kBarHeight}) {
  setBackgroundColor(ui::Color::skin("fr_forum_tabbar_press_color"));
  setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  title_ = new ui::Label({100, kStatusOffset, width() - 200, 44});
  title_->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  title_->setTextAlignment(ui::TextAlignment::Center);
  title_->setFont(ui::Font::boldSystemFont(19));
  addSubview(title_);
}

void HVTopNavigationView::setupInitAndNeedBackButton(bool needBack, Action action, std::shared_ptr<HVModuleModel> model,
                                                     std::optional<std::string> topTitle) {
  action_ = std::move(action);
  model_ = std::move(model);
  topTitle_ = topTitle.value_or("");
  if (model_) {
    title_->setText(model_->title.value_or(""));
    topTitle_ = model_->title.value_or("");
    if (needBack) addBackButton();
  } else {
    title_->setText(topTitle_);
    addBackButton();
  }
}

void HVTopNavigationView::setTitle(const std::string& title) {
  const auto* params = model_ ? model_->extParams.get() : nullptr;
  topTitle_ = params && !isEmpty(params->defaultTitle) ? *params->defaultTitle : title;
  title_->setText(topTitle_);
}

void HVTopNavigationView::addBackButton() {
  auto* back = new ui::Button({0, kStatusOffset, 44, 44});
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_n.png"));
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_h.png"), ui::StateHighlighted);
  back->addAction(
      [this](ui::Control& sender) {
        if (!presentControll_) {
          if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
        }
        if (action_) action_(&sender);
      },
      ui::TouchUpInside);
  addSubview(back);
}

}  // namespace hv
