/*
 * Shows one portal module's items in a pull-to-refresh table. Setting the element picks the row
 * style and builds a loader over the portal service; what it loads goes through apply into one
 * vector of slide groups, topics and ad slots. Heights, cells and taps are all answered from that
 * vector by row index, first by the kind of row and then, for topics, by the style. Taps on topics
 * and slides meet in one routing method. The height and cell methods must make the same choices,
 * or cells get frames measured for another layout.
 */
#include "topics/portal/HVPortalsListComponentView.h"

#include "api/HVPortalsListService.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVGlobal.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "platform/DelayedCall.h"
#include "topics/HVListADView.h"
#include "topics/HVPullList.h"
#include "topics/portal/HVNewsListFlatCell.h"
#include "topics/portal/HVNewsListPortalsCell.h"
#include "topics/rows/HVTopicListBigPhotoCell.h"
#include "topics/rows/HVTopicListNetEaseCell.h"
#include "topics/rows/HVTopicListPostBarCell.h"
#include "topics/rows/HVTopicListWechatCell.h"

namespace hv {

namespace {

// Height answered for an index outside the rows, where cellForRowAtIndexPath gives a plain cell.
constexpr double kPortalRowHeight = 80;

// A missing key and a value that is not a string both give nullopt; a number, for instance, is not
// converted to text.
std::optional<std::string> positionText(const boost::json::object& device, std::string_view key) {
  const auto* value = device.if_contains(key);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->as_string());
}

// In these styles the slide group keeps its place in the row vector but gets height 0 and a plain
// cell, so the indexes of the rows after it do not shift.
bool slidesHidden(const std::string& style) { return style == "imageSudoku" || style == "imageBig"; }

}  // namespace

HVPortalsListComponentView::HVPortalsListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = addPullTable(*this, *this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  addListTopBanner(*tableView_);
  setBackgroundColor(ui::Color::white());
}

// Cancels delayed calls aimed at this view, which could otherwise fire after it is gone.
HVPortalsListComponentView::~HVPortalsListComponentView() {
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
}

// Null until an element with a model is set. The row height and cell functions that take the model
// are handed that null as it is.
const HVComponentModel* HVPortalsListComponentView::componentModel() const {
  return element() ? element()->model.get() : nullptr;
}

// The base setter runs first because componentModel() reads element(). A missing model or style
// leaves pageStyle_ empty, which ends in the flat rows. Each call makes a new service holder and a
// new loader, so paging starts over for the new module.
void HVPortalsListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto* model = componentModel();
  pageStyle_ = model ? model->style.value_or("") : "";
  const std::string moduleId = model && model->extParams ? model->extParams->newsModuleId : "";
  const bool imageList = pageStyle_ == "imageSudoku" || pageStyle_ == "tieba";

  // Made by the first load, with the position of that moment, and kept for the list's life.
  auto service = std::make_shared<std::unique_ptr<HVPortalsListService>>();
  HVListLoaderClient<HVPortalsListModel> client;
  // The closure holds the service through a shared pointer, so copies of the closure use the same
  // service. That matters for loading more, which passes no page number and so depends on the
  // service that made the earlier requests.
  client.fetch = [service, moduleId, imageList](const HVListRequest& request) {
    if (!*service) {
      const auto device = HVDeviceIdentity::sharedInstance().data();
      *service = std::make_unique<HVPortalsListService>(moduleId, positionText(device, "longitude"),
                                                        positionText(device, "latitude"), std::nullopt, imageList);
    }
    // Every mode other than LoadMore asks for page 1, and the request decides whether it may come
    // from the cache.
    if (request.mode == HVListLoadMode::LoadMore) return (*service)->getPortalsListModel();
    return (*service)->getPortalsListModelWithPage(1, request.fromCache);
  };
  client.apply = [this](HVListLoadMode mode, const HVPortalsListModel& m) { return apply(mode, m); };
  loader_ = makePullListLoader(*tableView_, this, std::move(client), true);
  startPullList(*loader_, *tableView_);
}

// Does nothing before the first element is set, since only setComponetElement makes the loader.
void HVPortalsListComponentView::loadDeteWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

