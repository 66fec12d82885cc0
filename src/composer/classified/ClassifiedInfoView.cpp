/*
 * Loads the fields of a topic kind, shows one entry per field and answers for their values. A load
 * clears the rows and ends either in a retry button or in a stack of entries, and the state it
 * sets decides what the check before a send and the saving of a draft may rely on. Values of a
 * reopened draft wait until entries exist to show them. The entries call back here to open the
 * choice popup or the date panel, which are placed in the view controller's view, and the result
 * goes back into the entry that asked.
 */
#include "composer/classified/ClassifiedInfoView.h"

#include <QString>
#include <boost/json.hpp>

#include "api/HVClassificationService.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "platform/Button.h"
#include "platform/DatePicker.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

// Up to 15 significant digits without trailing zeros, so the alert shows 10 as "10" and 0.1 as
// "0.1".
std::string ClassifiedInfoViewNumber(double value) { return QString::number(value, 'g', 15).toStdString(); }

}  // namespace

ClassifiedInfoView::ClassifiedInfoView(const ui::Rect& frame, ui::ViewController* taget)
    : ui::View(frame), taget_(taget) {
  setBackgroundColor(ui::Color::white());
}

ClassifiedInfoView::~ClassifiedInfoView() {
  // Popups and date panel are subviews of the host view, not of this form, so they would outlive
  // it. The guarded pointers are null when the host went first, and deleting null does nothing.
  for (const auto& popup : popups_) delete popup.data();
  delete datePanel_.data();
}

ui::View* ClassifiedInfoView::hostView() const { return taget_ ? taget_->view() : nullptr; }

// The ids are kept so that a retry can ask for the same kind again, and so that the entries can be
// given them once the fields arrive.
void ClassifiedInfoView::loadDataWithClassTopId(const std::string& sortId, const std::string& boardId) {
  sortId_ = sortId;
  boardId_ = boardId;
  load();
}

