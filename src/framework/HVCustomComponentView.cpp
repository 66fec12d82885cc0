/*
 * Shows a module's layout rows in a pull-to-refresh table and keeps overlapping loads in order.
 * Setting the element resolves the module, then starts one refresh at once and another after a
 * short delay. Each refresh queues a fetch, and its result passes through finishLoad to apply,
 * which updates both the module and the table. The view controller at the end hosts such a body
 * for its own module.
 */
#include "framework/HVCustomComponentView.h"

#include "api/HVConfigService.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVCustomTableViewCell.h"
#include "platform/DelayedCall.h"

namespace hv {

namespace {

constexpr const char* kCellIdentifier = "Cell";

// Gives null as soon as one link is missing: configuration, component, parameters, id, or an id
// that yields no integer.
std::shared_ptr<HVModuleModel> moduleOf(const HVComponentViewBaseModel* element) {
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  const HVComponentModel* model = element ? element->model.get() : nullptr;
  if (!config || !model || !model->extParams || !model->extParams->moduleId) return nullptr;
  const boost::json::value id(*model->extParams->moduleId);
  const auto moduleId = int32IfInRange(&id);
  return moduleId ? config->getModuleModelWithId(*moduleId) : nullptr;
}

}  // namespace

HVCustomComponentView::HVCustomComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = new HVPullTableView(bounds(), ui::TableViewStyle::Plain, "fr_forum_refresh",
                                   ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_module_bg");
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setDataSource(this);
  tableView_->setPullTableViewDelegate(this);
  tableView_->setPullDelegate(this);
  // The list has no further pages; the load-more callback is empty.
  tableView_->hideLoadMoreView();
  addSubview(tableView_);
}

// The delayed refresh captures this view, so it must be cancelled before the view goes away.
HVCustomComponentView::~HVCustomComponentView() { ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this); }

void HVCustomComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // Resolved before the first refresh, because the refresh handler takes the module id from here
  // when it queues a load.
  moduleModel_ = moduleOf(element.get());
  tableView_->onRefreshWithRefreshViewState(false);
  ui::DelayedCall::performAfterDelay(
      kSecondLoadDelay, [this] { reloadTableView(); }, this);
}

void HVCustomComponentView::reloadTableView() {
  // Still empty after the delay means the first load brought no rows or has not arrived yet.
  if (componentList_.empty()) {
    tableView_->onRefresh();
  } else {
    tableView_->onRefreshWithRefreshViewState(false);
  }
}

void HVCustomComponentView::pullRefreshViewDidTriggerRefresh(ui::View&) {
  if (!configService_) configService_ = std::make_shared<HVConfigService>();
  const bool fromCache = isCache_;
  // Cleared when the load is queued, not when it ends, so the second load goes to the site even
  // while the first is still running.
  isCache_ = false;
  const std::string moduleId = std::to_string(moduleModel_ ? moduleModel_->moduleId : 0);
  const int load = loadsStarted_++;
  // The fetch works on copies of the service pointer, id and flag and does not touch the view;
  // only the completion uses it.
  auto operation = HVInvocationOperation::create(
      owner_,
      [service = configService_, moduleId, fromCache] {
        auto rows = service->getCustomModel(moduleId, fromCache);
        return rows ? std::make_shared<HVComponentList>(std::move(*rows)) : nullptr;
      },
      [this, load](std::shared_ptr<HVComponentList> rows) { finishLoad(load, std::move(rows)); });
  HVOperationQueue::GlobalQueue().addOperation(operation);
}

// Results wait in arrived_ until their turn. If load 1 arrives before load 0, nothing is applied
// and the header keeps running; when load 0 arrives, both are applied in turn, the applied count
// reaches 2 and the refresh ends. A failed load is stored as null, so it still advances the count
// and does not block later ones.
void HVCustomComponentView::finishLoad(int load, std::shared_ptr<HVComponentList> rows) {
  arrived_[load] = std::move(rows);
  for (auto next = arrived_.find(loadsApplied_); next != arrived_.end(); next = arrived_.find(loadsApplied_)) {
    apply(next->second);
    arrived_.erase(next);
    ++loadsApplied_;
  }
  if (loadsApplied_ == loadsStarted_) tableView_->onRefreshComplete();
}

void HVCustomComponentView::apply(const std::shared_ptr<HVComponentList>& rows) {
  // Later pages of the same module start from what the configuration holds.
  if (!rows || !moduleModel_) return;
  moduleModel_->componentList = *rows;
  // A copy of the list, so the table's row count and lookups stay consistent if the module's list
  // is replaced elsewhere.
  componentList_ = moduleModel_->componentList;
  tableView_->reloadData();
}

std::shared_ptr<HVComponentModel> HVCustomComponentView::rowAt(int index) const {
  if (index < 0 || index >= static_cast<int>(componentList_.size())) return nullptr;
  return componentList_[static_cast<std::size_t>(index)];
}

std::optional<double> HVCustomComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                  const ui::IndexPath& path) {
  return HVCustomTableViewCell::getCellHeight(rowAt(path.row).get());
}

int HVCustomComponentView::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(componentList_.size());
}

ui::TableViewCell* HVCustomComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = dynamic_cast<HVCustomTableViewCell*>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  // A reused cell needs no reset, since setItems rebuilds its content.
  if (!cell) cell = new HVCustomTableViewCell(kCellIdentifier);
  cell->setItems(rowAt(path.row));
  return cell;
}

void HVCustomViewController::loadComponent() {
  customComponentView_ = new HVCustomComponentView(bodyFrame());
  customComponentView_->setBackgroundColor(ui::Color::clear());
  view()->addSubview(customComponentView_);
  // The body finds its module only through a component's moduleId, so this wraps the controller's
  // module in a moduleRef component, with the id as text.
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = std::make_shared<HVComponentModel>();
  element->model->type = "moduleRef";
  element->model->extParams = std::make_shared<HVExtParamsModel>();
  element->model->extParams->moduleId = std::to_string(configModel() ? configModel()->moduleId : 0);
  customComponentView_->setComponetElement(element);
}

}  // namespace hv
