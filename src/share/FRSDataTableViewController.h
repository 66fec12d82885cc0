#pragma once
// The table screen base of the share kit: one section whose rows subclasses supply from their items, reloaded
// each time the screen appears and whenever its request model has loaded.
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "share/FRSTableRequestModel.h"

namespace hv {

class FRSDataTableViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public TableModelDelegate {
 public:
  ui::TableView* tableView() const { return tableView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void tableViewDidLoadModel() override {}

 private:
  ui::TableView* tableView_ = nullptr;
};

}  // namespace hv
