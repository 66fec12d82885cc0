/*
 * Builds the report form and sends one report through the global queue. setComponetElement
 * supplies the id and the kind of target, pickReason writes the chosen reason into the selector's
 * label, and submit reads it back from there together with the typed words. The label is therefore
 * the record of the choice: as long as it shows the prompt, no reason counts as picked. The view
 * is data source and delegate of its table and delegate of its text view, and ends those ties in
 * its destructor.
 */
#include "web/report/HVReportingComponentView.h"

#include "api/HVReportService.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {
namespace {

// Room for the table's 5-point offset and four rows of 35: 5 + 4 * 35 = 145. A fifth reason would
// need a larger value here and a taller table.
constexpr double kListOpenHeight = 145;
constexpr double kListClosedHeight = 35;

ui::ImageView* wire(const ui::Rect& frame) {
  auto* line = new ui::ImageView(frame);
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  return line;
}

}  // namespace

// The order is the row order, and pickReason takes an index into it. The texts are localized when
// the view is made and kept in reasons_.
std::vector<std::string> HVReportingComponentView::reasons() {
  return {HVLocalizedString("report_view_adultcontent"), HVLocalizedString("report_view_politycontent"),
          HVLocalizedString("report_view_vulgarcontent"), HVLocalizedString("report_view_otherreason")};
}

// The order of adding is the stacking order: the blank button goes in first to catch taps that
// miss the other controls, and the drop-down list goes in after the text view because it opens on
// top of it.
HVReportingComponentView::HVReportingComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double width = ui::Screen::main().bounds().width();
  auto* background = new ui::ImageView(bounds());
  background->setImage(ui::Image::named("fr_forum_bg1.png"));
  addSubview(background);
  auto* content = new ui::View(bounds());
  addSubview(content);

  auto* blank = new ui::Button({0, 0, width, 420});
  blank->addAction([this](ui::Control&) { doTouchBlank(); }, ui::TouchUpInside);
  content->addSubview(blank);
  content->addSubview(wire({0, 59.5, width, 0.5}));

  auto* selector = new ui::View({0, 0, 150, 60});
  selector->addSubview(wire({149.5, 0, 0.5, 60}));
  textLab_ = new ui::Label({20, 0, 100, 60});
  textLab_->setFont(ui::Font::systemFont(14));
  textLab_->setTextColor(ui::Color::fromWhite(0.67));
  // submit compares the label with this same localized key to tell whether a reason was picked, so
  // the two must stay alike.
  textLab_->setText(HVLocalizedString("report_view_selectreason"));
  selector->addSubview(textLab_);
  auto* drop = new ui::Button({110, 20, 20, 24});
  drop->setImage(ui::Image::named("fr_forum_personal_publish2_n.png"));
  drop->setImage(ui::Image::named("fr_forum_personal_publish2_h.png"), ui::StateHighlighted);
  drop->addAction([this](ui::Control&) { downListBtnClick(); }, ui::TouchUpInside);
  selector->addSubview(drop);
  content->addSubview(selector);

  wordLab_ = new ui::Label({(width - 280) / 2, 65, 280, 25});
  wordLab_->setFont(ui::Font::systemFont(14));
  wordLab_->setTextAlignment(ui::TextAlignment::Center);
  wordLab_->setTextColor(ui::Color::skin("textFieldPreestablishText"));
  content->addSubview(wordLab_);
  textView_ = new ui::TextView({18, 60, 284, 180});
  textView_->setFont(ui::Font::systemFont(14));
  textView_->setBackgroundColor(ui::Color());
  textView_->setDelegate(this);
  content->addSubview(textView_);

  downListView_ = new ui::View({20, 60, 120, kListOpenHeight});
  // Starts invisible to agree with downListViewHidden_, which starts as true. Clipping cuts the
  // rows off at the edge while the height shrinks.
  downListView_->setAlpha(0);
  downListView_->setClipsToBounds(true);
  auto* listBackground = new ui::ImageView({0, 0, 120, kListOpenHeight});
  listBackground->setImage(stretchedFromMiddle("fr_forum_personal_publish_bg.png"));
  downListView_->addSubview(listBackground);
  reasonTable_ = new ui::TableView({0, 5, 120, 140});
  reasonTable_->setBackgroundColor(ui::Color());
  reasonTable_->setDataSource(this);
  reasonTable_->setDelegate(this);
  reasonTable_->setRowHeight(35);
  downListView_->addSubview(reasonTable_);
  content->addSubview(downListView_);

  auto* buttonArea = new ui::View({(width - 276) / 2, 320, 276, 40});
  auto* buttonImage = new ui::ImageView({0, 0, 276, 40});
  buttonImage->setImage(stretchedFromMiddle("fr_forum_login_button2_n.png"));
  buttonImage->setHighlightedImage(stretchedFromMiddle("fr_forum_login_button2_h.png"));
  buttonArea->addSubview(buttonImage);
  reportButton_ = new ui::Button({0, 0, 276, 40});
  reportButton_->setTitle(HVLocalizedString("report_view_button_report"));
  reportButton_->titleLabel()->setFont(ui::Font::systemFont(14));
  reportButton_->setTitleColor(ui::Color::skin("buttonTypeOneNormal"));
  reportButton_->setTitleColor(ui::Color::skin("buttonTypeOnePress"), ui::StateHighlighted);
  reportButton_->addAction([this](ui::Control&) { submit(); }, ui::TouchUpInside);
  buttonArea->addSubview(reportButton_);
  content->addSubview(buttonArea);
}

