/*
 * Runs a topic search and shows the hits in a table with the search field in its header. The
 * button and the return key both lead to searchAction and loadDateWithString, which hands the
 * keyword to the loader; its answer comes back through apply, which fills tableDataArr_ for the
 * row methods. keyword_ follows the field, while rowsKeyword_ belongs to the rows on screen, so
 * further pages match them even after the field was edited. The table, header and loader do not
 * exist until setComponetElement is called.
 */
#include "web/search/HVSearchTopicListComponentView.h"

#include "api/kit/TSLADModel.h"
#include "core/HVGlobal.h"
#include "core/HVStatistics.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "kit/TSLADView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"
#include "web/search/HVSearchTopicListCell.h"
#include "widgets/HVAlertView.h"

namespace hv {
namespace {

// The field's 34 with 8 above and below.
constexpr double kHeaderHeight = 50;
constexpr double kToastSeconds = 1;

}  // namespace

HVSearchTopicListComponentView::HVSearchTopicListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {}

HVSearchTopicListComponentView::~HVSearchTopicListComponentView() {
  // The loader goes first: it was built on the table and its apply callback captures this. The
  // table and the field then lose their pointers back to this view. Both are null if no element
  // was ever set.
  loader_.reset();
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setPullDelegate(nullptr);
    tableView_->setPullTableViewDelegate(nullptr);
  }
  if (textfield_) textfield_->setDelegate(nullptr);
}

// Without a model the rows are flat.
bool HVSearchTopicListComponentView::isCard() const { return componentModel_ && componentModel_->style == "card"; }

void HVSearchTopicListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // Set before the table is built, since the row methods choose the cell and its height by the
  // model's style.
  componentModel_ = element ? element->model : nullptr;
  initContentView();
}

void HVSearchTopicListComponentView::initContentView() {
  tableView_ = addPullTable(*this, *this);
  tableView_->hideRefreshView();
  initHeaderView(false);
  HVListLoaderClient<HVSearchListModel> client;
  // The keyword travels with each request: read here, on the main thread, when the load is asked.
  client.fetch = [service = searchListService_](const HVListRequest& request) {
    const std::string keyword = request.filter.filterId.value_or("");
    // A reload asks for page 1 explicitly; loading more leaves the page to the service. The
    // callback holds the service itself and does not use the view.
    return request.mode == HVListLoadMode::Reload ? service->getSearchListModelWithKeyWord(keyword, 1)
                                                  : service->getSearchListModelWithKeyWord(keyword);
  };
  client.apply = [this](HVListLoadMode mode, const HVSearchListModel& model) { return apply(mode, model); };
  client.showError = [](const std::string& text) { HVAlertViewShowWithTitleAutoDismiss(text, kToastSeconds); };
  loader_ = makePullListLoader<HVSearchListModel>(*tableView_, this, std::move(client), false);
}

// Builds a whole new header each time: without a banner at the start, with one after a reload that
// brought hits. The header goes to the table at the very end, when its height is final.
void HVSearchTopicListComponentView::initHeaderView(bool withBanner) {
  const double width = this->width();
  auto* header = new ui::View({0, 0, width, kHeaderHeight});
  if (withBanner) {
    auto* nav = HVAppGlobals::shared().navigationController();
    // The banner lays its ad out from its own top, wherever it is placed: a holder under the field gives it
    // that top, so the ad neither covers the field nor leaves a gap under itself.
    auto* holder = new ui::View({0, kHeaderHeight, ui::Screen::main().bounds().width(), 0});
    adView_ = new TSLADView(nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this())
                                : std::weak_ptr<ui::ViewController>());
    adView_->setFrame({0, 0, holder->width(), 0});
    holder->addSubview(adView_);
    header->addSubview(holder);
    adView_->showAdWithPosition(kkADPositionSearch);
    // Read after the ad was asked for, because the height comes from the ad view. A bottom of 80
    // makes the header 50 + 80 = 130; a hidden ad adds nothing and leaves it at 50.
    const double banner = adView_->isHidden() ? 0 : adView_->bottom();
    holder->setH(banner);
    header->setFrame({0, 0, width, kHeaderHeight + banner});
  }
  auto* fieldBackground = new ui::ImageView({8, 8, width - 16, 34});
  fieldBackground->setImage(ui::Image::named("fr_forum_card_search_bg").stretchable(17, 17));
  header->addSubview(fieldBackground);
  auto* searchButton = new ui::Button({width - 44 - 8, 9, 44, 32});
  searchButton->setImage(ui::Image::named("fr_forum_card_search_n.png"));
  searchButton->addAction([this](ui::Control&) { searchAction(); }, ui::TouchUpInside);
  header->addSubview(searchButton);
  // Taken from the old field before it is replaced, so what the user typed survives the new
  // header. The first header has no old field and uses keyword_.
  const std::string shown = textfield_ ? textfield_->text() : keyword_;
  // On a table 375 wide the field ends at 13 + 302 = 315, short of the button at 323.
  textfield_ = new ui::TextField({13, 8, width - 73, 34});
  textfield_->setDelegate(this);
  textfield_->setReturnKeyType(ui::ReturnKeyType::Search);
  textfield_->setPlaceholder(HVLocalizedString("search_keyword_normal"));
  if (!isEmpty(shown)) textfield_->setText(shown);
  header->addSubview(textfield_);
  tableView_->setTableHeaderView(header);
}

