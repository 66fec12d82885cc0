/*
 * Lays out a user centre inside a container that draws the top bar itself. The constructor builds
 * the views that are the same for each member; setComponetElement then reads the member's id,
 * settles whether the centre is the own one and adds the rows to suit. getTopBarButtonModel
 * depends on that answer, so the element has to be set before the bar is asked for. The type
 * string it puts on the button comes back through topNavBarButtonClick and picks the menu.
 */
#include "account/user/HVUserCentCellComponentView.h"

#include "core/HVGlobal.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Screen.h"

namespace hv {

namespace {

constexpr const char* kManage = "manage";
constexpr const char* kMore = "more";

}  // namespace

HVUserCentCellComponentView::HVUserCentCellComponentView(const ui::Rect& frame) : HVUserCentBase(frame) {
  const double W = ui::Screen::main().bounds().width(), H = frame.height();
  auto* background = new ui::ImageView(bounds());
  background->setImage(ui::Image::named("fr_forum_bg1"));
  addSubview(background);
  scrollView_ = new ui::ScrollView(ui::Rect{0, 0, W, H});
  addSubview(scrollView_);
  // The card is added to scrollView_ at the end of this call, so the scroll view has to exist
  // first.
  loadUserInfoView(W);
  tableView_ = new ui::View(ui::Rect{0, 126, W, 544});
  scrollView_->addSubview(tableView_);
  // A child of this view and not of the scroll view, so it stays put, drawn over the rows that
  // pass under it. With H at 500 it covers 462 to 500.
  bottomView_ = new ui::ImageView(ui::Rect{0, H - 38, W, 38});
  bottomView_->setImage(ui::Image::named("fr_forum_personal_bottom_bar_bg"));
  addSubview(bottomView_);
  addActionButtons(W, H);
}

void HVUserCentCellComponentView::loadUserInfoView(double W) {
  auto* userView = new ui::View(ui::Rect{0, 0, W, 126});
  auto* header = new ui::ImageView(ui::Rect{0, 16, W, 89});
  header->setImage(ui::Image::named("fr_forum_bg3"));
  userIconImageView_ = new ui::ImageView(ui::Rect{14, 28, 65, 65});
  userIconImageView_->setCornerRadius(3);
  userIconImageView_->setClipsToBounds(true);
  userIconImageView_->setImage(ui::Image::named("fr_forum_head.png"));
  // Shares the avatar's frame and is added after it, so it lies on top and takes the taps meant
  // for the picture.
  userInfoEditBtn_ = new ui::Button(userIconImageView_->frame());
  userInfoEditBtn_->addAction([this](ui::Control&) { doEditButtonClickUp(); }, ui::TouchUpInside);
  // Starts with no width. genderFrame measures from the right edge of the name, so a name 60 wide
  // puts the icon at 92 + 60 + 9 = 161.
  nickNameLab_ = userCentLabel({92, 30, 0, 18}, 16, ui::Color::skin("fr_forum_text4_normal_color"), true);
  sexImage_ = new ui::ImageView(ui::Rect{92, 30, 16, 16});
  scoreLab1_ = userCentLabel({92, 54, 0, 15}, 12, ui::Color::fromHexString("#adadad"));
  scoreLab2_ = userCentLabel({92, 54, 0, 15}, 12, ui::Color::fromHexString("#adadad"));
  levelVIew_ = userCentLabel({92, 74, 0, 12}, 12, ui::Color::skin("fr_forum_user_level_color"));
  for (ui::View* v : std::initializer_list<ui::View*>{header, userIconImageView_, userInfoEditBtn_, nickNameLab_,
                                                      sexImage_, scoreLab1_, scoreLab2_, levelVIew_})
    userView->addSubview(v);
  scrollView_->addSubview(userView);
}

void HVUserCentCellComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // A missing element or id leaves uId_ empty and hands on nullopt, which counts as the own
  // centre.
  uId_ = element && element->uid ? *element->uid : "";
  ismyself_ = HVIsOwnUserId(element ? element->uid : std::nullopt);
  userInfoEditBtn_->setHidden(!ismyself_);
  addRows(*tableView_, ismyself_, ui::Color::skin("fr_forum_card_bg_press_color"));
  showActionBar(!ismyself_);
  const double W = ui::Screen::main().bounds().width();
  // The table ends at 126 + 544 = 670. A view shorter than that gets a fixed 690, which leaves 20
  // below the table; a taller one scrolls 20 past the screen's height.
  scrollView_->setContentSize({W, h() < 670 ? 690 : ui::Screen::main().bounds().height() + 20});
}

std::shared_ptr<HVModuleModel> HVUserCentCellComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  auto button = std::make_shared<HVComponentModel>();
  if (ismyself_) {
    // A title set on the element wins over the standard one, but just for the own centre.
    const auto configured = element() && element()->model ? element()->model->title : std::nullopt;
    module->title = configured ? configured : HVLocalizedString("usercenter_my_center");
    button->title = HVLocalizedString("usercenter_my_manage");
    button->type = kManage;
    button->style = "default";
  } else {
    module->title = HVLocalizedString("usercenter_ta_center");
    button->icon = "fr_forum_top_bar_button5";
    button->type = kMore;
  }
  module->rightTopbarList.push_back(button);
  return module;
}

void HVUserCentCellComponentView::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  if (!model) return;
  if (model->type == kManage) doManage();
  if (model->type == kMore) doBlackOrReport();
}

}  // namespace hv