// The table and the text view hold plain pointers to this view; clearing them keeps either from
// calling back into it during destruction.
HVReportingComponentView::~HVReportingComponentView() {
  reasonTable_->setDataSource(nullptr);
  reasonTable_->setDelegate(nullptr);
  textView_->setDelegate(nullptr);
}

// The type is settled first and the hint chosen from it, so the words on screen match what submit
// sends. A missing element gives an empty id and the type "post".
void HVReportingComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  id_ = element && element->uid ? *element->uid : std::string();
  const auto style = element && element->model ? element->model->style.value_or("") : std::string();
  idType_ = style == "0" ? "user" : style == "1" ? "thread" : "post";
  const char* hint = idType_ == "user"     ? "report_view_reporttheuser"
                     : idType_ == "thread" ? "report_view_reportthethread"
                                           : "report_view_reportthepost";
  wordLab_->setText(HVLocalizedString(hint));
}

ui::TableViewCell* HVReportingComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = table.dequeueReusableCellWithIdentifier("reuse");
  // Every property is set again below, so a reused cell keeps nothing from the row it showed
  // before. The row count comes from the same reasons_ vector, which keeps the row within range
  // for at().
  if (!cell) cell = new ui::TableViewCell("reuse");
  cell->setBackgroundColor(ui::Color());
  cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
  cell->textLabel()->setFont(ui::Font::systemFont(12));
  cell->textLabel()->setTextColor(ui::Color::skin("fr_forum_bubble_normal_color"));
  cell->textLabel()->setText(reasons_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

void HVReportingComponentView::downListBtnClick() { downListViewHidden(!downListViewHidden_); }

// Moves height and opacity together: 145 and 1 when open, 35 and 0 when closed. Calling it with
// the state it already has is harmless.
void HVReportingComponentView::downListViewHidden(bool hidden) {
  ui::Animation::animateWithDuration(ui::Animation::kDefaultDuration, 0.15, {ui::AnimationCurve::Linear}, [this, hidden] {
    auto frame = downListView_->frame();
    frame.size.height = hidden ? kListClosedHeight : kListOpenHeight;
    downListView_->setFrame(frame);
    downListView_->setAlpha(hidden ? 0 : 1);
  });
  // Set right away rather than when the animation ends, so a tap during the movement toggles from
  // the state being moved to.
  downListViewHidden_ = hidden;
}

// An index outside the list is ignored and leaves the earlier choice. Visible cells are recoloured
// by comparing their text with the reason, which relies on the reasons reading differently in each
// language.
void HVReportingComponentView::pickReason(int index) {
  if (index < 0 || index >= static_cast<int>(reasons_.size())) return;
  for (auto* cell : reasonTable_->visibleCells()) {
    const bool picked = cell->textLabel()->text() == reasons_[static_cast<std::size_t>(index)];
    cell->textLabel()->setTextColor(
        ui::Color::skin(picked ? "fr_forum_bubble_press_color" : "fr_forum_bubble_normal_color"));
  }
  textLab_->setText(reasons_[static_cast<std::size_t>(index)]);
  // Black in place of the prompt's grey marks the label as a choice made.
  textLab_->setTextColor(ui::Color::fromWhite(0));
  downListViewHidden(true);
}

// The hint lies behind the text view, so it has to go as soon as there is text and returns when
// the text is empty again.
void HVReportingComponentView::textViewDidChange(ui::TextView&) { wordLab_->setHidden(!textView_->text().empty()); }

// A line break closes the keyboard instead of entering the text.
bool HVReportingComponentView::textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& text) {
  // Just a lone line break is refused; longer text that contains breaks goes in unchanged.
  if (text != "\n") return true;
  textView_->resignFirstResponder();
  return false;
}

