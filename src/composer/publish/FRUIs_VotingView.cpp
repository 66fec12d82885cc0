/*
 * Edits the options, choice limit and duration of a poll, and turns them into the JSON and numbers
 * that are sent. Each text field's edits are mirrored into stored strings, and pollOutput reads
 * those strings, not the fields. The add button's tag serves as the row counter: addRow and
 * removeSubView change it, copy it to num_ and derive the height and the lower part's position
 * from it. Added rows carry tags from 1 without gaps, and both their position and shown number
 * follow from the tag. The delegate hears about height, keyboard and row location.
 */
#include "composer/publish/FRUIs_VotingView.h"

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>

#include "composer/publish/HVFieldEdit.h"
#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"

namespace hv {

namespace {

constexpr double kRowsTop = 70;  // the first added row sits 30 below
// The lower part starts here when there are no added rows. Each row pushes it down by 30, so three
// rows put it at 190.
constexpr double kLowerPartTop = 100;

ui::Label* FRUIs_VotingViewLabel(const ui::Rect& frame, const std::string& text, std::string_view colorKey) {
  auto* label = new ui::Label(frame);
  label->setText(text);
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(ui::Color::skin(colorKey));
  return label;
}

ui::TextField* FRUIs_VotingViewField(const ui::Rect& frame, ui::TextFieldDelegate* delegate) {
  auto* field = new ui::TextField(frame);
  field->setFont(ui::Font::systemFont(14));
  field->setTextColor(ui::Color::fromHexString("333333"));
  field->setDelegate(delegate);
  return field;
}

// A whole number at the start of a text, as the number pads give them; 0 for anything else.
std::int64_t FRUIs_VotingViewInteger(const std::optional<std::string>& text) {
  if (!text) return 0;
  std::int64_t value = 0;
  const auto* begin = text->data();
  // Parsing stops at the first character that isn't a digit, so "12x" gives 12. With no leading
  // number, or one too large for 64 bits, from_chars leaves value at 0. A minus sign is accepted,
  // so callers have to deal with negative results.
  std::from_chars(begin, begin + text->size(), value);
  return value;
}

}  // namespace

// The tag has to be set before reloadNumber, which computes the shown number from it. The width
// passed in is replaced by the screen's. A new row takes the keyboard at once, which restore has
// to undo.
FRUIs_VotingSubView::FRUIs_VotingSubView(const ui::Rect& frame, int tag, FRUIs_VotingView* editor)
    : ui::View(frame), editor_(editor) {
  setW(ui::Screen::main().bounds().width());
  setTag(tag);
  // Placed at x 10 like the fixed options, so its number and text line up under theirs.
  numberLabel_ = FRUIs_VotingViewLabel({0, 5, 20, 20}, "", "fr_forum_text3_content_normal_color");
  addSubview(numberLabel_);
  textField_ = FRUIs_VotingViewField({24, 3, 230, 24}, this);
  textField_->setPlaceholder(HVLocalizedString("sendTopic_vote_option"));
  addSubview(textField_);
  deleteButton_ = new ui::Button(ui::Rect{262, 0, 30, 30});
  deleteButton_->setImage(ui::Image::named("fr_forum_vote_delete"));
  deleteButton_->setImageEdgeInsets({5, 5, 5, 5});
  deleteButton_->addAction([this](ui::Control&) { deleteSelf(); }, ui::TouchUpInside);
  addSubview(deleteButton_);
  reloadNumber();
  textField_->becomeFirstResponder();
}

// The two fixed options are 1 and 2, so the row with tag 1 shows 3 and the row with tag 8 shows
// 10.
void FRUIs_VotingSubView::reloadNumber() { numberLabel_->setText(std::to_string(tag() + 2)); }

void FRUIs_VotingSubView::deleteSelf() {
  // Nothing is deleted here; the row stays until the alert's answer reaches
  // alertViewClickedButtonAtIndex.
  auto* alert = new ui::AlertView("", HVLocalizedString("sendTopic_sure_to_delete"), this,
                                  HVLocalizedString("HV_AlertCancelButtonTitle"),
                                  {HVLocalizedString("HV_AlertSureButtonTitle")});
  alert->show();
}

void FRUIs_VotingSubView::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex != 1) return;
  // The editor goes first, because it compares the other rows with this row's tag to close the
  // gap. Deletion is deferred with deleteLater so that the row outlives this callback, which is
  // running on it.
  editor_->removeSubView(this);
  removeFromSuperview();
  deleteLater();
}

