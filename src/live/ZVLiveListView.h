#pragma once
// The "livelist" body: the videos on air, then the forecasts, in one pull-to-refresh list of the site's
// first page; a tap on a video opens its watch screen behind the login gate.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/live/ZVLiveVideoListModel.h"
#include "framework/HVBaseComponentView.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

// A list reply as the shared loader reads it: an error text only where it is meant to be shown.
struct ZVLiveListPage {
  bool rs = false;
  bool hasNext = false;
  std::optional<std::string> errorInfo;
  std::shared_ptr<ZVLiveVideoListModel> list;
};

class ZVLiveListView : public HVBaseComponentView,
                       public ui::TableViewDataSource,
                       public HVPullRefreshViewDelegate,
                       public PullTableViewDelegate {
  Q_OBJECT

 public:
  explicit ZVLiveListView(const ui::Rect& frame);
  ~ZVLiveListView() override;

  // Queues one load of the first 20.
  void loadDateWithString();
  static std::shared_ptr<ZVLiveListPage> getRefreshData();

  HVPullTableView* tableView() const { return tableView_; }
  // Shown while no row shows.
  ui::View* infoView() const { return infoView_; }
  const std::shared_ptr<ZVLiveVideoListModel>& videoListModel() const { return videoListModel_; }

  // ui::TableViewDataSource
  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // HVPullRefreshViewDelegate
  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override {}
  // PullTableViewDelegate
  std::optional<double> pullTableViewHeightForHeaderInSection(HVPullTableView&, int) override { return 30.0; }
  ui::View* pullTableViewViewForHeaderInSection(HVPullTableView&, int section) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

 private:
  std::size_t apply(const ZVLiveListPage& page);
  void updateEmptyState();
  ui::View* makeInfoView() const;
  std::size_t videoCount() const;
  std::size_t forecastCount() const;
  // Whether a section shows the videos (else the forecasts).
  bool showsVideos(int section) const;

  HVPullTableView* tableView_ = nullptr;
  ui::View* infoView_ = nullptr;
  std::shared_ptr<ZVLiveVideoListModel> videoListModel_;
  std::unique_ptr<HVListLoader<ZVLiveListPage>> loader_;
};

}  // namespace hv
