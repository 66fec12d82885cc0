#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/HVBaseModel.h"
#include "composer/photos/HVPhotoAlbumManger.h"
#include "core/HVOwner.h"

namespace ui {
class Button;
class ImageView;
class View;
class ViewController;
}  // namespace ui

namespace hv {

// The avatar row both profile screens share: the member's avatar with a camera and an album button, the picked
// picture held until saved, and the save itself: a new picture goes up first on the shared queue with the screen
// busy, then one profile request carries its path and the gender.
class HVAvatarEditor : public HVPhotoAlbumMangerDelegate {
 public:
  using UploadFailed = std::function<void(const std::string& errorInfo)>;
  using Saved = std::function<void(const std::shared_ptr<HVBaseModel>&)>;

  // The avatar at x 85 in the row at y, the buttons at cameraX and albumX, titled by these keys.
  HVAvatarEditor(ui::ViewController* target, ui::View* parent, double y, double albumX, const char* cameraKey,
                 const char* albumKey);
  ~HVAvatarEditor() override;

  void doSelectedPhotoToIcon();    // the camera, with its editing step
  void doSelectedPictureToIcon();  // the album, one picture cropped square
  // Uploads the picked picture when there is one, then saves; each outcome reaches only its handler.
  void save(const std::string& sex, UploadFailed uploadFailed, Saved saved);

  // A row's title at the left with its separator lineGap points below the title's top, full width.
  static void addRowTitle(ui::View* parent, double top, const std::string& title, double lineGap);

  bool upDateImage() const { return upDateImage_; }
  void setUpDateImage(bool picked) { upDateImage_ = picked; }
  ui::ImageView* avatarView() const { return avatarView_; }
  ui::Button* cameraButton() const { return cameraButton_; }
  ui::Button* albumButton() const { return albumButton_; }

  void selectHeadPhotoComplete(const std::string& jpeg) override;
  void takingPhotoCompleteWithImage(const ui::Image& image, const HVAssetArray&,
                                    const std::optional<std::string>&) override;

 private:
  ui::Button* pickButton(ui::View* parent, double x, double y, const char* titleKey);
  void show(const ui::Image& picture);
  void saveProfile(const std::optional<std::string>& avatar, const std::string& sex, Saved saved);

  HVPhotoAlbumManger picker_;
  ui::ImageView* avatarView_ = nullptr;
  ui::Button* cameraButton_ = nullptr;
  ui::Button* albumButton_ = nullptr;
  bool upDateImage_ = false;
  bool uploading_ = false;
  HVOwner owner_;
};

}  // namespace hv
