/*
 * Joins the roles the grid needs in one view: it supplies the cards, takes the taps and hears the
 * pulls. A pull goes to loadDateWithString and on to loader_, whose result comes back through
 * apply into tableDataArr_, from which the grid's callbacks answer. setComponetElement has to come
 * first, as it creates the loader.
 */
#pragma once
// The picture wall: a board's topics or a portal module's items as a two-column grid of picture cards, 20 a
// page through the shared list loader, the gallery ad banner above, and taps by source type.
#include <memory>
#include <string>
#include <vector>

#include "api/HVTopicPhotoListModel.h"
#include "framework/HVBaseComponentView.h"
#include "topics/HVListLoader.h"
#include "widgets/HVWaterFallView.h"

namespace hv {

class HVTopicPhotoListComponentView : public HVBaseComponentView,
                                      public HVPullRefreshViewDelegate,
                                      public WFCollectionViewDataSource,
                                      public WFCollectionViewDelegate {
  Q_OBJECT

 public:
  explicit HVTopicPhotoListComponentView(const ui::Rect& frame = {});
  ~HVTopicPhotoListComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadDateWithString(HVListLoadMode mode);

  HVWaterFallView* waterFallView() const { return waterFallView_; }
  const std::vector<std::shared_ptr<HVTopicModel>>& cards() const { return tableDataArr_; }
  const std::string& photoStyle() const { return photoStyle_; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInCollectionView(WFCollectionView&) override { return static_cast<int>(tableDataArr_.size()); }
  ui::View* cellForRowAtIndex(WFCollectionView& grid, int index) override;
  double heightForRowAtIndex(WFCollectionView& grid, int index) override;
  void didSelectCell(WFCollectionView&, ui::View&, int index) override;

 private:
  // Returns the number of cards held once the page is in.
  std::size_t apply(HVListLoadMode mode, const HVTopicPhotoListModel& model);
  // Null for an index outside the cards. The pointer owns nothing, so it must not be kept past a
  // reload.
  const HVTopicModel* cardAt(int index) const;

  HVWaterFallView* waterFallView_;
  std::vector<std::shared_ptr<HVTopicModel>> tableDataArr_;
  // Replaced with each new element, so paging starts afresh.
  std::unique_ptr<HVListLoader<HVTopicPhotoListModel>> loader_;
  // "image2" gives the big cards; every other value, an empty one included, gives the photo cards.
  std::string photoStyle_;
};

}  // namespace hv
