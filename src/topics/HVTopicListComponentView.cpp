/*
 * Shows a forum's topics in a pull table whose look depends on one style string.
 * setComponetElement reads the style and builds the loader; the loader's fetch asks the service
 * for a page, and apply turns the result into tableDataArr_, the one row list that heights, cells
 * and taps index. Loading and filtering do nothing before an element is set. The height and cell
 * methods branch on row type and style separately, so a new style or row type must be added to
 * both.
 */
#include "topics/HVTopicListComponentView.h"

#include "api/HVTopicListService.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "platform/DelayedCall.h"
#include "topics/HVListADView.h"
#include "topics/HVPullList.h"
#include "topics/rows/HVPublicNoticeCell.h"
#include "topics/rows/HVTopicListBigPhotoCell.h"
#include "topics/rows/HVTopicListCardCell.h"
#include "topics/rows/HVTopicListForumInfoCell.h"
#include "topics/rows/HVTopicListNetEaseCell.h"
#include "topics/rows/HVTopicListPostBarCell.h"
#include "topics/rows/HVTopicListTableViewCell.h"
#include "topics/rows/HVTopicListWechatCell.h"

namespace hv {

namespace {

// Height of the plain cell, used for a path outside the rows and for a forum info row outside the
// "tieba" style.
constexpr double kPlainRowHeight = 80;

// The first thread template whose non-empty id equals the topic's special, with "{tid}" filled.
std::optional<std::string> templateAddress(const HVTopicModel& topic) {
  // No templates, or a topic without special, gives nothing, and pushToTopicContentWith then opens
  // the normal topic page.
  const auto templates = HVUserData::sharedInstance().userSettings().threadTemplate();
  if (!templates || !templates->is_array() || !topic.special) return std::nullopt;
  for (const auto& entry : templates->as_array()) {
    if (!entry.is_object()) continue;
    const auto* id = entry.as_object().if_contains("id");
    const auto* url = entry.as_object().if_contains("url");
    if (!id || !url || !url->is_string()) continue;
    // An id may come as text or as an integer, so 5 and "5" both match a special of "5". Other
    // JSON types become empty text and are skipped.
    const std::string idText =
        id->is_string() ? std::string(id->as_string()) : (id->is_int64() ? std::to_string(id->as_int64()) : "");
    if (idText.empty() || idText != *topic.special) continue;
    std::string address(url->as_string());
    const std::string tid = stringByURLEncodingStringParameter(topic.sourceId.value_or(""));
    // The tid is URL encoded beforehand, and the search resumes behind the inserted text so that
    // it is not scanned again. With tid 42, "a={tid}&b={tid}" becomes "a=42&b=42"; the 5 is the
    // length of "{tid}".
    for (auto at = address.find("{tid}"); at != std::string::npos; at = address.find("{tid}", at + tid.size()))
      address.replace(at, 5, tid);
    return address;
  }
  return std::nullopt;
}

}  // namespace

HVTopicListComponentView::HVTopicListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = addPullTable<HVCoolTableView>(*this, *this);
  addListTopBanner(*tableView_);
}

HVTopicListComponentView::~HVTopicListComponentView() {
  // A delayed call still pending for this view would otherwise fire on a destroyed object.
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
}

// The pointer is borrowed from the element and null while there is none; don't keep it beyond a
// change of element.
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
  // A missing, zero or non-numeric forum id leaves fastpostForumIds empty, so the button carries
  // no preset board.
  if (std::atoll(boardId.c_str()) != 0) fast->extParams->fastpostForumIds.push_back({boardId, module->title});
  module->rightTopbarList.push_back(fast);
  return module;
}

void HVTopicListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  // Comes first because componentModel reads the element through element().
  HVBaseComponentView::setComponetElement(element);
  const auto* model = componentModel();
  style_ = model ? model->style.value_or("") : "";
  // A copy, so the fetch closure does not depend on the element staying alive.
  const auto params = model && model->extParams ? *model->extParams : HVExtParamsModel{};
  const bool imageList = style_ == "imageSudoku" || style_ == "tieba";
  const std::string topOrder = style_ == "tieba" ? "1" : "0";

  // The service is made on the first load and lives in the fetch, which one load at a time runs.
  auto service = std::make_shared<std::unique_ptr<HVTopicListService>>();
  HVListLoaderClient<HVTopicListModel> client;
  // std::function needs a copyable closure, which a unique_ptr captured directly would prevent;
  // through the shared_ptr, copies of the fetch use the same service and its paging state. The
  // closure leaves out `this`, so it touches no member of the view.
  client.fetch = [service, params, imageList, topOrder](const HVListRequest& request) {
    if (!*service) {
      *service = std::make_unique<HVTopicListService>(params.forumId, 20, params.orderby, params.filter,
                                                      params.filterId, topOrder, imageList, !imageList);
    }
    auto& s = **service;
    // Set before each request, because the service outlives a filter change and was built with the
    // element's first filter.
    s.filterType = request.filter.filterType;
    s.filterId = request.filter.filterId;
    // Load more passes no page number and leaves the next page to the service; the other modes ask
    // for page 1.
    if (request.mode == HVListLoadMode::LoadMore) return s.getTopicListModel();
    return s.getTopicListModelWithPage(1, request.fromCache);
  };
  client.apply = [this](HVListLoadMode mode, const HVTopicListModel& model) { return apply(mode, model); };
  loader_ = makePullListLoader(*tableView_, this, std::move(client), true);
  // Must come before startPullList: fetch overwrites the service's filter with the request's, so a
  // first load without this would lose the element's filter.
  loader_->setFilter({params.filter, params.filterId});
  startPullList(*loader_, *tableView_);
}

void HVTopicListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

void HVTopicListComponentView::refreshWithFilterType(std::optional<std::string> filterType,
                                                     std::optional<std::string> filterId) {
  if (!loader_) return;
  loader_->setFilter({std::move(filterType), std::move(filterId)});
  // Reload rather than load more, so that apply drops the rows of the old filter.
  loadDateWithString(HVListLoadMode::Reload);
}

std::size_t HVTopicListComponentView::apply(HVListLoadMode mode, const HVTopicListModel& model) {
  topicListModel_ = std::make_shared<HVTopicListModel>(model);
  // Only a reload starts afresh, with the forum info as row 0 in the "tieba" style. In other modes
  // the new rows go behind the ones already there.
  if (mode == HVListLoadMode::Reload) {
    tableDataArr_.clear();
    if (style_ == "tieba" && model.forumInfo) tableDataArr_.emplace_back(model.forumInfo);
  }
  for (const auto& row : model.topicList)
    std::visit([this](const auto& item) { tableDataArr_.emplace_back(item); }, row);
  // Works on the whole row list, earlier pages included, and must run before reloadData so that
  // the table sees the ad rows.
  HVListADViewModel::insertAdWithArray(tableDataArr_);
  tableView_->reloadData();
  // Counts the forum info and ad rows too, not just topics.
  return tableDataArr_.size();
}

// Looks at the model applied last. The forum info row's height and its cell both ask here, so they
// agree on the gap.
bool HVTopicListComponentView::annoGap() const {
  return topicListModel_ && topicListModel_->annoList && topicListModel_->annoList->is_array() &&
         !topicListModel_->annoList->as_array().empty();
}

// The styles must pair with the same cell classes as in cellForRowAtIndexPath, or a row gets the
// height of another layout. An unknown or empty style falls to the flat cell in both.
double HVTopicListComponentView::topicHeight(HVTopicModel& topic) const {
  if (style_ == "imageSudoku") return HVTopicListWechatCell::getWeChatCellHightWithItem(topic, componentModel());
  if (style_ == "tieba") return HVTopicListPostBarCell::getPostBarCellHightWithItem(topic, componentModel());
  if (style_ == "neteaseNews") return HVTopicListNetEaseCell::getWeChatCellHightWithItem(topic);
  if (style_ == "card") return HVTopicListCardCell::getTopicListCellHightWithItem(topic, componentModel());
  if (style_ == "imageBig") return HVTopicListBigPhotoCell::getBigPhotoCellHightWithItem(topic, componentModel());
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
  // The tests above leave the ad slot as the remaining type; std::get throws for another one, so a
  // new row type needs its own branch before this line.
  const auto& slot = std::get<std::shared_ptr<HVListADViewModel>>(row);
  // An ad's height is known only once its content has been laid out, so an unmeasured slot is
  // first shown in a measuring row. The lookup finds the slot's row in the current list.
  if (!slot->measured) {
    HVListADView::measuringRowIn(*tableView_, [this](const auto& ad) {
      return slotRow(tableDataArr_, ad);
    })->showADWithListType(style_, slot);
  }
  return slot->ADViewHight;
}

