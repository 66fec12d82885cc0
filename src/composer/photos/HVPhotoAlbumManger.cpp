/*
 * Keeps two selections, the committed selected_ and the working temp_, and starts the pages and
 * the camera that change them. A start in Multiple mode copies the committed pictures into the
 * working selection and pushes the grid; the pages check and uncheck there, and
 * synchronizeSelectAsset moves the result back, so leaving without a commit changes nothing
 * committed. Camera modes skip the grid: the shot passes through the edit page in modes 6 and 7,
 * then goes to a file or to the camera roll, and the delegate gets it together with the committed
 * selection.
 */
#include "composer/photos/HVPhotoAlbumManger.h"

#include <algorithm>
#include <chrono>

#include "composer/photos/HVPhotoAlbumViewController.h"
#include "composer/photos/HVPhotoEditViewController.h"
#include "composer/photos/HVPhotoPreviewViewController.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "platform/CameraPicker.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

ui::NavigationController* rootNavigation() { return HVAppGlobals::shared().navigationController(); }

void push(std::shared_ptr<ui::ViewController> page) {
  if (auto* nav = rootNavigation()) nav->pushViewController(std::move(page), true);
}

// Those first, then the ones of `selection` they do not hold.
std::vector<ui::PhotoAsset> joinedAhead(const std::vector<ui::PhotoAsset>& first,
                                        const std::vector<ui::PhotoAsset>& selection) {
  // Duplicates drop out at their second appearance, so the first place wins: {C, A} ahead of {A,
  // B} gives {C, A, B}.
  std::vector<ui::PhotoAsset> joined;
  for (const auto* part : {&first, &selection})
    for (const auto& asset : *part)
      if (std::find(joined.begin(), joined.end(), asset) == joined.end()) joined.push_back(asset);
  return joined;
}

bool holds(const std::vector<ui::PhotoAsset>& selection, const ui::PhotoAsset& asset) {
  return std::find(selection.begin(), selection.end(), asset) != selection.end();
}

// Whether the asset is in the selection or has room there.
bool fits(const std::vector<ui::PhotoAsset>& selection, const ui::PhotoAsset& asset, int max) {
  // A picture already held needs no new place, so it fits even in a full selection: with 9 of 9
  // held, a held one passes and a tenth does not.
  return holds(selection, asset) || static_cast<int>(selection.size()) < max;
}

}  // namespace

HVPhotoAlbumManger::HVPhotoAlbumManger(ui::ViewController* target, HVPhotoAlbumMangerDelegate* delegate,
                                       int selectMaxNumberAssets)
    : delegate_(delegate), max_(selectMaxNumberAssets) {
  // The target must already be owned by a shared_ptr; before that, as in its own constructor, this
  // yields an empty pointer and target() answers null.
  if (target) target_ = target->weak_from_this();
}

// The lock ends on return, so the pointer keeps nothing alive and is for immediate use.
ui::ViewController* HVPhotoAlbumManger::target() const { return target_.lock().get(); }

int HVPhotoAlbumManger::normalised(int mode) {
  // The comparisons bind before the conditional, so the known modes pass through and the rest fall
  // to Multiple: 3, 8 and -1 all become 0.
  return mode == SquareCrop || mode == Single || isCamera(mode) ? mode : Multiple;
}

bool HVPhotoAlbumManger::isFull() const { return static_cast<int>(selected_->size()) >= max_; }

void HVPhotoAlbumManger::showLimitToast(double seconds) const {
  HVAlertViewShowWithTitleAutoDismiss(HVFormatText(HVLocalizedString("photo_album_alert_error"), {std::to_string(max_)}),
                                      seconds);
}

void HVPhotoAlbumManger::startSelectorWithType(int mode, HVAssetArray assets) {
  // The array must be in place before the other overload runs, as that one copies it into the
  // working selection. In SquareCrop and Single modes it is replaced there by a new one, and the
  // caller's array stays untouched.
  selected_ = assets ? std::move(assets) : std::make_shared<std::vector<ui::PhotoAsset>>();
  startSelectorWithType(mode);
}

void HVPhotoAlbumManger::startSelectorWithType(int mode) {
  // The raw value is kept, and selectorType() answers it; code that branches on the kind
  // normalises it first.
  mode_ = mode;
  const int kind = normalised(mode);
  if (isCamera(kind)) {
    // A shot saved to the roll joins the committed selection, so the limit is checked against that
    // one, before the camera opens.
    if (isFull()) {
      showLimitToast(2);
      return;
    }
    if (ui::CameraPicker::canOpen()) openCamera();
    return;
  }
  if (kind == SquareCrop || kind == Single) {
    // Picking one starts from nothing. New arrays, rather than clearing, leave the contents of an
    // array someone else still holds.
    selected_ = std::make_shared<std::vector<ui::PhotoAsset>>();
    temp_ = std::make_shared<std::vector<ui::PhotoAsset>>();
  } else {
    if (temp_) temp_->clear();
    // The pages edit a copy, so checks abandoned with the back button do not reach the committed
    // selection.
    temp_ = std::make_shared<std::vector<ui::PhotoAsset>>(*selected_);
  }
  open(std::make_shared<HVPhotoAlbumViewController>(this));
}

