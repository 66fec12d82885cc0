/*
 * Shows one form field as a title with a value area, and keeps its value in a text field whatever
 * the kind: typed text, a date, chosen values joined by commas or the stored name of an uploaded
 * picture. Where that text is not fit to be read, it is hidden or made clear and a label or
 * picture is shown instead. Buttons laid over the field take the taps and decide between keyboard,
 * date panel and choice popup, the last two being opened by the delegate. Pictures are uploaded as
 * soon as they are picked, and the value changes when the upload succeeds.
 */
#include "composer/classified/FRUIs_ClassifiedTopicPublisherView.h"

#include <QString>

#include "api/HVUploadAttachmentService.h"
#include "composer/publish/HVFieldEdit.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/VIDAZ_Data.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

constexpr double kFRUIs_ClassifiedTitleWidth = 100;

double FRUIs_ClassifiedHairline() { return ui::Screen::main().bounds().width() > 375 ? 0.33 : 0.5; }

// False when the setting is missing or is no text. It decides which property of an uploaded
// picture becomes the field's value.
bool FRUIs_ClassifiedIsBrevant() {
  const auto info = VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic();
  const auto* poweredBy = info.if_contains("forum_PoweredBy");
  return poweredBy && poweredBy->is_string() && poweredBy->get_string() == "brevant";
}

ui::Button* FRUIs_ClassifiedIconButton(const ui::Rect& frame, const char* image) {
  auto* button = new ui::Button(frame);
  button->setImage(ui::Image::named(image));
  button->setImageEdgeInsets({4, 4, 4, 4});
  return button;
}

// Whether chosen values, joined by ",", hold that one.
bool FRUIs_ClassifiedHolds(const std::string& values, const std::string& value) {
  // Compares whole pieces, so "1" is not found in "12,3". The check for empty is needed because
  // splitting an empty text gives one empty piece, which a choice without a value would match.
  return !value.empty() && QString::fromStdString(values).split(u',').contains(QString::fromStdString(value));
}

}  // namespace

FRUIs_ClassifiedTopicPublisherView::FRUIs_ClassifiedTopicPublisherView(const ui::Rect& frame) : ui::View(frame) {
  const double width = ui::Screen::main().bounds().width();
  // The screen's width replaces the one in the given frame.
  setW(width);
  titleLabel_ = new ui::Label(ui::Rect{10, 0, kFRUIs_ClassifiedTitleWidth, kHeight});
  titleLabel_->setFont(ui::Font::systemFont(15));
  titleLabel_->setTextColor(ui::Color::fromHexString("333333"));
  addSubview(titleLabel_);
  valueArea_ = new ui::View(ui::Rect{120, 10, width - 130, 40});
  addSubview(valueArea_);
  // The order of adding matters: label, begin button and choices button each lie over the text
  // field, so a tap meets a button before the field.
  titleTextField_ = new ui::TextField(valueArea_->bounds());
  titleTextField_->setFont(ui::Font::systemFont(15));
  titleTextField_->setTextColor(ui::Color::fromHexString("333333"));
  titleTextField_->setDelegate(this);
  valueArea_->addSubview(titleTextField_);
  titleTextFieldLabel_ = new ui::Label(valueArea_->bounds());
  titleTextFieldLabel_->setFont(ui::Font::systemFont(15));
  titleTextFieldLabel_->setTextColor(ui::Color::fromHexString("333333"));
  titleTextFieldLabel_->setHidden(true);
  valueArea_->addSubview(titleTextFieldLabel_);
  beginButton_ = new ui::Button(valueArea_->bounds());
  beginButton_->addAction([this](ui::Control&) { doBeginEditTitle(); }, ui::TouchUpInside);
  valueArea_->addSubview(beginButton_);
  choicesButton_ = new ui::Button(valueArea_->bounds());
  choicesButton_->setHidden(true);
  choicesButton_->addAction([this](ui::Control&) { doSelectedOption(); }, ui::TouchUpInside);
  valueArea_->addSubview(choicesButton_);
  auto* line = new ui::ImageView(ui::Rect{0, kHeight - 0.5, width, FRUIs_ClassifiedHairline()});
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  addSubview(line);
}