void FRUIs_VotingSubView::textFieldDidBeginEditing(ui::TextField&) {
  editor_->textFieldLocation(tag() + 2);
  editor_->tounchUpKeyBoard(true);
}

bool FRUIs_VotingSubView::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                  const std::string& replacement) {
  // The field still holds the old text at this point, so the result of the edit is computed ahead.
  // This keeps textString_ current on each keystroke, and pollOutput sees the text even while the
  // row is being edited.
  textString_ = textAfterEdit(field, range, replacement).toStdString();
  return true;
}

void FRUIs_VotingSubView::textFieldDidEndEditing(ui::TextField& field) { textString_ = field.text(); }

bool FRUIs_VotingSubView::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

FRUIs_VotingView::FRUIs_VotingView(const ui::Rect& frame) : ui::View(frame) {
  setW(ui::Screen::main().bounds().width());
  addSubview(FRUIs_VotingViewLabel({10, 10, 280, 20}, HVLocalizedString("sendTopic_vote_option"),
                                   "fr_forum_text3_content_normal_color"));
  textOne_ = optionField(40, 1);
  textTwo_ = optionField(kRowsTop, 2);
  // The add button and numeric fields are placed relative to this container, so moving it alone
  // shifts them all when rows come or go.
  lowerPart_ = new ui::View(ui::Rect{0, kLowerPartTop, 320, kHeight - kLowerPartTop});
  addSubview(lowerPart_);
  AddButton_ = new ui::Button(ui::Rect{10, 0, 150, 30});
  AddButton_->setImage(ui::Image::named("fr_forum_vote_add"));
  // The insets leave a 20 by 20 space for the icon at the left of the 150 by 30 button, clear of
  // the label at x 26.
  AddButton_->setImageEdgeInsets({5, 0, 5, 130});
  AddButton_->addAction([this](ui::Control&) { AddFIle(); }, ui::TouchUpInside);
  AddButton_->addSubview(FRUIs_VotingViewLabel({26, 5, 120, 20}, HVLocalizedString("sendTopic_vote_add_option"),
                                               "fr_forum_text4_normal_color"));
  lowerPart_->addSubview(AddButton_);
  pollItemNumTextField_ = numberField(40, HVLocalizedString("sendTopic_vote_max_choices"));
  daysLimitTextField_ = numberField(80, HVLocalizedString("sendTopic_vote_days"));
}

ui::TextField* FRUIs_VotingView::optionField(double y, int number) {
  addSubview(FRUIs_VotingViewLabel({10, y + 5, 20, 20}, std::to_string(number), "fr_forum_text4_normal_color"));
  auto* field = FRUIs_VotingViewField({34, y + 3, 250, 24}, this);
  field->setPlaceholder(HVLocalizedString("sendTopic_vote_option"));
  addSubview(field);
  return field;
}

ui::TextField* FRUIs_VotingView::numberField(double y, const std::string& label) {
  lowerPart_->addSubview(FRUIs_VotingViewLabel({10, y + 5, 90, 20}, label, "fr_forum_text3_content_normal_color"));
  auto* frame = new ui::ImageView(ui::Rect{100, y, 80, 30});
  const auto image = ui::Image::named("fr_forum_login_frame.png");
  // Stretching from the middle keeps the border and corners of the frame image undistorted at 80
  // by 30.
  frame->setImage(image.stretchable(image.size().width / 2, image.size().height / 2));
  lowerPart_->addSubview(frame);
  auto* field = FRUIs_VotingViewField({106, y + 3, 68, 24}, this);
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  lowerPart_->addSubview(field);
  return field;
}

