/*
 * Shows the member's avatar with two buttons for a new picture, and saves it together with the
 * gender. A pick from the camera or the album comes back through one of the picker's delegate
 * methods and ends in show, which displays it and sets upDateImage_. save reads that mark: without
 * a new picture it sends the profile at once, otherwise it uploads first and sends the profile
 * only after a successful upload.
 */
#include "account/user/HVAvatarEditor.h"

#include "api/HVChangeUserAndPWService.h"
#include "api/HVUploadAttachmentService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "platform/Button.h"
#include "platform/ImageCache.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {
constexpr double kAvatarWidth = 800;
constexpr double kAvatarQuality = 0.7;
}  // namespace

HVAvatarEditor::HVAvatarEditor(ui::ViewController* target, ui::View* parent, double y, double albumX,
                               const char* cameraKey, const char* albumKey)
    : picker_(target, this) {
  avatarView_ = new ui::ImageView(ui::Rect{85, y, 40, 40});
  // The stock head shows at once and serves as the placeholder while the address loads; a member
  // without an address keeps it.
  const auto head = ui::Image::named("fr_forum_head.png");
  avatarView_->setImage(head);
  const auto avatar = HVUserData::sharedInstance().currentUserValue("avator").value_or("");
  if (!avatar.empty()) avatarView_->setImageWithURL(avatar, head);
  parent->addSubview(avatarView_);
  cameraButton_ = pickButton(parent, 150, y + 8, cameraKey);
  cameraButton_->addAction([this](ui::Control&) { doSelectedPhotoToIcon(); }, ui::TouchUpInside);
  albumButton_ = pickButton(parent, albumX, y + 8, albumKey);
  albumButton_->addAction([this](ui::Control&) { doSelectedPictureToIcon(); }, ui::TouchUpInside);
}

// The loading view is shared with other screens, so it is dismissed here only while this editor's
// own upload has it up.
HVAvatarEditor::~HVAvatarEditor() {
  // The upload's answer will find no screen to free.
  if (uploading_) HVAlertLoadingView::sharedInstance().dismiss();
}

void HVAvatarEditor::addRowTitle(ui::View* parent, double top, const std::string& title, double lineGap) {
  auto* label = new ui::Label(ui::Rect{15, top, 70, 20});
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  label->setText(title);
  parent->addSubview(label);
  const double line = ui::Screen::main().hairline();
  // The wire is placed from the title's top: top 10 with a lineGap of 35 puts it at 45.
  auto* wire = new ui::ImageView(ui::Rect{0, top + lineGap, ui::Screen::main().bounds().width(), line});
  wire->setImage(ui::Image::named("fr_forum_wire.png.png"));
  parent->addSubview(wire);
}

ui::Button* HVAvatarEditor::pickButton(ui::View* parent, double x, double y, const char* titleKey) {
  auto* button = new ui::Button(ui::Rect{x, y, 55, 25});
  button->setTitle(HVLocalizedString(titleKey));
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  button->setTitleColor(ui::Color::skin("fr_forum_text1_normal_color"));
  button->setBackgroundImage(ui::Image::named("fr_forum_personal_ico1_n.png"));
  button->setBackgroundImage(ui::Image::named("fr_forum_personal_ico1_h.png"), ui::StateSelected);
  parent->addSubview(button);
  return button;
}

void HVAvatarEditor::doSelectedPhotoToIcon() { picker_.startSelectorWithType(HVPhotoAlbumManger::EditedCameraToFile); }

void HVAvatarEditor::doSelectedPictureToIcon() { picker_.startSelectorWithType(HVPhotoAlbumManger::SquareCrop); }

// This path brings encoded bytes and the other delegate method a ready image; both go on to show.
void HVAvatarEditor::selectHeadPhotoComplete(const std::string& jpeg) { show(ui::Image::fromData(jpeg)); }

void HVAvatarEditor::takingPhotoCompleteWithImage(const ui::Image& image, const HVAssetArray&,
                                                  const std::optional<std::string>&) {
  show(image);
}

void HVAvatarEditor::show(const ui::Image& picture) {
  // A null picture leaves the old avatar and the mark alone, so save will not upload an empty
  // picture.
  if (picture.isNull()) return;
  // A later answer for the member's old avatar must not cover the new picture.
  avatarView_->cancelImageLoad();
  avatarView_->setImage(picture);
  upDateImage_ = true;
}

// Calls uploadFailed or saved, not both. The mark is still set afterwards, so a caller that stays
// open clears it with setUpDateImage(false), or the next save uploads the picture again.
void HVAvatarEditor::save(const std::string& sex, UploadFailed uploadFailed, Saved saved) {
  if (!upDateImage_) {
    // No value stands for "no new avatar", so this request carries only a new gender.
    saveProfile(std::nullopt, sex, std::move(saved));
    return;
  }
  uploading_ = true;
  HVAlertLoadingView::sharedInstance().showLoadingView();
  auto op = HVInvocationOperation::create(
      owner_,
      [picture = avatarView_->image()] {
        return HVUploadAttachmentService::HolvansUploadAvatarWithData(
            scaleImageSmall(picture, kAvatarWidth).jpegData(kAvatarQuality));
      },
      [this, sex, uploadFailed = std::move(uploadFailed), saved = std::move(saved)](
          std::shared_ptr<HVUploadAttachmentModel> model) mutable {
        // Cleared before anything else, so that the destructor does not dismiss a loading view
        // which by then may belong to another screen.
        uploading_ = false;
        HVAlertLoadingView::sharedInstance().dismiss();
        if (!model || !model->rs) {
          // The profile request is not sent after a failed upload, so the gender stays unsaved
          // too. No reply at all gives an empty message.
          uploadFailed(model ? model->errorInfo.value_or("") : "");
          return;
        }
        // The member's avatar address stays; every view showing it fetches the new picture.
        const auto avatar = HVUserData::sharedInstance().currentUserValue("avator").value_or("");
        if (!avatar.empty()) ui::ImageCache::shared().removeImage(avatar);
        // The lambda is mutable so that saved can be moved on to the second request.
        saveProfile(model->urlName, sex, std::move(saved));
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// Second step after an upload, or the only one without a new picture. A missing reply reaches
// saved as nullptr.
void HVAvatarEditor::saveProfile(const std::optional<std::string>& avatar, const std::string& sex, Saved saved) {
  auto op = HVInvocationOperation::create(
      owner_, [avatar, sex] { return HVChangeUserAndPWService().changeUserInfoWithIcon(avatar, sex); },
      [saved = std::move(saved)](std::shared_ptr<HVBaseModel> model) { saved(model); });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

}  // namespace hv