void HVPhotoAlbumManger::startPreview(int position) {
  if (temp_) temp_->clear();
  temp_ = std::make_shared<std::vector<ui::PhotoAsset>>(*selected_);
  startPreviewWithAssets(std::nullopt, position);
}

void HVPhotoAlbumManger::startPreviewWithAssets(const std::optional<std::vector<ui::PhotoAsset>>& assets,
                                                int position) {
  // A working selection that exists is kept, so a preview opened from the grid shows and edits the
  // same checks.
  if (!temp_) temp_ = std::make_shared<std::vector<ui::PhotoAsset>>();
  open(std::make_shared<HVPhotoPreviewViewController>(assets.value_or(*selected_), position, this));
}

void HVPhotoAlbumManger::open(std::shared_ptr<ui::ViewController> page) {
  // Expired entries go before the new one is added, so the list does not grow with pages already
  // closed. The weak entry is stored before the push, which gives the page away.
  std::erase_if(pages_, [](const auto& shown) { return shown.expired(); });
  pages_.push_back(page);
  push(std::move(page));
}

void HVPhotoAlbumManger::clear() {
  selected_ = std::make_shared<std::vector<ui::PhotoAsset>>();
  temp_ = std::make_shared<std::vector<ui::PhotoAsset>>();
}

std::vector<ui::PhotoAsset> HVPhotoAlbumManger::addSelectedAssets(const std::vector<ui::PhotoAsset>& assets) {
  // The same ones join both selections, so whichever is committed next shows them all, and no check makes room.
  auto committed = *selected_;
  // These two copies are a trial run: pictures join them one by one, so the next one is measured
  // against the sizes already reached. Their order does not matter, since the real arrays are
  // joined below in the order given.
  auto working = temp_ ? *temp_ : std::vector<ui::PhotoAsset>{};
  std::vector<ui::PhotoAsset> joining, left;
  for (const auto& asset : assets) {
    if (holds(joining, asset) || holds(left, asset)) continue;
    // Room is needed in both. With a limit of 9, 8 committed and 9 working, a new picture is left
    // out although the committed selection could take it.
    if (!fits(committed, asset, max_) || !fits(working, asset, max_)) {
      left.push_back(asset);
      continue;
    }
    joining.push_back(asset);
    committed = joinedAhead({asset}, committed);
    working = joinedAhead({asset}, working);
  }
  // A new array: a caller may still hold the committed one.
  selected_ = std::make_shared<std::vector<ui::PhotoAsset>>(joinedAhead(joining, *selected_));
  // Written in place, unlike the committed array, so whoever holds the working one sees the new
  // pictures.
  if (temp_) *temp_ = joinedAhead(joining, *temp_);
  for (const auto& shown : pages_) {
    const auto page = shown.lock();
    // A page whose view is not loaded is skipped: the grid's showSelection uses views that exist
    // only after loadView.
    if (auto* showing = dynamic_cast<HVPhotoSelectionPage*>(page.get()); showing && page->isViewLoaded())
      showing->showSelection();
  }
  return left;
}

bool HVPhotoAlbumManger::isHaveAsset(const ui::PhotoAsset& asset) const {
  return temp_ && !asset.isNull() && std::find(temp_->begin(), temp_->end(), asset) != temp_->end();
}

void HVPhotoAlbumManger::removeAssetFromSelectedAssets(const ui::PhotoAsset& asset) {
  if (!temp_) return;
  const auto found = std::find(temp_->begin(), temp_->end(), asset);
  if (found != temp_->end()) temp_->erase(found);
}

bool HVPhotoAlbumManger::addAssetToSelectedAssets(const ui::PhotoAsset& asset) {
  if (!temp_) temp_ = std::make_shared<std::vector<ui::PhotoAsset>>();
  // The limit is tested before membership, so a full selection refuses even a picture it holds;
  // the grid therefore asks isHaveAsset first.
  if (static_cast<int>(temp_->size()) >= max_) {
    showLimitToast(1);
    return false;
  }
  if (!isHaveAsset(asset)) temp_->push_back(asset);
  return true;
}

