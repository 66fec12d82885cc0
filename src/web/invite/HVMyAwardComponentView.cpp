/*
 * Loads the member's reward for one activity and builds the screen from the reply.
 * setComponetElement stores the activity id and starts the request; a good reply is kept in
 * awardModel_, and then initContentView creates the header, the tabs and the two exchange panels.
 * The panels read the model while they are constructed and keep just the activity id, so they do
 * not follow later changes to it. Each panel sends its own exchange through the global queue and
 * reports the answer with the shared dialog helper. Until a good reply has come, the tab and panel
 * pointers are null.
 */
#include "web/invite/HVMyAwardComponentView.h"

#include <algorithm>

#include "api/HVAwardService.h"
#include "api/HVConvertService.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "web/invite/HVInviteViews.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVSegmentedControl.h"

namespace hv {
namespace {

constexpr double kAwardToastSeconds = 1;

std::string awardYuan(const std::string& amount) {
  return HVFormatText(HVLocalizedString("invite_activity_yuan"), {amount});
}

// The minimum fills two places in the localized text, so it is passed twice before the name of the
// credits.
std::string awardExplanation(const HVAwardModel& model) {
  return HVFormatText(HVLocalizedString("invite_activity_explain"),
                      {model.exchangeMin, model.exchangeMin, invite::text(model.virtualName)});
}

// A white box holding the "illustrate" title and the explanation below it.
ui::View* awardExplanationBox(double top, double width, double textTop, const HVAwardModel& model) {
  // The title sits 30 above the words: textTop 50 puts it at 20, and textTop 45 at 15. The box is
  // 160 high whatever the length of the explanation.
  auto* box = new ui::View({0, top, width, 160});
  box->setBackgroundColor(ui::Color::white());
  box->addSubview(invite::label({30, textTop - 30, 50, 20}, HVLocalizedString("invite_activity_illustrate"), 14,
                                "fr_forum_text4_normal_color"));
  // Made with height 0, since fitHeight sets the real height from the wrapped text.
  auto* words = invite::label({30, textTop, width - 60, 0}, awardExplanation(model), 14, "fr_forum_text4_normal_color");
  invite::fitHeight(words, width - 60);
  box->addSubview(words);
  return box;
}

// An exchange's answer: the site's words when it asks for them, else the screen's own.
void awardShowConvertResult(const std::shared_ptr<HVBaseModel>& reply) {
  // Success is tested first, so a successful reply shows the screen's own words even when it also
  // carries an alert. A null reply falls through to the failure text.
  const auto dialog = HVLocalizedString("invite_activity_dialog");
  if (reply && reply->rs) return HVAlertViewShowWithTitle(dialog, HVLocalizedString("invite_activity_convertsuccess"));
  if (reply && reply->alert)
    return HVAlertViewShowWithTitleAutoDismiss(reply->errorInfo.value_or(""), kAwardToastSeconds);
  HVAlertViewShowWithTitle(dialog, HVLocalizedString("invite_activity_convertfail"));
}

}  // namespace

// Builds the panel from top to bottom, then decides from the model whether the exchange is open.
// That decision has to come before the explanation box is placed, because it changes the height of
// the note box above it.
HVConvertChargeView::HVConvertChargeView(const ui::Rect& frame, const HVAwardModel& model, std::string activityId)
    : ui::View(frame), activityId_(std::move(activityId)) {
  const double width = frame.width();
  // Added first so that it lies beneath the field and the button: taps that miss them land here
  // and close the keyboard. The handler reads teleTextField_ when tapped, by which time the lines
  // below have set it.
  auto* blank = new ui::Button({0, 0, width, 200});
  blank->addAction([this](ui::Control&) { teleTextField_->resignFirstResponder(); }, ui::TouchUpInside);
  addSubview(blank);
  addSubview(invite::label({30, 15, 120, 20}, HVLocalizedString("invite_activity_nowcharge"), 16,
                           "fr_forum_text4_normal_color"));
  addSubview(invite::label({152, 15, 50, 20}, awardYuan(model.availabelReward), 16, "fr_forum_text6_normal_color"));

  auto* fieldBackground = new ui::ImageView({30, 50, 180, 40});
  fieldBackground->setImage(ui::Image::named("fr_forum_activity_input.png").stretchable(10, 10));
  addSubview(fieldBackground);
  teleTextField_ = new ui::TextField({40, 50, 160, 40});
  teleTextField_->setPlaceholder(HVLocalizedString("invite_activity_inputtele"));
  teleTextField_->setFont(ui::Font::systemFont(14));
  teleTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
  teleTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
  teleTextField_->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
  teleTextField_->setDelegate(this);
  addSubview(teleTextField_);
  convertButton_ = invite::actionButton({220, 50, 70, 40}, HVLocalizedString("invite_activity_exchangecharge"), 14);
  convertButton_->addAction([this](ui::Control&) { convertBtnClick(); }, ui::TouchUpInside);
  addSubview(convertButton_);

  noteBox_ = new ui::View({0, 105, width, 80});
  noteBox_->setBackgroundColor(ui::Color::white());
  noteLabel_ = invite::label({30, 0, width - 60, 0},
                             HVFormatText(HVLocalizedString("invite_activity_error"), {model.exchangeMin}), 16,
                             "fr_forum_text6_normal_color");
  invite::fitHeight(noteLabel_, width - 60);
  // Centres the fitted note in the 80-point box: a label 20 high starts at (80 - 20) / 2 = 30.
  noteLabel_->setFrame({30, (80 - noteLabel_->height()) / 2, noteLabel_->width(), noteLabel_->height()});
  noteBox_->addSubview(noteLabel_);
  addSubview(noteBox_);

  // Compared as whole numbers, with an unreadable text counting as 0: "7元" against a minimum of
  // "10元" is 7 < 10, so the exchange is closed, while "10元" against "10元" leaves it open.
  const auto available = invite::leadingNumber(model.availabelReward).value_or(0);
  const auto minimum = invite::leadingNumber(model.exchangeMin).value_or(0);
  if (model.exchangeStatus || available < minimum) {
    teleTextField_->setEnabled(false);
    invite::greyOut(convertButton_);
    // The note already holds the minimum-amount text; a set exchangeStatus replaces it, and does
    // so even when the amount is too small as well.
    if (model.exchangeStatus) noteLabel_->setText(HVLocalizedString("invite_activity_wait"));
  } else {
    noteLabel_->setHidden(true);
    // Flattening the box pulls the explanation up: it starts at 105 + 0 + 15 = 120 instead of 105
    // + 80 + 15 = 200.
    noteBox_->setFrame({0, 105, width, 0});
  }
  explainBox_ = awardExplanationBox(noteBox_->frame().maxY() + 15, width, 50, model);
  addSubview(explainBox_);
}

// The field holds a plain pointer to this view as its delegate; clearing it keeps the field from
// calling into a view that is being destroyed.
HVConvertChargeView::~HVConvertChargeView() { teleTextField_->setDelegate(nullptr); }

// A line break closes the keyboard instead of entering the number.
bool HVConvertChargeView::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange,
                                                                 const std::string& text) {
  // Matches a lone line break, which is what the Done key sends. Longer text that merely contains
  // a break is let through.
  if (text != "\n") return true;
  field.resignFirstResponder();
  return false;
}