void ClassifiedInfoView::load() {
  state_ = State::Loading;
  clearRows();
  setFormHeight(0);
  // The work on the queue gets its own copy of the id and does not touch the view; the view is
  // used in the second function, which takes the answer.
  auto op = HVInvocationOperation::create(
      owner_, [sortId = sortId_] { return HVClassificationService().getClasificationWithSortid(sortId); },
      [this](std::shared_ptr<HVClassificationModel> model) { loaded(model); });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void ClassifiedInfoView::clearRows() {
  // Deletion is put off because a tap on the retry button reaches this through load(), while that
  // button's own action is still running.
  for (auto* row : subviews()) {
    row->removeFromSuperview();
    row->deleteLater();
  }
  retryButton_ = nullptr;
}

// A missing model and one that reports no success are treated alike. A successful answer with no
// fields is still a loaded form: its height is 0 and it has no rule to break.
void ClassifiedInfoView::loaded(const std::shared_ptr<HVClassificationModel>& model) {
  if (!model || !model->rs) {
    showFailure();
    return;
  }
  state_ = State::Loaded;
  const auto count = static_cast<std::int64_t>(model->classifiedList.size());
  for (std::int64_t i = 0; i < count; ++i) {
    auto* entry = new FRUIs_ClassifiedTopicPublisherView(
        {0, FRUIs_ClassifiedTopicPublisherView::kHeight * static_cast<double>(i), 320,
         FRUIs_ClassifiedTopicPublisherView::kHeight});
    // Tags follow the field order, and popups are matched to entries by them: the third entry has
    // tag 40002 and its popup 40102.
    entry->setTag(kEntryTag + static_cast<int>(i));
    entry->setDelegate(this);
    entry->setTaget(taget_);
    entry->setValuesWithCellItem(ClassTopicPublisherItem::from(model->objectAtIndex(i), sortId_, boardId_));
    addSubview(entry);
  }
  setFormHeight(FRUIs_ClassifiedTopicPublisherView::kHeight * static_cast<double>(count));
  // Has to come after the entries are built, as they are what a draft's values are written into.
  showRestoredValues();
}

// The whole row is the retry button: a tap asks again.
void ClassifiedInfoView::showFailure() {
  state_ = State::Failed;
  retryButton_ = new ui::Button(ui::Rect{0, 0, w(), FRUIs_ClassifiedTopicPublisherView::kHeight});
  retryButton_->setTitle(HVLocalizedString("sendTopic_form_load_fail"));
  retryButton_->setTitleColor(ui::Color::fromHexString("F25C54"));
  retryButton_->titleLabel()->setFont(ui::Font::systemFont(15));
  retryButton_->addAction([this](ui::Control&) { load(); }, ui::TouchUpInside);
  addSubview(retryButton_);
  setFormHeight(FRUIs_ClassifiedTopicPublisherView::kHeight);
}

// The delegate is told after the new height is set, and not when nothing changed. A retry that
// brings three fields reports 60 to 0, then 0 to 180.
void ClassifiedInfoView::setFormHeight(double height) {
  const double old = h();
  if (old == height) return;
  setH(height);
  if (delegate_) delegate_->classifiedInfoViewHeightChanged(old, height);
}

std::vector<FRUIs_ClassifiedTopicPublisherView*> ClassifiedInfoView::entries() const {
  std::vector<FRUIs_ClassifiedTopicPublisherView*> found;
  for (auto* view : subviews())
    if (auto* entry = dynamic_cast<FRUIs_ClassifiedTopicPublisherView*>(view)) found.push_back(entry);
  return found;
}

// The first rule group broken, in the order the alerts go: required fields, range, mobile, e-mail.
std::optional<std::string> ClassifiedInfoView::failedRule() const {
  // The loop runs through all entries before an alert is chosen, so the required-fields message
  // can name every missing title at once.
  std::string missing, range;
  bool required = false, outOfRange = false, badMobile = false, badMail = false;
  for (const auto* entry : entries()) {
    const auto& item = entry->cellItem();
    const auto text = entry->value();
    if (item.required && text.empty()) {
      missing += " " + item.classifiedTitle + " ";
      required = true;
    }
    // An optional field left empty is fine, whatever range or format it has.
    if (text.empty()) continue;
    if (item.hasRange()) {
      bool number = false;
      const double value = QString::fromStdString(text).toDouble(&number);
      // Both bounds are allowed: with 1 to 5, "5" passes, "7" fails, and so does a text that is no
      // number.
      if (!number || value < item.minNum || value > item.maxNum) {
        outOfRange = true;
        range = HVLocalizedFormat("sendTopic_advised_data_range",
                                  {ClassifiedInfoViewNumber(item.minNum), ClassifiedInfoViewNumber(item.maxNum)});
      }
    }
    if (item.classifiedName == "mobile") badMobile = !isMobileNumber(text);
    if (item.classifiedName == "email") badMail = !validateEmail(text);
  }
  if (required) return HVLocalizedString("sendTopic_necessity_content") + " " + missing + " ";
  if (outOfRange) return range;
  if (badMobile) return HVLocalizedString("sendTopic_phone_number_err");
  if (badMail) return HVLocalizedString("sendTopic_email_address_err");
  return std::nullopt;
}

// The state is looked at first because a form still loading or failed has no entries, and with
// none the rules would find nothing wrong.
bool ClassifiedInfoView::checkIsOk() {
  std::optional<std::string> problem;
  if (state_ == State::Loading) problem = HVLocalizedString("sendTopic_form_loading");
  if (state_ == State::Failed) problem = HVLocalizedString("sendTopic_form_load_fail");
  if (state_ == State::Loaded) problem = failedRule();
  if (problem) HVAlertViewShowWithTitle("", *problem);
  return !problem;
}

std::optional<std::string> ClassifiedInfoView::getClassifiedDictonaryData() const {
  boost::json::object values;
  // Empty fields go in as empty texts. The name is the key, so of two fields with one name the
  // later one's value stays.
  for (const auto* entry : entries()) values[entry->cellItem().classifiedName] = entry->value();
  if (values.empty()) return std::nullopt;
  return prettyJson(values);
}

void ClassifiedInfoView::restoreValues(const std::optional<std::string>& values) {
  restoring_ = values;
  if (state_ == State::Loaded) showRestoredValues();
}

// Before the fields are in, the entries cannot speak for the draft; handing back the waiting
// values keeps them from being lost when it is saved again.
std::optional<std::string> ClassifiedInfoView::valuesToKeep() const {
  return state_ == State::Loaded ? getClassifiedDictonaryData() : restoring_;
}

// A field the draft does not name keeps its default; a draft saved without values leaves every field so.
void ClassifiedInfoView::showRestoredValues() {
  if (!restoring_) return;
  const auto values = parseJson(*restoring_);
  // Used up here, even when the text turns out to be no JSON object, so from now on the entries
  // hold the values.
  restoring_.reset();
  if (!values || !values->is_object()) return;
  for (auto* entry : entries()) {
    const auto* value = values->as_object().if_contains(entry->cellItem().classifiedName);
    if (value && value->is_string()) entry->showValue(std::string(value->get_string()));
  }
}

void ClassifiedInfoView::doCloseKeyBoardInTableView() {
  for (auto* entry : entries())
    if (entry->titleTextField()->isFirstResponder()) entry->titleTextField()->resignFirstResponder();
}

MultipleChoiceView* ClassifiedInfoView::popupOf(const FRUIs_ClassifiedTopicPublisherView& entry) const {
  for (const auto& popup : popups_)
    if (popup && popup->tag() == entry.tag() + kPopupTagOffset) return popup.data();
  return nullptr;
}

void ClassifiedInfoView::doSelectOptionWithClassified(FRUIs_ClassifiedTopicPublisherView& entry) {
  auto* host = hostView();
  if (!host) return;
  // Closes whichever popup is open before another one shows.
  for (const auto& popup : popups_)
    if (popup && !popup->isHidden()) popup->dismiss();
  // A popup is built once per entry and shown again later with the ticks it was left with; the
  // entry's value sets the ticks when it is built.
  if (auto* shown = popupOf(entry)) {
    shown->show();
    return;
  }
  const auto& item = entry.cellItem();
  auto* popup = new MultipleChoiceView({10, 70, ui::Screen::main().bounds().width() - 20, 100}, item.choices,
                                       item.classifiedType == ClassTopicPublisherItem::MultipleChoice);
  popup->setTag(entry.tag() + kPopupTagOffset);
  for (auto* choice : popup->choiceViews()) choice->setSelected(entry.holdsChoice(choice->value()));
  // The form may reload and delete the entry while the popup lives on in the host, hence the
  // guarded pointer.
  QPointer<FRUIs_ClassifiedTopicPublisherView> target(&entry);
  popup->setCancelButtonblock([popup, target] {
    // Names and values are joined in the same order: ticking A with value 1 and B with value 3
    // gives "A,B" and "1,3". With nothing ticked both are empty, which a required field counts as
    // missing.
    std::string names, values;
    for (const auto* choice : popup->choiceViews()) {
      if (!choice->isSelected()) continue;
      names += (names.empty() ? "" : ",") + choice->title();
      values += (values.empty() ? "" : ",") + choice->value();
    }
    popup->dismiss();
    if (target) target->setChosen(values, names);
  });
  host->addSubview(popup);
  popups_.emplace_back(popup);
  popup->show();
}

void ClassifiedInfoView::openDatePanel(FRUIs_ClassifiedTopicPublisherView& entry) {
  auto* host = hostView();
  if (!host) return;
  // Closing first tells the entry that had the panel; the new entry must be set after this, since
  // closing clears it.
  closeDatePanel();
  dateEntry_ = &entry;
  auto* panel = new ui::View(ui::Rect{8, 60, 304, 256});
  panel->setTag(kDatePanelTag);
  auto* bar = new ui::View(ui::Rect{0, 0, 304, 40});
  bar->setBackgroundColor(ui::Color::fromRGB255(247, 247, 247));
  doneButton_ = new ui::Button(ui::Rect{304 - 70, 0, 70, 40});
  doneButton_->setTitle(HVLocalizedString("sendTopic_date_done"));
  doneButton_->setTitleColor(ui::Color::fromHexString("3DA5F5"));
  doneButton_->addAction([this](ui::Control&) { closeDatePanel(); }, ui::TouchUpInside);
  bar->addSubview(doneButton_);
  panel->addSubview(bar);
  datePicker_ = new ui::DatePicker(ui::Rect{0, 41, 304, 216});
  datePicker_->setBackgroundColor(ui::Color::white());
  // Written on every change; opening alone writes nothing.
  datePicker_->setDateChangedHandler([this](const QDate& date) {
    if (dateEntry_) dateEntry_->setPickedDate(date.toString("yyyy-MM-dd").toStdString());
  });
  panel->addSubview(datePicker_);
  host->addSubview(panel);
  datePanel_ = panel;
}

// The Done button's action ends up here, so the panel is deleted later rather than at once. The
// guarded pointer is cleared by hand because it would stay set until then, and the two plain
// pointers are reset as their views go with the panel.
void ClassifiedInfoView::closeDatePanel() {
  if (dateEntry_) dateEntry_->datePanelClosed();
  dateEntry_.clear();
  if (!datePanel_) return;
  datePanel_->removeFromSuperview();
  datePanel_->deleteLater();
  datePanel_.clear();
  datePicker_ = nullptr;
  doneButton_ = nullptr;
}

}  // namespace hv