// Reload empties the rows first; any other mode appends to them. The result is the total number of
// rows now held, slide and ad rows included, not the number of items in this page.
std::size_t HVPortalsListComponentView::apply(HVListLoadMode mode, const HVPortalsListModel& model) {
  if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
  for (const auto& entry : model.contentArr) {
    if (const auto* slides = std::get_if<std::vector<HVPicListMode>>(&entry)) {
      // An empty slide group gets no row, otherwise the list would reserve space for pictures that
      // do not exist.
      if (!slides->empty()) tableDataArr_.emplace_back(*slides);
    } else if (const auto& item = std::get<std::shared_ptr<HVTopicModel>>(entry)) {
      tableDataArr_.emplace_back(item);
    }
  }
  // Runs over the whole vector after each page, not just the new rows, and before reloadData, so
  // that the table counts and measures the rows with the ads in place.
  HVListADViewModel::insertAdWithArray(tableDataArr_);
  tableView_->reloadData();
  return tableDataArr_.size();
}

// The style tests must pair with those in itemCell: each height comes from the class of the cell
// shown there. A style not named here, the empty one included, gets the flat row.
double HVPortalsListComponentView::itemHeight(HVTopicModel& item) const {
  const auto* model = componentModel();
  if (pageStyle_ == "imageSudoku") return HVTopicListWechatCell::getWeChatCellHightWithItem(item, model);
  if (pageStyle_ == "card") return HVNewslistCardCell::getTopicListCellHight();
  if (pageStyle_ == "imageBig") return HVTopicListBigPhotoCell::getBigPhotoCellHightWithItem(item, model);
  if (pageStyle_ == "neteaseNews") return HVTopicListNetEaseCell::getWeChatCellHightWithItem(item);
  if (pageStyle_ == "tieba") return HVTopicListPostBarCell::getPostBarCellHightWithItem(item, model);
  return HVNewsListFlatCell::getNewsListFlatCellHightWithModel(item, model);
}

std::optional<double> HVPortalsListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                       const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return kPortalRowHeight;
  auto& row = tableDataArr_[static_cast<std::size_t>(path.row)];
  if (std::holds_alternative<std::vector<HVPicListMode>>(row))
    return slidesHidden(pageStyle_) ? 0.0 : HVNewsListPortalsCell::getCellHeightWithCellStyle(pageStyle_);
  if (auto* item = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) return itemHeight(**item);
  const auto& slot = std::get<std::shared_ptr<HVListADViewModel>>(row);
  // An ad's height depends on its content, so a slot not yet measured is first shown in a
  // measuring ad view and ADViewHight is read afterwards. A slot already measured skips this and
  // answers with the stored height.
  if (!slot->measured) {
    HVListADView::measuringRowIn(*tableView_, [this](const auto& ad) {
      return slotRow(tableDataArr_, ad);
    })->showADWithListType(pageStyle_, slot);
  }
  return slot->ADViewHight;
}

// Each style has its own reuse identifier, so a cell taken back from the table has the class its
// branch expects. Every branch fills the cell again, because a reused one still holds another
// topic.
ui::TableViewCell* HVPortalsListComponentView::itemCell(ui::TableView& table,
                                                        const std::shared_ptr<HVTopicModel>& shared) {
  const auto* model = componentModel();
  auto& item = *shared;
  if (pageStyle_ == "imageBig") {
    auto* cell = dequeueCell<HVTopicListBigPhotoCell>(table, "HVTopicListBigPhotoCell");
    // This cell is given the shared pointer; the other styles get a plain reference to the topic.
    cell->resetBigPhotoCellWithItem(shared, model);
    return cell;
  }
  if (pageStyle_ == "imageSudoku") {
    auto* cell = dequeueCell<HVTopicListWechatCell>(table, "HVTopicListWechatCell");
    cell->resetWithItem(item, model, false);
    return cell;
  }
  if (pageStyle_ == "tieba") {
    auto* cell = dequeueCell<HVTopicListPostBarCell>(table, "HVTopicListPostBarCell");
    cell->resetWithItem(item, model, false);
    return cell;
  }
  if (pageStyle_ == "neteaseNews") {
    auto* cell = dequeueCell<HVTopicListNetEaseCell>(table, "HVTopicListNeteaseCell");
    cell->resetWithItem(item, model, false);
    return cell;
  }
  if (pageStyle_ == "card") {
    auto* cell = dequeueCell<HVNewslistCardCell>(table, "NewslistCardCell");
    cell->setItems(item, model);
    return cell;
  }
  auto* cell = dequeueCell<HVNewsListFlatCell>(table, "NewsListFlatCell");
  cell->setItems(item, model);
  return cell;
}