// With a row 320 wide, the value area starts at 10 + 100 + 8 = 118 and is 320 - 10 - 118 = 192
// wide. The parts inside are widened along with it, since they were made for the earlier width.
void FRUIs_ClassifiedTopicPublisherView::layoutTitle() {
  titleLabel_->setText(cellItem_.classifiedTitle + ":");
  // Counted in UTF-16 units and without the colon: a title of five or more may take several lines.
  const bool wraps = QString::fromStdString(cellItem_.classifiedTitle).size() >= 5;
  titleLabel_->setNumberOfLines(wraps ? 0 : 1);
  titleLabel_->setFrame({10, 0, kFRUIs_ClassifiedTitleWidth, kHeight});
  valueArea_->setX(titleLabel_->right() + 8);
  valueArea_->setW(w() - 10 - valueArea_->x());
  for (auto* part : valueArea_->subviews()) part->setW(valueArea_->w());
}

void FRUIs_ClassifiedTopicPublisherView::setValuesWithCellItem(const ClassTopicPublisherItem& item) {
  cellItem_ = item;
  // Comes before the kinds are told apart because the picture area copies the value area's size.
  layoutTitle();
  if (item.required) titleTextField_->setPlaceholder(HVLocalizedString("sendTopic_necessity"));
  if (item.isText()) {
    titleTextField_->setText(item.defaultContent);
  } else if (item.isChoice()) {
    // Without options the choices button stays hidden and this hint replaces the one for a
    // required field. A tap then lands on the begin button, which for a choice just closes what is
    // open.
    if (item.choices.empty()) {
      titleTextField_->setPlaceholder(HVLocalizedString("sendTopic_no_options"));
    } else {
      choicesButton_->setHidden(false);
    }
  } else if (item.classifiedType == ClassTopicPublisherItem::Image) {
    // Hidden but still in use: it holds the uploaded picture's value, which value() reads like any
    // other.
    titleTextField_->setHidden(true);
    titleTextField_->setTextColor(ui::Color::clear());
    buildImageArea();
  }
}

void FRUIs_ClassifiedTopicPublisherView::buildImageArea() {
  uploadHeadView_ = new ui::View(valueArea_->bounds());
  headImageView_ = new ui::ImageView(ui::Rect{0, 0, 40, 40});
  headImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  uploadHeadView_->addSubview(headImageView_);
  photoButton_ = FRUIs_ClassifiedIconButton({50, 2, 36, 36}, "fr_forum_classified_camera");
  photoButton_->addAction([this](ui::Control&) { photoButtonDidUp(); }, ui::TouchUpInside);
  uploadHeadView_->addSubview(photoButton_);
  pictureButton_ = FRUIs_ClassifiedIconButton({96, 2, 36, 36}, "fr_forum_classified_album");
  pictureButton_->addAction([this](ui::Control&) { pictureButtonDidUp(); }, ui::TouchUpInside);
  uploadHeadView_->addSubview(pictureButton_);
  valueArea_->addSubview(uploadHeadView_);
  // Otherwise a tap could start typing into the hidden field.
  beginButton_->setHidden(true);
}

std::string FRUIs_ClassifiedTopicPublisherView::value() const { return titleTextField_->text(); }

// The field keeps the values for sending in clear colour while the label over it shows the names:
// "1,3" underneath, "A,B" on top.
void FRUIs_ClassifiedTopicPublisherView::setChosen(const std::string& values, const std::string& names) {
  titleTextField_->setText(values);
  titleTextField_->setTextColor(ui::Color::clear());
  titleTextFieldLabel_->setText(names);
  titleTextFieldLabel_->setHidden(false);
}

