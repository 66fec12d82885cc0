/*
 * Declares a card that is built once and can be filled again with another user's model. The owner
 * sets a block to hear the close and mention taps, then passes a model, which also supplies the id
 * for follow requests. The accessors hand out the card's own views, whose positions are worked out
 * again with each model.
 */
#pragma once
// The viewer card itself: header with close, name and gender, the round avatar, an introduction, the follow
// and fan counters, and the bottom bar with follow or unfollow and, when asked, the mention button.
#include <functional>
#include <string>

#include "api/live/ZVUserInfoModel.h"
#include "core/HVOwner.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class HVUILabel;

// One counter: the number over its caption.
class ZVUserInfoExtendBoxView : public ui::Button {
  Q_OBJECT

 public:
  // The captions are fixed here, and the number reads "0" until a model arrives.
  ZVUserInfoExtendBoxView(const ui::Rect& frame, const std::string& title);
  void setNumberlText(const std::string& text) { numberLabel_->setText(text); }
  ui::Label* numberLabel() const { return numberLabel_; }
  ui::Label* captionLabel() const { return captionLabel_; }

 private:
  ui::Label* numberLabel_;
  ui::Label* captionLabel_;
};

class ZVUserInfoExtendView : public ui::View {
  Q_OBJECT

 public:
  // "dismiss" or "doAt".
  using CloseBlock = std::function<void(const std::string&)>;

  // The frame's width and left edge stay; its top and height are replaced when a model is set.
  ZVUserInfoExtendView(const ui::Rect& frame, bool needAt);
  void setUserInfoExtendViewBlock(CloseBlock block) { closeBlock_ = std::move(block); }
  // The animation flag affects only how the card reaches its new frame.
  void resetUserModel(const ZVUserInfoModel& model, bool needAnimation);
  void doFollow();
  void unFollow();

  const ZVUserInfoModel& uModel() const { return uModel_; }
  ui::Button* closeBtn() const { return closeBtn_; }
  ui::Label* nameLabel() const { return nameLabel_; }
  ui::ImageView* genderIcon() const { return genderIcon_; }
  ui::ImageView* userAvatar() const { return userAvatar_; }
  ui::ImageView* avatarSign() const { return avatarSign_; }
  ui::Button* followButton() const { return followButton_; }
  ui::Button* unfollowButton() const { return unfollowButton_; }
  // Null when the card was made without needAt.
  ui::Button* atButton() const { return atButton_; }
  ZVUserInfoExtendBoxView* followBox() const { return followBox_; }
  ZVUserInfoExtendBoxView* fanBox() const { return fanBox_; }
  ui::View* boxView() const { return boxView_; }

 private:
  void makeHeader();
  void makeFollowBar(bool needAt);
  ui::Button* barButton(const ui::Rect& frame, const std::string& title, const char* colorKey);
  // Call once the counters have their final position, since the card's height comes from them.
  void place();
  void showFollowed(bool followed);

  ui::Button* closeBtn_ = nullptr;
  ui::Label* nameLabel_ = nullptr;
  ui::ImageView* genderIcon_ = nullptr;
  ui::ImageView* userAvatar_ = nullptr;
  ui::ImageView* avatarSign_ = nullptr;
  HVUILabel* introduceLabel_ = nullptr;
  ui::View* boxView_ = nullptr;
  ZVUserInfoExtendBoxView* followBox_ = nullptr;
  ZVUserInfoExtendBoxView* fanBox_ = nullptr;
  ui::View* followView_ = nullptr;
  ui::Button* followButton_ = nullptr;
  ui::Button* unfollowButton_ = nullptr;
  ui::Button* atButton_ = nullptr;
  CloseBlock closeBlock_;
  // A copy of the model last set; doFollow and unFollow read the user id from it.
  ZVUserInfoModel uModel_;
  // Declared last and so destroyed first, before the block and the model that the guarded
  // callbacks use.
  HVOwner owner_;
};

}  // namespace hv
