/*
 * Gathers content through plain setters and turns it into a page when loadView is called, serving
 * as data source and delegate of its own table and as delegate of its banner. The setters only
 * store values, so a change to a loaded page stays unseen until the table reloads. Each of the
 * three row lists forms one section while it has rows.
 */
#pragma once
#include <string>
#include <vector>

#include "api/kit/TSLSquareModel.h"
#include "framework/HVKitViews.h"
#include "platform/TableView.h"

namespace hv {

class TSLSlideView;

// The square page: fixed rows, the site's square modules and the host's module rows in sections under an
// optional banner; every tap goes to the delegate as a row type, payload and title.
class TSLSquareView : public TSLSquareViewInterface,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public TSLSlideViewDelegate {
  Q_OBJECT

 public:
  // Height over width: a banner 400 wide is 175 high.
  static constexpr double kBannerRatio = 0.4375;
  // Also the height of each section's footer, so a change moves more than the header used when
  // there is no banner.
  static constexpr double kEmptyHeaderHeight = 11;

  explicit TSLSquareView(const ui::Rect& frame = {});
  ~TSLSquareView() override;

  // Call it before loadView. Afterwards a new list changes what a tap on the banner reports, but
  // not the pictures already drawn.
  void setSlideViewArray(std::vector<TSLSquareViewModel> items) override { slideViewArray_ = std::move(items); }
  // An empty list makes loadView fill in the built-in rows.
  void setDefaultViewArray(std::vector<TSLSquareViewModel> rows) override { defaultViewArray_ = std::move(rows); }
  // Hands out the list itself, so the host can edit rows in place; the table needs a reload to
  // show it.
  std::vector<TSLSquareViewModel>& defaultViewArray() override { return defaultViewArray_; }
  void setModuleViewArray(std::vector<TSLSquareViewModel> rows) override { moduleViewArray_ = std::move(rows); }
  // Read when loadView runs; on a loaded page reloadSquareUserIcon changes the picture.
  void setUserIcon(const std::string& address) override { userIcon_ = address; }
  // Kept as a plain pointer that this class doesn't delete. With null, taps are dropped.
  void setDelegate(TSLSquareViewDelegate* delegate) override { delegate_ = delegate; }
  void loadView() override;
  void reloadSquareUserIcon(const std::string& address) override;
  void viewDidAppear(bool animated) override;

  // The site's modules as rows: links (actions 1 to 4), native categories (5), others inert.
  void observerSquare(const TSLSquareList& modules);
  void onClickSlideView(int index) override;

  const std::vector<TSLSquareViewModel>& slideViewArray() const { return slideViewArray_; }
  const std::vector<TSLSquareViewModel>& moduleViewArray() const { return moduleViewArray_; }
  const std::vector<TSLSquareViewModel>& noChangedViewArray() const { return noChangedViewArray_; }
  const std::vector<std::string>& sectionArray() const { return sectionArray_; }
  ui::View* contentView() const { return contentView_; }
  ui::TableView* tableView() const { return tableView_; }
  TSLSlideView* slideView() const { return slideView_; }

  int numberOfSectionsInTableView(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 0.5; }
  std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return kEmptyHeaderHeight; }
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void loadContentView();
  void loadDataToView();
  // The reference points into a member list, so it must not be used after that list changes.
  const std::vector<TSLSquareViewModel>& rowsOf(int section) const;
  void tapped(const TSLSquareViewModel& model);

  std::string userIcon_;
  std::vector<TSLSquareViewModel> slideViewArray_;
  std::vector<TSLSquareViewModel> defaultViewArray_;
  std::vector<TSLSquareViewModel> moduleViewArray_;
  // Filled by observerSquare alone; the host has no setter for it.
  std::vector<TSLSquareViewModel> noChangedViewArray_;
  // Names of the lists in section order, refreshed only when the table counts its sections.
  std::vector<std::string> sectionArray_;
  TSLSquareViewDelegate* delegate_ = nullptr;
  // These views are null until loadView, and slideView_ stays null when no banner items were set.
  ui::View* contentView_ = nullptr;
  ui::TableView* tableView_ = nullptr;
  TSLSlideView* slideView_ = nullptr;
};

}  // namespace hv
