/*
 * Shows the sites as table rows and carries out selecting, binding and unbinding. The model's
 * feeds are copied into rows, and cells filled from those rows send taps and long presses back
 * through the cell delegate. Selection lives in three places that must agree: the rows, the feeds
 * held by the sync delegate, and a flag stored under the site's name. Binding is passed on to the
 * sync delegate, while unbinding is requested here. After either succeeds, the stored state is
 * updated and the model is loaded again, which rebuilds the rows.
 */
#include "share/FR_ShareSyncSeleController.h"

#include <QPointer>
#include <algorithm>

#include "api/kit/TSLKitDevice.h"
#include "core/HVJson.h"
#include "core/HVUserDefaults.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/Screen.h"
#include "share/FRSGlobals.h"
#include "share/FRSImageView.h"

namespace hv {
namespace {

constexpr const char* kCellIdentifier = "SyncSiteTableViewCell";

// Replaces only the first "%@" of the localized text with the name; a text without the marker
// comes back unchanged.
std::string formatted(std::string_view key, const std::string& name) {
  std::string text = FRSLocalizedString(key);
  if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, name);
  return text;
}

// Shows a question with Cancel and OK, and runs the action later, once the alert is answered.
// Whatever the action captures must therefore outlive the call or be checked for life inside it.
void ask(const std::string& message, std::function<void()> onOK) {
  auto* alert = new ui::AlertView("", message, nullptr, FRSLocalizedString("FRSSDK_Alert_Cancel"),
                                  {FRSLocalizedString("FRSSDK_Alert_OK")});
  alert->showWithCompletion([onOK = std::move(onOK)](ui::AlertPanel&, int index) {
    // Index 1 is the OK button here; any other result drops the action.
    if (index == 1) onOK();
  });
}

}  // namespace

HVSyncSiteTableViewCell::HVSyncSiteTableViewCell(const std::string& reuseIdentifier, double cellWidth)
    : ui::TableViewCell(reuseIdentifier),
      siteIcon1_(new FRSImageView(ui::Rect{17, 10, 30, 30})),
      siteNameLab_(new ui::Label(ui::Rect{60, 10, 190, 18})),
      sitebindLab_(new ui::Label(ui::Rect{60, 32, 190, 12})),
      siteSelected1_(new ui::ImageView(ui::Rect{cellWidth - 80, 12, 52, 26})),
      siteButton1_(new ui::Button(ui::Rect{100, 0, cellWidth - 118, kHeight})) {
  setBackgroundColor(ui::Color::clear());
  siteNameLab_->setFont(ui::Font::systemFont(14));
  siteNameLab_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  sitebindLab_->setFont(ui::Font::systemFont(12));
  sitebindLab_->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  auto* line = new ui::ImageView(ui::Rect{0, kHeight - 1, cellWidth, 1});
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  // The order matters: the button is added after the icon, labels and mark, so it lies above them
  // and receives the taps.
  for (ui::View* view : std::vector<ui::View*>{siteIcon1_, siteNameLab_, sitebindLab_, siteSelected1_, siteButton1_, line}) {
    contentView()->addSubview(view);
  }
  // In a cell 320 wide the button spans x 100 to 302, which covers the mark at 240 to 292. Taps
  // left of 100 miss the button, while the long press is attached to the whole cell.
  siteButton1_->addAction([this](ui::Control&) { doTouchUp(); }, ui::TouchUpInside);
  auto* press = new ui::LongPressGestureRecognizer(this, [this](ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizer::State::Began) btnLong();
  });
  press->setMinimumPressDuration(FR_ShareSyncSeleController::kLongPressSeconds);
}

// Refills the cell completely, since a dequeued one still holds another site's values. The
// delegate has to be set beforehand, or a selection restored from the flag would not reach the
// controller.
double HVSyncSiteTableViewCell::setValuesWithItem(const FRS_SyncSiteTableItem& item) {
  siteId1_ = item.siteId1;
  siteUrl1_ = item.siteUrl1;
  siteNameLab_->setText(item.siteName1);
  siteIcon1_->LoadImageWithDefaultImage(ui::Image::named("fr_forum_ico19_n.png"), item.siteIconUrl1);
  std::uint64_t type = item.siteSyncType1;
  // The feed may say only that the site is bound while the stored flag says it was chosen, so the
  // flag raises Bound to Selected. An unbound site stays unbound whatever its flag says.
  if (type == SyncSiteFeed::Bound && FRSSiteFlagSelected(item.siteName1)) {
    type = SyncSiteFeed::Selected;
    if (snsListDelegate_) snsListDelegate_->changeSiteSyncTypeWithSiteId(siteId1_, true);
  }
  showType(type);
  return kHeight;
}

