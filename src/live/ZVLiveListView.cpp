/*
 * Shows one service reply as a table of up to two sections. A load runs getRefreshData through
 * loader_, and apply then stores the model, reloads the table and settles the empty notice. The
 * table's questions about sections, rows, cells and heights are answered from that stored model
 * through videoCount, forecastCount and showsVideos, so the model has to be replaced before the
 * reload. A section number has no fixed meaning: section 0 holds the videos if there are some,
 * else the forecasts.
 */
#include "live/ZVLiveListView.h"

#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVLiveVideoListService.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"
#include "live/ZVPlayViewController.h"
#include "live/ZVFollowListTableViewCell.h"
#include "live/ZVHeraldViewCell.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topics/HVPullList.h"

namespace hv {
namespace {

// Must stay equal to the 30.0 that pullTableViewHeightForHeaderInSection returns, or the band and
// the room the table gives it differ.
constexpr double kZVLiveListHeaderHeight = 30;
// Answered for a row past the end of its list, where cellForRowAtIndexPath gives a plain cell.
constexpr double kZVLiveListOtherRowHeight = 200;

// The flag picks both the mark's colour and the title. The mark runs from 7 to 23 in the 30-point
// band, so 7 points stay free above and below it.
ui::View* zvLiveListSectionHeader(double width, bool videos) {
  auto* header = new ui::View({0, 0, width, kZVLiveListHeaderHeight});
  header->setBackgroundColor(ui::Color::fromHexString("#FFFFFF"));
  auto* mark = new ui::View({5, 7, 5, 16});
  mark->setBackgroundColor(
      ZVSkinColorWithKeyWord(videos ? "user_info_head_background_color" : "video_list_item_other_color"));
  header->addSubview(mark);
  auto* label = new ui::Label({15, 0, width, kZVLiveListHeaderHeight});
  label->setFont(ui::Font::systemFont(ZVFontSize(14, 16)));
  label->setTextColor(ZVSkinColorWithKeyWord("top_bar_title_normal_color"));
  label->setText(HVLocalizedString(videos ? "ZV_livelist_tab_live" : "ZV_livelist_tab_Notice"));
  header->addSubview(label);
  return header;
}

}  // namespace

ZVLiveListView::ZVLiveListView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  setBackgroundColor(ZVSkinColorWithKeyWord("list_background_color"));
  tableView_ = addPullTable(*this, *this);
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->hideLoadMoreView();
  HVListLoaderClient<ZVLiveListPage> client;
  // Captures nothing and calls a static method, so a fetch cannot touch the view while it waits
  // for the reply.
  client.fetch = [](const HVListRequest&) { return getRefreshData(); };
  client.apply = [this](HVListLoadMode, const ZVLiveListPage& page) { return apply(page); };
  client.setFooterState = [](HVListFooterState) {};
  loader_ = makePullListLoader<ZVLiveListPage>(*tableView_, this, std::move(client), false);
  // A member already bound gets the chat token ready before any video opens.
  const auto chat = ZVChatRoomHelper::sharedInstance();
  if (chat && !isEmpty(ZVLiveCredentials::load().token)) chat->initChatRoom();
  // Has to follow the creation of loader_: a refresh arrives at loadDateWithString, which uses
  // loader_ without a check.
  tableView_->onRefresh();
}

// The loader goes first because its client calls apply through a raw this. The table then drops
// its pointers to this object, so it cannot call back into a view that is being destroyed.
ZVLiveListView::~ZVLiveListView() {
  loader_.reset();
  tableView_->setDataSource(nullptr);
  tableView_->setPullDelegate(nullptr);
  tableView_->setPullTableViewDelegate(nullptr);
}

void ZVLiveListView::loadDateWithString() { loader_->load(HVListLoadMode::Reload); }

// No skip id means the list starts at its top. An error text is copied only if the reply asks for
// an alert and the text is not empty; otherwise errorInfo stays unset and the loader has nothing
// to show. hasNext keeps its false, since this list has no second page.
std::shared_ptr<ZVLiveListPage> ZVLiveListView::getRefreshData() {
  auto page = std::make_shared<ZVLiveListPage>();
  page->list = ZVLiveVideoListService().getLiveVideoListDataWithSkipVideoId(std::nullopt, "20");
  page->rs = page->list->rs;
  if (page->list->alert && !page->list->errorInfo.empty()) page->errorInfo = page->list->errorInfo;
  return page;
}

// The loader gets back the rows of both sections together: 3 videos and 2 forecasts give 5.
std::size_t ZVLiveListView::apply(const ZVLiveListPage& page) {
  videoListModel_ = page.list;
  tableView_->reloadData();
  updateEmptyState();
  return videoCount() + forecastCount();
}

