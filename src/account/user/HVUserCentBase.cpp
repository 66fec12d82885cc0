/*
 * Runs a member's page, one's own or another's: it builds the rows and buttons, loads the member
 * in uId_ and turns the reply into labels, button states and menu texts. reloadData numbers its
 * requests through load_, so only the newest reply gets to setUserInforWithModel. ismyself_ marks
 * the own centre, while type_ is worked out anew from the ids with each reply. The labels,
 * pictures and action buttons are used without null checks, so they must exist before a reply or a
 * logout arrives. Taps on rows and menus end in navigation, a relation request, an account switch
 * or the logout.
 */
#include "account/user/HVUserCentBase.h"

#include <cmath>

#include "account/user/HVFocusTool.h"
#include "api/HVLoginService.h"
#include "api/HVUserCentService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "platform/AlertView.h"
#include "platform/Screen.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hv {

namespace {

// The code is both the button's tag and the value HomePageBottomItemsCall switches on, so a new
// row needs a case there as well.
struct RowKind {
  const char* ownKey;
  const char* otherKey;  // nullptr: only in the own centre
  const char* icon;
  int code;
};

// nullptr rows are the 10-point gaps between groups.
const std::vector<const RowKind*>& rows() {
  static const RowKind profile{"usercenter_my_profile", "usercenter_ta_profile", "fr_forum_personal_icon3_n.png", 109};
  static const RowKind album{"usercenter_my_album", "usercenter_ta_album", "fr_forum_personal_icon7_n.png", 104};
  static const RowKind friends{"usercenter_my_friend", nullptr, "fr_forum_personal_icon4_n.png", 101};
  static const RowKind follows{"usercenter_my_focus", "usercenter_ta_focus", "fr_forum_personal_icon5_n.png", 102};
  static const RowKind fans{"usercenter_my_fans", "usercenter_ta_fans", "fr_forum_personal_icon6_n.png", 103};
  static const RowKind messages{"usercenter_my_message", nullptr, "fr_forum_personal_icon21_n.png", 110};
  static const RowKind topics{"usercenter_my_pulish", "usercenter_ta_pulish", "fr_forum_personal_icon8_n.png", 105};
  static const RowKind replies{"usercenter_my_reply", "usercenter_ta_reply", "fr_forum_personal_icon9_n.png", 106};
  static const RowKind favourites{"usercenter_my_favor", nullptr, "fr_forum_personal_icon10_n.png", 107};
  static const RowKind drafts{"usercenter_my_draftBox", nullptr, "fr_forum_personal_icon27_n.png", 112};
  static const RowKind settings{"usercenter_my_setting", nullptr, "fr_forum_personal_icon19_n.png", 111};
  // This order is the order on the screen, for the own centre and for another member's page alike.
  static const std::vector<const RowKind*> all{&profile, &album,  nullptr,     &friends, &follows, &fans,
                                               nullptr,  &messages, &topics, &replies, &favourites, &drafts,
                                               nullptr,  &settings};
  return all;
}

// Wraps the text as a JSON value so that ids are turned into numbers by integerOf. Missing text
// gives 0.
std::int64_t asInteger(const std::optional<std::string>& text) {
  if (!text) return 0;
  const boost::json::value value(*text);
  return integerOf(&value);
}

// A missing value, or one without text, becomes an empty string, so labels can take the result
// unchecked.
std::string text(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value).value_or("") : "";
}

// Shows the reply's message for success and failure alike, and stays silent when no reply came.
void toast(const std::shared_ptr<HVBaseModel>& model) {
  if (model) HVAlertViewShowWithTitleAutoDismiss(model->errorInfo.value_or(""), 1);
}

}  // namespace

ui::Label* userCentLabel(const ui::Rect& frame, double size, const ui::Color& colour, bool bold) {
  auto* label = new ui::Label(frame);
  label->setFont(bold ? ui::Font::boldSystemFont(size) : ui::Font::systemFont(size));
  label->setTextColor(colour);
  return label;
}

// Rounds the width up so that the last letter is not cut: 63.2 becomes 64. Origin and height stay,
// and 1000 points is the widest room offered to the text.
void fitUserCentLabel(ui::Label& label) {
  const auto size = label.sizeThatFits({1000, label.h()});
  label.setFrame({label.x(), label.y(), std::ceil(size.width), label.h()});
}

