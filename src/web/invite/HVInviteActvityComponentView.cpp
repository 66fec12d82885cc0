/*
 * Fetches an invitation activity and builds its page in code from the answer. Setting the element
 * stores the activity id and calls loadData; a good answer is kept in model_ and only then does
 * initContentView create the header, the two cards and the award button, each placed below the one
 * before. Until then the widget pointers are null. The button handlers read model_ and the field,
 * and those that need a member ask for the login first. Checking a friend's code is a second
 * request, with the commit button switched off while it runs.
 */
#include "web/invite/HVInviteActvityComponentView.h"

#include "api/HVInviteService.h"
#include "api/HVValidateService.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVPackageInfo.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "share/HVShareFerrunHelp.h"
#include "web/invite/HVInviteViews.h"
#include "widgets/HVAlertView.h"

namespace hv {
namespace {

constexpr double kActivityToastSeconds = 1;
constexpr double kActivityRowHeight = 60;
constexpr double kActivityStripHeight = 30;

std::string activityAppName() { return HVPackageInfo::displayName().value_or(""); }

// The stored text is sent with both requests, the one for the activity and the one that checks a
// code.
std::string activityDevice() { return textOf(hv_getObjectForKey(HVDeviceIdentity::sharedInstance().data(), "IMSI")); }

// A member counts as logged in when a token is stored that is not empty.
bool activityLoggedIn() { return !isEmpty(HVUserData::sharedInstance().currentUserValue("token")); }

// A time the site sends in milliseconds, as a date; a value that is no whole number shows as it came.
std::string activityDateOf(const std::optional<boost::json::value>& value) {
  const std::string text = invite::text(value);
  const auto milliseconds = invite::leadingNumber(text);
  // The number must print back as exactly the same text. "1500" does and is turned into a date;
  // "0150" would print as "150", so it is shown as it came, and so is text without a number.
  return milliseconds && std::to_string(*milliseconds) == text ? intervalYYMMDD(*milliseconds) : text;
}

}  // namespace

// Builds nothing: the page needs the reward, dates and code of the answer.
HVInviteActvityComponentView::HVInviteActvityComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {}

HVInviteActvityComponentView::~HVInviteActvityComponentView() {
  // The field exists once the page is built, so a view that never got a good answer has none to
  // detach. Otherwise the field would keep a pointer to a destroyed delegate.
  if (validateTextField_) validateTextField_->setDelegate(nullptr);
}

void HVInviteActvityComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto& model = element ? element->model : nullptr;
  // An element without a topic id gives an empty activity id, and the request is still sent.
  activityID_ = model && model->extParams ? model->extParams->topicId.value_or("") : "";
  loadData();
}

std::string HVInviteActvityComponentView::rulesAddress(const std::string& rule) {
  // rfind with position 0 can match at the very start and nowhere else, so this is a prefix test.
  // A scheme further inside the text does not count.
  if (rule.rfind("http://", 0) == 0 || rule.rfind("https://", 0) == 0) return rule;
  return "http://" + rule;
}

std::string HVInviteActvityComponentView::shareAddress(const HVInviteModel& model) {
  const std::string own = invite::text(model.shareAppUrl);
  if (!isEmpty(own)) return own;
  return HVShareFerrunHelp::downloadLink();
}

