/*
 * Builds a user centre that fills the page and draws its own top bar. loadView does the work in
 * one pass: it settles the page's size and whose centre it is, then stacks the header picture, the
 * clipped scroll view with info panel and rows, the top bar and the bottom bar, later ones lying
 * over earlier ones. After that scrollViewDidScroll moves or stretches the picture, which sits
 * outside the scroll view and would not follow it otherwise.
 */
#include "account/user/HVUserCentComponentView.h"

#include <algorithm>

#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

namespace hv {

namespace {

constexpr double kStatusBar = 20;
constexpr double kBarHeight = 38;
// 20 + 38 = 58, the same figure that menuTop returns in the header, so a change to either height
// has to be carried over there.
constexpr double kBarBottom = kStatusBar + kBarHeight;

// The button comes back with no action and no parent; the caller adds both.
ui::Button* barButton(const ui::Rect& frame, const char* normal, const char* highlighted) {
  auto* button = new ui::Button(frame);
  button->setBackgroundImage(ui::Image::named(normal));
  button->setBackgroundImage(ui::Image::named(highlighted), ui::StateHighlighted);
  return button;
}

}  // namespace

HVUserCentComponentView::HVUserCentComponentView(const ui::Rect& frame) : HVUserCentBase(frame) {}

HVUserCentComponentView::~HVUserCentComponentView() {
  // The scroll view is a child that the base classes still hold when this part of the object is
  // gone, so it must not call back here. It is null if loadView never ran.
  if (scrollView_) scrollView_->setDelegate(nullptr);
}

void HVUserCentComponentView::loadView() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const double W = screen.width();
  // A screen 568 high gives a page of 518 when there is no back button.
  const double H = screen.height() - (needBackBtn_ ? 0 : kShortening);
  setFrame({x(), y(), W, H});
  setContentsImage(ui::Image::named("fr_forum_bg1.png"));
  // Settled before anything is built, because the picture, the rows, the title, the right-hand
  // button and the bottom bar all depend on it.
  ismyself_ = HVIsOwnUserId(uId_);

  changeSizeTopView_ = new ui::ImageView(ui::Rect{0, 0, W, kHeaderHeight});
  changeSizeTopView_->setClipsToBounds(true);
  changeSizeTopView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  changeSizeTopView_->setImage(ui::Image::named(ismyself_ ? "fr_forum_personal_bg2" : "fr_forum_personal_bg1"));
  addSubview(changeSizeTopView_);
  // What scrolls up passes under the bar, not through it: the page's view of the scroll view begins below the
  // bar, while the scroll view itself keeps the page's frame.
  auto* belowBar = new ui::View(ui::Rect{0, kBarBottom, W, H - kBarBottom});
  belowBar->setClipsToBounds(true);
  addSubview(belowBar);
  // The offset cancels the container's own: 58 - 58 = 0. At rest a y inside the content is
  // therefore the same y on the page, and kItemsTop can be used as it is.
  scrollView_ = new ui::ScrollView(ui::Rect{0, -kBarBottom, W, H});
  // Set after changeSizeTopView_ exists, since scrollViewDidScroll uses that view without a null
  // check.
  scrollView_->setDelegate(this);
  belowBar->addSubview(scrollView_);
  auto* content = new ui::View(ui::Rect{0, 0, W, kContentHeight});
  scrollView_->addSubview(content);
  loadInfoPanel(*content, W);
  // Has no height yet, because BottomItemsHight_ is read only after addRows has run.
  auto* items = new ui::View(ui::Rect{0, kItemsTop, W, 0});
  content->addSubview(items);
  addRows(*items, ismyself_, ui::Color::fromHexString("#F0F8FF"));
  // Every row takes taps: the area and the content reach down to the last.
  items->setFrame({0, kItemsTop, W, BottomItemsHight_});
  // Rows 400 high need 246 + 400 = 646; rows 300 high end at 546, so the minimum of 588 holds.
  content->setFrame({0, 0, W, std::max(kContentHeight, kItemsTop + BottomItemsHight_)});

  loadTopBar(W);
  bottomView_ = new ui::ImageView(ui::Rect{0, H - 38, W, 38});
  bottomView_->setImage(ui::Image::named("fr_forum_bg3"));
  addSubview(bottomView_);
  addActionButtons(W, H);
  type_ = !ismyself_;
  showActionBar(!ismyself_);
  userInfoEditBtn_->setHidden(!ismyself_);

  // Either way the base exceeds the screen's height, so the page can always scroll. At 568 the own
  // centre gets 588 + 120 = 708 and another's 668; at 667 both get 747. Longer rows raise it
  // further.
  const double base = kContentHeight > screen.height() ? kContentHeight + (ismyself_ ? 120 : 80) : screen.height() + 80;
  scrollView_->setContentSize({W, std::max(base, kItemsTop + BottomItemsHight_)});
}