std::size_t ZVLiveListView::videoCount() const { return videoListModel_ ? videoListModel_->followList.size() : 0; }

// Before the first reply there is no model, and a reply may come without a forecast list; both
// count as zero.
std::size_t ZVLiveListView::forecastCount() const {
  return videoListModel_ && videoListModel_->previewList ? videoListModel_->previewList->size() : 0;
}

// With 3 videos and 4 forecasts, section 0 is the videos and section 1 the forecasts. With no
// videos, section 0 is already the forecasts.
bool ZVLiveListView::showsVideos(int section) const { return section == 0 && videoCount() > 0; }

// The notice is built on first need and then kept, so later changes only detach it or attach it
// again. The superview test avoids adding it twice when two empty replies follow each other.
void ZVLiveListView::updateEmptyState() {
  if (videoCount() + forecastCount() > 0) {
    if (infoView_) infoView_->removeFromSuperview();
    return;
  }
  if (!infoView_) infoView_ = makeInfoView();
  if (infoView_->superview() != tableView_) tableView_->addSubview(infoView_);
}

ui::View* ZVLiveListView::makeInfoView() const {
  const double width = ZVScreenWidth();
  auto* info = new ui::View({0, 40, width, 100});
  auto* image = new ui::ImageView({0, 0, 90, 44});
  image->setImage(ui::Image::named("list_item_icon7@2x.png"));
  image->setCenter({width / 2, 90});
  info->addSubview(image);
  auto* label = new ui::Label({0, image->frame().maxY() + 15, width, 25});
  label->setText(HVLocalizedString("ZV_livelist_nofollow_nothing"));
  label->setFont(ui::Font::boldSystemFont(ZVFontSize(14, 16)));
  label->setTextColor(ZVSkinColorWithKeyWord("video_list_item_other_color"));
  label->setTextAlignment(ui::TextAlignment::Center);
  info->addSubview(label);
  return info;
}

int ZVLiveListView::numberOfSectionsInTableView(ui::TableView&) {
  return (videoCount() > 0 ? 1 : 0) + (forecastCount() > 0 ? 1 : 0);
}

// The guard matters when only forecasts exist: section 1 is not a video section, so without it the
// same 4 forecasts would be counted there a second time.
int ZVLiveListView::numberOfRowsInSection(ui::TableView&, int section) {
  if (section > 0 && (videoCount() == 0 || forecastCount() == 0)) return 0;
  return static_cast<int>(showsVideos(section) ? videoCount() : forecastCount());
}

// Rows are checked against the current model before indexing. A negative row turns into a huge
// unsigned number and fails the same test. Each cell type has its own reuse name, so a dequeued
// cell always fits the cast of its branch.
ui::TableViewCell* ZVLiveListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (showsVideos(path.section) && row < videoCount()) {
    auto* cell = dequeueCell<ZVFollowListTableViewCell>(table, "ZVLiveVideoListModel");
    cell->resetItemWith(videoListModel_->followList[row]);
    return cell;
  }
  if (!showsVideos(path.section) && row < forecastCount()) {
    auto* cell = dequeueCell<ZVHeraldViewCell>(table, "ZVHeraldViewCell");
    cell->resetItemWithModel((*videoListModel_->previewList)[row]);
    return cell;
  }
  return new ui::TableViewCell();
}

ui::View* ZVLiveListView::pullTableViewViewForHeaderInSection(HVPullTableView&, int section) {
  return zvLiveListSectionHeader(width(), showsVideos(section));
}

std::optional<double> ZVLiveListView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                         const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (showsVideos(path.section)) {
    return row < videoCount() ? ZVFollowListTableViewCell::getFollowCellHightWithItem() : kZVLiveListOtherRowHeight;
  }
  return row < forecastCount() ? ZVHeraldViewCell::getHeraldViewCellHight() : kZVLiveListOtherRowHeight;
}

// Forecast rows ignore taps, and they are ruled out before the login check so that such a tap
// never asks for a login.
void ZVLiveListView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  if (!showsVideos(path.section) || static_cast<std::size_t>(path.row) >= videoCount()) return;
  if (HVNavigationHelper::cheakNeedLogin()) return;
  // The whole model: its cover shows before the video's details arrive.
  const auto& video = videoListModel_->followList[static_cast<std::size_t>(path.row)];
  auto screen = HVScreenRegistry::shared().makeController("ZVPlayViewController", route::LiveVideo{video.videoId},
                                                          video.videoId);
  // Set before the push because viewDidLoad reads the cover address and the video id from this
  // model. A controller of another type is pushed without it.
  if (auto* watch = dynamic_cast<ZVPlayViewController*>(screen.get())) watch->setVideoModel(video);
  HVNavigationHelper::push(std::move(screen));
}

}  // namespace hv
