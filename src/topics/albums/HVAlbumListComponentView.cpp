/*
 * Shows a member's albums in a pull-to-refresh grid and opens an album's photos on a tap.
 * setComponetElement takes the member id, builds a loader around an album service and starts the
 * first refresh; pulls then come back through loadDateWithString. Replies land in contentList_,
 * which the grid reads for its count, cells, heights and taps, so the grid is reloaded whenever
 * that list changes. The same list goes to the upload screen, which the top bar offers when the
 * member id is the current user's.
 */
#include "topics/albums/HVAlbumListComponentView.h"

#include "api/HVAlbumListService.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "framework/TopNViewHVComponentModel.h"
#include "topics/HVPullList.h"
#include "topics/albums/HVUploadingPhotoViewController.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

namespace {

// The type given to the upload button and tested again on a click; both places must use this same
// value.
constexpr const char* kUploadButton = "comment";

// An absent value and one that yields no text both become an empty string, so callers need no
// check of their own.
std::string text(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value).value_or("") : "";
}

// A grid of two columns upright, three across, 5 pt apart.
HVWaterFallView* makeGrid(const ui::Rect& bounds) {
  auto* grid =
      new HVWaterFallView(bounds, "fr_forum_refresh", ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  grid->numColsPortrait = 2;
  grid->numColsLandscape = 3;
  grid->margin = 5;
  grid->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  return grid;
}

}  // namespace

// Sets no frames for the subviews: setItems places them once the column width is known. The cover
// fills its square and is clipped, so a picture that is not square loses its edges instead of
// being stretched.
HVAlbumViewCell::HVAlbumViewCell(const ui::Rect& frame) : WFCollectionViewCell(frame) {
  imageView_ = new ui::ImageView();
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  titleBgView_ = new ui::ImageView();
  titleBgView_->setImage(ui::Image::named("fr_forum_card_bg1"));
  titleLabel_ = new ui::Label();
  titleLabel_->setTextColor(ui::Color::white());
  titleLabel_->setFont(ui::Font::systemFont(14));
  titleLabel_->setAutoresizingMask(ui::FlexibleTopMargin);
  titleBgView_->addSubview(titleLabel_);
  addSubview(imageView_);
  addSubview(titleBgView_);
}

// Runs for new and reused cells alike, so it sets every frame and text again. With w = 150 the
// cover is 150 by 150 and the title strip covers its lowest 20 points from y = 130; the label's
// position is relative to that strip, 5 in from each side.
void HVAlbumViewCell::setItems(const HVAlbumModel& album, double w) {
  imageView_->setFrame({0, 0, w, w});
  loadRowPicture(*imageView_, HVxgsizeReplacingBySmall(text(album.thumbPic)));
  titleBgView_->setFrame({0, w - 20, w, 20});
  titleLabel_->setFrame({5, 0, w - 10, 20});
  titleLabel_->setText(text(album.title));
}

HVAlbumListComponentView::HVAlbumListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  waterFallView_ = makeGrid(bounds());
  waterFallView_->setPullDelegate(this);
  waterFallView_->collectionViewDataSource = this;
  waterFallView_->collectionViewDelegate = this;
  addSubview(waterFallView_);
}

void HVAlbumListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // Without an element or uid the id is empty, which also makes ownAlbums() answer false.
  userId_ = element ? element->uid.value_or("") : "";
  auto service = std::make_shared<HVAlbumListService>(userId_);
  HVListLoaderClient<HVAlbumListModel> client;
  // The closure shares ownership of the service, keeping it alive after this method returns. A
  // reload names page 1, while load-more passes no page and leaves the position to the service.
  client.fetch = [service](const HVListRequest& request) {
    return request.mode == HVListLoadMode::Reload ? service->getAlbumListModelWithPage(1)
                                                  : service->getAlbumListModel();
  };
  // A reload empties the list before adding, so a reply without albums leaves an empty grid;
  // load-more appends. The answer is the total held, not the number added: 20 albums plus 10 new
  // ones give 30.
  client.apply = [this](HVListLoadMode mode, const HVAlbumListModel& reply) {
    if (mode == HVListLoadMode::Reload) contentList_.clear();
    if (reply.albumList) contentList_.insert(contentList_.end(), reply.albumList->begin(), reply.albumList->end());
    waterFallView_->reloadData();
    return contentList_.size();
  };
  loader_ = makePullListLoader(*waterFallView_, this, std::move(client), false);
  // Comes last because loadDateWithString drops any request made before loader_ is set.
  waterFallView_->onRefresh();
}

void HVAlbumListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

bool HVAlbumListComponentView::ownAlbums() const {
  // The check for an empty id keeps two empty ids from passing as the same member.
  return !userId_.empty() && userId_ == HVUserData::sharedInstance().currentUid();
}

std::shared_ptr<HVModuleModel> HVAlbumListComponentView::getTopBarButtonModel() {
  // Another member's albums get no top-bar module, and so no upload button.
  if (!ownAlbums()) return nullptr;
  auto module = std::make_shared<HVModuleModel>();
  module->title = element() && element()->model ? element()->model->title : std::nullopt;
  auto upload = std::make_shared<HVComponentModel>();
  upload->title = HVLocalizedString("uploadingPhoto_uesrCenter_uploading");
  upload->type = kUploadButton;
  module->rightTopbarList.push_back(upload);
  return module;
}

void HVAlbumListComponentView::topNavBarButtonClick(ui::View* button) {
  // A null button or one without a model falls through and nothing opens.
  const auto model = button ? myModel(*button) : nullptr;
  if (model && model->type == kUploadButton) openUploadScreen();
}

void HVAlbumListComponentView::openUploadScreen() {
  auto upload = std::make_shared<HVUploadingPhotoViewController>();
  // Every album loaded so far, not only the last page's.
  upload->setAlbumList(contentList_);
  HVNavigationHelper::push(upload);
}

ui::View* HVAlbumListComponentView::cellForRowAtIndex(WFCollectionView& grid, int index) {
  auto* cell = dynamic_cast<HVAlbumViewCell*>(grid.dequeueReusableViewForClass(typeid(HVAlbumViewCell)));
  // The height of 100 is provisional; setItems lays the cell out from the column width alone.
  if (!cell) cell = new HVAlbumViewCell({0, 0, grid.colWidth(), 100});
  if (index >= 0 && index < static_cast<int>(contentList_.size()))
    cell->setItems(contentList_[static_cast<std::size_t>(index)], grid.colWidth());
  return cell;
}

double HVAlbumListComponentView::heightForRowAtIndex(WFCollectionView& grid, int index) {
  // An index outside the list gets the same square height as a real album.
  if (index < 0 || index >= static_cast<int>(contentList_.size())) return grid.colWidth();
  return HVAlbumViewCell::getHightWithItems(contentList_[static_cast<std::size_t>(index)], grid.colWidth());
}

void HVAlbumListComponentView::didSelectCell(WFCollectionView&, ui::View&, int index) {
  if (index < 0 || index >= static_cast<int>(contentList_.size())) return;
  HVNavigationHelper::HVNAvigationHelperPushToPhotoListViewWithUid(
      userId_, contentList_[static_cast<std::size_t>(index)].albumId, nullptr, nullptr);
}

}  // namespace hv
