#include "topics/HVTopicListComponentView.h"

#include "api/HVTopicListService.h"
#include "api/kit/TSLADModel.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "kit/TSLADView.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "topics/HVListADView.h"
#include "topics/rows/HVPublicNoticeCell.h"
#include "topics/rows/HVTopicListCardCell.h"
#include "topics/rows/HVTopicListForumInfoCell.h"
#include "topics/rows/HVTopicListNetEaseCell.h"
#include "topics/rows/HVTopicListPostBarCell.h"
#include "topics/rows/HVTopicListTableViewCell.h"
#include "topics/rows/HVTopicListWechatCell.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

constexpr double kPlainRowHeight = 80;

template <class Cell>
Cell* dequeue(ui::TableView& table, const std::string& identifier) {
  if (auto* cell = dynamic_cast<Cell*>(table.dequeueReusableCellWithIdentifier(identifier))) return cell;
  return new Cell(identifier);
}

// The first thread template whose non-empty id equals the topic's special, with "{tid}" filled.
std::optional<std::string> templateAddress(const HVTopicModel& topic) {
  const auto templates = HVUserData::sharedInstance().userSettings().threadTemplate();
  if (!templates || !templates->is_array() || !topic.special) return std::nullopt;
  for (const auto& entry : templates->as_array()) {
    if (!entry.is_object()) continue;
    const auto* id = entry.as_object().if_contains("id");
    const auto* url = entry.as_object().if_contains("url");
    if (!id || !url || !url->is_string()) continue;
    const std::string idText =
        id->is_string() ? std::string(id->as_string()) : (id->is_int64() ? std::to_string(id->as_int64()) : "");
    if (idText.empty() || idText != *topic.special) continue;
    std::string address(url->as_string());
    const std::string tid = stringByURLEncodingStringParameter(topic.sourceId.value_or(""));
    for (auto at = address.find("{tid}"); at != std::string::npos; at = address.find("{tid}", at + tid.size()))
      address.replace(at, 5, tid);
    return address;
  }
  return std::nullopt;
}

}  // namespace

HVTopicListComponentView::HVTopicListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = new HVCoolTableView(bounds(), ui::TableViewStyle::Plain, "fr_forum_refresh",
                                   ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setPullDelegate(this);
  tableView_->setPullTableViewDelegate(this);
  addSubview(tableView_);
  auto* nav = HVAppGlobals::shared().navigationController();
  auto* banner = new TSLADView(nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this())
                                   : std::weak_ptr<ui::ViewController>());
  banner->setFrame({0, 0, ui::Screen::main().bounds().width(), 0});
  banner->showAdWithPosition(kkADPositionTopicListTop);
  tableView_->setTableHeaderView(banner);
}

HVTopicListComponentView::~HVTopicListComponentView() {
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
}

const HVComponentModel* HVTopicListComponentView::componentModel() const {
  return element() ? element()->model.get() : nullptr;
}

std::shared_ptr<HVModuleModel> HVTopicListComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  const auto* model = componentModel();
  if (model) module->title = model->title;
  auto fast = std::make_shared<HVComponentModel>();
  fast->type = "fasttext";
  fast->icon = "fr_forum_top_bar_button21";
  fast->extParams = std::make_shared<HVExtParamsModel>();
  fast->extParams->isShowTopicTitle = true;
  const std::string boardId = model && model->extParams ? model->extParams->forumId.value_or("") : "";
  if (std::atoll(boardId.c_str()) != 0) fast->extParams->fastpostForumIds.push_back({boardId, module->title});
  module->rightTopbarList.push_back(fast);
  return module;
}

void HVTopicListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto* model = componentModel();
  style_ = model ? model->style.value_or("") : "";
  const auto params = model && model->extParams ? *model->extParams : HVExtParamsModel{};
  const bool imageList = style_ == "imageSudoku" || style_ == "tieba";
  const std::string topOrder = style_ == "tieba" ? "1" : "0";

  // The service is made on the first load and lives in the fetch, which one load at a time runs.
  auto service = std::make_shared<std::unique_ptr<HVTopicListService>>();
  HVListLoaderClient<HVTopicListModel> client;
  client.fetch = [service, params, imageList, topOrder](const HVListRequest& request) {
    if (!*service) {
      *service = std::make_unique<HVTopicListService>(params.forumId, 20, params.orderby, params.filter,
                                                      params.filterId, topOrder, imageList, !imageList);
    }
    auto& s = **service;
    s.filterType = request.filter.filterType;
    s.filterId = request.filter.filterId;
    if (request.mode == HVListLoadMode::LoadMore) return s.getTopicListModel();
    return s.getTopicListModelWithPage(1, request.fromCache);
  };
  client.endRefresh = [this] { tableView_->onRefreshComplete(); };
  client.apply = [this](HVListLoadMode mode, const HVTopicListModel& model) { return apply(mode, model); };
  client.setFooterState = [this](HVListFooterState state) {
    tableView_->onLoadMoreCompleteWithState(static_cast<int>(state));
  };
  client.showError = [](const std::string& text) { HVAlertViewShowWithTitleAutoDismiss(text, 1); };
  HVListLoaderEnvironment environment;
  environment.after = [this](double seconds, std::function<void()> call) {
    ui::DelayedCall::performAfterDelay(seconds, std::move(call), this);
  };
  loader_ = std::make_unique<HVListLoader<HVTopicListModel>>(std::move(client), environment, true);
  loader_->setFilter({params.filter, params.filterId});
  loader_->start([this](bool silent) {
    if (silent) {
      tableView_->onRefreshWithRefreshViewState(false);
    } else {
      tableView_->onRefresh();
    }
  });
}

void HVTopicListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

void HVTopicListComponentView::refreshWithFilterType(std::optional<std::string> filterType,
                                                     std::optional<std::string> filterId) {
  if (!loader_) return;
  loader_->setFilter({std::move(filterType), std::move(filterId)});
  loadDateWithString(HVListLoadMode::Reload);
}

std::size_t HVTopicListComponentView::apply(HVListLoadMode mode, const HVTopicListModel& model) {
  topicListModel_ = std::make_shared<HVTopicListModel>(model);
  if (mode == HVListLoadMode::Reload) {
    tableDataArr_.clear();
    if (style_ == "tieba" && model.forumInfo) tableDataArr_.emplace_back(model.forumInfo);
  }
  for (const auto& row : model.topicList)
    std::visit([this](const auto& item) { tableDataArr_.emplace_back(item); }, row);
  HVListADViewModel::insertAdWithArray(tableDataArr_);
  tableView_->reloadData();
  return tableDataArr_.size();
}

bool HVTopicListComponentView::annoGap() const {
  return topicListModel_ && topicListModel_->annoList && topicListModel_->annoList->is_array() &&
         !topicListModel_->annoList->as_array().empty();
}

double HVTopicListComponentView::topicHeight(HVTopicModel& topic) const {
  if (style_ == "imageSudoku") return HVTopicListWechatCell::getWeChatCellHightWithItem(topic, componentModel());
  if (style_ == "tieba") return HVTopicListPostBarCell::getPostBarCellHightWithItem(topic, componentModel());
  if (style_ == "neteaseNews") return HVTopicListNetEaseCell::getWeChatCellHightWithItem(topic);
  if (style_ == "card") return HVTopicListCardCell::getTopicListCellHightWithItem(topic, componentModel());
  return HVTopicListTableViewCell::getTopicListCellHightWithModel(topic, componentModel());
}