// A missing or empty id counts as one's own.
bool HVIsOwnUserId(const std::optional<std::string>& uid) {
  return !uid || uid->empty() || asInteger(uid) == asInteger(HVUserData::sharedInstance().currentUserValue("uid"));
}

HVUserCentBase::HVUserCentBase(const ui::Rect& frame) : HVBaseComponentView(frame) {
  // The destructor removes the observer under the same this; the guard covers the callback, which
  // uses the view.
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
      this, owner_.guard([this](const HVNotification& n) { onChangeUserLogin(n.object.value_or("")); }));
}

HVUserCentBase::~HVUserCentBase() { HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(this); }

// BottomItemsHight_ is the running top edge and is not reset here, so rows go below whatever it
// already counts. Starting from 0, the full own list has 11 rows and 3 gaps, 11 * 44 + 3 * 10 =
// 514 points. Another member's has 6 rows and 2 gaps, 284, as the last gap has no row after it.
void HVUserCentBase::addRows(ui::View& area, bool own, const ui::Color& pressed) {
  const auto config = HVAppGlobals::shared().globalConfigModel();
  // Without a configuration the message row is left out.
  const bool messages = config && config->isShowMessagelist;
  const double W = area.w(), line = ui::Screen::main().hairline();
  bool gap = false;
  for (const RowKind* kind : rows()) {
    if (!kind) {
      gap = true;
      continue;
    }
    if (!own && !kind->otherKey) continue;
    if (kind->code == Messages && !messages) continue;
    // A gap stands only between two rows.
    if (gap) BottomItemsHight_ += 10;
    gap = false;
    auto* row = new ui::View(ui::Rect{0, BottomItemsHight_, W, 44});
    row->setBackgroundColor(ui::Color::white());
    auto* button = new ui::Button(row->bounds());
    button->setTag(kind->code);
    button->setBackgroundImage(HVGetImageWithColor(pressed), ui::StateHighlighted);
    button->addAction([this, code = kind->code](ui::Control&) { HomePageBottomItemsCall(code); }, ui::TouchUpInside);
    auto* icon = new ui::ImageView(ui::Rect{22, 9, 23, 23});
    icon->setImage(bundleImageImageName(kind->icon));
    auto* title = userCentLabel({69, 14, 200, 16}, 16, ui::Color::fromHexString("#333333"));
    title->setText(HVLocalizedString(own ? kind->ownKey : kind->otherKey));
    auto* arrow = new ui::ImageView(ui::Rect{W - 36, 15, 14, 14});
    arrow->setImage(ui::Image::named("fr_forum_personal_icon12_n.png"));
    auto* separator = new ui::View(ui::Rect{0, 44 - line, W, line});
    separator->setBackgroundColor(ui::Color::patternImage(ui::Image::named("fr_forum_wire.png")));
    for (ui::View* v : std::initializer_list<ui::View*>{button, icon, title, arrow, separator}) {
      // The icon, title, arrow and separator lie over the button, so they must let taps through to
      // it.
      if (v != button) v->setUserInteractionEnabled(false);
      row->addSubview(v);
    }
    area.addSubview(row);
    BottomItemsHight_ += 44;
  }
}

// A login reloads whatever member is shown, as it may change whether the page is one's own.
// Another notice, such as a logout, empties only the own centre; another member's page stays.
void HVUserCentBase::onChangeUserLogin(const std::string& object) {
  if (object == "login") {
    reloadData();
  } else if (ismyself_) {
    clearShown();
  }
}

