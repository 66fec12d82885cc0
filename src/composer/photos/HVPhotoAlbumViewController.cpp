/*
 * Shows one photo group as a three-column grid, with a group list that slides up over it, and
 * turns taps into changes of the picker's working selection. The first appearance takes the camera
 * roll, later ones load the current group again; loadCurrentGroup fills assets_ and photoStep
 * redraws from it. Grid and table callbacks index into assets_ and groups_, so a view must be
 * reloaded after its vector changes. Check marks and the badge come from the picker, which is held
 * weakly: once it is gone, the count is zero and taps on pictures do nothing.
 */
#include "composer/photos/HVPhotoAlbumViewController.h"

#include <QPointer>
#include <cmath>

#include "composer/photos/HVPhotoAlbumViewCell.h"
#include "composer/photos/HVPhotoEditViewController.h"
#include "composer/photos/HVPhotoGroupViewCell.h"
#include "core/HVFormatText.h"
#include "composer/photos/HVPhotoPageBars.h"
#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

namespace hv {

namespace {


ui::Color titleColor() { return ui::Color::skin("fr_forum_topbar_title_color"); }

void popPage() {
  if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace

HVPhotoAlbumViewController::HVPhotoAlbumViewController(HVPhotoAlbumManger* picker) : picker_(picker) {}

// Without a picker this is false, and the page lays itself out as for several pictures.
bool HVPhotoAlbumViewController::isPickingOne() const {
  const auto* picker = picker_.get();
  return picker && (picker->selectorType() == HVPhotoAlbumManger::SquareCrop ||
                    picker->selectorType() == HVPhotoAlbumManger::Single);
}

// The bar takes the button as a subview, and the tag is what onclick switches on. A null title key
// leaves the button bare for an image, as the back button needs.
ui::Button* HVPhotoAlbumViewController::barButton(const ui::Rect& frame, int tag, const char* titleKey, ui::View* bar) {
  auto* button = new ui::Button(frame);
  button->setTag(tag);
  if (titleKey) {
    button->setTitle(HVLocalizedString(titleKey));
    button->titleLabel()->setFont(ui::Font::systemFont(16));
  }
  button->addTarget(nullptr, [this, tag](ui::Control&) { onclick(tag); }, ui::TouchUpInside);
  bar->addSubview(button);
  return button;
}

void HVPhotoAlbumViewController::loadView() {
  HVBaseViewController::loadView();
  const ui::Rect screen = ui::Screen::main().bounds();
  // C is the height left between the two bars; the grid, the dimming view and the group list are
  // laid out in it.
  const double W = screen.width(), H = screen.height(), C = H - kPhotoTopBar - kPhotoBottomBar;

  auto* topBar = new ui::View(ui::Rect{0, 0, W, kPhotoTopBar});
  topBar->setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  auto* title = new ui::Label(ui::Rect{98, kPhotoStatusBar, W - 196, 44});
  title->setText(HVLocalizedString("photo_album_topbar_photo"));
  title->setFont(ui::Font::systemFont(16));
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setTextColor(titleColor());
  topBar->addSubview(title);
  auto* back = barButton({0, kPhotoStatusBar, 44, 44}, BackButton, nullptr, topBar);
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_n"));
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_h"), ui::StateHighlighted);
  back->setBackButton(true);
  previewButton_ = barButton({W - 45, kPhotoStatusBar, 45, 45}, PreviewButton, "photo_album_topbar_preview", topBar);
  previewButton_->setTitleColor(titleColor());
  previewButton_->setHidden(true);

  auto* content = new ui::View(ui::Rect{0, kPhotoTopBar, W, C});
  content->setClipsToBounds(true);
  waterFallView_ = new HVWaterFallView(content->bounds(), "fr_forum_refresh",
                                       ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  waterFallView_->numColsPortrait = 3;
  waterFallView_->numColsLandscape = 3;
  waterFallView_->margin = 2;
  waterFallView_->hideRefreshView();
  waterFallView_->hideLoadMoreView();
  waterFallView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  waterFallView_->collectionViewDataSource = this;
  waterFallView_->collectionViewDelegate = this;
  footerLabel_ = new ui::Label(ui::Rect{0, 0, W, 40});
  footerLabel_->setFont(ui::Font::systemFont(16));
  footerLabel_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  footerLabel_->setTextAlignment(ui::TextAlignment::Center);
  waterFallView_->setFooterView(footerLabel_);
  groupsBackgroundView_ = new ui::Button(content->bounds());
  groupsBackgroundView_->setTag(DimmingButton);
  groupsBackgroundView_->setBackgroundColor(ui::Color::black());
  groupsBackgroundView_->setAlpha(0);
  groupsBackgroundView_->addTarget(nullptr, [this](ui::Control&) { onclick(DimmingButton); }, ui::TouchUpInside);
  // The list rests at C, just under the visible area, where the clipping content view hides it.
  // Its height is C less kGroupListTop, so once slid up its lower edge meets the bottom bar.
  groupTableView_ = new ui::TableView(ui::Rect{0, C, W, C - kGroupListTop});
  groupTableView_->setContentsImage(ui::Image::named("fr_forum_bg1"));
  groupTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  groupTableView_->setDataSource(this);
  groupTableView_->setDelegate(this);
  // The order is the stacking: the dimming view covers the grid and takes its taps, and the list
  // lies above both.
  for (ui::View* v : std::initializer_list<ui::View*>{waterFallView_, groupsBackgroundView_, groupTableView_})
    content->addSubview(v);

  auto* bottomBar = new ui::View(ui::Rect{0, H - kPhotoBottomBar, W, kPhotoBottomBar});
  bottomBar->setBackgroundColor(ui::Color::fromRGB255(255, 204, 0));
  bottomBar->setContentsImage(ui::Image::named("fr_forum_camera_bottom_bg"));
  barButton({0, 0, 45, 45}, GroupButton, "photo_album_bottombar_group", bottomBar)->setTitleColor(ui::Color::white());
  doneButton_ = barButton({W - 45, 0, 45, 45}, DoneButton, "photo_album_bottombar_done", bottomBar);
  doneButton_->setTitleColor(ui::Color::white());
  numberButton_ = new ui::Button(ui::Rect{W - 65, 15, 15, 15});
  numberButton_->setBackgroundImage(ui::Image::named("fr_forum_camera_number_bg"));
  numberButton_->titleLabel()->setFont(ui::Font::systemFont(12));
  numberButton_->setTitleColor(titleColor());
  numberButton_->setUserInteractionEnabled(false);
  bottomBar->addSubview(numberButton_);
  // When one picture is picked the tap itself finishes, so there is nothing to confirm or count.
  doneButton_->setHidden(isPickingOne());
  numberButton_->setHidden(isPickingOne());

  for (ui::View* v : std::initializer_list<ui::View*>{topBar, content, bottomBar}) view()->addSubview(v);
  // Needs the preview and number buttons, so it comes after both bars are built.
  updateBadge();
}

void HVPhotoAlbumViewController::viewWillAppear(bool) {
  assets_.clear();
  // Coming back from a preview or another page reads the group again, so the grid follows changes
  // in the library and redraws the checks made there.
  if (currentAssetsGroup_) {
    loadCurrentGroup();
    return;
  }
  groups_.clear();
  if (auto roll = ui::PhotoLibrary::shared().cameraRoll()) groups_.push_back(std::move(*roll));
  groupStep();
}

// The checks and their count as the picker has them now.
void HVPhotoAlbumViewController::showSelection() {
  // Works on views made in loadView, so the view must be loaded. Reloading fills the cells again,
  // and a cell given the picture it already shows keeps its thumbnail.
  updateBadge();
  waterFallView_->reloadData();
}

void HVPhotoAlbumViewController::loadCurrentGroup() {
  assets_ = currentAssetsGroup_ ? ui::PhotoLibrary::shared().assetsInGroup(*currentAssetsGroup_)
                                : std::vector<ui::PhotoAsset>{};
  photoStep();
}

void HVPhotoAlbumViewController::groupStep() {
  // The first pass opens the camera roll directly and remembers it as the default group. Later
  // passes come from the group button, whose list leaves the roll out, so the default is put back
  // as the first row before the list toggles.
  if (isInitPhotoAlbum_) {
    isInitPhotoAlbum_ = false;
    if (groups_.empty()) return;
    defaultAssetsGroup_ = groups_.front();
    currentAssetsGroup_ = groups_.front();
    loadCurrentGroup();
    return;
  }
  if (defaultAssetsGroup_) groups_.insert(groups_.begin(), *defaultAssetsGroup_);
  toggleGroupList();
}

void HVPhotoAlbumViewController::photoStep() {
  const int n = static_cast<int>(assets_.size());
  footerLabel_->setText(HVFormatText(HVLocalizedString("photo_album_alert_all"), {std::to_string(n)}));
  updateBadge();
  waterFallView_->reloadData();
  const double W = ui::Screen::main().bounds().width();
  // The estimate stands for the number of rows, not the exact content height. On a width of 320,
  // 10 photos make 4 rows and 4 * 300 / 3 + 20 + 5 = 425; 12 photos give 425 too, so the scroll
  // stays. A group whose estimate fits in the view does not jump to its end.
  const float rows = std::ceil(n / 3.0f);
  const float estimate = rows * static_cast<float>(W - 20) / 3 + 5 * rows + 5;
  // The first look at a group shows its newest photos; a return with as many photos keeps the scroll.
  const double end = std::max(0.0, waterFallView_->contentSize().height - waterFallView_->h());
  if (estimate > waterFallView_->h() && estimate != currentContentOffset_) {
    waterFallView_->setContentOffset({0, end});
  } else if (waterFallView_->contentOffset().y > end) {
    // A smaller group shows from its top, not from where a longer one was scrolled to.
    waterFallView_->setContentOffset({0, end});
  }
  // Remembered even when nothing scrolled, so the next load compares with the group shown last.
  currentContentOffset_ = estimate;
}

void HVPhotoAlbumViewController::updateBadge() {
  const auto* picker = picker_.get();
  // Counts the working selection, which is null until the picker first starts a grid or a preview.
  const std::size_t count = picker && picker->tempSelectedAssets() ? picker->tempSelectedAssets()->size() : 0;
  previewButton_->setHidden(count == 0 || isPickingOne());
  numberButton_->setTitle(std::to_string(count));
  // Tag 1 marks a pulse in progress. A second pulse would take the enlarged frame as the resting
  // one, and the badge would grow with quick taps; the title above is updated all the same.
  if (numberButton_->tag() == 1) return;
  numberButton_->setTag(1);
  const ui::Rect rest = numberButton_->frame();
  QPointer<ui::Button> badge(numberButton_);
  // Grows the badge by 3 points on each side and shrinks it back: 15 by 15 at (W - 65, 15) becomes
  // 21 by 21 at (W - 68, 12), with the same centre. The tag is cleared after the shrink, which
  // allows the next pulse. The guarded pointer lets the page close halfway.
  ui::Animation::animateWithDuration(
      0.2,
      [badge, rest] {
        if (badge) badge->setFrame({rest.x() - 3, rest.y() - 3, 21, 21});
      },
      [badge, rest](bool) {
        if (!badge) return;
        ui::Animation::animateWithDuration(
            0.2, [badge, rest] { if (badge) badge->setFrame(rest); },
            [badge](bool) {
              if (badge) badge->setTag(0);
            });
      });
}

ui::View* HVPhotoAlbumViewController::cellForRowAtIndex(WFCollectionView& grid, int index) {
  auto* cell = dynamic_cast<HVPhotoAlbumViewCell*>(grid.dequeueReusableViewForClass(typeid(HVPhotoAlbumViewCell)));
  if (!cell) cell = new HVPhotoAlbumViewCell();
  // An index past the loaded photos still gets a cell, since the grid needs a view, but it is not
  // filled.
  if (index >= 0 && index < static_cast<int>(assets_.size())) {
    const auto& asset = assets_[static_cast<std::size_t>(index)];
    const auto* picker = picker_.get();
    // The mark comes from the picker rather than the cell, so a reused cell shows the state of its
    // new picture.
    cell->setItems(asset, grid.colWidth(), picker && picker->isHaveAsset(asset));
  }
  return cell;
}

void HVPhotoAlbumViewController::didSelectCell(WFCollectionView&, ui::View& view, int index) {
  auto* picker = picker_.get();
  auto* cell = dynamic_cast<HVPhotoAlbumViewCell*>(&view);
  if (!picker || !cell || index < 0 || index >= static_cast<int>(assets_.size())) return;
  const auto& asset = assets_[static_cast<std::size_t>(index)];
  // Cropping selects nothing here: the edit page takes the picture and hands its result to the
  // picker's cropComplete.
  if (picker->selectorType() == HVPhotoAlbumManger::SquareCrop) {
    if (auto* nav = HVAppGlobals::shared().navigationController())
      nav->pushViewController(std::make_shared<HVPhotoEditViewController>(asset, picker), true);
    return;
  }
  // The picker is asked before the cell toggles, so a picture refused at the limit stays unmarked.
  // A new picture is added and its mark turns on; a held one skips the add, its mark turns off and
  // the next line removes it. Mark and selection thus stay in step.
  if (!picker->isHaveAsset(asset) && !picker->addAssetToSelectedAssets(asset)) return;
  if (!cell->selectItems()) picker->removeAssetFromSelectedAssets(asset);
  updateBadge();
  if (picker->selectorType() == HVPhotoAlbumManger::Single) {
    // The one picture is committed at once. The delegate is told after that, because the commit
    // replaces the array that selectedAssets() answers.
    picker->synchronizeSelectAsset();
    if (picker->delegate()) picker->delegate()->selectPhotoComplete(picker->selectedAssets());
    popPage();
  }
}

void HVPhotoAlbumViewController::didLongSelectCell(WFCollectionView&, ui::View&, int index) {
  auto* picker = picker_.get();
  if (!picker || picker->selectorType() == HVPhotoAlbumManger::SquareCrop) return;
  // The preview gets the whole group, opened at the pressed picture, while the working selection
  // carries on, so its checks are kept.
  picker->startPreviewWithAssets(assets_, index);
}

ui::TableViewCell* HVPhotoAlbumViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = dynamic_cast<HVPhotoGroupViewCell*>(table.dequeueReusableCellWithIdentifier("Cell"));
  if (!cell) cell = new HVPhotoGroupViewCell("Cell");
  if (path.row >= 0 && path.row < static_cast<int>(groups_.size()))
    cell->setItems(groups_[static_cast<std::size_t>(path.row)]);
  return cell;
}

std::optional<double> HVPhotoAlbumViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // A row outside the list gets the standard height instead of reading past the groups.
  if (path.row < 0 || path.row >= static_cast<int>(groups_.size())) return HVPhotoGroupViewCell::kHeight;
  return HVPhotoGroupViewCell::getCellHeight(groups_[static_cast<std::size_t>(path.row)]);
}

void HVPhotoAlbumViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // The list closes whatever row was tapped, even when the group stays the same.
  hideGroupList();
  if (path.row < 0 || path.row >= static_cast<int>(groups_.size())) return;
  const auto& chosen = groups_[static_cast<std::size_t>(path.row)];
  // Choosing the camera roll while it is shown keeps the grid and its scroll; another group is
  // loaded again even if it is the current one.
  if (currentAssetsGroup_ && currentAssetsGroup_->folder == chosen.folder && chosen.isCameraRoll) return;
  currentAssetsGroup_ = chosen;
  assets_.clear();
  loadCurrentGroup();
}

bool HVPhotoAlbumViewController::isGroupListShown() const {
  // The list's position is the only record of its state. Exact comparison works because the slide
  // sets this same constant; before loadView there is no list and the answer is false.
  return groupTableView_ && groupTableView_->y() == kGroupListTop;
}

void HVPhotoAlbumViewController::toggleGroupList() {
  if (isGroupListShown()) {
    hideGroupList();
    return;
  }
  // The rows must match groups_ before the list slides in, as the group button has just rebuilt
  // it.
  groupTableView_->reloadData();
  QPointer<ui::View> list(groupTableView_), dimming(groupsBackgroundView_);
  ui::Animation::animateWithDuration(0.3, [list, dimming] {
    if (dimming) dimming->setAlpha(0.5);
    if (list) list->setY(kGroupListTop);
  });
}

void HVPhotoAlbumViewController::hideGroupList() {
  // Doing nothing for a hidden list lets the buttons and row taps call this without asking first.
  if (!isGroupListShown()) return;
  const double C = groupTableView_->superview()->h();
  QPointer<ui::View> list(groupTableView_), dimming(groupsBackgroundView_);
  ui::Animation::animateWithDuration(0.3, [list, dimming, C] {
    if (dimming) dimming->setAlpha(0);
    if (list) list->setY(C);
  });
}

void HVPhotoAlbumViewController::onclick(int tag) {
  auto* picker = picker_.get();
  switch (tag) {
    case GroupButton: {
      // Rebuilt at each tap, so new albums appear. The camera roll is left out here because
      // groupStep inserts the default group in front, and it would otherwise be listed twice.
      groups_.clear();
      for (auto& group : ui::PhotoLibrary::shared().groups())
        if (!group.isCameraRoll) groups_.push_back(std::move(group));
      groupStep();
      break;
    }
    case DoneButton:
      hideGroupList();
      // Without the picker there is no selection to commit, and the page stays open.
      if (!picker) return;
      picker->synchronizeSelectAsset();
      if (picker->delegate()) picker->delegate()->selectPhotoComplete(picker->selectedAssets());
      popPage();
      break;
    case DimmingButton:
      hideGroupList();
      break;
    case PreviewButton:
      hideGroupList();
      // Opens at the picture checked last: with three checked, at position 2. The preview is given
      // a copy of the selection, so unchecking there does not change the list being paged through.
      if (picker && picker->tempSelectedAssets() && !picker->tempSelectedAssets()->empty())
        picker->startPreviewWithAssets(*picker->tempSelectedAssets(),
                                       static_cast<int>(picker->tempSelectedAssets()->size()) - 1);
      break;
    case BackButton:
      // Leaves without a commit, so the delegate hears nothing and the committed selection stays
      // as it was.
      popPage();
      break;
    default:
      break;
  }
}

}  // namespace hv
