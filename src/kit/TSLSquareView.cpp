/*
 * Drives a sectioned table under an optional banner. loadView builds the views and then fills them
 * from what the host set beforehand; observerSquare replaces the site's rows whenever the manager
 * delivers a list. Counting the sections rebuilds sectionArray_, through which the other table
 * callbacks turn a section number back into a row list. Row taps and banner taps both end in
 * tapped, which passes them to the delegate.
 */
#include "kit/TSLSquareView.h"

#include <cmath>

#include "core/HVGlobal.h"
#include "kit/TSLADManager.h"
#include "kit/TSLSlideView.h"
#include "kit/TSLSquareTableViewCell.h"
#include "platform/Screen.h"

namespace hv {

namespace {

TSLSquareViewModel row(int type, const std::string& titleKey, const std::string& icon = {}) {
  return {.type = type, .title = HVLocalizedString(titleKey), .icon = icon, .object = {}};
}

}  // namespace

TSLSquareView::TSLSquareView(const ui::Rect& frame) : TSLSquareViewInterface(frame) {}

// The observer added in loadDataToView captures this, so it has to be removed before the view is
// gone.
TSLSquareView::~TSLSquareView() { TSLADManager::sharedInstance().removeSquareObserver(this); }

// The order matters: loadDataToView fills the banner and reloads the table that loadContentView
// creates.
void TSLSquareView::loadView() {
  loadContentView();
  loadDataToView();
}

void TSLSquareView::loadContentView() {
  contentView_ = new ui::View(bounds());
  addSubview(contentView_);
  tableView_ = new ui::TableView(bounds());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setSeparatorColor(ui::Color::clear());
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setContentsImage(ui::Image::named("fr_forum_bg1"));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  contentView_->addSubview(tableView_);
  // Whether there is a banner is decided here, so its items must be set before loadView. At a
  // screen width of 320 it is 140 high.
  if (!slideViewArray_.empty()) {
    const double w = std::round(ui::Screen::main().bounds().width());
    slideView_ = new TSLSlideView({0, 0, w, w * kBannerRatio});
    slideView_->setSlideDelegate(this);
    tableView_->setTableHeaderView(slideView_);
  } else {
    tableView_->setTableHeaderView(new ui::View({0, 0, width(), kEmptyHeaderHeight}));
  }
}

void TSLSquareView::loadDataToView() {
  if (slideView_) {
    for (const auto& item : slideViewArray_) slideView_->addSubInfoWithImageURL(item.icon, item.title);
    slideView_->drawSlideView();
  }
  // Rows set by the host take precedence over the four built-in ones. In that case a known user
  // icon is written into the host's list instead.
  if (defaultViewArray_.empty()) {
    defaultViewArray_ = {row(1, "ad_square_item_text_userinfo", userIcon_), row(4, "ad_square_item_text_surrounduser"),
                         row(5, "ad_square_item_text_surroundpost"), row(6, "ad_square_item_text_recommendUser")};
  } else if (!userIcon_.empty()) {
    reloadSquareUserIcon(userIcon_);
  }
  tableView_->reloadData();
  auto& manager = TSLADManager::sharedInstance();
  // Registered before the request, so an answer that arrives during getSquareData still reaches
  // this view.
  manager.addSquareObserver(this, [this](const TSLSquareList& modules) { observerSquare(modules); });
  manager.getSquareData();
}

// Changes the first type 1 row only. Before loadView there is no table, and the new address simply
// waits in the list.
void TSLSquareView::reloadSquareUserIcon(const std::string& address) {
  for (auto& model : defaultViewArray_) {
    if (model.type != 1) continue;
    model.icon = address;
    break;
  }
  if (tableView_) tableView_->reloadData();
}

void TSLSquareView::viewDidAppear(bool) {
  if (tableView_) tableView_->setContentInset({});
}

void TSLSquareView::observerSquare(const TSLSquareList& modules) {
  const auto& manager = TSLADManager::sharedInstance();
  // Each delivery replaces the last; without the clear, repeated ones would pile up duplicate
  // rows.
  noChangedViewArray_.clear();
  for (const auto& module : modules) {
    TSLSquareViewModel model{.type = 0, .title = module.mn, .icon = module.mpic, .object = {}};
    // Action 3, for example, gives type 7 with the link looked up by module id, and action 5 gives
    // type 8 with the category number as text. Other actions keep type 0 and an empty payload.
    if (module.act >= 1 && module.act <= 4) {
      model.type = 7;
      model.object = manager.getSquareLinkUrlWithMid(module.mid);
    } else if (module.act == 5) {
      model.type = 8;
      model.object = std::to_string(module.nativeCat);
    }
    noChangedViewArray_.push_back(std::move(model));
  }
  if (tableView_) tableView_->reloadData();
}

int TSLSquareView::numberOfSectionsInTableView(ui::TableView&) {
  // Empty lists get no section, so numbers shift: without default rows, "noChanged" becomes
  // section 0.
  sectionArray_.clear();
  if (!defaultViewArray_.empty()) sectionArray_.emplace_back("default");
  if (!noChangedViewArray_.empty()) sectionArray_.emplace_back("noChanged");
  if (!moduleViewArray_.empty()) sectionArray_.emplace_back("module");
  return static_cast<int>(sectionArray_.size());
}

const std::vector<TSLSquareViewModel>& TSLSquareView::rowsOf(int section) const {
  // Static because a reference is returned; a local vector would be gone by the time the caller
  // reads it.
  static const std::vector<TSLSquareViewModel> none;
  if (section < 0 || section >= static_cast<int>(sectionArray_.size())) return none;
  const std::string& name = sectionArray_[static_cast<std::size_t>(section)];
  if (name == "default") return defaultViewArray_;
  if (name == "noChanged") return noChangedViewArray_;
  return moduleViewArray_;
}

int TSLSquareView::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(rowsOf(section).size());
}

ui::TableViewCell* TSLSquareView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // The cast also turns a cell of another class into null, so a fresh one is made in both cases.
  auto* cell = dynamic_cast<TSLSquareTableViewCell*>(
      table.dequeueReusableCellWithIdentifier(TSLSquareTableViewCell::kReuseIdentifier));
  if (cell == nullptr) cell = new TSLSquareTableViewCell();
  const auto& rows = rowsOf(path.section);
  const auto index = static_cast<std::size_t>(path.row);
  // A negative row becomes a huge unsigned index and fails this test too; the cell is then
  // returned unfilled.
  if (index < rows.size()) cell->setModel(rows[index], index + 1 == rows.size());
  return cell;
}

std::optional<double> TSLSquareView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return TSLSquareTableViewCell::kRowHeight;
}

void TSLSquareView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, false);
  const auto& rows = rowsOf(path.section);
  const auto index = static_cast<std::size_t>(path.row);
  // A copy: the delegate may reload the rows.
  if (index < rows.size()) tapped(TSLSquareViewModel(rows[index]));
}

void TSLSquareView::onClickSlideView(int index) {
  // The index comes from the banner as drawn, while the list may have been replaced since, hence
  // the range test.
  if (index >= 0 && index < static_cast<int>(slideViewArray_.size())) {
    tapped(TSLSquareViewModel(slideViewArray_[static_cast<std::size_t>(index)]));
  }
}

// Rows of type 0 are reported as well; what to do with them is up to the delegate.
void TSLSquareView::tapped(const TSLSquareViewModel& model) {
  if (delegate_) delegate_->onclickItemWithType(model.type, model.object, model.title);
}

}  // namespace hv