std::optional<double> HVTopicListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                     const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return kPlainRowHeight;
  const auto& row = tableDataArr_[static_cast<std::size_t>(path.row)];
  if (const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) return topicHeight(**topic);
  if (std::holds_alternative<std::shared_ptr<HVAnnoModel>>(row)) {
    return style_ == "card" ? HVPublicNoticeCardCell::getTopicListCellHight()
                            : HVPublicNoticeCell::getTopicListCellHight();
  }
  if (const auto* info = std::get_if<std::shared_ptr<HVTopTopicListForumInfo>>(&row)) {
    if (style_ != "tieba") return kPlainRowHeight;
    return HVTopicListForumInfoCell::getTopicListCellHightWithItems(**info, annoGap());
  }
  const auto& slot = std::get<std::shared_ptr<HVListADViewModel>>(row);
  if (!slot->measured) adRow(*tableView_)->showADWithListType(style_, slot);
  return slot->ADViewHight;
}

ui::TableViewCell* HVTopicListComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size()))
    return dequeue<ui::TableViewCell>(table, "plain");
  const auto& row = tableDataArr_[static_cast<std::size_t>(path.row)];
  if (const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) {
    if (style_ == "imageSudoku") {
      auto* cell = dequeue<HVTopicListWechatCell>(table, "HVTopicListWechatCell");
      cell->resetWithItem(**topic, componentModel(), true);
      return cell;
    }
    if (style_ == "tieba") {
      auto* cell = dequeue<HVTopicListPostBarCell>(table, "HVTopicListTiebaCell");
      cell->resetWithItem(**topic, componentModel(), true);
      return cell;
    }
    if (style_ == "neteaseNews") {
      auto* cell = dequeue<HVTopicListNetEaseCell>(table, "HVTopicListNeteaseCell");
      cell->resetWithItem(**topic, componentModel(), true);
      return cell;
    }
    if (style_ == "card") {
      auto* cell = dequeue<HVTopicListCardCell>(table, "cell");
      cell->setItems(**topic, componentModel());
      return cell;
    }
    auto* cell = dequeue<HVTopicListTableViewCell>(table, "Flatcell");
    cell->setItems(**topic, componentModel());
    return cell;
  }
  if (const auto* anno = std::get_if<std::shared_ptr<HVAnnoModel>>(&row)) {
    HVPublicNoticeCell* cell = style_ == "card" ? dequeue<HVPublicNoticeCardCell>(table, "annoCardCell")
                                                : dequeue<HVPublicNoticeCell>(table, "annoCell");
    cell->setItems(**anno);
    return cell;
  }
  if (const auto* info = std::get_if<std::shared_ptr<HVTopTopicListForumInfo>>(&row); info && style_ == "tieba") {
    auto* cell = dequeue<HVTopicListForumInfoCell>(table, "forumInfoCell");
    cell->setItems(*info, element() ? element()->model : nullptr, annoGap());
    return cell;
  }
  if (const auto* slot = std::get_if<std::shared_ptr<HVListADViewModel>>(&row)) {
    auto* cell = adRow(table);
    cell->showADWithListType(style_, *slot);
    return cell;
  }
  return dequeue<ui::TableViewCell>(table, "plain");
}

HVListADView* HVTopicListComponentView::adRow(ui::TableView& table) {
  return HVListADView::dequeueIn(table, [this](const auto& slot) { return slotRow(tableDataArr_, slot); });
}

void HVTopicListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return;
  const auto& row = tableDataArr_[static_cast<std::size_t>(path.row)];
  if (const auto* anno = std::get_if<std::shared_ptr<HVAnnoModel>>(&row)) {
    HVNavigationHelper::HVNavigationHelperPushToAnnouncementNewModel(nullptr, (*anno)->announceId);
  } else if (const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) {
    pushToTopicContentWith(**topic);
  }
}

void HVTopicListComponentView::pushToTopicContentWith(const HVTopicModel& topic) {
  if (const auto address = templateAddress(topic)) {
    openUrlWithUrl(*address);
    return;
  }
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      topic.fId, topic.sourceId, topic.boardName, false, nullptr, element() ? element()->model : nullptr);
}

}  // namespace hv
