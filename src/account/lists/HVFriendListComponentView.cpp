/*
 * Shows the members that the logged-in member can mention as a pull-to-refresh list of names.
 * Setting the element builds a service and a loader around it, then starts the first load through
 * the table's own refresh. Replies pass through the client's apply into tableDataArr_, which the
 * table callbacks read by row. A tap posts the name as a notification and goes back.
 */
#include "account/lists/HVFriendListComponentView.h"

#include <algorithm>

#include "api/HVUserListService.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"

namespace hv {

// Everything fixed is built once here; a reused cell only gets a new text from setItems.
HVFriendListViewCell::HVFriendListViewCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double W = ui::Screen::main().bounds().width();
  setBackgroundColor(ui::Color::white());
  auto* background = new ui::ImageView();
  background->setImage(ui::Image::named("fr_forum_bg3"));
  setBackgroundView(background);
  auto* pressed = new ui::View();
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);
  name_ = new ui::Label(ui::Rect{10, 0, W - 20, kHeight});
  name_->setFont(ui::Font::systemFont(16));
  name_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  name_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(name_);
  // A third or a half of a point, which is one pixel at a scale of 3 or 2. At a width of 414 the
  // line starts at 49.67, at 320 at 49.5, so it ends on the cell's lower edge either way.
  const double line = W > 375 ? 0.33 : 0.5;
  auto* wire = new ui::ImageView(ui::Rect{0, kHeight - line, W, line});
  wire->setImage(ui::Image::named("fr_forum_wire"));
  wire->setAutoresizingMask(ui::FlexibleWidth);
  contentView()->addSubview(wire);
}

void HVFriendListViewCell::setItems(const HVAtUserModel& user) {
  name_->setText(HVFriendListComponentView::nameOf(user).value_or(""));
}

// The filter, the cell and the tap all use this one test, so a listed row has a name to offer. A
// missing and an empty name both give nothing.
std::optional<std::string> HVFriendListComponentView::nameOf(const HVAtUserModel& user) {
  auto name = user.name ? textIfPresent(&*user.name) : std::nullopt;
  if (!name || isEmpty(*name)) return std::nullopt;
  return name;
}

HVFriendListComponentView::HVFriendListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = addPullTable(*this, *this);
  // The cells draw their own line at the bottom, so the table's would double it.
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

// Can be called again: the old rows go and a new loader takes the place of the former one.
void HVFriendListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  tableDataArr_.clear();
  // The logged-in member's candidates, whoever the element names.
  auto service = std::make_shared<HVUserListService>(HVUserData::sharedInstance().currentUserValue("uid"),
                                                     std::nullopt, std::nullopt);
  HVListLoaderClient<HVUserListModel> client;
  client.fetch = [service](const HVListRequest& request) {
    // A reload names page 1, while loading more leaves the page to the service. Both must
    // therefore use the same service object, which the lambda's shared_ptr keeps alive after this
    // function returns.
    return request.mode == HVListLoadMode::Reload ? service->getAtListModelWithPage(1) : service->getAtListModel();
  };
  // A good reload replaces the rows even with none, as the topic lists do; a nameless entry could not be
  // mentioned, so it is not listed.
  client.apply = [this](HVListLoadMode mode, const HVUserListModel& reply) {
    if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
    std::copy_if(reply.atList.begin(), reply.atList.end(), std::back_inserter(tableDataArr_),
                 [](const HVAtUserModel& user) { return nameOf(user).has_value(); });
    tableView_->reloadData();
    // The total now listed, not the number just added: 20 rows and a reply of 20 with 2 nameless
    // entries give 38.
    return tableDataArr_.size();
  };
  loader_ = makePullListLoader(*tableView_, this, std::move(client), false);
  // Comes after loader_ is set, because loadDateWithString ignores a refresh while there is no
  // loader.
  tableView_->onRefresh();
}

void HVFriendListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

ui::TableViewCell* HVFriendListComponentView::cellForRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
  auto* cell = dynamic_cast<HVFriendListViewCell*>(table.dequeueReusableCellWithIdentifier("cell"));
  if (!cell) cell = new HVFriendListViewCell("cell");
  // A row outside the list still gets a cell, only without new contents, so the table is never
  // handed null.
  if (path.row >= 0 && path.row < static_cast<int>(tableDataArr_.size()))
    cell->setItems(tableDataArr_[static_cast<std::size_t>(path.row)]);
  return cell;
}

void HVFriendListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return;
  const auto name = nameOf(tableDataArr_[static_cast<std::size_t>(path.row)]);
  // Posted before goBack, while the picker is still open. The name is a copy, so it does not
  // depend on the rows.
  HVNotificationCenter::postHVAtFriendNotificationWithUserInfo({{"name", name.value_or("")}});
  goBack();
}

}  // namespace hv
