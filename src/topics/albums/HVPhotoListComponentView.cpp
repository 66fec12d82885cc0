/*
 * Shows the photos of one album as a pull-to-refresh grid of cards, each with a square picture, a
 * title strip over it and a line with date and reply count. setComponetElement builds a loader
 * around a photo service for the member and album ids and starts the first refresh. Replies gather
 * in tableDataArr_, which supplies the cells, their heights and the list of pictures handed to the
 * preview on a tap.
 */
#include "topics/albums/HVPhotoListComponentView.h"

#include <cstdlib>

#include "api/HVPhotoListService.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "framework/HVNavigationHelper.h"
#include "topics/HVPullList.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

namespace {

// Gives an empty string for an absent value as well as for one that yields no text.
std::string photoText(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value).value_or("") : "";
}

}  // namespace

// Fixes the horizontal layout from the frame's width, so a cell has to be created at its column
// width. Heights and vertical positions are provisional here, such as the picture's height of 0,
// until setItems sets them.
HVPhotoViewCell::HVPhotoViewCell(const ui::Rect& frame) : WFCollectionViewCell(frame) {
  const double W = frame.width(), H = frame.height();
  backImageView_ = new ui::ImageView(ui::Rect{0, 0, W, H});
  backImageView_->setImage(stretchableImage("fr_forum_card_bg2.png"));
  imageView_ = new ui::ImageView(ui::Rect{6, 6, W - 12, 0});
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  titleBgView_ = new ui::ImageView(ui::Rect{6, H, W - 12, 20});
  titleBgView_->setImage(ui::Image::named("fr_forum_card_bg1"));
  titleLabel_ = new ui::Label(ui::Rect{2, 0, W - 14, 20});
  titleLabel_->setTextColor(ui::Color::white());
  titleLabel_->setFont(ui::Font::systemFont(12));
  titleLabel_->setAutoresizingMask(ui::FlexibleTopMargin);
  titleBgView_->addSubview(titleLabel_);
  bottomInforView_ = new ui::View(ui::Rect{6, 0, W - 12, 20});
  auto* wire = makeContentsView("fr_forum_wire.png");
  wire->setFrame({1, 0, W - 12, 0.5});
  timeLabel_ = makeRowLabel(12, "fr_forum_text4_other_normal_color");
  timeLabel_->setFrame({0, 0, 55, 20});
  timeLabel_->setAdjustsFontSizeToFitWidth(true);
  repliesLabel_ = new HVSmallIconLabel({0, 3, 20, 12}, ui::Color::skin("fr_forum_text4_flat_other_normal_color"),
                                       {"fr_forum_ico54_n.png"});
  for (ui::View* v : std::initializer_list<ui::View*>{wire, timeLabel_, repliesLabel_}) bottomInforView_->addSubview(v);
  // The order is the stacking order: the card lies at the back, and the title strip comes after
  // the picture so that it is drawn over it.
  for (ui::View* v : std::initializer_list<ui::View*>{backImageView_, imageView_, titleBgView_, bottomInforView_})
    addSubview(v);
}

std::string HVPhotoViewCell::repliesText(const std::string& replies) {
  // "999" stays as it is and "1000" becomes "999+". Text that does not start with a number parses
  // as 0 and is returned unchanged.
  return std::atoll(replies.c_str()) < 1000 ? replies : "999+";
}

// The height of w + 20 is the sum of the parts: a 6 margin, a picture of w - 12, a 6 gap and the
// 20 line. For a cell built at w = 150 the picture is 138 square, the title strip starts at 124,
// and the bottom line runs from 150 to 170, the cell's lower edge.
void HVPhotoViewCell::setItems(const HVPhotoModel& photo, double w) {
  setH(w + 20);
  backImageView_->setH(w + 20);
  // Squares the picture from its own width. This has to come before the strip and the bottom line
  // are placed, as both are measured from the picture's bottom.
  imageView_->setH(imageView_->w());
  loadRowPicture(*imageView_, HVxgsizeReplacingBySmall(photoText(photo.thumbPic)));
  titleBgView_->setY(imageView_->bottom() - 20);
  titleLabel_->setText(photoText(photo.title));
  bottomInforView_->setY(imageView_->bottom() + 6);
  timeLabel_->setText(photo.releaseDate.value_or(""));
  repliesLabel_->setText({repliesText(photo.replies)});
  repliesLabel_->setX(bottomInforView_->w() - repliesLabel_->w());
}

