/*
 * Sets up a table that fills the screen's view and resizes with it, with the controller as its
 * data source and delegate.
 */
#include "share/FRSDataTableViewController.h"

namespace hv {

void FRSDataTableViewController::loadView() {
  // The base class goes first, because the table takes its frame from view().
  ui::ViewController::loadView();
  tableView_ = new ui::TableView(view()->bounds());
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  view()->addSubview(tableView_);
}

void FRSDataTableViewController::viewDidLoad() {
  tableView_->setBackgroundColor(ui::Color::clear());
  view()->setBackgroundColor(ui::Color::fromWhite(1, 0.95));
}

void FRSDataTableViewController::viewWillAppear(bool) { tableView_->reloadData(); }

}  // namespace hv