// Selected implies bound: the label says unbound only for Unbound, and the mark is filled only for
// Selected.
void HVSyncSiteTableViewCell::showType(std::uint64_t type) {
  siteSyncType1_ = type;
  const bool selected = type == SyncSiteFeed::Selected;
  siteSelected1_->setImage(ui::Image::named(selected ? "fr_forum_select3_2.png" : "fr_forum_select3_1.png"));
  sitebindLab_->setText(type == SyncSiteFeed::Unbound ? "未绑定" : "已绑定");
}

// An unbound site goes to the delegate for binding and the cell keeps its look. Otherwise the tap
// flips the state: Bound becomes Selected, and the next tap returns it to Bound. The mark, the
// stored flag and the delegate's data are updated together, so a later refill of the cell shows
// the same state.
void HVSyncSiteTableViewCell::doTouchUp() {
  if (!snsListDelegate_) return;
  if (siteSyncType1_ == SyncSiteFeed::Unbound) return snsListDelegate_->doSetSyncSiteWithSiteId(siteId1_, siteUrl1_);
  const bool select = siteSyncType1_ == SyncSiteFeed::Bound;
  showType(select ? SyncSiteFeed::Selected : SyncSiteFeed::Bound);
  FRSSetSiteFlag(siteNameLab_->text(), select);
  snsListDelegate_->changeSiteSyncTypeWithSiteId(siteId1_, select);
}

void HVSyncSiteTableViewCell::btnLong() {
  if (!snsListDelegate_) return;
  if (siteSyncType1_ != SyncSiteFeed::Unbound) {
    // The controller asks the question before unbinding; for binding, the question is asked below.
    return snsListDelegate_->doSetUnSyncSiteWithSiteId(siteId1_, siteNameLab_->text());
  }
  // The cell may be destroyed or refilled while the alert is up. The guarded pointer covers the
  // first case, and the copied id and address keep the answer tied to the site that was asked
  // about.
  QPointer<HVSyncSiteTableViewCell> cell(this);
  ask(formatted("FRSSDK_Sync_AddSync_Q", siteNameLab_->text()), [cell, id = siteId1_, url = siteUrl1_] {
    if (cell && cell->snsListDelegate_) cell->snsListDelegate_->doSetSyncSiteWithSiteId(id, url);
  });
}

FR_ShareSyncSeleController::FR_ShareSyncSeleController(ShareSyncSeleModelDelegate* syncDelegate)
    : syncDelegate_(syncDelegate), model_(this, syncDelegate) {}

FR_ShareSyncSeleController::~FR_ShareSyncSeleController() {
  // Without this, a reply arriving after destruction would call a dead delegate.
  if (delSync_request_) delSync_request_->setDelegate(nullptr);
}

void FR_ShareSyncSeleController::viewDidLoad() {
  FRSDataTableViewController::viewDidLoad();
  tableView()->setSeparatorColor(ui::Color::clear());
  tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  view()->setBackgroundColor(ui::Color::clear());
  waitProgress_ = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::Gray);
  waitProgress_->setHidesWhenStopped(true);
  waitProgress_->setSize(waitProgress_->sizeThatFits({}));
  waitProgress_->setCenter({view()->w() / 2, 40});
  waitProgress_->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
  view()->addSubview(waitProgress_);
  waitProgress_->startAnimating();
  // Loading starts last, when the spinner that the finished load stops is already in place.
  reloadTableViewDataSource();
}

// Stores the current language before loading with it; the later reloads after binding or unbinding
// use the language the model kept.
void FR_ShareSyncSeleController::reloadTableViewDataSource() {
  const std::string language = TSLKitDevice::shared().language();
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(language), kCurrentUserLan);
  model_.loadData(language);
}

// Rebuilds the rows from scratch, so nothing of the former list survives. An empty feed list
// leaves an empty table, and the spinner stops either way.
void FR_ShareSyncSeleController::tableViewDidLoadModel() {
  items_.clear();
  for (const auto& feed : model_.feeds()) {
    // The height is not given here and keeps its default of 50 until a cell is filled.
    items_.push_back({feed->syncSiteId, feed->syncSiteName, feed->syncSiteIcon, feed->syncSiteUrl, feed->syncSiteType});
  }
  stopWaitting();
  if (tableView()) tableView()->reloadData();
}

void FR_ShareSyncSeleController::stopWaitting() {
  if (waitProgress_) waitProgress_->stopAnimating();
}

ui::TableViewCell* FR_ShareSyncSeleController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = dynamic_cast<HVSyncSiteTableViewCell*>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = new HVSyncSiteTableViewCell(kCellIdentifier, ui::Screen::main().bounds().width());
  // The delegate is set before the values because filling the cell may already report a restored
  // selection.
  cell->setSnsListDelegate(this);
  // That report changes the very row being read, but only its type, so the reference passed in
  // stays valid.
  items_[static_cast<std::size_t>(path.row)].cellHeight = cell->setValuesWithItem(items_[static_cast<std::size_t>(path.row)]);
  return cell;
}

