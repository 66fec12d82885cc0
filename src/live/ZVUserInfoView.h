#pragma once
// The viewer card over the whole window: a dimmed backdrop and the card, which loads the user's forum profile,
// follows, mentions and closes with a tap beside it, its close button or a pull of more than 50 points.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/live/ZVUserInfoModel.h"
#include "core/HVOwner.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"

namespace hv {

class ZVUserInfoExtendView;

class ZVUserInfoView : public ui::View, public ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  using AtBlock = std::function<void(const ZVUserInfoModel&)>;
  static constexpr double kDefaultH = 232;
  static constexpr double kPullToClose = 50;

  // Opens a card over the window; nothing for the member's own uid. The card, or nullptr.
  static ZVUserInfoView* showUserInfoViewWithIcon(const std::string& icon, const std::string& name,
                                                  const std::string& info, const std::string& uid,
                                                  AtBlock atBlock = nullptr);

  ZVUserInfoView(const ui::Rect& frame, AtBlock atBlock);
  void setUserInfoWithIcon(const std::string& icon, const std::string& name, const std::string& info,
                           const std::string& uid, std::function<void()> suckBlock);
  void doAtCall();
  void dismiss();
  bool isOpenFrontLayer() const override { return !dismissing_; }
  void closeForBack() override { dismiss(); }
  void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& target) override;

  const std::string& uid() const { return uid_; }
  ZVUserInfoExtendView* inforView() const { return inforView_; }
  ui::ScrollView* contentView() const { return contentView_; }
  ui::Button* bgView() const { return bgView_; }

 private:
  void getData();
  static std::shared_ptr<ZVUserInfoModel> requestUserInfoWithUid(const std::string& uid);

  ui::Button* bgView_ = nullptr;
  ui::ScrollView* contentView_ = nullptr;
  ZVUserInfoExtendView* inforView_ = nullptr;
  std::function<void()> suckBlock_;
  AtBlock atBlock_;
  std::string uid_;
  std::optional<ZVUserInfoModel> uModel_;
  bool dismissing_ = false;
  HVOwner owner_;
};

}  // namespace hv