// Finds the stored string behind a field by comparing pointers, so one set of delegate methods
// serves all four fixed fields. The result points into this object, and writing through it changes
// the member. An unknown field gives nullptr, which callers check.
std::optional<std::string>* FRUIs_VotingView::valueOf(const ui::TextField& field) {
  if (&field == textOne_) return &textStringOne_;
  if (&field == textTwo_) return &textStringTwo_;
  if (&field == pollItemNumTextField_) return &pollItemNum_;
  if (&field == daysLimitTextField_) return &daysLimit_;
  return nullptr;
}

void FRUIs_VotingView::textFieldDidBeginEditing(ui::TextField& field) {
  tounchUpKeyBoard(true);
  if (auto* value = valueOf(field)) *value = field.text();
}

bool FRUIs_VotingView::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                               const std::string& replacement) {
  if (auto* value = valueOf(field)) *value = textAfterEdit(field, range, replacement).toStdString();
  return true;
}

void FRUIs_VotingView::textFieldDidEndEditing(ui::TextField& field) {
  tounchUpKeyBoard(false);
  // The limit can't exceed the options on offer: with three added rows, a typed 9 becomes 5. Empty
  // options still count here; pollOutput later narrows the limit to the filled ones. The
  // correction comes before the store below, so pollItemNum_ gets the corrected number.
  if (&field == pollItemNumTextField_ && FRUIs_VotingViewInteger(field.text()) > num_ + 2)
    field.setText(std::to_string(num_ + 2));
  if (auto* value = valueOf(field)) *value = field.text();
}

bool FRUIs_VotingView::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

void FRUIs_VotingView::tounchUpKeyBoard(bool taken) {
  if (delegate_) delegate_->tounchUpKeyBoard(taken, num_);
}

void FRUIs_VotingView::textFieldLocation(int number) {
  if (delegate_) delegate_->textFieldLotaion(number);
}

void FRUIs_VotingView::placeLowerPart() { lowerPart_->setY(kLowerPartTop + FRUIs_VotingSubView::kHeight * num_); }

FRUIs_VotingSubView* FRUIs_VotingView::addRow() {
  // The button's tag is the number of rows so far, so the new row gets the next one. With two rows
  // present, n is 3 and the row sits at 70 + 90 = 160.
  const int n = AddButton_->tag() + 1;
  AddButton_->setTag(n);
  auto* row = new FRUIs_VotingSubView({10, kRowsTop + FRUIs_VotingSubView::kHeight * n, 300,
                                       FRUIs_VotingSubView::kHeight},
                                      n, this);
  addSubview(row);
  // num_ has to be updated before the height and placeLowerPart, which both calculate from it.
  num_ = n;
  setH(kHeight + FRUIs_VotingSubView::kHeight * num_);
  placeLowerPart();
  return row;
}

void FRUIs_VotingView::AddFIle() {
  // With eight added rows no further one is built. The button then stays hidden until
  // removeSubView shows it again.
  if (AddButton_->tag() >= kMaxRows) {
    AddButton_->setHidden(true);
    return;
  }
  auto* row = addRow();
  // The delegate is told only after addRow has set the new height and count, so it can lay out
  // from final values.
  if (delegate_) delegate_->changeHeight();
  tounchUpKeyBoard(true);
  textFieldLocation(row->tag() + 2);
}

void FRUIs_VotingView::removeSubView(FRUIs_VotingSubView* gone) {
  for (auto* row : rows()) {
    // The deleted row is still a subview here and is skipped by its own tag, along with the rows
    // above it. Deleting tag 2 of 1, 2 and 3 turns 3 into 2, changes its number from 5 to 4 and
    // moves it up 30.
    if (row->tag() <= gone->tag()) continue;
    row->setTag(row->tag() - 1);
    row->reloadNumber();
    ui::Animation::animateWithDuration(0.25, [row] { row->setY(row->y() - FRUIs_VotingSubView::kHeight); });
  }
  AddButton_->setHidden(false);
  // Lowering the counter together with the tags keeps them gapless, so the next addRow continues
  // right after the last row.
  AddButton_->setTag(AddButton_->tag() - 1);
  num_ = AddButton_->tag();
  setH(kHeight + FRUIs_VotingSubView::kHeight * num_);
  placeLowerPart();
  if (delegate_) delegate_->changeHeight();
  tounchUpKeyBoard(false);
}