void HVUserCentBase::addActionButtons(double W, double bottom) {
  // Makes one button standing on the line at bottom. It starts hidden, since only a reply tells
  // which buttons apply.
  const auto barButton = [&](const std::string& title, const char* icon, double x, ui::Point iconOrigin,
                             std::function<void()> action) {
    auto* button = new ui::Button(ui::Rect{x, bottom - 34, 80, 34});
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    for (const unsigned state : {ui::StateNormal, ui::StateHighlighted, ui::StateSelected})
      button->setTitleColor(ui::Color::fromHexString("#adadad"), state);
    // The icon sits at the left of the button, so the title gets 15 more points to the right.
    button->setTitleEdgeInsets({0, 0, 0, -15});
    auto* image = new ui::ImageView(ui::Rect{iconOrigin.x, iconOrigin.y, 25, 25});
    image->setImage(ui::Image::named(icon));
    image->setUserInteractionEnabled(false);
    button->addSubview(image);
    button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::TouchUpInside);
    button->setHidden(true);
    addSubview(button);
    return button;
  };
  // Type 5 becomes "add" in the friend page's address, where only 6 means "ignore". uId_ is read
  // at the tap, so the button acts on the member shown at that time. The add and delete buttons
  // overlap: on a width of 360 they start at 30 and 40, so only one of them may be visible.
  addFriendBtn_ = barButton(HVLocalizedString("usercenter_user_addFri"), "fr_forum_personal_icon22_n.png", W / 6 - 30,
                            {0, 5}, [this] { HVFocusTool::HVFocusToolOprationUseradminview(uId_, 5); });
  delFriendBtn_ = barButton(HVLocalizedString("usercenter_user_delFri"), "fr_forum_personal_icon26_n.png", W / 6 - 20,
                            {-8, 5}, [this] { HVFocusTool::HVFocusToolOprationUseradminview(uId_, 6); });
  addFocusBtn_ = barButton(HVLocalizedString("usercenter_user_addAttention"), "fr_forum_personal_icon24_n.png",
                           W / 2 - 30, {0, 5}, [this] { follow(HVFocusTool::Follow); });
  delFocusBtn_ = barButton(HVLocalizedString("usercenter_user_delAttention"), "fr_forum_personal_icon25_n.png",
                           W / 2 - 20, {-8, 5}, [this] { follow(HVFocusTool::Unfollow); });
  megBtn_ = barButton(HVLocalizedString("usercenter_user_goMesg"), "fr_forum_personal_icon23_n.png", 5 * W / 6 - 40,
                      {6, 5}, [this] {
    HVNavigationHelper::HVNavigationHelperPushToChatRoomWithUid(uId_, model_ ? text(model_->name) : "", true);
  });
}

// Hides the five buttons even when the bar is shown; setUserInforWithModel brings back those that
// fit the reply.
void HVUserCentBase::showActionBar(bool shown) {
  bottomView_->setHidden(!shown);
  for (ui::Button* b : {addFriendBtn_, delFriendBtn_, addFocusBtn_, delFocusBtn_, megBtn_}) b->setHidden(true);
}

