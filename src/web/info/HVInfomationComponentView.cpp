/*
 * Loads an article off a queue and shows its blocks as table rows. Setting the element keeps the
 * article id and starts a refresh; the pull callbacks run loadDete, whose answer ends in apply.
 * That answer fills the rows and the share data, and its comment flag decides whether the bar
 * shows and whether the top-bar button opens the comments. Cells and heights are both chosen by
 * the block's type in the variant, so the two choices have to agree.
 */
#include "web/info/HVInfomationComponentView.h"

#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "framework/HVNavigationHelper.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Screen.h"
#include "share/HVShareFerrunHelp.h"
#include "topic/HVTopicContentViewController.h"
#include "topic/HVTopicRowCells.h"
#include "topics/HVPullList.h"
#include "web/info/HVInfoCommenting.h"
#include "web/info/HVInfoFastReplyView.h"
#include "web/info/HVInfoTitleViewCell.h"
#include "widgets/HVAlertView.h"

namespace hv {
namespace {

constexpr double kInfomationBarHeight = 40;
constexpr int kInfomationNoData = 4;

// An article block as the topic page's rows show it; nothing for the title.
std::optional<HVTopicRow> infomationBlockRow(const HVInfoListItem& item) {
  return std::visit(
      [](const auto& model) -> std::optional<HVTopicRow> {
        // The type is tested at compile time, so HVTopicRow(model) is not compiled for the title
        // type. An ordinary if would need HVTopicRow to accept a title too.
        if constexpr (std::is_same_v<std::decay_t<decltype(model)>, std::shared_ptr<HVInfoTitleViewItem>>) {
          return std::nullopt;
        } else {
          return HVTopicRow(model);
        }
      },
      item);
}

}  // namespace

HVInfomationComponentView::HVInfomationComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  setBackgroundColor(ui::Color::white());
  tableView_ = addPullTable(*this, *this, "fr_forum_bg3");
  // Leaves the bottom 40 points to the comment bar; apply sets the height again once it knows
  // whether comments are taken.
  tableView_->setH(height() - kInfomationBarHeight);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->hideLoadMoreView();  // the article is one page
  fastPublish_ = new HVInfoFastReplyView(*this, kFastPublishShare, false);
  fastPublish_->delegate = this;
  addSubview(fastPublish_);
}

HVInfomationComponentView::~HVInfomationComponentView() {
  // The bar and the table point back to this view, so the links are cut before it goes and neither
  // can call a destroyed object.
  fastPublish_->delegate = nullptr;
  tableView_->setDataSource(nullptr);
  tableView_->setPullDelegate(nullptr);
  tableView_->setPullTableViewDelegate(nullptr);
}

void HVInfomationComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto& model = element ? element->model : nullptr;
  // A missing element, model, parameter set or article id gives an empty id. The id has to be
  // stored before the refresh below, because the load reads it.
  infoId_ = model && model->extParams ? model->extParams->articleId.value_or("") : "";
  tableView_->onRefresh();
}

std::shared_ptr<HVModuleModel> HVInfomationComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  if (element() && element()->model) module->title = element()->model->title;
  auto comments = std::make_shared<HVComponentModel>();
  comments->title = HVLocalizedString("info_contentview_rightBtn");
  // topNavBarButtonClick compares the model's type with this same string; change both together.
  comments->type = "comment";
  comments->style = "default";
  module->rightTopbarList.push_back(comments);
  return module;
}

void HVInfomationComponentView::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  if (model && model->type == "comment") openComments();
}

void HVInfomationComponentView::openComments() {
  // The flag starts as false and is set by apply, so a tap before the first answer gets the toast
  // too.
  if (!allowComment_) {
    return HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("info_contentview_no_comment"), kToastSeconds);
  }
  HVNavigationHelper::HVNavigationHelperPushToInfoReplyListViewWithInfoId(
      infoId_, "news", element() ? element()->model : nullptr, nullptr);
}