void HVUserCentComponentView::loadInfoPanel(ui::View& content, double W) {
  auto* panel = new ui::View(ui::Rect{0, kStatusBar, W, 218});
  // The white band covers 170 to 218 of the panel. The avatar, 134 to 209, straddles its upper
  // edge; the name lies above it on the picture, hence white text with a dark shadow, and the
  // credits and level lie on the band.
  auto* band = new ui::View(ui::Rect{0, 170, W, 48});
  band->setBackgroundColor(ui::Color::white());
  userIconImageView_ = new ui::ImageView(ui::Rect{18, 134, 75, 75});
  userIconImageView_->setCornerRadius(3);
  userIconImageView_->setClipsToBounds(true);
  userIconImageView_->setImage(ui::Image::named("fr_forum_head.png"));
  userInfoEditBtn_ = new ui::Button(userIconImageView_->frame());
  userInfoEditBtn_->addAction([this](ui::Control&) { doEditButtonClickUp(); }, ui::TouchUpInside);
  nickNameLab_ = userCentLabel({103, 144, 0, 18}, 16, ui::Color::white(), true);
  nickNameLab_->setShadowColor(ui::Color::fromWhite(0));
  nickNameLab_->setShadowOffset({0, 1});
  // Only a starting place, on top of the still empty name; genderFrame gives the final one, 18
  // square and 9 to the right of the name.
  sexImage_ = new ui::ImageView(ui::Rect{103, 144, 16, 16});
  scoreLab1_ = userCentLabel({103, 179, 0, 15}, 12, ui::Color::fromHexString("#adadad"));
  scoreLab2_ = userCentLabel({103, 179, 0, 15}, 12, ui::Color::fromHexString("#adadad"));
  levelVIew_ = userCentLabel({103, 195, 0, 15}, 12, ui::Color::skin("fr_forum_user_level_color"));
  for (ui::View* v : std::initializer_list<ui::View*>{band, userIconImageView_, userInfoEditBtn_, nickNameLab_,
                                                      sexImage_, scoreLab1_, scoreLab2_, levelVIew_})
    panel->addSubview(v);
  content.addSubview(panel);
}

void HVUserCentComponentView::loadTopBar(double W) {
  auto* bar = new ui::View(ui::Rect{0, kStatusBar, W, kBarHeight});
  auto* back = barButton({0, 0, 38, 38}, "fr_forum_top_bar_button1_n.png", "fr_forum_top_bar_button1_h.png");
  back->addAction([this](ui::Control&) { doBackButtonClickUp(); }, ui::TouchUpInside);
  back->setBackButton(true);
  // Hidden, not left out: the page without a back button still builds it.
  back->setHidden(!needBackBtn_);
  auto* title = userCentLabel({(W - 120) / 2, 0, 120, kBarHeight}, 17, ui::Color::skin("fr_forum_topbar_title_color"),
                              true);
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setShadowColor(ui::Color::fromWhite(0.5));
  title->setShadowOffset({0.5, 0.5});
  title->setText(HVLocalizedString(ismyself_ ? "usercenter_my_center" : "usercenter_ta_center"));
  for (ui::View* v : std::initializer_list<ui::View*>{back, title}) bar->addSubview(v);
  if (ismyself_) {
    // Ends 2 short of the right edge, as the other centre's button does: W - 70 + 68 and W - 40 +
    // 38.
    auto* manage = new ui::Button(ui::Rect{W - 70, 0, 68, kBarHeight});
    manage->setTitle(HVLocalizedString("usercenter_my_manage"));
    manage->titleLabel()->setFont(ui::Font::systemFont(15));
    manage->setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
    manage->addAction([this](ui::Control&) { doManage(); }, ui::TouchUpInside);
    bar->addSubview(manage);
  } else {
    auto* more = barButton({W - 40, 0, 38, 38}, "fr_forum_top_bar_button5_n.png", "fr_forum_top_bar_button5_h.png");
    more->addAction([this](ui::Control&) { doBlackOrReport(); }, ui::TouchUpInside);
    bar->addSubview(more);
  }
  addSubview(bar);
}

// Scrolling up by 100 moves the picture to -100, and from 172 on it stops at 58 - 230 = -172.
// Pulling down by 40 makes it 230 + 40 = 270 high, and the aspect fill enlarges the image to
// match.
void HVUserCentComponentView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double offset = scrollView.contentOffset().y;
  const ui::Rect header = changeSizeTopView_->frame();
  if (offset > 0) {
    // Its foot stays behind the bar, so the bar's title keeps its picture.
    const double top = std::max(-offset, kBarBottom - kHeaderHeight);
    // The height is set again too, since an earlier pull may have left the picture stretched.
    changeSizeTopView_->setFrame({header.x(), top, header.width(), kHeaderHeight});
  } else {
    changeSizeTopView_->setFrame({header.x(), header.y(), header.width(), kHeaderHeight - offset});
  }
}

void HVUserCentComponentView::doBackButtonClickUp() {
  // Without a navigation controller the tap does nothing.
  if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace hv
