/*
 * Builds the card's views once and then fills and measures them for each user model. The
 * constructor lays out header, avatar, introduction, counters and bottom bar from the top down;
 * resetUserModel sets the contents, moves what depends on their size and lets place fit the card
 * around them. Follow and unfollow requests use the id of the model last set, and the bar changes
 * only after a successful reply. Closing and mentioning are handed to the owner's block by name.
 */
#include "live/ZVUserInfoExtendView.h"

#include "account/user/HVFocusTool.h"
#include "api/HVBaseModel.h"
#include "core/HVGlobal.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Animation.h"
#include "platform/Screen.h"
#include "widgets/HVImageHelpers.h"
#include "widgets/HVSmallLabels.h"

namespace hv {
namespace {

ui::Label* zvCardLabel(const ui::Rect& frame, const char* colorKey, double fontSize) {
  auto* label = new ui::Label(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(ZVSkinColorWithKeyWord(colorKey));
  label->setFont(ui::Font::systemFont(fontSize));
  return label;
}

// Screens wider than 375 points get the thinner line; one of exactly 375 gets 0.5. That is about
// one pixel at three and at two pixels per point.
double zvHairline() { return ZVScreenWidth() > 375 ? 0.33 : 0.5; }

}  // namespace

ZVUserInfoExtendBoxView::ZVUserInfoExtendBoxView(const ui::Rect& frame, const std::string& title) : ui::Button(frame) {
  setBackgroundColor(ui::Color::clear());
  numberLabel_ = zvCardLabel({0, 0, frame.width(), 20}, "video_detail_follow_color", 16);
  numberLabel_->setTextAlignment(ui::TextAlignment::Center);
  numberLabel_->setText("0");
  addSubview(numberLabel_);
  captionLabel_ = zvCardLabel({0, 20, frame.width(), 20}, "video_detail_box_name_color", 11);
  captionLabel_->setTextAlignment(ui::TextAlignment::Center);
  captionLabel_->setText(title);
  addSubview(captionLabel_);
}

ZVUserInfoExtendView::ZVUserInfoExtendView(const ui::Rect& frame, bool needAt) : ui::View(frame) {
  makeHeader();
  const double width = w();
  // Centred, and with a radius of half its 68 points the square becomes a circle. Starting at 56
  // under a header 90 high, it overlaps the header by 34, half its height.
  userAvatar_ = new ui::ImageView(ui::Rect{width / 2 - 34, 56, 68, 68});
  userAvatar_->setContentMode(ui::ContentMode::ScaleAspectFill);
  userAvatar_->setCornerRadius(34);
  userAvatar_->setBorderWidth(2);
  userAvatar_->setBorderColor(ui::Color::white());
  userAvatar_->setClipsToBounds(true);
  addSubview(userAvatar_);
  // Marks a followed user at the avatar's lower right corner. It is added to the card, since the
  // avatar clips its own subviews to the circle.
  avatarSign_ = new ui::ImageView(ui::Rect{userAvatar_->right() - 20, userAvatar_->bottom() - 20, 20, 20});
  avatarSign_->setImage(ui::Image::named("video_detail_box_icon5_n@2x.png"));
  avatarSign_->setHidden(true);
  addSubview(avatarSign_);
  introduceLabel_ = new HVUILabel(ui::Rect{25, userAvatar_->bottom() + 15, width - 50, 20});
  introduceLabel_->setBackgroundColor(ui::Color::clear());
  introduceLabel_->setTextColor(ZVSkinColorWithKeyWord("videi_detail_box_name_color"));
  introduceLabel_->setFont(ui::Font::systemFont(12));
  introduceLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(introduceLabel_);
  boxView_ = new ui::View(ui::Rect{0, introduceLabel_->bottom() + 20, width, 45});
  followBox_ = new ZVUserInfoExtendBoxView({0, 0, width / 2, 45}, "关注");
  fanBox_ = new ZVUserInfoExtendBoxView({width / 2, 0, width / 2, 45}, "粉丝");
  fanBox_->setTag(1);
  boxView_->addSubview(followBox_);
  boxView_->addSubview(fanBox_);
  addSubview(boxView_);
  makeFollowBar(needAt);
}

void ZVUserInfoExtendView::makeHeader() {
  const double width = w();
  auto* header = new ui::View(ui::Rect{0, 0, width, 90});
  header->setBackgroundColor(ZVSkinColorWithKeyWord("user_info_head_background_color"));
  closeBtn_ = new ui::Button(ui::Rect{width - 35, 0, 35, 35});
  closeBtn_->setBackgroundImage(ui::Image::named("video_detail_box_icon2_n@2x.png"));
  closeBtn_->setBackgroundImage(ui::Image::named("video_detail_box_icon2_h@2x.png"), ui::StateHighlighted);
  closeBtn_->addAction(owner_.guard([this](ui::Control&) {
                         // The card does not remove itself; without a block the button does
                         // nothing.
                         if (closeBlock_) closeBlock_("dismiss");
                       }),
                       ui::TouchUpInside);
  header->addSubview(closeBtn_);
  nameLabel_ = zvCardLabel({0, 10, width - 100, 20}, "user_name_color", 16);
  nameLabel_->setTextAlignment(ui::TextAlignment::Center);
  header->addSubview(nameLabel_);
  genderIcon_ = new ui::ImageView(ui::Rect{0, 14, 13, 13});
  genderIcon_->setImage(ui::Image::named("user_info_head_icon2@2x.png"));
  header->addSubview(genderIcon_);
  addSubview(header);
}

// Adds the button to followView_, which must exist before the first call.
ui::Button* ZVUserInfoExtendView::barButton(const ui::Rect& frame, const std::string& title, const char* colorKey) {
  auto* button = new ui::Button(frame);
  button->setTitle(title);
  button->titleLabel()->setFont(ui::Font::systemFont(17));
  button->setTitleColor(ZVSkinColorWithKeyWord(colorKey));
  button->setBackgroundImage(HVGetImageWithColor(ZVSkinColorWithKeyWord("list_item_background_normal_color")));
  button->setBackgroundImage(HVGetImageWithColor(ZVSkinColorWithKeyWord("list_item_background_selected_color")),
                             ui::StateHighlighted);
  followView_->addSubview(button);
  return button;
}

void ZVUserInfoExtendView::makeFollowBar(bool needAt) {
  const double width = w(), line = zvHairline();
  followView_ = new ui::View(ui::Rect{0, h() - 45, width, 45});
  followView_->setBackgroundColor(ui::Color::white());
  followView_->setAutoresizingMask(ui::FlexibleBottomMargin);
  // Follow and unfollow share this rectangle and take turns being visible. Without the mention
  // button they fill the whole width and atButton_ stays null.
  const ui::Rect half{0, 0, needAt ? width / 2 : width, 45};
  followButton_ = barButton(half, "关注", "video_detai_follow_normal_color");
  followButton_->addAction(owner_.guard([this](ui::Control&) { doFollow(); }), ui::TouchUpInside);
  unfollowButton_ = barButton(half, "取消关注", "video_detai_follow_selected_color");
  unfollowButton_->addAction(owner_.guard([this](ui::Control&) { unFollow(); }), ui::TouchUpInside);
  unfollowButton_->setHidden(true);
  if (needAt) {
    atButton_ = barButton({width / 2, 0, width / 2, 45}, "@ Ta", "video_detai_follow_selected_color");
    atButton_->addAction(owner_.guard([this](ui::Control&) {
                           if (closeBlock_) closeBlock_("doAt");
                         }),
                         ui::TouchUpInside);
    auto* divider = new ui::View(ui::Rect{0, 0, line, 45});
    divider->setBackgroundColor(ZVSkinColorWithKeyWord("line_color"));
    atButton_->addSubview(divider);
  }
  // Added after the buttons so that their backgrounds don't cover the line.
  auto* top = new ui::View(ui::Rect{0, 0, width, line});
  top->setBackgroundColor(ZVSkinColorWithKeyWord("line_color"));
  followView_->addSubview(top);
  addSubview(followView_);
}

void ZVUserInfoExtendView::resetUserModel(const ZVUserInfoModel& model, bool needAnimation) {
  uModel_ = model;
  userAvatar_->setImageWithURL(model.userIcon, ui::Image::named("user_info_head_bg@2x.png"));
  nameLabel_->setText(model.userNickname);
  // The name takes its natural width first; centring it and putting the icon 5 points after it
  // both depend on that width.
  nameLabel_->sizeToFit();
  nameLabel_->setX(w() / 2 - nameLabel_->w() / 2);
  const char* gender = model.userSex == "f"   ? "user_info_head_icon1@2x.png"
                       : model.userSex == "m" ? "user_info_head_icon2@2x.png"
                                              : nullptr;
  // Any value other than "f" or "m" clears the icon, including the one the header started with.
  genderIcon_->setImage(gender ? ui::Image::named(gender) : ui::Image());
  genderIcon_->setX(nameLabel_->right() + 5);
  if (!isEmpty(std::string_view(model.userDescrip))) introduceLabel_->setText(model.userDescrip, 2);
  // The counters follow the introduction's current height, and place reads their bottom edge, so
  // this must come before it.
  boxView_->setY(introduceLabel_->bottom() + 20);
  if (needAnimation) {
    // Only the card's frame and the bar's position change inside the animation; the contents above
    // are already in place.
    ui::Animation::animateWithSpring(0.6, 0, 0.8, 5, owner_.guard([this] { place(); }));
  } else {
    place();
  }
  followBox_->setNumberlText(std::to_string(model.followSize));
  fanBox_->setNumberlText(std::to_string(model.fanSize));
  if (model.isFollow) showFollowed(true);
}

// Centred on the screen, as high as its content.
void ZVUserInfoExtendView::place() {
  // The 70 points are the 45 of the bar and a gap of 25. With the introduction still 20 high, the
  // counters end at 224, the card is 294 high and the bar starts at 249.
  const double height = boxView_->bottom() + 70;
  // Centres by the screen's height, so the parent view has to start at the top of the screen. A
  // card 294 high on a screen of 667 starts at 186.5.
  setFrame({x(), ui::Screen::main().bounds().height() / 2 - height / 2, w(), height});
  followView_->setY(height - 45);
}

// Keeps the sign and the two buttons in step, so exactly one of the buttons shows.
void ZVUserInfoExtendView::showFollowed(bool followed) {
  avatarSign_->setHidden(!followed);
  followButton_->setHidden(followed);
  unfollowButton_->setHidden(!followed);
}

void ZVUserInfoExtendView::doFollow() {
  // Needs a model set before, for its id. A null or refused reply leaves the bar as it was, and a
  // successful one changes neither the fan count nor the stored model.
  HVFocusTool::start(uModel_.userId, HVFocusTool::Follow, owner_.guard([this](std::shared_ptr<HVBaseModel> reply) {
    if (reply && reply->rs) showFollowed(true);
  }));
}

void ZVUserInfoExtendView::unFollow() {
  HVFocusTool::start(uModel_.userId, HVFocusTool::Unfollow, owner_.guard([this](std::shared_ptr<HVBaseModel> reply) {
    if (reply && reply->rs) showFollowed(false);
  }));
}

}  // namespace hv
