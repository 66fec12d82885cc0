#pragma once
#include <memory>

#include "account/platform/HVPlatformIdentity.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

namespace hv {

// A QQ or WeChat identity without a forum account: bind it to an existing account by its name and password
// (which logs in), or go on to make a new account for it.
class HVPlatformBindComponentView : public HVBaseComponentView,
                                    public ui::TextFieldDelegate,
                                    private ui::ScrollViewDelegate {
  Q_OBJECT
 public:
  explicit HVPlatformBindComponentView(const ui::Rect& frame);

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void DoBind();
  void doRegister();
  const HVPlatformIdentity& identity() const { return identity_; }

  void textFieldDidBeginEditing(ui::TextField& field) override;

 private:
  void initBindView(double W);
  // Moving the form puts the keyboard away.
  void scrollViewDidScroll(ui::ScrollView&) override;

  HVOwner owner_;
  HVPlatformIdentity identity_;
  ui::ScrollView* scroll_ = nullptr;
  ui::TextField* userNameField_ = nullptr;
  ui::TextField* passWordField_ = nullptr;
  ui::Button* bindButton_ = nullptr;
  bool binding_ = false;
};

}  // namespace hv