void HVUserCentBase::reloadData() {
  // The own centre takes the id from the session on every load, since the account may have
  // changed. Another member's page falls back on it only when it has no id.
  if (ismyself_ || uId_.empty()) uId_ = HVUserData::sharedInstance().currentUserValue("uid").value_or("");
  if (ismyself_ && uId_.empty()) return;  // logged out: the own centre stays empty
  // If load 3 starts while load 2 is still out, reply 2 finds load_ at 3 and is dropped.
  const unsigned load = ++load_;
  auto op = HVInvocationOperation::create(
      owner_, [uid = uId_] { return HVUserCentService(uid).getUserCentData(); },
      [this, load, uid = uId_](std::shared_ptr<HVUserCentModel> model) {
        // Only the latest load, for the member still shown: a slow reply for the member before never fills
        // the page, nor the e-mail and gender its edit page saves.
        if (load != load_ || uid != uId_) return;
        // A failed load keeps what is shown: a blank reply must not offer follow or friend against the site.
        if (!model || !model->rs) {
          HVAlertViewShowWithTitleAutoDismiss(model ? model->errorInfo.value_or("") : "", 1);
          return;
        }
        model_ = model;
        setUserInforWithModel(model);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// Expects a model with rs set, as reloadData checks it. Fields the site left out turn into empty
// texts through text().
void HVUserCentBase::setUserInforWithModel(const std::shared_ptr<HVUserCentModel>& model) {
  changeUserArr_.clear();
  for (const auto& entry : model->HVRepeatList) changeUserArr_.push_back(text(entry.userName));
  // Fills a label from the entry at i, so a title "Gold" with data "120" reads "Gold：120". A
  // missing entry or an empty title leaves the label's former text.
  const auto credit = [&](std::size_t i, ui::Label& label) {
    if (model->creditShowList.size() <= i) return;
    const auto title = text(model->creditShowList[i].title);
    if (!title.empty()) label.setText(title + "：" + text(model->creditShowList[i].data));
  };
  credit(0, *scoreLab1_);
  credit(1, *scoreLab2_);
  fitUserCentLabel(*scoreLab1_);
  fitUserCentLabel(*scoreLab2_);
  // Needs the first label's fitted width, so it must follow the fitting: x 100 and width 64 put
  // the second label at 184.
  scoreLab2_->setFrame({scoreLab1_->x() + scoreLab1_->w() + 20, scoreLab2_->y(), scoreLab2_->w(), scoreLab2_->h()});
  levelVIew_->setText(text(model->userTitle));
  fitUserCentLabel(*levelVIew_);
  userIconImageView_->setImageWithURL(text(model->icon), ui::Image::named("fr_forum_head.png"));
  nickNameLab_->setText(text(model->name));
  fitUserCentLabel(*nickNameLab_);

  // Also true for a page opened by id when that id is the member's own, which then gets the edit
  // button and no action bar.
  type_ = ismyself_ || asInteger(uId_) == asInteger(HVUserData::sharedInstance().currentUserValue("uid"));
  if (type_) {
    userInfoEditBtn_->setHidden(false);
    showActionBar(false);
  }
  sexImage_->setFrame(genderFrame());
  // Only 1 and 2 are kept, as "1" and "2"; any other gender becomes "0" and shows no picture. The
  // edit page receives this string.
  sex_ = model->gender == 1 || model->gender == 2 ? std::to_string(model->gender) : "0";
  sexImage_->setImage(model->gender == 1   ? ui::Image::named("fr_forum_personal_icon29_n")
                      : model->gender == 2 ? ui::Image::named("fr_forum_personal_icon28_n")
                                           : ui::Image());
  emailStr_ = text(model->email);
  if (!type_) {
    megBtn_->setHidden(false);
    // 1 hides the add button and shows the delete button, 0 the reverse. With other values neither
    // button is touched. The follow pair below works the same way.
    if (model->isFriend == 0 || model->isFriend == 1) {
      addFriendBtn_->setHidden(model->isFriend == 1);
      delFriendBtn_->setHidden(model->isFriend == 0);
    }
    if (model->isFollow == 0 || model->isFollow == 1) {
      addFocusBtn_->setHidden(model->isFollow == 1);
      delFocusBtn_->setHidden(model->isFollow == 0);
    }
  }
  // The menu entry offers the opposite of the present state: a blacklisted member can be taken
  // off. With values other than 0 and 1 the former text stays.
  if (model->isBlack == 1) singleChoiceStr_ = HVLocalizedString("usercenter_user_delBlack");
  if (model->isBlack == 0) singleChoiceStr_ = HVLocalizedString("usercenter_user_addBlack");
}

void HVUserCentBase::clearShown() {
  // A reply still on its way was started under an older number, so raising the counter keeps it
  // from filling the emptied page again.
  ++load_;
  model_.reset();
  emailStr_.clear();
  sex_ = "0";
  changeUserArr_.clear();
  for (ui::Label* label : {nickNameLab_, scoreLab1_, scoreLab2_, levelVIew_}) label->setText("");
  userIconImageView_->setImage(ui::Image::named("fr_forum_head.png"));
  sexImage_->setImage(ui::Image());
}

void HVUserCentBase::HomePageBottomItemsCall(int code) {
  if (HVNavigationHelper::cheakNeedLogin()) return;
  // Compares the ids instead of asking ismyself_, so a page opened with one's own id also gets the
  // "my" titles.
  const bool own = asInteger(uId_) == asInteger(HVUserData::sharedInstance().currentUserValue("uid"));
  switch (code) {
    case Friends:
      return HVNavigationHelper::HVNAvigationHelperPushToUserListViewWithUid(uId_, 4, nullptr);
    case Follows:
      return HVNavigationHelper::HVNAvigationHelperPushToUserListViewWithUid(uId_, 2, nullptr);
    case Fans:
      return HVNavigationHelper::HVNAvigationHelperPushToUserListViewWithUid(uId_, 1, nullptr);
    case Albums:
      return HVNavigationHelper::HVNAvigationHelperPushToAlbumListViewWithUid(uId_, nullptr, nullptr);
    case Topics:
    // Topics, replies and favourites share one list page and are told apart by 1, 2 and 3.
    case Replies: {
      const bool topics = code == Topics;
      const char* key = own ? (topics ? "usercenter_my_pulish" : "usercenter_my_reply")
                            : (topics ? "usercenter_ta_pulish" : "usercenter_ta_reply");
      return HVNavigationHelper::HVNavigationHelperPushToUserCentTopicListWithConmentModel(
          nullptr, uId_, topics ? 1 : 2, HVLocalizedString(key));
    }
    case Favourites:
      return HVNavigationHelper::HVNavigationHelperPushToUserCentTopicListWithConmentModel(
          nullptr, uId_, 3, HVLocalizedString("usercenter_my_favor"));
    case Profile: {
      // Before the first reply both lists are empty, and the profile page is opened with them all
      // the same.
      boost::json::array profile, credits;
      if (model_) {
        const auto item = [](const HVUserInfoMode& m) {
          // A missing field is written as JSON null, so each object has its three keys.
          return boost::json::object{{"type", m.type.value_or(nullptr)},
                                     {"title", m.title.value_or(nullptr)},
                                     {"data", m.data.value_or(nullptr)}};
        };
        for (const auto& m : model_->profileList) profile.push_back(item(m));
        for (const auto& m : model_->creditList) credits.push_back(item(m));
      }
      return HVNavigationHelper::HVNavigationHelperPushToUserProfileWithUid(uId_, profile, credits);
    }
    case Messages:
      return HVNavigationHelper::HVNavigationHelperPushToMsgUserList(nullptr);
    case Settings:
      return HVNavigationHelper::HVNavigationHelperPushToSystemSettingWithConmentModel(nullptr, nullptr);
    case Drafts:
      return HVNavigationHelper::HVNavigationHelperPushToDraftBox();
    default:
      return;
  }
}

void HVUserCentBase::doEditButtonClickUp() {
  if (HVNavigationHelper::cheakNeedLogin()) return;
  const auto settings = HVUserData::sharedInstance().userSettings();
  // The site's own edit page needs both the flag and an address. Otherwise the built-in page opens
  // with the e-mail and gender from the last reply.
  if (settings.isCustomUserSetting() && !settings.userSettingUrl().empty()) {
    HVNavigationHelper::HVNavigationHelperPushToWebChangeUserInfoWithUrl(settings.userSettingUrl());
  } else {
    HVNavigationHelper::HVNavigationHelperPushToChangeUserInfoWithUmail(emailStr_, sex_);
  }
}

// The message is shown for a yes and a no alike, but the buttons swap only on a yes: after Follow
// the add button goes and the delete button comes.
void HVUserCentBase::follow(int type) {
  HVFocusTool::start(uId_, type, owner_.guard([this, type](std::shared_ptr<HVBaseModel> model) {
    toast(model);
    if (!model || !model->rs) return;
    addFocusBtn_->setHidden(type == HVFocusTool::Follow);
    delFocusBtn_->setHidden(type != HVFocusTool::Follow);
  }));
}

// After a yes the menu text turns to the opposite action, so the next opening offers the way back.
void HVUserCentBase::blacklist(int type) {
  HVFocusTool::start(uId_, type, owner_.guard([this, type](std::shared_ptr<HVBaseModel> model) {
    if (model && model->rs)
      singleChoiceStr_ = HVLocalizedString(type == HVFocusTool::Black ? "usercenter_user_delBlack"
                                                                        : "usercenter_user_addBlack");
    toast(model);
  }));
}

// Both menus share one list view. A call while it is visible only closes it; otherwise the old
// list is deleted and a new one built, as the entries may differ. Three entries make it 3 * 40 =
// 120 points high.
void HVUserCentBase::openMenu(std::vector<std::string> entries,
                                           std::function<void(const std::string&)> chosen) {
  if (choiceListV_ && !choiceListV_->isHidden()) {
    choiceListV_->setHidden(true);
    return;
  }
  delete choiceListV_;
  const double height = 40.0 * static_cast<double>(entries.size());
  choiceListV_ = new HVSelectChoiceListView(ui::Rect{ui::Screen::main().bounds().width() - 110, menuTop(), 100, height},
                                            std::move(entries), 0, 6);
  choiceListV_->setDidSelectChoiceListViewFinish(owner_.guard(std::move(chosen)));
  addSubview(choiceListV_);
}

void HVUserCentBase::doBlackOrReport() {
  // Before the first reply the blacklist entry offers to blacklist.
  if (singleChoiceStr_.empty()) singleChoiceStr_ = HVLocalizedString("usercenter_user_addBlack");
  openMenu({singleChoiceStr_, HVLocalizedString("usercenter_user_report")}, [this](const std::string& entry) {
    // The choice comes back as its text, so it is matched against the same localized strings.
    // These must differ from each other in every language, or one tap would start two actions.
    if (entry == HVLocalizedString("usercenter_user_addBlack")) blacklist(HVFocusTool::Black);
    if (entry == HVLocalizedString("usercenter_user_delBlack")) blacklist(HVFocusTool::DelBlack);
    if (entry == HVLocalizedString("usercenter_user_report"))
      HVNavigationHelper::HVNavigationHelperPushToReportingUserWithId(uId_, 0);
  });
}

void HVUserCentBase::doManage() {
  if (HVNavigationHelper::cheakNeedLogin()) return;
  // Works on a copy, so the logout entry is not added to changeUserArr_ and does not pile up with
  // each opening.
  auto entries = changeUserArr_;
  entries.push_back(HVLocalizedString("usercenter_my_loginout"));
  openMenu(std::move(entries), [this](const std::string& entry) {
    // Whatever is not the logout text is taken as an account name, so another fixed entry needs a
    // branch of its own before the else.
    if (entry == HVLocalizedString("usercenter_my_loginout")) {
      confirmLogout();
    } else {
      switchUser(entry);
    }
  });
}

// The loading view comes down first, whatever the outcome. A failed switch leaves id, model and
// page as they were.
void HVUserCentBase::switchUser(const std::string& userName) {
  HVAlertLoadingView::sharedInstance().showLoadingView();
  auto op = HVInvocationOperation::create(
      owner_, [userName] { return HVLoginService().switchWithUserName(userName); },
      [this](std::shared_ptr<HVLoginServiceModel> result) {
        HVAlertLoadingView::sharedInstance().dismiss();
        if (result && result->rs) {
          uId_ = result->uid;
          // With the model gone, the profile row cannot pass on the former account's lists while
          // the new load is out.
          model_.reset();
          reloadData();
        } else {
          HVAlertViewShowWithTitle(HVLocalizedString("HV_AlertViewTitle"),
                                   result ? result->errorInfo.value_or("") : "");
        }
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVUserCentBase::confirmLogout() {
  auto* alert = new ui::AlertView("", HVLocalizedString("usercenter_my_loginouting"), nullptr,
                                  HVLocalizedString("HV_AlertSureButtonTitle"),
                                  {HVLocalizedString("HV_AlertCancelButtonTitle")});
  alert->showWithCompletion(owner_.guard([this](ui::AlertPanel&, int index) {
    // The agreeing button stands in the cancel button's place in this alert, so agreement is index
    // 0 here, and 1 means stay logged in.
    if (index != 0) return;
    // The request carries the session it ends, taken before the local logout; nothing waits for its reply.
    static const HVOwner detached;
    // The static owner lets the request live on when goBack takes this view, and owner_ with it,
    // away.
    HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
        detached, [body = HVLoginService::logoutBody()] { return HVLoginService::sendLogout(body); },
        [](std::shared_ptr<HVBaseModel>) {}));
    // The id is read before the session is cleared, and the local value lasts through the call
    // that gets its address.
    const boost::json::value uid(HVUserData::sharedInstance().currentUid());
    HVUserData::sharedInstance().clearUserSetWithUid(&uid);
    if (hasBackButton()) goBack();
  }));
}

}  // namespace hv
