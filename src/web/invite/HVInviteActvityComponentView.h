#pragma once
// The invitation activity: its reward, dates and sponsor, a link to its rules, two ways to invite (a WeChat
// message, or a code shown face to face), a field for a friend's code and the member's own code. The page is
// built once, from the site's first good answer.
#include <memory>
#include <string>

#include "api/HVInviteModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

namespace hv {

class HVInviteActvityComponentView : public HVBaseComponentView, private ui::TextFieldDelegate {
 public:
  enum InviteTag { WeChatTag = 1, FaceToFaceTag = 2 };

  explicit HVInviteActvityComponentView(const ui::Rect& frame);
  ~HVInviteActvityComponentView() override;

  // Keeps the activity id and asks the site for the activity.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;

  void infoBtnClick();
  void buttonOnClick(int tag);
  void commitBtnClickWith();
  void awardBtnClick();
  void loginBtnClick();

  // The rules page: "http://" goes in front of an address without a web scheme.
  static std::string rulesAddress(const std::string& rule);
  // The address a WeChat invitation shares: the site's own one, else its download page.
  static std::string shareAddress(const HVInviteModel& model);

  const std::shared_ptr<HVInviteModel>& model() const { return model_; }
  ui::ScrollView* scrollView() const { return scrollView_; }
  ui::Label* dateLab() const { return dateLab_; }
  ui::View* firstCard() const { return firstCard_; }
  ui::Button* weChatRow() const { return weChatRow_; }
  ui::TextField* validateTextField() const { return validateTextField_; }
  ui::Button* commitButton() const { return commitButton_; }
  ui::Label* myCodeLabel() const { return myCodeLabel_; }

 private:
  void loadData();
  void initContentView();
  ui::View* buildFirstCard(double top);
  ui::View* buildSecondCard(double top);
  ui::Button* inviteRow(double top, double width, InviteTag tag, const char* icon, const char* title);
  void applyFieldState(bool loggedIn);
  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange, const std::string& text) override;

  std::string activityID_;
  std::shared_ptr<HVInviteModel> model_;
  ui::ScrollView* scrollView_ = nullptr;
  ui::Label* dateLab_ = nullptr;
  ui::View* firstCard_ = nullptr;
  ui::Button* weChatRow_ = nullptr;
  ui::TextField* validateTextField_ = nullptr;
  ui::Button* commitButton_ = nullptr;
  ui::Label* myCodeLabel_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
