/*
 * Runs an article's comment list, a pull table with the reply bar over its bottom edge. Setting an
 * element picks the article and starts the first load; the loader hands fetched pages to apply,
 * which fills tableDataArr_, and the row callbacks read from there. Quoting a comment stores its
 * id, and a text sent from the bar then goes out as an answer to it. This view is the delegate of
 * the table, the cells and the bar at once.
 */
#include "web/info/HVInfoReplyListComponentView.h"

#include "api/HVInfoReplyListService.h"
#include "framework/HVNavigationHelper.h"
#include "topics/HVPullList.h"
#include "web/info/HVInfoCommenting.h"
#include "web/info/HVInfoFastReplyView.h"

namespace hv {

HVInfoReplyListComponentView::HVInfoReplyListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  setBackgroundColor(ui::Color::white());
  tableView_ = addPullTable(*this, *this, "fr_forum_bg3");
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  fastPublish_ = new HVInfoFastReplyView(*this, kFastPublishTextOnly, false);
  fastPublish_->delegate = this;
  // Added last, so the bar lies above the table and above the backdrop its constructor put into
  // this view. Beneath the backdrop it could not be tapped while typing.
  addSubview(fastPublish_);
}

HVInfoReplyListComponentView::~HVInfoReplyListComponentView() {
  // The loader goes first, because its callbacks use this object. The table and the bar still
  // exist at this point, so their pointers back to this view are cleared before its members are
  // destroyed.
  loader_.reset();
  fastPublish_->delegate = nullptr;
  tableView_->setDataSource(nullptr);
  tableView_->setPullDelegate(nullptr);
  tableView_->setPullTableViewDelegate(nullptr);
}

void HVInfoReplyListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto& model = element ? element->model : nullptr;
  // A missing element, model, parameter set or article id leaves an empty id; the load below is
  // started all the same.
  aId_ = model && model->extParams ? model->extParams->articleId.value_or("") : "";
  HVListLoaderClient<HVInfoReplyListModel> client;
  // The calls of one loader share one service. A reload asks for page 1, while the call for more
  // carries no page number, so the service has to keep the position. A new element gets a new
  // service.
  client.fetch = [service = std::make_shared<HVInfoReplyListService>(aId_, "aid")](const HVListRequest& request) {
    return request.mode == HVListLoadMode::Reload ? service->getInfoReplyListModelWithPage(1)
                                                  : service->getInfoReplyListModel();
  };
  client.apply = [this](HVListLoadMode mode, const HVInfoReplyListModel& reply) { return apply(mode, reply); };
  loader_ = makePullListLoader<HVInfoReplyListModel>(*tableView_, this, std::move(client), false);
  // Starts the first load, so it follows the creation of the loader.
  tableView_->onRefresh();
}

std::shared_ptr<HVModuleModel> HVInfoReplyListComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  // The module is returned even without an element or model; its title is then left unset.
  if (element() && element()->model) module->title = element()->model->title;
  return module;
}

// A page without comments leaves the rows shown.
std::size_t HVInfoReplyListComponentView::apply(HVListLoadMode mode, const HVInfoReplyListModel& model) {
  if (!model.replyListArr.empty()) {
    // Old rows go only once a reload has brought comments. With 20 rows held, a further page of 20
    // makes 40, while a reload with 20 makes 20. The answer is the number of rows held, not of
    // those just received.
    if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
    tableDataArr_.insert(tableDataArr_.end(), model.replyListArr.begin(), model.replyListArr.end());
    tableView_->reloadData();
  }
  return tableDataArr_.size();
}

ui::TableViewCell* HVInfoReplyListComponentView::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
  auto* cell = dequeueCell<HVInfoReplyCell>(table, "cell");
  // Set on each request, since the cell may be new or reused.
  cell->delegate = this;
  // The height it answers is not used here: the table gets it from heightWithItem, which adds up
  // the same parts. at() throws for a row beyond the data, so the table has to be reloaded when
  // tableDataArr_ changes.
  cell->setInfoReplyItem(tableDataArr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> HVInfoReplyListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                         const ui::IndexPath& path) {
  return HVInfoReplyCell::heightWithItem(tableDataArr_.at(static_cast<std::size_t>(path.row)));
}

void HVInfoReplyListComponentView::buttonClickUserCenterWithInfoReplyTableItem(const HVInfoReplyMode& item) {
  HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(item.uid);
}

void HVInfoReplyListComponentView::buttonClickQuoteWithInfoReplyTableItem(const HVInfoReplyMode& item) {
  // Quoting another comment before sending replaces the id held.
  quoteCommentId_ = item.ID;
  fastPublish_->fastPublishBecomeFirstResponder();
}

void HVInfoReplyListComponentView::buttonClickUserToLogin() { HVInfoCommenting::buttonClickUserToLoginIfNeeded(); }

bool HVInfoReplyListComponentView::respondsTo(Method method) const {
  // The bar asks this before calling, so a newly handled callback must be listed here as well.
  // Sharing is not listed, and the bar's share action therefore does nothing.
  return method == DoSendWithText || method == CheckUserLogin;
}

bool HVInfoReplyListComponentView::HV_FastPublishViewCheckUserLogin() {
  // True makes the bar stop the send, with the login question already up.
  return HVInfoCommenting::buttonClickUserToLoginIfNeeded();
}

// The quote holds until a send goes through, so a failed answer can be sent again as an answer.
void HVInfoReplyListComponentView::HV_FastPublishViewDoSendWithText(const std::string& text) {
  // With no quote held the id is empty and the text goes out as a plain comment; clearing it after
  // a success returns the bar to that state.
  HVInfoCommenting::send(owner_, *fastPublish_, aId_, quoteCommentId_, text, kToastSeconds, [this](bool sent) {
    if (sent) quoteCommentId_.clear();
  });
}

}  // namespace hv
