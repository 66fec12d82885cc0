#pragma once
#include <memory>
#include <string>
#include <vector>

#include "api/HVUserCentModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace hv {

class HVSelectChoiceListView;

// A user centre under the container's bar: the header (avatar, name, gender, two credit lines, level), rows
// that open the member's lists and screens, and for another member a bar to befriend, follow and chat. The own
// centre's "manage" menu switches account or logs out; another's "more" menu blacklists or reports.
class HVUserCentCellComponentView : public HVBaseComponentView {
  Q_OBJECT
 public:
  // Row codes, as tags of the row buttons.
  enum Row { Friends = 101, Follows, Fans, Albums, Topics, Replies, Favourites, Profile = 109, Messages, Settings,
             Drafts };

  explicit HVUserCentCellComponentView(const ui::Rect& frame);
  ~HVUserCentCellComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;
  void viewWillAppear(bool) override { reloadData(); }

  void reloadData();
  void setUserInforWithModel(const std::shared_ptr<HVUserCentModel>& model);
  void HomePageBottomItemsCall(int code);
  void doManage();
  void doBlackOrReport();

  bool ismyself() const { return ismyself_; }
  const std::string& uId() const { return uId_; }
  HVSelectChoiceListView* choiceListV() const { return choiceListV_; }

 private:
  void loadUserInfoView(double W);
  void loadBottomView(double W, double H);
  void addRows(bool own);
  void clearShown();
  void doEditButtonClickUp();
  void follow(int type);
  void blacklist(int type);
  void switchUser(const std::string& userName);
  void confirmLogout();
  void openMenu(std::vector<std::string> entries, std::function<void(const std::string&)> chosen);
  void onChangeUserLogin(const std::string& object);

  HVOwner owner_;
  std::string uId_;
  bool ismyself_ = false;
  bool type_ = false;
  std::shared_ptr<HVUserCentModel> model_;
  std::vector<std::string> changeUserArr_;
  std::string singleChoiceStr_;
  std::string emailStr_;
  std::string sex_ = "0";
  double BottomItemsHight_ = 0;

  ui::ScrollView* scrollView_ = nullptr;
  ui::ImageView* userIconImageView_ = nullptr;
  ui::Button* userInfoEditBtn_ = nullptr;
  ui::Label* nickNameLab_ = nullptr;
  ui::ImageView* sexImage_ = nullptr;
  ui::Label* scoreLab1_ = nullptr;
  ui::Label* scoreLab2_ = nullptr;
  ui::Label* levelVIew_ = nullptr;
  ui::View* tableView_ = nullptr;
  ui::ImageView* bottomView_ = nullptr;
  ui::Button* addFriendBtn_ = nullptr;
  ui::Button* delFriendBtn_ = nullptr;
  ui::Button* addFocusBtn_ = nullptr;
  ui::Button* delFocusBtn_ = nullptr;
  ui::Button* megBtn_ = nullptr;
  HVSelectChoiceListView* choiceListV_ = nullptr;
};

// The own centre rule: no id, or the id is the current member's, both read as integers.
bool HVIsOwnUserId(const std::optional<std::string>& uid);

}  // namespace hv