// For a choice the names are looked up again in the order of the definition. A kept value that
// matches no option stays in the value but adds no name. For a picture field just the value is
// set, no picture is shown.
void FRUIs_ClassifiedTopicPublisherView::showValue(const std::string& value) {
  if (!cellItem_.isChoice()) {
    titleTextField_->setText(value);
    if (cellItem_.isText()) showTypedText();
    return;
  }
  std::string names;
  for (const auto& choice : cellItem_.choices)
    if (FRUIs_ClassifiedHolds(value, choice.value)) names += (names.empty() ? "" : ",") + choice.name;
  setChosen(value, names);
}

bool FRUIs_ClassifiedTopicPublisherView::holdsChoice(const std::string& choiceValue) const {
  return FRUIs_ClassifiedHolds(value(), choiceValue);
}

void FRUIs_ClassifiedTopicPublisherView::setPickedDate(const std::string& date) { titleTextField_->setText(date); }

void FRUIs_ClassifiedTopicPublisherView::doBeginEditTitle() {
  // Asked before the panel is closed, so that a second tap on an open date field closes it and
  // does not open it again.
  const bool wasOpen = isDatePanelOpen();
  if (delegate_) delegate_->closeDatePanel();
  if (cellItem_.isDate) {
    // A disabled field cannot take the keyboard, so a date comes from the panel alone.
    titleTextField_->setEnabled(false);
    if (wasOpen) return;
    if (delegate_) delegate_->doCloseKeyBoardInTableView();
    beginButton_->setTag(1);
    if (delegate_) delegate_->openDatePanel(*this);
    return;
  }
  if (cellItem_.isChoice()) {
    if (delegate_) delegate_->doCloseKeyBoardInTableView();
    return;
  }
  titleTextField_->becomeFirstResponder();
}

// Panel and keyboard are put away first, so the popup does not share the screen with them.
void FRUIs_ClassifiedTopicPublisherView::doSelectedOption() {
  if (!delegate_) return;
  delegate_->closeDatePanel();
  delegate_->doCloseKeyBoardInTableView();
  delegate_->doSelectOptionWithClassified(*this);
}

// Swaps the label for the real field and moves the begin button out of the way, so that taps while
// typing reach the field. showTypedText() swaps them back.
void FRUIs_ClassifiedTopicPublisherView::textFieldDidBeginEditing(ui::TextField& field) {
  if (delegate_) delegate_->closeDatePanel();
  field.setHidden(false);
  titleTextFieldLabel_->setHidden(true);
  beginButton_->setHidden(true);
  // The number pad wins over the phone pad.
  if (cellItem_.isNumber) {
    field.setKeyboardType(ui::KeyboardType::NumberPad);
  } else if (cellItem_.classifiedName == "mobile") {
    field.setKeyboardType(ui::KeyboardType::PhonePad);
  } else if (cellItem_.classifiedName == "email") {
    field.setKeyboardType(ui::KeyboardType::EmailAddress);
  } else {
    field.setKeyboardType(ui::KeyboardType::Default);
  }
}

bool FRUIs_ClassifiedTopicPublisherView::textFieldShouldChangeCharactersInRange(ui::TextField& field,
                                                                               ui::TextRange range,
                                                                               const std::string& replacement) {
  if (!cellItem_.isText() || cellItem_.maxLengh <= 0) return true;
  // The length after the edit counts, not the present one: at a limit of 10, replacing three of
  // ten units with two gives 9 and is allowed, while adding one to ten is refused.
  return textAfterEdit(field, range, replacement).size() <= cellItem_.maxLengh;
}

void FRUIs_ClassifiedTopicPublisherView::textFieldDidEndEditing(ui::TextField&) { showTypedText(); }

