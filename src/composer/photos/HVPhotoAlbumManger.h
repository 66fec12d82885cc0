#pragma once
// The one way into photos: selections of library pictures, the album grid, the preview, the square crop and the
// camera, with the results through the delegate.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HVOwner.h"
#include "platform/Image.h"
#include "platform/PhotoAsset.h"

namespace ui {
class ViewController;
}

namespace hv {

// A selection that callers and the picker share: the picker empties a caller's array in place on commit.
using HVAssetArray = std::shared_ptr<std::vector<ui::PhotoAsset>>;

class HVPhotoAlbumMangerDelegate {
 public:
  virtual ~HVPhotoAlbumMangerDelegate() = default;
  // The new committed selection, in the order the pictures were checked.
  virtual void selectPhotoComplete(const HVAssetArray&) {}
  // The square crop as JPEG.
  virtual void selectHeadPhotoComplete(const std::string& /*jpeg*/) {}
  // A camera shot: written to a file (modes 4, 6: the path) or saved to the camera roll (5, 7: appended to the
  // selection, no path).
  virtual void takingPhotoCompleteWithImage(const ui::Image&, const HVAssetArray&,
                                            const std::optional<std::string>& /*photoPath*/) {}
};

// A page of the picker that shows the working selection.
class HVPhotoSelectionPage {
 public:
  virtual ~HVPhotoSelectionPage() = default;
  // The working selection changed under the page: it shows it again.
  virtual void showSelection() = 0;
};

class HVPhotoAlbumManger {
 public:
  // Modes; any other value works as Multiple.
  enum Mode {
    Multiple = 0,
    SquareCrop = 1,
    Single = 2,
    CameraToFile = 4,
    CameraToRoll = 5,
    EditedCameraToFile = 6,
    EditedCameraToRoll = 7,
  };
  static constexpr int kDefaultMaximum = 9;

  // Neither is owned; the target presents the camera and is where the done and cut-out buttons return.
  HVPhotoAlbumManger(ui::ViewController* target, HVPhotoAlbumMangerDelegate* delegate,
                     int selectMaxNumberAssets = kDefaultMaximum);

  void startSelectorWithType(int mode);
  void startSelector() { startSelectorWithType(Multiple); }
  // The caller's array itself (not a copy) becomes the committed selection; null starts a new one.
  void startSelectorWithSelectedAssets(HVAssetArray assets) { startSelectorWithType(Multiple, std::move(assets)); }
  void startSelectorWithType(int mode, HVAssetArray assets);
  // The preview of the committed selection at that position, the working selection a copy of it.
  void startPreview(int position);
  // The preview of its own copy of these pictures (nothing: the committed selection).
  void startPreviewWithAssets(const std::optional<std::vector<ui::PhotoAsset>>& assets, int position);

  void clear();
  // These join the committed selection ahead of what it holds, as if checked first, and so the grid and the
  // preview start from them. A working selection the grid or the preview edits now takes them too, and keeps every
  // check: their done commits both. Only those with room under the limit in both join; answers the others.
  std::vector<ui::PhotoAsset> addSelectedAssets(const std::vector<ui::PhotoAsset>& assets);
  bool isHaveAsset(const ui::PhotoAsset& asset) const;
  void removeAssetFromSelectedAssets(const ui::PhotoAsset& asset);
  // Checks a picture into the working selection; refused with the one-second toast when it is full.
  bool addAssetToSelectedAssets(const ui::PhotoAsset& asset);
  // Commits: the committed array is emptied in place, a new one takes the working selection, which empties.
  void synchronizeSelectAsset();
  // Commits and tells the delegate, then returns to the target: the grid's and the preview's done.
  void finishSelection();

  // A camera shot (edited in modes 6 and 7), written or saved by the mode.
  void takePhotoComplete(const ui::Image& photo);
  // The crop page's result: the delegate's JPEG in mode 1, the edited shot in modes 6 and 7.
  void cropComplete(const ui::Image& square);
  // Back to the target, taking the grid and the pages above it off the stack.
  void returnToTarget();

  int selectMaxNumberAssets() const { return max_; }
  void setSelectMaxNumberAssets(int maximum) { max_ = maximum; }
  int selectorType() const { return mode_; }
  const HVAssetArray& selectedAssets() const { return selected_; }
  // Null until the grid or the preview first started.
  const HVAssetArray& tempSelectedAssets() const { return temp_; }
  HVPhotoAlbumMangerDelegate* delegate() const { return delegate_; }
  void setDelegate(HVPhotoAlbumMangerDelegate* delegate) { delegate_ = delegate; }
  ui::ViewController* target() const;
  // For the pages, which refer to the picker weakly.
  HVOwner::Ref ref() const { return owner_.ref(); }

 private:
  static int normalised(int mode);
  static bool isCamera(int mode) { return mode >= CameraToFile && mode <= EditedCameraToRoll; }
  bool isFull() const;
  void open(std::shared_ptr<ui::ViewController> page);
  void showLimitToast(double seconds) const;
  void openCamera();
  void dismissCamera();
  void writePhotoFile(const ui::Image& photo);
  void savePhotoToRoll(const ui::Image& photo);

  std::weak_ptr<ui::ViewController> target_;
  HVPhotoAlbumMangerDelegate* delegate_;
  int max_;
  int mode_ = Multiple;
  HVAssetArray selected_ = std::make_shared<std::vector<ui::PhotoAsset>>();
  HVAssetArray temp_;
  std::weak_ptr<ui::ViewController> camera_;
  // The grid and the previews pushed, while they live.
  std::vector<std::weak_ptr<ui::ViewController>> pages_;
  HVOwner owner_;
};

// A page's weak hold on its picker.
class HVPhotoAlbumMangerRef {
 public:
  HVPhotoAlbumMangerRef() = default;
  explicit HVPhotoAlbumMangerRef(HVPhotoAlbumManger* picker) : picker_(picker), ref_(picker ? picker->ref() : HVOwner::Ref()) {}
  HVPhotoAlbumManger* get() const { return ref_.alive() ? picker_ : nullptr; }

 private:
  HVPhotoAlbumManger* picker_ = nullptr;
  HVOwner::Ref ref_;
};

}  // namespace hv
