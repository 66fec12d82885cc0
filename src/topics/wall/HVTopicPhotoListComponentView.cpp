/*
 * Runs a two-column grid from one vector of cards, filled page by page through a list loader.
 * setComponetElement picks the source and the style and starts the loader; until then a pull does
 * nothing. The loader's fetch half asks the service for a page, its apply half puts the cards into
 * tableDataArr_ and reloads the grid, which then asks back for heights and cells by index.
 * photoStyle_ decides both the cell class and the height formula, so it is set before the loading
 * starts.
 */
#include "topics/wall/HVTopicPhotoListComponentView.h"

#include "api/HVTopicPhotoListService.h"
#include "api/kit/TSLADModel.h"
#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "kit/TSLADView.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"
#include "topics/wall/HVTopicListBigPictureCell.h"
#include "topics/wall/HVTopicListPhotoCell.h"

namespace hv {

HVTopicPhotoListComponentView::HVTopicPhotoListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  waterFallView_ =
      new HVWaterFallView(bounds(), "fr_forum_refresh", ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  waterFallView_->numColsPortrait = 2;
  waterFallView_->numColsLandscape = 2;
  waterFallView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  waterFallView_->setPullDelegate(this);
  waterFallView_->collectionViewDataSource = this;
  waterFallView_->collectionViewDelegate = this;
  addSubview(waterFallView_);
  auto* nav = HVAppGlobals::shared().navigationController();
  // The banner gets only a weak reference to the navigation controller, an empty one when there is
  // none yet.
  auto* banner = new TSLADView(nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this())
                                   : std::weak_ptr<ui::ViewController>());
  banner->setFrame({0, 0, ui::Screen::main().bounds().width(), 0});
  banner->showAdWithPosition(kkADPositionGalleryListTop);
  // The banner is the ad slot itself, so the grid reads its height whenever it lays out.
  waterFallView_->setADView(banner);
}

HVTopicPhotoListComponentView::~HVTopicPhotoListComponentView() {
  // A delayed call still waiting for this view would otherwise run on a destroyed one.
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
}

void HVTopicPhotoListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto* model = element ? element->model.get() : nullptr;
  const auto* params = model ? model->extParams.get() : nullptr;
  // Only "newslist" reads the portal module's id; every other type, and a missing model, is taken
  // as a board's topic list. Without extParams the id is empty.
  const bool isTopicList = !model || model->type != "newslist";
  const std::string listId = !params ? "" : (isTopicList ? params->forumId.value_or("") : params->newsModuleId);
  photoStyle_ = model ? model->style.value_or("") : "";
  if (photoStyle_ == "image2") {
    waterFallView_->margin = 4;
    waterFallView_->leftAndRightMarginZero = true;
  } else {
    waterFallView_->margin = 10;
  }

  // Made by the first load and kept: its page counter is touched by one load at a time.
  auto service = std::make_shared<std::unique_ptr<HVTopicPhotoListService>>();
  HVListLoaderClient<HVTopicPhotoListModel> client;
  // The service sits behind a shared pointer to an empty unique_ptr, so any copies of this
  // function share the one made on first use. LoadMore lets the service go on from its own
  // counter; the other modes ask for page 1.
  client.fetch = [service, listId, isTopicList](const HVListRequest& request) {
    if (!*service) *service = std::make_unique<HVTopicPhotoListService>(listId, isTopicList);
    if (request.mode == HVListLoadMode::LoadMore) return (*service)->getTopicPhotoListModel();
    return (*service)->getTopicPhotoListModelWithPage(1, request.fromCache);
  };
  client.apply = [this](HVListLoadMode mode, const HVTopicPhotoListModel& m) { return apply(mode, m); };
  loader_ = makePullListLoader(*waterFallView_, this, std::move(client), true);
  startPullList(*loader_, *waterFallView_);
}

void HVTopicPhotoListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

std::size_t HVTopicPhotoListComponentView::apply(HVListLoadMode mode, const HVTopicPhotoListModel& model) {
  // Only Reload starts over, the other modes append. With 20 cards held, a further page of 20 with
  // one null entry leaves 39, and that total, not the 19 added, is returned.
  if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
  if (model.photoList) {
    for (const auto& card : *model.photoList) {
      if (card) tableDataArr_.push_back(card);
    }
  }
  waterFallView_->reloadData();
  return tableDataArr_.size();
}

const HVTopicModel* HVTopicPhotoListComponentView::cardAt(int index) const {
  if (index < 0 || index >= static_cast<int>(tableDataArr_.size())) return nullptr;
  return tableDataArr_[static_cast<std::size_t>(index)].get();
}

ui::View* HVTopicPhotoListComponentView::cellForRowAtIndex(WFCollectionView& grid, int index) {
  const auto card = cardAt(index) ? tableDataArr_[static_cast<std::size_t>(index)] : nullptr;
  if (photoStyle_ == "image2") {
    auto* cell =
        dynamic_cast<HVTopicListBigPictureCell*>(grid.dequeueReusableViewForClass(typeid(HVTopicListBigPictureCell)));
    // A new card needs the real column width, because its constructor derives its frames from it;
    // the height of 100 is replaced in setItems. The class is the reuse key, so cards of the two
    // styles do not mix.
    if (!cell) cell = new HVTopicListBigPictureCell({0, 0, grid.colWidth(), 100});
    cell->setItems(card, grid.colWidth());
    return cell;
  }
  auto* cell = dynamic_cast<HVTopicListPhotoCell*>(grid.dequeueReusableViewForClass(typeid(HVTopicListPhotoCell)));
  if (!cell) cell = new HVTopicListPhotoCell({0, 0, grid.colWidth(), 100});
  cell->setItems(card, grid.colWidth());
  return cell;
}

// Must test the style as cellForRowAtIndex does, or a card gets the other kind's height.
double HVTopicPhotoListComponentView::heightForRowAtIndex(WFCollectionView& grid, int index) {
  const auto* card = cardAt(index);
  if (!card) return 0;
  if (photoStyle_ == "image2") return HVTopicListBigPictureCell::getHightWithItems(*card, grid.colWidth());
  return HVTopicListPhotoCell::getHightWithItems(*card, grid.colWidth());
}

void HVTopicPhotoListComponentView::didSelectCell(WFCollectionView&, ui::View&, int index) {
  const auto* card = cardAt(index);
  if (!card) return;
  // The source type wins over the address: redirectUrl is used only when the type is neither
  // "topic" nor "news".
  if (card->sourceType == "topic") {
    HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
        card->fId, card->sourceId, HVLocalizedString("HV_Topic_Details_detail"), false, nullptr, nullptr);
  } else if (card->sourceType == "news") {
    HVNavigationHelper::HVNavigationHelperPushToInfoContentViewWithInfoId(card->sourceId, nullptr, nullptr);
  } else if (!isEmpty(card->redirectUrl)) {
    openUrlWithUrl(card->redirectUrl);
  }
  // Anything else has nowhere to go: the tap is ignored rather than opening an empty page.
}

}  // namespace hv