HVPhotoListComponentView::HVPhotoListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  waterFallView_ =
      new HVWaterFallView(bounds(), "fr_forum_refresh", ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  waterFallView_->numColsPortrait = 2;
  waterFallView_->numColsLandscape = 3;
  waterFallView_->margin = 5;
  waterFallView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  waterFallView_->setPullDelegate(this);
  waterFallView_->collectionViewDataSource = this;
  waterFallView_->collectionViewDelegate = this;
  addSubview(waterFallView_);
}

void HVPhotoListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // A missing element, uid or album id is passed to the service as an empty string.
  auto service = std::make_shared<HVPhotoListService>(element ? element->uid.value_or("") : "",
                                                      element ? element->albumId.value_or("") : "");
  HVListLoaderClient<HVPhotoListModel> client;
  // The service is shared with the closure and so outlives this method. It is told to start at
  // page 1 on a reload and keeps track of the following page itself.
  client.fetch = [service](const HVListRequest& request) {
    return request.mode == HVListLoadMode::Reload ? service->getPhotoListModelWithPage(1)
                                                  : service->getPhotoListModel();
  };
  // Clears the rows on a reload, appends on load-more, and reloads the grid before answering. The
  // result is the total number of photos held: 30 rows and a page of 10 give 40.
  client.apply = [this](HVListLoadMode mode, const HVPhotoListModel& reply) {
    if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
    if (reply.photoList) tableDataArr_.insert(tableDataArr_.end(), reply.photoList->begin(), reply.photoList->end());
    waterFallView_->reloadData();
    return tableDataArr_.size();
  };
  loader_ = makePullListLoader(*waterFallView_, this, std::move(client), false);
  // The loader must be in place first, since loadDateWithString ignores requests while there is
  // none.
  waterFallView_->onRefresh();
}

void HVPhotoListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

ui::View* HVPhotoListComponentView::cellForRowAtIndex(WFCollectionView& grid, int index) {
  // Reused cells come back as general views; the cast gives null when there is none to reuse, and
  // a new cell is made at the current column width.
  auto* cell = dynamic_cast<HVPhotoViewCell*>(grid.dequeueReusableViewForClass(typeid(HVPhotoViewCell)));
  if (!cell) cell = new HVPhotoViewCell({0, 0, grid.colWidth(), 100});
  if (index >= 0 && index < static_cast<int>(tableDataArr_.size()))
    cell->setItems(tableDataArr_[static_cast<std::size_t>(index)], grid.colWidth());
  return cell;
}

double HVPhotoListComponentView::heightForRowAtIndex(WFCollectionView& grid, int index) {
  // Matches the height setItems gives a cell, so a row outside the list takes up as much room as a
  // real one.
  if (index < 0 || index >= static_cast<int>(tableDataArr_.size())) return grid.colWidth() + 20;
  return HVPhotoViewCell::getHeightWithItems(tableDataArr_[static_cast<std::size_t>(index)], grid.colWidth());
}

void HVPhotoListComponentView::didSelectCell(WFCollectionView&, ui::View&, int index) {
  std::vector<std::string> urls;
  // Every loaded photo adds an entry, even one without an original picture, so positions in urls
  // match the grid and index opens the tapped photo. The preview can page through what has been
  // loaded so far, not the whole album.
  for (const auto& photo : tableDataArr_) urls.push_back(HVxgsizeReplacingByBig(photoText(photo.originPic)));
  HVNavigationHelper::HVNavigationHelperPushToImagePreviewWithUrlArray(urls, index);
}

}  // namespace hv
