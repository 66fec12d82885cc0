#pragma once
// What both renderings of a user centre do alike: load the member's centre and fill the header, the rows that
// open the member's lists and screens, the bar to befriend, follow and chat, the own centre's account menu
// (switch, log out) and another member's menu (blacklist, report). Each rendering lays its views out itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVUserCentModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class HVSelectChoiceListView;

class HVUserCentBase : public HVBaseComponentView {
  Q_OBJECT
 public:
  // Row codes, as tags of the row buttons.
  enum Row { Friends = 101, Follows, Fans, Albums, Topics, Replies, Favourites, Profile = 109, Messages, Settings,
             Drafts };

  explicit HVUserCentBase(const ui::Rect& frame);
  ~HVUserCentBase() override;

  void viewWillAppear(bool) override { reloadData(); }
  void reloadData();
  void setUserInforWithModel(const std::shared_ptr<HVUserCentModel>& model);
  void HomePageBottomItemsCall(int code);
  void doManage();
  void doBlackOrReport();

  bool ismyself() const { return ismyself_; }
  const std::string& uId() const { return uId_; }
  HVSelectChoiceListView* choiceListV() const { return choiceListV_; }
  ui::ImageView* userIconImageView() const { return userIconImageView_; }
  ui::Label* nickNameLab() const { return nickNameLab_; }

 protected:
  // The rows of the own or another's centre into `area`, from its top, each tapped row highlighted so.
  void addRows(ui::View& area, bool own, const ui::Color& pressed);
  // The five bar buttons standing on `bottom`, hidden until a reply says which show.
  void addActionButtons(double W, double bottom);
  void showActionBar(bool shown);
  void doEditButtonClickUp();
  // Where the gender icon goes once the name is laid out; the menus' top.
  virtual ui::Rect genderFrame() const = 0;
  virtual double menuTop() const = 0;
  // A tab's own centre has nothing under it to go back to once the member has logged out.
  virtual bool hasBackButton() const { return true; }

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
  unsigned load_ = 0;  // counts the loads: only the latest fills the page

  ui::ImageView* userIconImageView_ = nullptr;
  ui::Button* userInfoEditBtn_ = nullptr;
  ui::Label* nickNameLab_ = nullptr;
  ui::ImageView* sexImage_ = nullptr;
  ui::Label* scoreLab1_ = nullptr;
  ui::Label* scoreLab2_ = nullptr;
  ui::Label* levelVIew_ = nullptr;
  ui::ImageView* bottomView_ = nullptr;
  ui::Button* addFriendBtn_ = nullptr;
  ui::Button* delFriendBtn_ = nullptr;
  ui::Button* addFocusBtn_ = nullptr;
  ui::Button* delFocusBtn_ = nullptr;
  ui::Button* megBtn_ = nullptr;
  HVSelectChoiceListView* choiceListV_ = nullptr;

 private:
  void clearShown();
  void follow(int type);
  void blacklist(int type);
  void switchUser(const std::string& userName);
  void confirmLogout();
  void openMenu(std::vector<std::string> entries, std::function<void(const std::string&)> chosen);
  void onChangeUserLogin(const std::string& object);
};

// The own centre rule: no id, or the id is the current member's, both read as integers.
bool HVIsOwnUserId(const std::optional<std::string>& uid);

// A label in the system font (bold when asked) and colour.
ui::Label* userCentLabel(const ui::Rect& frame, double size, const ui::Color& colour, bool bold = false);
// Makes the label as wide as its text.
void fitUserCentLabel(ui::Label& label);

}  // namespace hv