std::vector<FRUIs_VotingSubView*> FRUIs_VotingView::rows() const {
  std::vector<FRUIs_VotingSubView*> found;
  for (auto* view : subviews())
    if (auto* row = dynamic_cast<FRUIs_VotingSubView*>(view)) found.push_back(row);
  // Deleting and adding leave subview order unlike the order shown.
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->tag() < b->tag(); });
  return found;
}

HVPollInput FRUIs_VotingView::pollOutput() const {
  boost::json::array options;
  const auto take = [&options](const std::optional<std::string>& text) {
    // Blank options are left out, so a gap between filled ones doesn't reach the JSON.
    if (text && !text->empty()) options.push_back(boost::json::object{{"itemName", *text}});
  };
  take(textStringOne_);
  take(textStringTwo_);
  for (const auto* row : rows()) take(row->TextString());
  const auto count = static_cast<std::int64_t>(options.size());
  HVPollInput poll;
  // With three filled options, a limit of 5 is sent as 3, a limit of 2 stays 2, and a blank or 0
  // becomes 3. With no filled options it is 0.
  const auto most = FRUIs_VotingViewInteger(pollItemNum_);
  // A limit over the options sent (rows deleted after it was typed) is held to them.
  poll.typeItem = most <= 0 ? count : std::min(most, count);
  poll.expiration = std::max<std::int64_t>(0, FRUIs_VotingViewInteger(daysLimit_));
  poll.pollJson = boost::json::serialize(options);
  return poll;
}

bool FRUIs_VotingView::hasEntries() const {
  // An added row counts even when its text is empty.
  return !textStringOne_.value_or("").empty() || !textStringTwo_.value_or("").empty() || num_ > 0;
}

// Expects an editor without added rows, since options from the third on are appended and none are
// removed first.
void FRUIs_VotingView::restore(const HVPollInput& poll) {
  boost::json::error_code ec;
  // The error code overload reports malformed JSON through ec instead of throwing; names then
  // stays empty and only the numbers are put back.
  const auto parsed = boost::json::parse(poll.pollJson, ec);
  std::vector<std::string> names;
  if (!ec && parsed.is_array()) {
    for (const auto& item : parsed.get_array()) {
      const auto* object = item.if_object();
      const auto* name = object ? object->if_contains("itemName") : nullptr;
      if (name && name->is_string()) names.emplace_back(name->get_string());
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i == 0) textOne_->setText(names[i]);
    if (i == 1) textTwo_->setText(names[i]);
    if (i < 2) continue;
    // Two fixed fields and eight rows hold ten options; further names are dropped.
    if (AddButton_->tag() >= kMaxRows) break;
    auto* row = addRow();
    // The row's constructor took the keyboard, which a restored poll shouldn't raise. Calling the
    // end-of-editing handler directly stores the text in textString_, where pollOutput looks for
    // it.
    row->textField()->resignFirstResponder();
    row->textField()->setText(names[i]);
    row->textFieldDidEndEditing(*row->textField());
  }
  if (delegate_) delegate_->changeHeight();
  // The stored strings are refreshed by hand because pollOutput and hasEntries read them and not
  // the fields.
  textStringOne_ = textOne_->text();
  textStringTwo_ = textTwo_->text();
  pollItemNumTextField_->setText(std::to_string(poll.typeItem));
  pollItemNum_ = pollItemNumTextField_->text();
  daysLimitTextField_->setText(std::to_string(poll.expiration));
  daysLimit_ = daysLimitTextField_->text();
}

}  // namespace hv