void HVInfomationComponentView::loadDete() {
  // The service is created at the first load, with the id known then, and reused by later loads.
  if (!infoContentService_) {
    infoContentService_ = std::make_shared<HVInfoContentService>(infoId_);
    infoContentService_->screenWidth = ui::Screen::main().bounds().width();
  }
  auto op = HVInvocationOperation::create(
      owner_, [service = infoContentService_] { return service->getInfoContentModel(); },
      [this](std::shared_ptr<HVInfoContentModel> model) { apply(model); });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// A failed answer's flag is off too, so it hides the bar as well.
void HVInfomationComponentView::apply(const std::shared_ptr<HVInfoContentModel>& model) {
  // Comes before the answer is looked at, so the refresh ends after a failure as well.
  tableView_->onRefreshComplete();
  tableView_->hideRefreshView();
  allowComment_ = model && model->allowComment;
  // Without the bar the table takes its 40 points: in a view 500 tall it is 500 instead of 460.
  tableView_->setH(allowComment_ ? height() - kInfomationBarHeight : height());
  fastPublish_->setHidden(!allowComment_);
  if (!model || !model->rs) {
    // A failed answer shows its text if it has one; a null answer ends here without a message.
    if (model && !isEmpty(model->errorInfo)) HVAlertViewShowWithTitleAutoDismiss(*model->errorInfo, kToastSeconds);
    return;
  }
  // A good answer without blocks leaves the rows and the share data as they were.
  if (!model->infoListArr.empty()) {
    shareMode_ = model->shareMode;
    tableDataArr_ = model->infoListArr;
    tableView_->reloadData();
  }
  // Looks at the rows now held, not at those of this answer, so rows kept from an earlier load
  // count.
  if (!model->hasNext || tableDataArr_.empty()) tableView_->onLoadMoreCompleteWithState(kInfomationNoData);
}

// Finds the row by the address of its block, not by its content, and reloads the first match. An
// address that is in no row, such as that of a block since replaced, changes nothing.
void HVInfomationComponentView::reloadRowOf(const void* model) {
  for (std::size_t i = 0; i < tableDataArr_.size(); ++i) {
    const bool found = std::visit([model](const auto& row) { return row.get() == model; }, tableDataArr_[i]);
    if (!found) continue;
    tableView_->reloadRowsAtIndexPaths({ui::IndexPath(0, static_cast<int>(i))}, ui::TableViewRowAnimation::None);
    return;
  }
}

ui::TableViewCell* HVInfomationComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto& item = tableDataArr_.at(static_cast<std::size_t>(path.row));
  if (const auto* title = std::get_if<std::shared_ptr<HVInfoTitleViewItem>>(&item)) {
    auto* cell = dequeueCell<HVInfoTitleViewCell>(table, "InfoTitleViewCell");
    // The cell lays itself out for the height it is given here, so this must be the height the
    // table gets from pullTableViewHeightForRowAtIndexPath. A null title takes 0 in both places.
    cell->setItems(*title, *title ? HVInfoTitleViewCell::heightWithItem(**title) : 0);
    return cell;
  }
  // A row's cell reports its block by address, and reloadRowOf turns that into a row number. The
  // callback goes through owner_.guard because it uses this view and is handed out to the cell.
  const HVTopicRowCellSetup setup{std::nullopt, std::nullopt,
                                  owner_.guard([this](const void* model) { reloadRowOf(model); })};
  // The row has a value here: infomationBlockRow gives nothing for titles alone, and those have
  // returned above.
  return topicRowCell(&table, *infomationBlockRow(item), setup);
}

std::optional<double> HVInfomationComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                      const ui::IndexPath& path) {
  const auto& item = tableDataArr_.at(static_cast<std::size_t>(path.row));
  if (const auto* title = std::get_if<std::shared_ptr<HVInfoTitleViewItem>>(&item)) {
    return *title ? HVInfoTitleViewCell::heightWithItem(**title) : 0;
  }
  const auto row = infomationBlockRow(item);
  return HVTopicContentViewController::heightOfRow(row ? &*row : nullptr, std::nullopt);
}

bool HVInfomationComponentView::respondsTo(Method method) const {
  // Lists the three delegate methods implemented below; one added there has to be added here too.
  return method == DoSendWithText || method == CheckUserLogin || method == DoShare;
}

bool HVInfomationComponentView::HV_FastPublishViewCheckUserLogin() {
  return HVInfoCommenting::buttonClickUserToLoginIfNeeded();
}

void HVInfomationComponentView::HV_FastPublishViewDoSendWithText(const std::string& text) {
  HVInfoCommenting::send(owner_, *fastPublish_, infoId_, "", text, kToastSeconds);
}

void HVInfomationComponentView::HV_FastPublishViewDoShare() {
  // Until an answer with blocks has come, or when it brought no share data, a default share mode
  // is passed. The result of sharing is ignored.
  HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(shareMode_ ? *shareMode_ : HVShareMode{},
                                                              [](int, bool) {});
}

}  // namespace hv
