#pragma once
// One 60-point entry of a classified form: the field's title, and a value area that by the field's type is a
// text field (number, phone or e-mail keys, or the date panel), a button opening the choice popup, or a picture
// with camera and album buttons that upload it at once. The value is always the text field's text.
#include <memory>
#include <optional>
#include <string>

#include "composer/classified/ClassTopicPublisherItem.h"
#include "composer/photos/HVPhotoAlbumManger.h"
#include "core/HVOwner.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/TextField.h"
#include "platform/View.h"

namespace ui {
class ImageView;
class Label;
class ViewController;
}  // namespace ui

namespace hv {

class FRUIs_ClassifiedTopicPublisherView;

class FRUIs_ClassifiedPublisherViewDelegate {
 public:
  virtual ~FRUIs_ClassifiedPublisherViewDelegate() = default;
  virtual void doSelectOptionWithClassified(FRUIs_ClassifiedTopicPublisherView& /*entry*/) {}
  virtual void doCloseKeyBoardInTableView() {}
  // The date panel: one for the whole form, opened for an entry and closed by any.
  virtual void openDatePanel(FRUIs_ClassifiedTopicPublisherView& /*entry*/) {}
  virtual void closeDatePanel() {}
};

class FRUIs_ClassifiedTopicPublisherView : public ui::View,
                                           public ui::TextFieldDelegate,
                                           public HVPhotoAlbumMangerDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 60;
  static constexpr double kPictureWidth = 320;

  explicit FRUIs_ClassifiedTopicPublisherView(const ui::Rect& frame);

  void setValuesWithCellItem(const ClassTopicPublisherItem& item);
  void setDelegate(FRUIs_ClassifiedPublisherViewDelegate* delegate) { delegate_ = delegate; }
  void setTaget(ui::ViewController* taget) { taget_ = taget; }

  const ClassTopicPublisherItem& cellItem() const { return cellItem_; }
  // The value: the text field's text.
  std::string value() const;
  // Writes a chosen value (held unseen) and the names shown for it.
  void setChosen(const std::string& values, const std::string& names);
  // Shows a value the entry held before (a reopened draft's) as the member left it.
  void showValue(const std::string& value);
  // Whether the value holds that choice's value among those chosen.
  bool holdsChoice(const std::string& choiceValue) const;
  // The date panel's pick, as "yyyy-MM-dd".
  void setPickedDate(const std::string& date);
  void datePanelClosed() { beginButton_->setTag(0); }
  bool isDatePanelOpen() const { return beginButton_->tag() == 1; }

  // Actions.
  void doBeginEditTitle();
  void doSelectedOption();
  void photoButtonDidUp();
  void pictureButtonDidUp();

  ui::Label* titleLabel() const { return titleLabel_; }
  ui::TextField* titleTextField() const { return titleTextField_; }
  ui::Label* titleTextFieldLabel() const { return titleTextFieldLabel_; }
  ui::Button* beginButton() const { return beginButton_; }
  ui::Button* choicesButton() const { return choicesButton_; }
  ui::View* uploadHeadView() const { return uploadHeadView_; }
  ui::ImageView* headImageView() const { return headImageView_; }
  ui::Button* photoButton() const { return photoButton_; }
  ui::Button* pictureButton() const { return pictureButton_; }
  bool isUploading() const { return uploading_ != 0; }

  void textFieldDidBeginEditing(ui::TextField& field) override;
  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField&) override { return true; }

  void selectHeadPhotoComplete(const std::string& jpeg) override;
  void takingPhotoCompleteWithImage(const ui::Image& image, const HVAssetArray& assets,
                                    const std::optional<std::string>& path) override;

 private:
  void layoutTitle();
  void showTypedText();
  void buildImageArea();
  void startPicker(int mode);
  void doStartUploadPhoto(const ui::Image& picture);
  void uploadFinished(int generation, const ui::Image& picture, const std::optional<std::string>& value);

  ClassTopicPublisherItem cellItem_;
  FRUIs_ClassifiedPublisherViewDelegate* delegate_ = nullptr;
  ui::ViewController* taget_ = nullptr;
  ui::Label* titleLabel_;
  ui::View* valueArea_;
  ui::TextField* titleTextField_;
  ui::Label* titleTextFieldLabel_;
  ui::Button* beginButton_;
  ui::Button* choicesButton_;
  ui::View* uploadHeadView_ = nullptr;
  ui::ImageView* headImageView_ = nullptr;
  ui::Button* photoButton_ = nullptr;
  ui::Button* pictureButton_ = nullptr;
  std::unique_ptr<HVPhotoAlbumManger> picker_;
  int uploadGeneration_ = 0;  // the latest pick; an earlier upload finishing later writes nothing
  int uploading_ = 0;
  ui::Image heldPicture_;  // the picture whose upload the value holds
  HVOwner owner_;
};

}  // namespace hv
