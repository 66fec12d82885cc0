/*
 * Declares the table controller, its row data and the cell that draws a row. The cell knows its
 * controller only through a small delegate interface, which the controller implements and sets
 * whenever it hands out a cell. The controller in turn relies on the sync delegate for the list of
 * bound sites and for binding, and on its model for the feeds that become rows.
 */
#pragma once
// The one-key composer's lower card: the member's bound sites, each with a mark choosing it for the next share,
// then the sites not yet bound. A tap selects or opens the site's authorization page; a long press asks, then
// binds or unbinds.
#include <memory>
#include <string>
#include <vector>

#include "platform/TableViewCell.h"
#include "share/FRSDataTableViewController.h"
#include "share/ShareSyncSeleModel.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace hv {

class FRSImageView;

// A row's own copy of a feed, so the table draws without reading the model; a changed selection
// must be written to both.
struct FRS_SyncSiteTableItem {
  std::int64_t siteId1 = 0;
  std::string siteName1, siteIconUrl1, siteUrl1;
  std::uint64_t siteSyncType1 = SyncSiteFeed::Unbound;
  double cellHeight = 50;
};

// What a cell asks of its owner. The site id identifies the row, because a reused cell keeps no
// index path.
class SyncSiteTableViewCellDelegate {
 public:
  virtual ~SyncSiteTableViewCellDelegate() = default;
  virtual void changeSiteSyncTypeWithSiteId(std::int64_t siteId, bool hasSelected) = 0;
  virtual void doSetSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteUrl) = 0;
  virtual void doSetUnSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteName) = 0;
};

class HVSyncSiteTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kHeight = 50;
  HVSyncSiteTableViewCell(const std::string& reuseIdentifier, double cellWidth);

  void setSnsListDelegate(SyncSiteTableViewCellDelegate* delegate) { snsListDelegate_ = delegate; }
  // Returns the height to store for the row, the same for any item.
  double setValuesWithItem(const FRS_SyncSiteTableItem& item);
  std::uint64_t siteSyncType() const { return siteSyncType1_; }
  ui::Button* siteButton() const { return siteButton1_; }
  ui::ImageView* selectionMark() const { return siteSelected1_; }

 private:
  void showType(std::uint64_t type);
  void doTouchUp();
  void btnLong();

  // Not owned; while it is null, taps and long presses do nothing.
  SyncSiteTableViewCellDelegate* snsListDelegate_ = nullptr;
  std::int64_t siteId1_ = 0;
  // Decides what a touch means: Unbound leads to binding, the other two to switching the selection
  // or unbinding.
  std::uint64_t siteSyncType1_ = SyncSiteFeed::Unbound;
  std::string siteUrl1_;
  // The views from here on are added to the content view, and these pointers only refer to them.
  FRSImageView* siteIcon1_;
  ui::Label* siteNameLab_;
  ui::Label* sitebindLab_;
  ui::ImageView* siteSelected1_;
  ui::Button* siteButton1_;
};

class FR_ShareSyncSeleController : public FRSDataTableViewController, public SyncSiteTableViewCellDelegate,
                                   public FRSHTTPRequestDelegate {
 public:
  static constexpr std::string_view kCurrentUserLan = "FerrunShareSDK_CurrentUserLan";
  static constexpr double kLongPressSeconds = 0.8;

  explicit FR_ShareSyncSeleController(ShareSyncSeleModelDelegate* syncDelegate);
  ~FR_ShareSyncSeleController() override;

  void viewDidLoad() override;
  void reloadTableViewDataSource();
  void tableViewDidLoadModel() override;
  void stopWaitting();
  // To be called once the site's binding has succeeded; its counterpart below is also reached from
  // this class's own request.
  void setSyncSeccessed(std::int64_t siteId);
  void setUnSyncSeccessed(std::int64_t siteId);
  const std::vector<FRS_SyncSiteTableItem>& items() const { return items_; }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(items_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void scrollViewDidScroll(ui::ScrollView&) override;

  void changeSiteSyncTypeWithSiteId(std::int64_t siteId, bool hasSelected) override;
  void doSetSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteUrl) override;
  void doSetUnSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteName) override;
  void requestFinished(FRSHTTPRequest& request) override;

 private:
  void unbind();

  // Not owned and used without a null check, so it must be given and must outlive the controller.
  ShareSyncSeleModelDelegate* syncDelegate_;
  ShareSyncSeleModel model_;
  // A row's index in the table is its index here.
  std::vector<FRS_SyncSiteTableItem> items_;
  // Held so that a following unbinding can cancel it and the destructor can detach from it.
  std::shared_ptr<FRSHTTPRequest> delSync_request_;
  std::int64_t delSyncId_ = 0;
  // Null until the view has loaded, which is why stopping it checks first.
  ui::ActivityIndicatorView* waitProgress_ = nullptr;
};

}  // namespace hv