void HVPhotoAlbumManger::synchronizeSelectAsset() {
  // A commit before any page started has no working selection and so commits an empty one.
  if (!temp_) temp_ = std::make_shared<std::vector<ui::PhotoAsset>>();
  selected_->clear();
  selected_ = std::make_shared<std::vector<ui::PhotoAsset>>(*temp_);
  temp_->clear();
}

void HVPhotoAlbumManger::finishSelection() {
  // The commit comes first because it replaces selected_; the delegate must receive the new array,
  // not the emptied one.
  synchronizeSelectAsset();
  if (delegate_) delegate_->selectPhotoComplete(selected_);
  returnToTarget();
}

void HVPhotoAlbumManger::returnToTarget() {
  auto* nav = rootNavigation();
  auto* page = target();
  if (!nav) return;
  // The target may be a child of the screen on the stack.
  for (; page; page = page->parentViewController()) {
    // Climbs from the target through its parents to the first one on the stack. If none is there,
    // nothing is popped.
    const auto& stack = nav->viewControllers();
    if (std::any_of(stack.begin(), stack.end(), [page](const auto& entry) { return entry.get() == page; })) {
      nav->popToViewController(page, true);
      return;
    }
  }
}

void HVPhotoAlbumManger::openCamera() {
  auto* presenter = target();
  if (!presenter) return;
  auto camera = std::make_shared<ui::CameraPicker>();
  camera->didFinishPicking = owner_.guard([this](const ui::Image& shot) {
    // The mode is read when the shot arrives. The edited modes close the camera first, as the edit
    // page goes on the navigation stack; its result comes back through cropComplete. The plain
    // modes leave the camera up until the photo is written or saved.
    const int kind = normalised(mode_);
    if (kind == EditedCameraToFile || kind == EditedCameraToRoll) {
      dismissCamera();
      push(std::make_shared<HVPhotoEditViewController>(shot, this));
      return;
    }
    takePhotoComplete(shot);
  });
  camera->didCancel = owner_.guard([this] { dismissCamera(); });
  camera_ = camera;
  presenter->presentViewController(camera, true);
}

void HVPhotoAlbumManger::dismissCamera() {
  if (auto camera = camera_.lock()) camera->dismissViewControllerAnimated(true);
  // Forgetting the camera makes a second call harmless: in the edited modes it is closed before
  // the edit page and again after writing or saving.
  camera_.reset();
}

void HVPhotoAlbumManger::takePhotoComplete(const ui::Image& photo) {
  const int kind = normalised(mode_);
  if (kind == CameraToFile || kind == EditedCameraToFile) {
    writePhotoFile(photo);
  } else {
    savePhotoToRoll(photo);
  }
}

void HVPhotoAlbumManger::cropComplete(const ui::Image& square) {
  if (normalised(mode_) == SquareCrop) {
    if (delegate_) delegate_->selectHeadPhotoComplete(square.jpegData(1.0));
    returnToTarget();
    return;
  }
  // The edit page leaves the stack before the shot is stored, so the progress or failure notice
  // shows over the target.
  returnToTarget();
  takePhotoComplete(square);
}

// A photo that cannot be written whole is not reported: a path to nothing would fail later, far from here.
void HVPhotoAlbumManger::writePhotoFile(const ui::Image& photo) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Stays empty when the folder cannot be made, which then ends in the same failure message as a
  // failed write.
  std::optional<std::filesystem::path> path;
  if (const auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("photo")) {
    path = HVFileManagerHelper::writeNewFile(*folder, "photo_" + std::to_string(seconds), ".jpg", photo.jpegData(1.0));
  }
  dismissCamera();
  if (!path) {
    HVAlertLoadingView::sharedInstance().showLabelView(HVLocalizedString("save_fail"));
    return;
  }
  if (delegate_) delegate_->takingPhotoCompleteWithImage(photo, selected_, path->string());
}

void HVPhotoAlbumManger::savePhotoToRoll(const ui::Image& photo) {
  HVAlertLoadingView::sharedInstance().showLoadingView(HVLocalizedString("save_insave"));
  ui::PhotoLibrary::shared().writeImageToSavedPhotosAlbum(
      photo, owner_.guard([this, photo](const std::optional<ui::PhotoAsset>& saved) {
        // Appended in place, so a caller sharing the array sees the shot too. When saving fails
        // the delegate still gets the image, with the selection unchanged, unlike a failed file
        // write, which is not reported to it.
        if (saved) selected_->push_back(*saved);
        if (delegate_) delegate_->takingPhotoCompleteWithImage(photo, selected_, std::nullopt);
        auto& loading = HVAlertLoadingView::sharedInstance();
        if (saved) {
          loading.dismiss();
        } else {
          loading.dismissAndAlert(HVLocalizedString("save_fail"));
        }
        dismissCamera();
      }));
}

}  // namespace hv