ui::TableViewCell* HVTopicListComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Answers a path outside the rows with an empty cell, matching kPlainRowHeight in the height
  // method.
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size()))
    return dequeueCell<ui::TableViewCell>(table, "plain");
  const auto& row = tableDataArr_[static_cast<std::size_t>(path.row)];
  if (const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) {
    if (style_ == "imageSudoku") {
      auto* cell = dequeueCell<HVTopicListWechatCell>(table, "HVTopicListWechatCell");
      cell->resetWithItem(**topic, componentModel(), true);
      return cell;
    }
    if (style_ == "tieba") {
      auto* cell = dequeueCell<HVTopicListPostBarCell>(table, "HVTopicListTiebaCell");
      cell->resetWithItem(**topic, componentModel(), true);
      return cell;
    }
    if (style_ == "neteaseNews") {
      auto* cell = dequeueCell<HVTopicListNetEaseCell>(table, "HVTopicListNeteaseCell");
      cell->resetWithItem(**topic, componentModel(), true);
      return cell;
    }
    if (style_ == "card") {
      auto* cell = dequeueCell<HVTopicListCardCell>(table, "cell");
      cell->setItems(**topic, componentModel());
      return cell;
    }
    if (style_ == "imageBig") {
      auto* cell = dequeueCell<HVTopicListBigPhotoCell>(table, "cell");
      cell->resetBigPhotoCellWithItem(*topic, componentModel());
      return cell;
    }
    auto* cell = dequeueCell<HVTopicListTableViewCell>(table, "Flatcell");
    cell->setItems(**topic, componentModel());
    return cell;
  }
  if (const auto* anno = std::get_if<std::shared_ptr<HVAnnoModel>>(&row)) {
    // Held as the base type so that one setItems call fills either cell. The height method makes
    // the same choice by style.
    HVPublicNoticeCell* cell = style_ == "card" ? dequeueCell<HVPublicNoticeCardCell>(table, "annoCardCell")
                                                : dequeueCell<HVPublicNoticeCell>(table, "annoCell");
    cell->setItems(**anno);
    return cell;
  }
  // The style changes as soon as a new element is set, while old rows stay until the next apply. A
  // forum info row met under another style therefore falls through to the plain cell.
  if (const auto* info = std::get_if<std::shared_ptr<HVTopTopicListForumInfo>>(&row); info && style_ == "tieba") {
    auto* cell = dequeueCell<HVTopicListForumInfoCell>(table, "forumInfoCell");
    cell->setItems(*info, element() ? element()->model : nullptr, annoGap());
    return cell;
  }
  if (const auto* slot = std::get_if<std::shared_ptr<HVListADViewModel>>(&row)) {
    auto* cell = adRow(table);
    cell->showADWithListType(style_, *slot);
    return cell;
  }
  return dequeueCell<ui::TableViewCell>(table, "plain");
}

HVListADView* HVTopicListComponentView::adRow(ui::TableView& table) {
  // The row is looked up by slot when needed instead of storing an index, which a reload or
  // inserted ads would make stale.
  return HVListADView::dequeueIn(table, [this](const auto& slot) { return slotRow(tableDataArr_, slot); });
}

// Notices and topics react to a tap here; forum info and ad rows are passed over.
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
  // A matching thread template wins over the topic page, so topics of that special open as a web
  // address.
  if (const auto address = templateAddress(topic)) {
    openUrlWithUrl(*address);
    return;
  }
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      topic.fId, topic.sourceId, topic.boardName, false, nullptr, element() ? element()->model : nullptr);
}

}  // namespace hv