std::optional<double> FR_ShareSyncSeleController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return items_[static_cast<std::size_t>(path.row)].cellHeight;
}

void FR_ShareSyncSeleController::scrollViewDidScroll(ui::ScrollView&) { syncDelegate_->resignKeyBoardResponder(); }

// Writes the new type into both the sync delegate's feed and the table row. If only one changed,
// the share and the redrawn cell could disagree. Each search stops at its first match, and an
// unknown id changes nothing.
void FR_ShareSyncSeleController::changeSiteSyncTypeWithSiteId(std::int64_t siteId, bool hasSelected) {
  const auto type = hasSelected ? SyncSiteFeed::Selected : SyncSiteFeed::Bound;
  for (const auto& feed : syncDelegate_->ShareSyncGetSyncedSiteItems()) {
    if (feed->syncSiteId == siteId) {
      feed->syncSiteType = type;
      break;
    }
  }
  for (auto& item : items_) {
    if (item.siteId1 == siteId) {
      item.siteSyncType1 = type;
      break;
    }
  }
}

void FR_ShareSyncSeleController::doSetSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteUrl) {
  syncDelegate_->doSetSyncSiteWithSiteId(siteId, siteUrl);
}

void FR_ShareSyncSeleController::doSetUnSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteName) {
  // Kept in a member because both the request and the handling of its reply need the id, and the
  // reply is read for its result code only.
  delSyncId_ = siteId;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  ask(formatted("FRSSDK_Sync_DelSync_Q", siteName), [weak, this] {
    // The alert can outlive the controller; the weak pointer is checked before anything of it is
    // touched.
    if (weak.lock()) unbind();
  });
}

void FR_ShareSyncSeleController::unbind() {
  // One unbinding runs at a time: a new one cancels the request before it.
  if (delSync_request_) delSync_request_->cancelRequest();
  delSync_request_ = FRSHTTPRequest::requestWithURL(FRSBaseUrl() + "/share/wb/ub.do");
  delSync_request_->setDelegate(this);
  delSync_request_->addPostValue("mark", std::to_string(delSyncId_));
  // The user id is sent only when one is stored.
  if (const auto uid = HVUserDefaults::standardUserDefaults().stringForKey(ShareSyncSeleModel::kUserUID)) {
    delSync_request_->addPostValue("userId", *uid);
  }
  delSync_request_->startAsynchronous();
}

void FR_ShareSyncSeleController::requestFinished(FRSHTTPRequest& request) {
  // Any other or missing code leaves the site bound and the list as it was.
  if (integerOf(request.reply().if_contains("rs")) == 1) setUnSyncSeccessed(delSyncId_);
}

// Records a new binding as selected. The feed takes its name, icon and address from the row with
// that id, and without such a row it carries the id alone.
void FR_ShareSyncSeleController::setSyncSeccessed(std::int64_t siteId) {
  auto feed = std::make_shared<SyncSiteFeed>(SyncSiteFeed{SyncSiteFeed::Selected, siteId, {}, {}, {}});
  const auto item = std::find_if(items_.begin(), items_.end(), [&](const auto& row) { return row.siteId1 == siteId; });
  if (item != items_.end()) {
    feed->syncSiteIcon = item->siteIconUrl1;
    feed->syncSiteName = item->siteName1;
    feed->syncSiteUrl = item->siteUrl1;
    FRSSetSiteFlag(item->siteName1, true);
  }
  auto& bound = syncDelegate_->ShareSyncGetSyncedSiteItems();
  const auto known = std::find_if(bound.begin(), bound.end(), [&](const auto& site) { return site->syncSiteId == siteId; });
  // A site already in the list is not added twice; its flag is set, and the cell shows it selected
  // when next filled as Bound.
  if (known != bound.end()) {
    FRSSetSiteFlag((*known)->syncSiteName, true);
  } else {
    bound.push_back(feed);
  }
  model_.loadData(model_.lan());
}

// Forgets the binding locally, then loads again. An id not in the delegate's list skips straight
// to the reload.
void FR_ShareSyncSeleController::setUnSyncSeccessed(std::int64_t siteId) {
  auto& bound = syncDelegate_->ShareSyncGetSyncedSiteItems();
  const auto known = std::find_if(bound.begin(), bound.end(), [&](const auto& site) { return site->syncSiteId == siteId; });
  if (known != bound.end()) {
    // The flag goes first, since its key is the name held by the feed about to be erased.
    FRSSetSiteFlag((*known)->syncSiteName, false);
    bound.erase(known);
  }
  model_.loadData(model_.lan());
}

}  // namespace hv
