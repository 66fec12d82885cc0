#pragma once
// The member's reward in the invitation activity: the amount not yet exchanged and the total earned, and two
// tabs that exchange the whole available amount for phone credit or for the forum's own credits.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/HVAwardModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

namespace hv {

class HVSegmentedControl;

// Phone credit: a mobile number and the exchange, offered only from the minimum amount on.
class HVConvertChargeView : public ui::View, private ui::TextFieldDelegate {
 public:
  HVConvertChargeView(const ui::Rect& frame, const HVAwardModel& model, std::string activityId);
  ~HVConvertChargeView() override;

  void convertBtnClick();
  ui::TextField* teleTextField() const { return teleTextField_; }
  ui::Button* convertButton() const { return convertButton_; }
  ui::Label* noteLabel() const { return noteLabel_; }
  ui::View* noteBox() const { return noteBox_; }
  ui::View* explainBox() const { return explainBox_; }
  const std::string& activityId() const { return activityId_; }

 private:
  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange, const std::string& text) override;

  std::string activityId_;
  ui::TextField* teleTextField_ = nullptr;
  ui::Button* convertButton_ = nullptr;
  ui::Label* noteLabel_ = nullptr;
  ui::View* noteBox_ = nullptr;
  ui::View* explainBox_ = nullptr;
  HVOwner owner_;
};

// Forum credits: the available amount times the exchange ratio, exchanged whole, one request at a time; no
// minimum.
class HVConvertSliverView : public ui::View {
 public:
  HVConvertSliverView(const ui::Rect& frame, const HVAwardModel& model, std::string activityId);

  void convertBtnClick();
  ui::Label* creditsLabel() const { return creditsLabel_; }
  ui::Button* convertButton() const { return convertButton_; }
  const std::string& activityId() const { return activityId_; }
  // The credits an amount buys: nothing when either is no whole number or the product leaves 64 bits.
  static std::optional<std::int64_t> credits(const std::string& amount, const std::string& ratio);

 private:
  std::string activityId_;
  ui::Label* creditsLabel_ = nullptr;
  ui::Button* convertButton_ = nullptr;
  HVOwner owner_;
};

class HVMyAwardComponentView : public HVBaseComponentView {
 public:
  explicit HVMyAwardComponentView(const ui::Rect& frame);

  // Keeps the activity id and asks the site for the member's reward.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void segmentedControlChangedValue(int index);

  const std::shared_ptr<HVAwardModel>& awardModel() const { return awardModel_; }
  HVSegmentedControl* tabs() const { return tabs_; }
  HVConvertChargeView* chargeView() const { return chargeView_; }
  HVConvertSliverView* sliverView() const { return sliverView_; }

 private:
  void loadData();
  void initContentView();

  std::string activityId_;
  std::shared_ptr<HVAwardModel> awardModel_;
  HVSegmentedControl* tabs_ = nullptr;
  HVConvertChargeView* chargeView_ = nullptr;
  HVConvertSliverView* sliverView_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