void HVReportingComponentView::doTouchBlank() {
  // The check spares a closed list a needless closing animation.
  if (!downListViewHidden_) downListViewHidden(true);
  textView_->resignFirstResponder();
}

// The button goes off first and serves as the lock: while a report is under way, further calls
// return at the guard. The missing-reason path and the failure path turn it on again.
void HVReportingComponentView::submit() {
  if (!reportButton_->isEnabled()) return;
  reportButton_->setEnabled(false);
  if (textLab_->text() == HVLocalizedString("report_view_selectreason")) {
    showAlert(HVLocalizedString("report_view_commitfail"), HVLocalizedString("report_view_pleaseselect"), false);
    reportButton_->setEnabled(true);
    return;
  }
  // The reason and the words travel as one text: "Other" with "spam" becomes "[Other]spam", and
  // without words "[Other]" remains.
  const std::string message = HVFormatText("[%@]%@", {textLab_->text(), textView_->text()});
  auto op = HVInvocationOperation::create(
      owner_, [id = id_, message, idType = idType_] { return HVReportService().getReportWithId(id, message, idType); },
      [this](std::shared_ptr<HVBaseModel> reply) {
        // The button stays off after a success, so the same report cannot be sent again while the
        // alert is up and the screen closes.
        if (reply && reply->rs) return showAlert("", HVLocalizedString("report_view_reportsuccess"), true);
        reportButton_->setEnabled(true);
        // The site's words are shown when it asks for an alert and gives some; the check for
        // emptiness has to precede the dereference. Everything else, a null reply included, gets
        // the general failure text.
        if (reply && reply->alert && !isEmpty(reply->errorInfo)) {
          HVAlertViewShowWithTitle("", *reply->errorInfo);
        } else {
          showAlert("", HVLocalizedString("report_view_reportfail"), false);
        }
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// With closesScreen set, the screen is left when the alert is answered, not when it appears. The
// completion captures nothing and reaches the navigation controller through the app globals, so it
// does not need this view to be alive.
void HVReportingComponentView::showAlert(const std::string& title, const std::string& message, bool closesScreen) {
  auto* alert = new ui::AlertView(title, message, nullptr, HVLocalizedString("report_view_sure"));
  if (!closesScreen) return alert->show();
  alert->showWithCompletion([](ui::AlertPanel&, int) {
    HVAppGlobals::shared().whenNavigationReady([](ui::NavigationController& nav) { nav.popViewControllerAnimated(true); });
  });
}

}  // namespace hv