// Turns the button off before anything else, so a second call returns at the guard while the first
// is under way. Each path that allows another try has to turn it on again.
void HVConvertChargeView::convertBtnClick() {
  if (!convertButton_->isEnabled()) return;
  convertButton_->setEnabled(false);
  const std::string mobile = teleTextField_->text();
  // The number is checked just for being empty; its form is left to the site.
  if (isEmpty(mobile)) {
    HVAlertViewShowWithTitle(HVLocalizedString("invite_activity_dialog"),
                             HVLocalizedString("invite_activity_inputtele"));
    convertButton_->setEnabled(true);
    return;
  }
  // The request works on copies of the number and the id, so editing the field meanwhile does not
  // change what is sent.
  auto op = HVInvocationOperation::create(
      owner_, [mobile, id = activityId_] { return HVConvertService().getConvertWithType("mobile", mobile, id); },
      [this](std::shared_ptr<HVBaseModel> reply) {
        // After a success the button stays off, so this panel does not send the same reward twice.
        // A missing reply counts as a failure and allows another try.
        if (!reply || !reply->rs) convertButton_->setEnabled(true);
        awardShowConvertResult(reply);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// "7元" at a ratio of "100" gives 700. The multiplication comes last in the condition, so both
// numbers are known to exist when they are dereferenced, and the builtin reports overflow instead
// of wrapping.
std::optional<std::int64_t> HVConvertSliverView::credits(const std::string& amount, const std::string& ratio) {
  const auto a = invite::leadingNumber(amount);
  const auto r = invite::leadingNumber(ratio);
  std::int64_t product = 0;
  if (!a || !r || __builtin_mul_overflow(*a, *r, &product)) return std::nullopt;
  return product;
}

// Lays out one line of three labels, each placed from the measured end of the one before, so their
// order matters. If the amount measures 120 wide it ends at 30 + 120 = 150; credits 30 wide then
// end at 180, and the name starts at 182.
HVConvertSliverView::HVConvertSliverView(const ui::Rect& frame, const HVAwardModel& model, std::string activityId)
    : ui::View(frame), activityId_(std::move(activityId)) {
  const double width = frame.width();
  auto* amount = invite::label({30, 40, width - 60, 20},
                               HVFormatText(HVLocalizedString("invite_activity_money"), {model.availabelReward}), 16,
                               "fr_forum_text4_normal_color");
  // Shrinks the label to its text, capped at the line's width, so that the credits can follow
  // directly after it.
  amount->setFrame({30, 40, std::min(amount->sizeThatFits({width - 60, 20}).width, width - 60), 20});
  addSubview(amount);
  const auto value = credits(model.availabelReward, invite::text(model.exchangeRatio));
  // When the credits cannot be worked out the label is left empty rather than showing 0.
  creditsLabel_ = invite::label({amount->frame().maxX(), 41, width - 60, 0}, value ? std::to_string(*value) : "", 16,
                                "fr_forum_text4_normal_color");
  invite::fitHeight(creditsLabel_, width - 60);
  addSubview(creditsLabel_);
  addSubview(invite::label({creditsLabel_->frame().maxX() + 2, 40, 50, 20}, invite::text(model.virtualName), 16,
                           "fr_forum_text4_normal_color"));

  convertButton_ = invite::actionButton(
      {width - 100, 30, 70, 40},
      HVFormatText(HVLocalizedString("invite_activity_convertsliver"), {invite::text(model.virtualName)}), 14);
  convertButton_->addAction([this](ui::Control&) { convertBtnClick(); }, ui::TouchUpInside);
  // A set exchangeStatus is the one thing that closes this exchange; the amount is not compared
  // with the minimum here.
  if (model.exchangeStatus) invite::greyOut(convertButton_);
  addSubview(convertButton_);
  addSubview(awardExplanationBox(100, width, 45, model));
}

// One exchange at a time: the button is off while its request runs.
void HVConvertSliverView::convertBtnClick() {
  if (!convertButton_->isEnabled()) return;
  convertButton_->setEnabled(false);
  // The forum exchange has no phone number to send, hence the nullopt in its place.
  auto op = HVInvocationOperation::create(
      owner_, [id = activityId_] { return HVConvertService().getConvertWithType("forum", std::nullopt, id); },
      [this](std::shared_ptr<HVBaseModel> reply) {
        // Turned on again whatever the answer was, unlike the phone panel, which stays off after a
        // success.
        convertButton_->setEnabled(true);
        awardShowConvertResult(reply);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

HVMyAwardComponentView::HVMyAwardComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {}

// The id has to be set before loadData, which copies it into the request. A missing element, model
// or topic id gives an empty id, and the request is still sent.
void HVMyAwardComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto& model = element ? element->model : nullptr;
  activityId_ = model && model->extParams ? model->extParams->topicId.value_or("") : "";
  loadData();
}

void HVMyAwardComponentView::loadData() {
  const std::string device = textOf(hv_getObjectForKey(HVDeviceIdentity::sharedInstance().data(), "IMSI"));
  auto op = HVInvocationOperation::create(
      owner_, [device, id = activityId_] { return HVAwardService().getAwardWithAct("user", device, id); },
      [this](std::shared_ptr<HVAwardModel> reply) {
        if (reply && reply->rs) {
          // Stored before the views are built, because initContentView dereferences awardModel_
          // without a check.
          awardModel_ = std::move(reply);
          return initContentView();
        }
        // A failed reply without an alert shows nothing, and the screen keeps no content.
        if (reply && reply->alert)
          HVAlertViewShowWithTitleAutoDismiss(reply->errorInfo.value_or(""), kAwardToastSeconds);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// Stacks the header at 0 to 100, the tabs at 100 to 130 and both panels at 130, one over the
// other. awardModel_ and activityId_ must be set by then.
void HVMyAwardComponentView::initContentView() {
  const auto screen = ui::Screen::main().bounds();
  const double width = screen.width();
  auto* scroll = new ui::ScrollView({0, 0, width, height()});
  scroll->setShowsVerticalScrollIndicator(false);
  // Taller than the screen by 100, so the content can be scrolled, for instance while the keyboard
  // covers part of it.
  scroll->setContentSize({width, screen.height() + 100});
  addSubview(scroll);

  auto* header = new ui::View({0, 0, width, 100});
  header->setBackgroundColor(ui::Color::white());
  auto* blank = new ui::Button(header->bounds());
  // chargeView_ is still null at this point; the handler reads it when tapped, after the end of
  // this method has set it.
  blank->addAction([this](ui::Control&) { chargeView_->teleTextField()->resignFirstResponder(); }, ui::TouchUpInside);
  header->addSubview(blank);
  header->addSubview(invite::label({35, 25, 85, 25}, HVLocalizedString("invite_activity_unconvert"), 16,
                                   "fr_forum_text4_normal_color"));
  header->addSubview(invite::label({35, 50, 85, 25}, HVLocalizedString("invite_activity_allaward"), 16,
                                   "fr_forum_text4_normal_color"));
  header->addSubview(
      invite::label({125, 25, 50, 25}, awardYuan(awardModel_->availabelReward), 16, "fr_forum_text6_normal_color"));
  header->addSubview(
      invite::label({125, 50, 50, 25}, awardYuan(awardModel_->rewardSum), 16, "fr_forum_text6_normal_color"));
  scroll->addSubview(header);

  tabs_ = new HVSegmentedControl(std::vector<std::string>{
      HVLocalizedString("invite_activity_convertcharge"),
      HVFormatText(HVLocalizedString("invite_activity_convertother"), {invite::text(awardModel_->virtualName)})});
  tabs_->setBackgroundColor(ui::Color::white());
  tabs_->visitSize = 2;
  tabs_->textFont = tabs_->selectedTextFont = ui::Font::systemFont(16);
  tabs_->textColor = ui::Color::skin("fr_forum_text4_normal_color");
  tabs_->selectedTextColor = ui::Color::skin("fr_forum_tabbar_press_color");
  tabs_->selectionStyle = HVSegmentedControl::FullWidthStripe;
  tabs_->selectionIndicatorLocation = HVSegmentedControl::OverTitles;
  tabs_->selectionIndicatorHeight = 3;
  tabs_->selectionIndicatorColor = ui::Color::patternImage(ui::Image::named("fr_forum_top_bar_bg"));
  tabs_->indexChangeBlock = [this](int index) { segmentedControlChangedValue(index); };
  tabs_->drawControlWithFrame({0, 100, width, 30}, {});
  scroll->addSubview(tabs_);

  chargeView_ = new HVConvertChargeView({0, 130, width, 400}, *awardModel_, activityId_);
  scroll->addSubview(chargeView_);
  sliverView_ = new HVConvertSliverView({0, 130, width, 280}, *awardModel_, activityId_);
  // Both panels share the same place, so one has to be hidden; the phone panel belongs to index 0
  // and is shown first.
  sliverView_->setHidden(true);
  scroll->addSubview(sliverView_);
}

// Uses both panels without a null check, so it must not be called before initContentView. Other
// indexes are ignored, since they would hide both panels and leave the area blank.
void HVMyAwardComponentView::segmentedControlChangedValue(int index) {
  if (index != 0 && index != 1) return;
  chargeView_->setHidden(index != 0);
  sliverView_->setHidden(index != 1);
}

}  // namespace hv
