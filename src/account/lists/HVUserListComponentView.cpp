/*
 * Shows a paged list of members and opens a member's centre on a tap. The element supplies the
 * uid, filter and order for a service, which a loader calls for the first and the following pages.
 * Replies collect in userList_, and the table callbacks turn its entries into cells. A cell is
 * laid out in two steps: fixed frames when it is built, then the name and the right-hand text once
 * their contents are known.
 */
#include "account/lists/HVUserListComponentView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "api/HVExtParamsModel.h"
#include "api/HVUserListService.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

// Turns a missing value into an empty string, so that a reused cell's old text is overwritten and
// not left standing.
std::string text(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value).value_or("") : "";
}

// Sets no frame. The caller has to give one, and right_ gets its own only in setItems, when its
// text can be measured.
ui::Label* cellLabel(double size, const char* colour) {
  auto* label = new ui::Label();
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(ui::Color::skin(colour));
  return label;
}

}  // namespace

HVUserListViewCell::HVUserListViewCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double W = ui::Screen::main().bounds().width();
  auto* background = new ui::ImageView();
  background->setImage(ui::Image::named("fr_forum_bg3"));
  setBackgroundView(background);
  auto* pressed = new ui::View();
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);
  avatar_ = new ui::ImageView(ui::Rect{11, 11, 75, 75});
  avatar_->setCornerRadius(5);
  avatar_->setClipsToBounds(true);
  name_ = cellLabel(16, "fr_forum_text4_normal_color");
  // A provisional width up to the cell's edge. The height, 97 / 3 - 7 or about 25.3, is kept by
  // setItems, which only narrows the label.
  name_->setFrame({95, 11, W - 95, kHeight / 3 - 7});
  right_ = cellLabel(12, "fr_forum_text4_desc_normal_color");
  gender_ = new ui::ImageView(ui::Rect{95, 36, 16, 16});
  signature_ = cellLabel(14, "fr_forum_text4_desc_normal_color");
  signature_->setFrame({95, 61, W - 95, 25});
  auto* line = new ui::ImageView(ui::Rect{0, kHeight - 0.5, W, 0.5});
  line->setImage(ui::Image::named("fr_forum_wire"));
  for (ui::View* v : std::initializer_list<ui::View*>{avatar_, name_, right_, gender_, signature_, line})
    contentView()->addSubview(v);
}

std::string HVUserListViewCell::distanceText(const std::optional<std::string>& distance, const std::string& time) {
  // A distance of "0" counts as none, the same as a missing or empty one.
  if (!distance || distance->empty() || *distance == "0") return time;
  const double metres = std::strtod(distance->c_str(), nullptr);
  // strtod also accepts "inf" and "nan" and turns an overflow such as "1e999" into infinity; these
  // show the time alone.
  if (!std::isfinite(metres)) return time;
  char buffer[64];
  // 999 gives "999m" and 1234 gives "1.23km", each followed by two spaces and the time. snprintf
  // cuts a huge finite number to fit the buffer.
  if (metres < 1000) {
    std::snprintf(buffer, sizeof buffer, "%.0fm  ", metres);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2fkm  ", metres / 1000);
  }
  return buffer + time;
}

// The right-hand text is set and measured before the name gets its frame, because the name may use
// only the width that is left.
void HVUserListViewCell::setItems(const HVUserModel& user) {
  const double W = ui::Screen::main().bounds().width();
  name_->setText(text(user.name));
  // "0" sets an empty image instead of skipping the call, since a reused cell may still hold
  // another member's icon. Any value other than "0" and "1" gets the last icon.
  gender_->setImage(user.gender == "0"   ? ui::Image()
                    : user.gender == "1" ? ui::Image::named("fr_forum_personal_icon29_n")
                                         : ui::Image::named("fr_forum_personal_icon28_n"));
  const auto signature = text(user.signature);
  signature_->setText(isEmpty(signature) ? HVLocalizedString("usercenter_userlist_sign_nomarl") : signature);
  const boost::json::value dateline(user.dateline);
  right_->setText(distanceText(user.distance, intervalSinceNowWithYYMMDD(&dateline).value_or("")));
  const auto size = right_->sizeThatFits({W, 20});
  // With W at 320 and a measured width of 60.2, the label is 61 wide and starts at 248. The name
  // below then gets 320 - 95 - 61 - 11 = 153 and ends at 248, just where this one begins.
  right_->setFrame({W - 11 - std::ceil(size.width), 11, std::ceil(size.width), std::ceil(size.height)});
  name_->setFrame({95, 11, W - 95 - right_->w() - 11, name_->h()});
  avatar_->setImageWithURL(text(user.icon), ui::Image::named("fr_forum_head"));
}

HVUserListComponentView::HVUserListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = addPullTable(*this, *this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

// A null element or one without a model or parameters is accepted; the service then gets nothing
// for the values concerned.
void HVUserListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto params = element && element->model ? element->model->extParams : nullptr;
  auto service = std::make_shared<HVUserListService>(element ? element->uid : std::nullopt,
                                                     params ? params->filter : std::nullopt,
                                                     params ? params->orderby : std::nullopt);
  HVListLoaderClient<HVUserListModel> client;
  client.fetch = [service](const HVListRequest& request) {
    // Only a reload names its page. Loading more relies on the service to know the next one, so
    // the one service captured here has to serve both.
    return request.mode == HVListLoadMode::Reload ? service->getUserListWithPage(1) : service->getUserListModel();
  };
  // A good reload replaces the rows even with none, as the topic lists do.
  client.apply = [this](HVListLoadMode mode, const HVUserListModel& reply) {
    if (mode == HVListLoadMode::Reload) userList_.clear();
    userList_.insert(userList_.end(), reply.userList.begin(), reply.userList.end());
    tableView_->reloadData();
    // The loader is told the length of the whole list, not of this reply: 20 rows and 20 more give
    // 40.
    return userList_.size();
  };
  loader_ = makePullListLoader(*tableView_, this, std::move(client), false);
  // The loader has to be in place by now, since loadDateWithType drops a request that comes before
  // it.
  tableView_->onRefresh();
}

void HVUserListComponentView::loadDateWithType(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

ui::TableViewCell* HVUserListComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = dynamic_cast<HVUserListViewCell*>(table.dequeueReusableCellWithIdentifier("cell"));
  if (!cell) cell = new HVUserListViewCell("cell");
  // The row is checked against the list as it is now, because a reload may have shortened it since
  // the table last counted.
  if (path.row >= 0 && path.row < static_cast<int>(userList_.size()))
    cell->setItems(userList_[static_cast<std::size_t>(path.row)]);
  return cell;
}

void HVUserListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  // A tap on a row that the list no longer has is ignored, as the uid is read from the list by
  // index.
  if (path.row < 0 || path.row >= static_cast<int>(userList_.size())) return;
  HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(userList_[static_cast<std::size_t>(path.row)].uid);
}

}  // namespace hv