// The label shows the text, cut to the field's length; an empty text leaves the field with its placeholder.
void FRUIs_ClassifiedTopicPublisherView::showTypedText() {
  auto& field = *titleTextField_;
  QString shown = QString::fromStdString(field.text());
  // A default or a draft's text is set without passing the typing check, so it can be longer than
  // the limit. The cut is for the label; value() gives the field's text as it is.
  if (cellItem_.maxLengh > 0 && shown.size() > cellItem_.maxLengh) {
    auto cut = static_cast<qsizetype>(cellItem_.maxLengh);
    // With a limit of 5 and a two-unit character at units 5 and 6, the cut moves to 4 and drops
    // that character whole.
    if (shown.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
    shown = shown.left(cut);
  }
  titleTextFieldLabel_->setText(shown.toStdString());
  // Text present: label and begin button show and the field hides. Empty: the field shows, so its
  // placeholder can be seen.
  const bool empty = field.text().empty();
  field.setHidden(!empty);
  beginButton_->setHidden(empty);
  titleTextFieldLabel_->setHidden(empty);
}

void FRUIs_ClassifiedTopicPublisherView::photoButtonDidUp() { startPicker(HVPhotoAlbumManger::CameraToFile); }

void FRUIs_ClassifiedTopicPublisherView::pictureButtonDidUp() { startPicker(HVPhotoAlbumManger::SquareCrop); }

void FRUIs_ClassifiedTopicPublisherView::startPicker(int mode) {
  if (delegate_) delegate_->doCloseKeyBoardInTableView();
  if (!taget_) return;
  // Made at the first pick and used again for later ones.
  if (!picker_) picker_ = std::make_unique<HVPhotoAlbumManger>(taget_, this);
  picker_->startSelectorWithType(mode);
}

void FRUIs_ClassifiedTopicPublisherView::selectHeadPhotoComplete(const std::string& jpeg) {
  const auto picture = ui::Image::fromData(jpeg);
  // Data that cannot be read as a picture starts no upload and leaves value and picture as they
  // were.
  if (!picture.isNull()) doStartUploadPhoto(picture.redrawnToMaxWidth(kPictureWidth));
}

void FRUIs_ClassifiedTopicPublisherView::takingPhotoCompleteWithImage(const ui::Image& image, const HVAssetArray&,
                                                                      const std::optional<std::string>&) {
  if (!image.isNull()) doStartUploadPhoto(image.redrawnToMaxWidth(kPictureWidth));
}

// The new picture is shown at once, before the answer is known. The number given to this upload
// lets uploadFinished() tell the latest pick from earlier ones still on their way.
void FRUIs_ClassifiedTopicPublisherView::doStartUploadPhoto(const ui::Image& picture) {
  headImageView_->setImage(picture);
  const int generation = ++uploadGeneration_;
  ++uploading_;
  auto op = HVInvocationOperation::create(
      owner_,
      [jpeg = picture.jpegData(0.7), board = cellItem_.boardId, sort = cellItem_.classifeidTopId] {
        return HVUploadAttachmentService::HolvansSendattachmentandData({jpeg}, "image", board, sort, "forum",
                                                                        std::nullopt);
      },
      [this, generation, picture](std::shared_ptr<HVUploadAttachmentModel> model) {
        std::optional<std::string> value;
        // No answer, no success and an empty list all leave the value unset, which is handled as a
        // failed upload.
        if (model && model->rs && !model->AttachmentModelArray.empty()) {
          const auto& stored = *model->AttachmentModelArray.front();
          value = FRUIs_ClassifiedIsBrevant() ? stored.urlName : stored.ID;
        }
        uploadFinished(generation, picture, value);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void FRUIs_ClassifiedTopicPublisherView::uploadFinished(int generation, const ui::Image& picture,
                                                        const std::optional<std::string>& value) {
  // Counted down before the check below, since outdated uploads were counted too. With two quick
  // picks, the answer to pick 1 meets generation 2: the count goes from 2 to 1 and the rest is
  // skipped.
  --uploading_;
  // A later pick is on its way: this one's answer no longer counts.
  if (generation != uploadGeneration_) return;
  // An empty value is a failure as well. Value and held picture are set together, so that after a
  // later failure the earlier picture can come back to match the value, which that failure leaves
  // untouched.
  if (value && !value->empty()) {
    titleTextField_->setText(*value);
    heldPicture_ = picture;
    return;
  }
  // The picture shown stays the one whose upload the value holds.
  headImageView_->setImage(heldPicture_);
  HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("sendTopic_form_image_fail"), 2);
}

}  // namespace hv
