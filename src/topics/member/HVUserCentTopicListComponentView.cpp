/*
 * Shows one member's list of topics, paged through a loader and drawn with the shared topic cells.
 * setComponetElement derives a private row model and style, builds the loader around a service for
 * the member's uid and list type, and starts the first refresh. The loader's apply callback fills
 * tableDataArr_. Heights, cells and taps then look topics up through topicAt, and heights and
 * cells both read style_ and rowModel_, so a row is measured with the settings it is drawn with.
 */
#include "topics/member/HVUserCentTopicListComponentView.h"

#include "api/HVUserCentTopicListService.h"
#include "framework/HVNavigationHelper.h"
#include "topics/HVPullList.h"
#include "topics/rows/HVTopicListCardCell.h"
#include "topics/rows/HVTopicListTableViewCell.h"

namespace hv {

namespace {

// The height of rows drawn as a plain cell: those without a topic or with a style that is not
// card, flat or default.
constexpr double kCentreRowHeight = 80;

}  // namespace

HVUserCentTopicListComponentView::HVUserCentTopicListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = addPullTable(*this, *this);
}

void HVUserCentTopicListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // Null when the element is missing or of another kind; the service is then given type 0.
  const auto* list = dynamic_cast<const HVUserCentTopicListModel*>(element.get());
  // A copy: the configured component stays as the site gave it.
  rowModel_ = element && element->model ? *element->model : HVComponentModel{};
  // Copying the model copied just the shared pointer to its parameters. A new object is needed
  // before the writes below, or they would change the configured component too. Its other
  // parameters start from their defaults.
  rowModel_.extParams = std::make_shared<HVExtParamsModel>();
  rowModel_.extParams->listImagePosition = 2;
  rowModel_.extParams->listSummaryLength = 40;
  rowModel_.extParams->listTitleLength = 40;
  // A component without a style gives an empty string here, which leads to plain rows of 80.
  style_ = rowModel_.style.value_or("");

  auto service =
      std::make_shared<HVUserCentTopicListService>(element ? element->uid.value_or("") : "", list ? list->type : 0);
  HVListLoaderClient<HVTopicListModel> client;
  client.fetch = [service](const HVListRequest& request) {
    return request.mode == HVListLoadMode::Reload ? service->getTopicListModelWithPage(1)
                                                  : service->getTopicListModel();
  };
  client.apply = [this](HVListLoadMode mode, const HVTopicListModel& model) {
    if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
    // List entries that are not topics are skipped, so the total returned below counts the topics
    // held and not what the server sent.
    for (const auto& row : model.topicList)
      if (const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) tableDataArr_.push_back(*topic);
    tableView_->reloadData();
    return tableDataArr_.size();
  };
  loader_ = makePullListLoader(*tableView_, this, std::move(client), false);
  // Comes last because loadDateWithString ignores requests until loader_ is set.
  tableView_->onRefresh();
}

// Reads the element again rather than rowModel_, since topTitle belongs to the list model. Another
// kind of element or a missing title gives an empty string.
std::string HVUserCentTopicListComponentView::getTopNavigationTitle() {
  const auto* list = dynamic_cast<const HVUserCentTopicListModel*>(element().get());
  return list && list->topTitle ? *list->topTitle : "";
}

void HVUserCentTopicListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

// Gives null for a row out of range, and callers must check for it. The pointer is borrowed from
// the shared topic in tableDataArr_, so don't keep it across a reload.
const HVTopicModel* HVUserCentTopicListComponentView::topicAt(const ui::IndexPath& path) const {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return nullptr;
  return tableDataArr_[static_cast<std::size_t>(path.row)].get();
}

std::optional<double> HVUserCentTopicListComponentView::pullTableViewHeightForRowAtIndexPath(
    HVPullTableView&, const ui::IndexPath& path) {
  const auto* topic = topicAt(path);
  if (!topic) return kCentreRowHeight;
  // The style tests here and in cellForRowAtIndexPath must stay in step, or a cell would be given
  // the height of another kind of row.
  if (style_ == "card") return HVTopicListCardCell::getTopicListCellHightWithItem(*topic, &rowModel_);
  if (style_ == "flat" || style_ == "default")
    return HVTopicListTableViewCell::getTopicListCellHightWithModel(*topic, &rowModel_);
  return kCentreRowHeight;
}

ui::TableViewCell* HVUserCentTopicListComponentView::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  const auto* topic = topicAt(path);
  if (topic && style_ == "card") {
    auto* cell = dequeueCell<HVTopicListCardCell>(table, "cardCell");
    cell->setItems(*topic, &rowModel_);
    return cell;
  }
  if (topic && (style_ == "flat" || style_ == "default")) {
    auto* cell = dequeueCell<HVTopicListTableViewCell>(table, "flatCell");
    cell->setItems(*topic, &rowModel_);
    return cell;
  }
  // Reached without a topic or with an unknown style; the cell is left unfilled and matches the
  // fallback height of 80.
  return dequeueCell<ui::TableViewCell>(table, "plain");
}

void HVUserCentTopicListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&,
                                                                            const ui::IndexPath& path) {
  const auto* topic = topicAt(path);
  if (!topic) return;
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      topic->fId, topic->sourceId, topic->boardName, false, nullptr, nullptr);
}

}  // namespace hv