void HVInviteActvityComponentView::loadData() {
  auto op = HVInvocationOperation::create(
      owner_,
      [id = activityID_, device = activityDevice()] { return HVInviteService().getInviteWithAct("init", device, id); },
      [this](std::shared_ptr<HVInviteModel> reply) {
        if (reply && reply->rs) {
          // Has to come before initContentView, which reads model_ without testing it.
          model_ = std::move(reply);
          return initContentView();
        }
        // A refused request shows the site's text when the answer is flagged for it. Otherwise,
        // and when there is no answer, the page stays blank without a message.
        if (reply && reply->alert)
          HVAlertViewShowWithTitleAutoDismiss(reply->errorInfo.value_or(""), kActivityToastSeconds);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVInviteActvityComponentView::initContentView() {
  const auto screen = ui::Screen::main().bounds();
  const double width = screen.width();
  scrollView_ = new ui::ScrollView({0, 0, width, height()});
  scrollView_->setShowsVerticalScrollIndicator(false);
  // The content is 200 points taller than the screen, so the page can scroll even when the cards
  // would fit.
  scrollView_->setContentSize({width, screen.height() + 200});
  addSubview(scrollView_);

  auto* header = new ui::ImageView({0, 0, width, 140});
  header->setImage(ui::Image::named("fr_forum_bg3"));
  scrollView_->addSubview(header);
  // A button without a title covers the header, so a tap there closes the keyboard. It is added
  // before the texts and the rules button, which therefore lie above it. The action reads
  // validateTextField_ at the tap, when the second card has already created it.
  auto* headerButton = new ui::Button({0, 0, width, 140});
  headerButton->addAction([this](ui::Control&) { validateTextField_->resignFirstResponder(); }, ui::TouchUpInside);
  scrollView_->addSubview(headerButton);

  auto* title = invite::label(
      {20, 23, width, 0},
      HVFormatText(HVLocalizedString("invite_activity_invitefriend"), {activityAppName(), model_->inviteReward}), 18,
      "fr_forum_text4_normal_color");
  // The label starts with height 0 and gets its real one here. This must precede the date label,
  // whose top is the title's bottom plus 20.
  invite::fitHeight(title, width);
  scrollView_->addSubview(title);
  dateLab_ = invite::label({20, title->frame().maxY() + 20, width - 40, 0},
                           HVFormatText(HVLocalizedString("invite_activity_activitydate"),
                                        {activityDateOf(model_->startTime), activityDateOf(model_->stopTime),
                                         invite::text(model_->sponsor)}),
                           12, "fr_forum_text4_other_normal_color");
  // Fitted to the same width less 40 that the label was created with.
  invite::fitHeight(dateLab_, width - 40);
  scrollView_->addSubview(dateLab_);

  // Lies at 117 to 132, inside the 140-point header, and must be added after the header button to
  // receive its own taps.
  auto* rules = new ui::Button({width - 70, 117, 50, 15});
  rules->setTitle(HVLocalizedString("invite_activity_lookinfo"));
  rules->titleLabel()->setFont(ui::Font::systemFont(12));
  rules->setTitleColor(ui::Color::skin("fr_forum_text6_normal_color"));
  rules->addAction([this](ui::Control&) { infoBtnClick(); }, ui::TouchUpInside);
  scrollView_->addSubview(rules);

  // The cards are stacked from fixed heights. With the WeChat row the first one runs from 155 to
  // 305, the second from 315 to 545, and the award button starts at 565. Without that row
  // everything after the first card moves up by 60.
  firstCard_ = buildFirstCard(155);
  auto* second = buildSecondCard(firstCard_->frame().maxY() + 10);
  auto* award = invite::actionButton({8, second->frame().maxY() + 20, width - 16, 40},
                                     HVLocalizedString("invite_activity_myaward"), 16);
  award->addAction([this](ui::Control&) { awardBtnClick(); }, ui::TouchUpInside);
  scrollView_->addSubview(award);
}

ui::Button* HVInviteActvityComponentView::inviteRow(double top, double width, InviteTag tag, const char* icon,
                                                    const char* title) {
  auto* row = new ui::Button({0, top, width, kActivityRowHeight});
  row->setTag(tag);
  // The tag is captured by value, so the handler gets the number of its row without reading it
  // from the button.
  row->addAction([this, tag](ui::Control&) { buttonOnClick(tag); }, ui::TouchUpInside);
  // The 30-point icon at 15 and the 14-point arrow at 23 are both centred in the 60-point row; a
  // new row height needs new offsets.
  auto* iconView = new ui::ImageView({20, 15, 30, 30});
  iconView->setImage(ui::Image::named(icon));
  row->addSubview(iconView);
  auto* arrow = new ui::ImageView({width - 29, 23, 14, 14});
  arrow->setImage(ui::Image::named("fr_forum_personal_icon12_n.png"));
  row->addSubview(arrow);
  row->addSubview(invite::label({65, 20, 100, 20}, HVLocalizedString(title), 16, "fr_forum_text4_normal_color"));
  return row;
}

ui::View* HVInviteActvityComponentView::buildFirstCard(double top) {
  const double width = ui::Screen::main().bounds().width() - 16;
  const bool weChat = !isEmpty(HVGetInfoDicKeyWithStr("fr_wechat_appid"));
  // A strip of 30 and two rows of 60 make 150; with the WeChat row left out it is 90.
  auto* card = new ui::View({8, top, width, weChat ? 150.0 : 90.0});
  card->addSubview(invite::cardBackground(card->bounds()));
  card->addSubview(invite::cardStrip({0, 0, width, kActivityStripHeight}));
  card->addSubview(invite::label({0, 0, width, kActivityStripHeight},
                                 HVFormatText(HVLocalizedString("invite_activity_firststep"), {activityAppName()}), 16,
                                 "fr_forum_card_board_normal_color"));
  weChatRow_ =
      inviteRow(kActivityStripHeight, width, WeChatTag, "fr_forum_activity_icon1.png", "invite_activity_weixininvite");
  // Without a configured app id the row is still created, but hidden and with height 0. Its bottom
  // is then 30, the foot of the strip, so the separator and the face-to-face row move up with no
  // case of their own.
  if (!weChat) {
    weChatRow_->setHidden(true);
    weChatRow_->setFrame({0, kActivityStripHeight, width, 0});
  }
  card->addSubview(weChatRow_);
  auto* line = invite::separator(weChatRow_->frame().maxY(), width);
  card->addSubview(line);
  card->addSubview(inviteRow(line->frame().maxY(), width, FaceToFaceTag, "fr_forum_activity_icon2.png",
                             "invite_activity_faceinvite"));
  scrollView_->addSubview(card);
  return card;
}

ui::View* HVInviteActvityComponentView::buildSecondCard(double top) {
  const double width = ui::Screen::main().bounds().width() - 16;
  auto* card = new ui::View({8, top, width, 230});
  card->addSubview(invite::cardBackground(card->bounds()));
  card->addSubview(invite::cardStrip({0, 0, width, kActivityStripHeight}));
  card->addSubview(invite::label({0, 0, width, kActivityStripHeight}, HVLocalizedString("invite_activity_secondinvite"),
                                 16, "fr_forum_card_board_normal_color"));

  auto* fieldBackground = new ui::ImageView({20, 50, 180, 40});
  fieldBackground->setImage(ui::Image::named("fr_forum_activity_input.png").stretchable(10, 10));
  card->addSubview(fieldBackground);
  // The field is 10 points narrower than its background on each side, so the text keeps clear of
  // the drawn border.
  validateTextField_ = new ui::TextField({30, 50, 160, 40});
  validateTextField_->setPlaceholder(HVLocalizedString("invite_activity_inputcode"));
  validateTextField_->setFont(ui::Font::systemFont(14));
  validateTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
  validateTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
  validateTextField_->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
  validateTextField_->setDelegate(this);
  card->addSubview(validateTextField_);
  commitButton_ = invite::actionButton({215, 50, 70, 40}, HVLocalizedString("invite_activity_commit"), 14);
  commitButton_->addAction([this](ui::Control&) { commitBtnClickWith(); }, ui::TouchUpInside);
  card->addSubview(commitButton_);

  auto* hint = invite::label({10, validateTextField_->frame().maxY() + 20, width - 20, 0},
                             HVFormatText(HVLocalizedString("invite_activity_pleaseinput"), {model_->inviteReward}), 16,
                             "fr_forum_text4_other_normal_color");
  // Must come before the code label, which is placed from the hint's bottom. The hint starts at
  // 110 and the card is fixed at 230, so there is room for a hint of 65 points: 110 + 65 + 20 for
  // the gap + 35 for the label.
  invite::fitHeight(hint, width - 20);
  card->addSubview(hint);
  myCodeLabel_ =
      invite::label({0, hint->frame().maxY() + 20, width, 35},
                    HVFormatText(HVLocalizedString("invite_activity_mycode"), {invite::text(model_->exchangeNum)}), 16,
                    "fr_forum_text4_normal_color");
  myCodeLabel_->setBackgroundColor(ui::Color::skin("fr_forum_text2_other_normal_color"));
  myCodeLabel_->setTextAlignment(ui::TextAlignment::Center);
  card->addSubview(myCodeLabel_);
  const bool member = activityLoggedIn();
  // A visitor gets a login button in exactly the place of the code label, which is hidden. The
  // label is created in either case because its frame is used here.
  if (!member) {
    auto* login = new ui::Button(myCodeLabel_->frame());
    login->setTitle(HVLocalizedString("invite_activity_login"));
    login->titleLabel()->setFont(ui::Font::systemFont(16));
    login->setTitleColor(ui::Color::skin("fr_forum_text6_normal_color"));
    login->addAction([this](ui::Control&) { loginBtnClick(); }, ui::TouchUpInside);
    card->addSubview(login);
    myCodeLabel_->setHidden(true);
  }
  // Runs after the field and the commit button exist, since it changes both.
  applyFieldState(member);
  scrollView_->addSubview(card);
  return card;
}

void HVInviteActvityComponentView::applyFieldState(bool member) {
  // The field stays open for a member whose activity still asks for a code. A member for whom it
  // does not sees the "already" text, and a visitor is told to log in; in both cases the field is
  // disabled and the button greyed.
  if (member && model_->isShowCheck) return;
  validateTextField_->setPlaceholder(
      HVLocalizedString(member ? "invite_activity_alreadyvolicate" : "invite_activity_pleaselogin"));
  validateTextField_->setEnabled(false);
  invite::greyOut(commitButton_);
}

// A line break closes the keyboard instead of entering the code.
bool HVInviteActvityComponentView::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange,
                                                                          const std::string& text) {
  if (text != "\n") return true;
  field.resignFirstResponder();
  // False refuses the change, so the line break does not get into the text.
  return false;
}

void HVInviteActvityComponentView::infoBtnClick() {
  // Does nothing until an answer has come, as there is no rules address before.
  if (model_) openUrlWithUrl(rulesAddress(invite::text(model_->activityRule)));
}

void HVInviteActvityComponentView::buttonOnClick(int tag) {
  // A true result means the login is still needed, so the tap ends here. It also ends here while
  // there is no activity.
  if (HVNavigationHelper::cheakNeedLogin() || !model_) return;
  if (tag == FaceToFaceTag) return HVNavigationHelper::HVNavigationHelperPushToInviteFaceToFace(nullptr);
  // Any tag other than the two known ones is ignored.
  if (tag != WeChatTag) return;
  HVShareMode mode;
  mode.shareTitle = activityAppName();
  // The message carries the member's own code and the reward, in the order the localized text
  // takes them.
  mode.shareContent = HVFormatText(HVLocalizedString("invite_activity_shareinfo"),
                                   {invite::text(model_->exchangeNum), model_->inviteReward});
  mode.shareUrl = shareAddress(*model_);
  HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(mode, HVShareFerrunHelp::WeChatSession, [](int, bool) {});
}

void HVInviteActvityComponentView::commitBtnClickWith() {
  if (HVNavigationHelper::cheakNeedLogin() || !commitButton_->isEnabled()) return;
  // Switched off before anything is sent, so a second tap during the request stops at the test
  // above and the code is not sent twice. Each way out has to decide whether to switch it on
  // again.
  commitButton_->setEnabled(false);
  const std::string code = validateTextField_->text();
  if (isEmpty(code)) {
    HVAlertViewShowWithTitle(HVLocalizedString("invite_activity_dialog"), HVLocalizedString("invite_activity_alert"));
    // Nothing was sent, so the button comes back and the member can enter a code.
    commitButton_->setEnabled(true);
    return;
  }
  auto op = HVInvocationOperation::create(
      owner_,
      [code, device = activityDevice(), id = activityID_] {
        return HVValidateService().getValidateWithCode(code, device, id);
      },
      [this](std::shared_ptr<HVBaseModel> reply) {
        const auto dialog = HVLocalizedString("invite_activity_dialog");
        // A code that was accepted returns before the button is switched on again, so it stays off
        // and no further code can be sent from this page.
        if (reply && reply->rs)
          return HVAlertViewShowWithTitle(dialog, HVLocalizedString("invite_activity_validatesuccess"));
        commitButton_->setEnabled(true);
        // The site's own text is shown if the answer is flagged for it; any other failure,
        // including no answer at all, gets the general message below.
        if (reply && reply->alert)
          return HVAlertViewShowWithTitleAutoDismiss(reply->errorInfo.value_or(""), kActivityToastSeconds);
        HVAlertViewShowWithTitle(dialog, HVLocalizedString("invite_activity_validatefail"));
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVInviteActvityComponentView::awardBtnClick() {
  // The award page belongs to a member, so it is not opened while the login is still needed.
  if (HVNavigationHelper::cheakNeedLogin()) return;
  HVNavigationHelper::HVNavigationHelperPushToMyAward(activityID_);
}

// The result is dropped, because nothing follows here that depends on it.
void HVInviteActvityComponentView::loginBtnClick() { HVNavigationHelper::cheakNeedLogin(); }

}  // namespace hv