// Same order of cases as the height method: out of range, slides, topic, ad. The final std::get
// relies on the first two kinds having been ruled out.
ui::TableViewCell* HVPortalsListComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size()))
    return dequeueCell<ui::TableViewCell>(table, "plain");
  auto& row = tableDataArr_[static_cast<std::size_t>(path.row)];
  if (const auto* slides = std::get_if<std::vector<HVPicListMode>>(&row)) {
    if (slidesHidden(pageStyle_)) return dequeueCell<ui::TableViewCell>(table, "plain");
    auto* cell = dynamic_cast<HVNewsListPortalsCell*>(table.dequeueReusableCellWithIdentifier("NewsListPortalsCell"));
    // The tap handler is set only when a cell is created. It need not change on reuse, since it
    // captures the list and receives the tapped slide as its argument.
    if (!cell) {
      cell = new HVNewsListPortalsCell("NewsListPortalsCell");
      cell->portalScrollViewCellClickWithItem = [this](const HVPicListMode* item) {
        if (item) portalScrollViewCellClickWithItem(*item);
      };
    }
    cell->setValuesWithCellItem(*slides, pageStyle_);
    return cell;
  }
  if (auto* item = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) return itemCell(table, *item);
  auto* cell = adRow(table);
  cell->showADWithListType(pageStyle_, std::get<std::shared_ptr<HVListADViewModel>>(row));
  return cell;
}

// The ad view gets a lookup by slot instead of a row number, because a reload or a newly inserted
// ad can move the slot to another row.
HVListADView* HVPortalsListComponentView::adRow(ui::TableView& table) {
  return HVListADView::dequeueIn(table, [this](const auto& slot) { return slotRow(tableDataArr_, slot); });
}

// Only topic rows react here. Ad rows return early, and so do slide rows, whose taps arrive
// through the handler set on their cell.
void HVPortalsListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return;
  const auto* item = std::get_if<std::shared_ptr<HVTopicModel>>(&tableDataArr_[static_cast<std::size_t>(path.row)]);
  if (!item || !*item) return;
  const auto& topic = **item;
  // An empty source type is passed on as absent, the form route() also accepts from slides.
  const std::optional<std::string> type =
      topic.sourceType.empty() ? std::nullopt : std::optional<std::string>(topic.sourceType);
  route(topic.redirectUrl, type, topic.fId, topic.sourceId.value_or(""));
}

void HVPortalsListComponentView::portalScrollViewCellClickWithItem(const HVPicListMode& item) {
  route(item.picToUrl, item.sourceType, item.fId, item.sourceId);
}

// The address wins over the source: an item of type "topic" that also has an address opens the
// address. Without one, type "news" with source id "52" opens article 52, and the board id is used
// for topics only.
void HVPortalsListComponentView::route(const std::optional<std::string>& address,
                                       const std::optional<std::string>& sourceType,
                                       const std::optional<std::string>& boardId, const std::string& sourceId) {
  if (!isEmpty(address)) {
    openUrlWithUrl(address);
    return;
  }
  const auto old = element() ? element()->model : nullptr;
  // An absent source type compares unequal to both strings, so it needs no check of its own.
  if (sourceType == "topic") {
    HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
        boardId, sourceId, HVLocalizedString("HV_portal_content"), false, nullptr, old);
  } else if (sourceType == "news") {
    HVNavigationHelper::HVNavigationHelperPushToInfoContentViewWithInfoId(sourceId, old, nullptr);
  }
  // Any other item has nowhere to go: the tap is ignored rather than opening an empty page.
}

}  // namespace hv