void HVSearchTopicListComponentView::searchAction() {
  loadDateWithString(HVListLoadMode::Reload);
  textfield_->resignFirstResponder();
  const std::string text = textfield_->text();
  // An empty field is not counted as a search; loadDateWithString has already shown its alert for
  // it.
  if (!text.empty()) HVStatistics::HVStatisticsWithEvent("搜索事件", std::nullopt, text, std::string("关键词"));
}

void HVSearchTopicListComponentView::loadDateWithString(HVListLoadMode mode) {
  // Done before the checks, so the table's pull state is also ended when no load follows.
  tableView_->onRefreshComplete();
  keyword_ = textfield_->text();
  if (mode == HVListLoadMode::Reload && isEmpty(keyword_)) {
    auto* alert = new ui::AlertView("", HVLocalizedString("search_keyword_normal"), nullptr,
                                    HVLocalizedString("search_confirm"));
    alert->show();
    return;
  }
  // rowsKeyword_ is empty until a reload has brought hits, so before that there is no list to
  // continue.
  if (mode == HVListLoadMode::LoadMore && rowsKeyword_.empty()) return;
  // If the rows came from "cats" and the field now says "dogs", loading more still asks for
  // "cats"; only a reload switches, so the list does not mix two searches.
  loader_->setFilter({std::nullopt, mode == HVListLoadMode::Reload ? keyword_ : rowsKeyword_});
  loader_->load(mode);
}

std::size_t HVSearchTopicListComponentView::apply(HVListLoadMode mode, const HVSearchListModel& model) {
  // A search without hits leaves the old rows, their keyword and the header alone, so they can
  // still be scrolled and continued.
  if (!model.searchList || model.searchList->empty()) {
    HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("HV_search_no_info_alert"), kToastSeconds);
    return tableDataArr_.size();
  }
  if (mode == HVListLoadMode::Reload) {
    tableDataArr_.clear();
    // Taken from the loader's filter, which holds the keyword that was sent; the field may have
    // been edited since.
    rowsKeyword_ = loader_->filter().filterId.value_or("");
    initHeaderView(true);
  }
  tableDataArr_.insert(tableDataArr_.end(), model.searchList->begin(), model.searchList->end());
  tableView_->reloadData();
  // Reports the length of the whole list, not of the new page: 20 rows and 15 more give 35.
  return tableDataArr_.size();
}

ui::TableViewCell* HVSearchTopicListComponentView::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
  // Both kinds use the same identifier, which works because the model's style decides for the
  // whole table. setItems is virtual, so a card lays itself out through this base pointer.
  HVSearchTopicListCell* cell = isCard() ? dequeueCell<HVSearchTopicListCardCell>(table, "cell")
                                         : dequeueCell<HVSearchTopicListCell>(table, "cell");
  cell->setItems(tableDataArr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> HVSearchTopicListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                         const ui::IndexPath& path) {
  if (!isCard()) return HVSearchTopicListCell::getTopicListCellHight();
  // The same calculation the card uses in setItems; a different height here would cut the card off
  // or leave a gap.
  return HVSearchTopicListCardCell::getTopicListCellHightWithItem(tableDataArr_.at(static_cast<std::size_t>(path.row)));
}

void HVSearchTopicListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  const auto& hit = tableDataArr_.at(static_cast<std::size_t>(path.row));
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      hit.boardId, hit.topicId, HVLocalizedString("HV_portal_from"), false, componentModel_, nullptr);
}

void HVSearchTopicListComponentView::pullScrollViewDidScroll(ui::ScrollView&) {
  // Scrolling puts the keyboard away. The table exists before the first header is built, so the
  // field can still be null here.
  if (textfield_) textfield_->resignFirstResponder();
}

bool HVSearchTopicListComponentView::textFieldShouldReturn(ui::TextField&) {
  textfield_->resignFirstResponder();
  // The return key takes the same path as the button, empty-keyword alert and statistics included.
  searchAction();
  return true;
}

}  // namespace hv
