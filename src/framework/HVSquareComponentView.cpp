/*
 * Turns the groups of a component into three lists of rows for the kit's square view and opens the
 * screen behind a tapped row. setElement sorts entries by their group's style into slides, fixed
 * rows and module rows, then hands the lists over and loads the view. Each row carries a type
 * number, which comes back in onclickItemWithType and picks the screen, so the row builders and
 * that switch must agree on the numbers. The element is kept so that a login notification can
 * rebuild the rows.
 */
#include "framework/HVSquareComponentView.h"

#include <QtGlobal>

#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"

namespace hv {

namespace {

using ComponentPtr = std::shared_ptr<HVComponentModel>;

// The title comes as an argument because slides show the entry's desc while other rows show its
// title. A missing icon or title becomes an empty string.
TSLSquareViewModel rowOf(const HVComponentModel& entry, const std::optional<std::string>& title) {
  TSLSquareViewModel row;
  row.icon = entry.icon.value_or("");
  row.title = title.value_or("");
  return row;
}

// The member's own row shows their avatar, and their name when they have one.
TSLSquareViewModel memberRow(TSLSquareViewModel row) {
  row.type = 1;
  const auto& user = HVUserData::sharedInstance();
  row.icon = user.currentUserValue("avator").value_or("");
  const auto name = user.currentUserValue("userName");
  if (name && !name->empty()) row.title = *name;
  return row;
}

// A fixed row by the entry's type; nothing for a type the square does not offer.
std::optional<TSLSquareViewModel> defaultRow(const ComponentPtr& entry) {
  TSLSquareViewModel row = rowOf(*entry, entry->title);
  const std::string type = entry->type.value_or("");
  if (type == "userinfo") return memberRow(row);
  if (type == "userlist") {
    // An entry without extParams counts as not recommended and gets type 4. Types 4 and 6 open
    // through the same call, and both carry the entry as their object.
    const bool recommended = entry->extParams && entry->extParams->filter == "recommend";
    row.type = recommended ? 6 : 4;
    row.object = entry;
    return row;
  }
  if (type == "surroudingPostlist") {
    row.type = 5;
    return row;
  }
  if (type == "setting") {
    row.type = 2;
    return row;
  }
  // setElement leaves out an entry for which this is empty.
  return std::nullopt;
}

TSLSquareViewModel componentRow(const ComponentPtr& entry, const std::optional<std::string>& title) {
  TSLSquareViewModel row = rowOf(*entry, title);
  // Type 8 is opened from its object, so the entry has to travel with the row.
  row.type = 8;
  row.object = entry;
  return row;
}

TSLSquareViewModel inviteRow() {
  // The row is built as if it had been configured, with the activity's id as topicId, so a tap
  // takes the same path as any other type 8 row.
  auto invite = std::make_shared<HVComponentModel>();
  invite->icon = "fr_forum_squre_icon10";
  invite->title = HVLocalizedString("ad_square_item_text_activity");
  invite->type = "invite";
  invite->extParams = std::make_shared<HVExtParamsModel>();
  invite->extParams->topicId = std::to_string(HVUserData::sharedInstance().userSettings().activityId());
  return componentRow(invite, invite->title);
}

ComponentPtr componentOf(const std::any& object) {
  // The pointer form of any_cast gives null instead of throwing when the object is empty or holds
  // another type. The type must match exactly: a shared pointer to a const model would not be
  // found.
  const auto* component = std::any_cast<ComponentPtr>(&object);
  return component ? *component : nullptr;
}

}  // namespace

HVSquareComponentView::HVSquareComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(this, [this](const HVNotification&) {
    // Before the first element arrives there is nothing to rebuild.
    if (currentElement_) setElement(currentElement_);
  });
  squareView_ = makeKitSquareView(bounds());
  squareView_->setDelegate(this);
  addSubview(squareView_);
}

HVSquareComponentView::~HVSquareComponentView() {
  // The square view and the notification centre both hold a way back to this object, so both are
  // cut before it goes.
  squareView_->setDelegate(nullptr);
  HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(this);
}

void HVSquareComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  setElement(element);
}

void HVSquareComponentView::setElement(const std::shared_ptr<HVComponentViewBaseModel>& element) {
  currentElement_ = element;
  std::vector<TSLSquareViewModel> slides;
  std::vector<TSLSquareViewModel> fixed;
  std::vector<TSLSquareViewModel> modules;
  // A null element or model is allowed: the lists come out empty, apart from a possible invitation
  // row, and replace the old ones.
  const HVComponentModel* model = element ? element->model.get() : nullptr;
  // The conditional yields a temporary copy of the list that lives as long as the loop, so the
  // groups are walked from that copy.
  for (const auto& group : model ? model->componentList : HVComponentList{}) {
    if (!group) continue;
    const std::string style = group->style.value_or("");
    for (const auto& entry : group->componentList) {
      if (!entry) continue;
      if (style == "discoverSlider") {
        // A slide is captioned with the entry's desc; modules below use the title.
        slides.push_back(componentRow(entry, entry->desc));
      } else if (style == "discoverDefault") {
        if (auto row = defaultRow(entry)) fixed.push_back(std::move(*row));
      } else if (style == "discoverCustom") {
        modules.push_back(componentRow(entry, entry->title));
      }
    }
  }
  // Added after the loop, so the invitation stands last among the fixed rows.
  if (HVUserData::sharedInstance().userSettings().isInviteActivity()) fixed.push_back(inviteRow());
  // All three lists are handed over before loadView, so it works on the new rows and not on a mix
  // with the old.
  squareView_->setSlideViewArray(std::move(slides));
  squareView_->setDefaultViewArray(std::move(fixed));
  squareView_->setModuleViewArray(std::move(modules));
  squareView_->loadView();
}

void HVSquareComponentView::onclickItemWithType(int type, const std::any& object, const std::string&) {
  using Nav = HVNavigationHelper;
  switch (type) {
    case 1:
      // The member's page opens only when cheakNeedLogin returns false.
      if (!Nav::cheakNeedLogin())
        Nav::HVNavigationHelperPushToUserCentWithUid(HVUserData::sharedInstance().currentUid());
      break;
    case 2:
      Nav::HVNavigationHelperPushToSystemSettingWithConmentModel(nullptr, nullptr);
      break;
    case 3: {
      const std::string aboutUrl = HVUserData::sharedInstance().userSettings().aboutUrl();
      // A configured address takes the place of the built-in about screen.
      if (aboutUrl.empty()) {
        Nav::HVNavigationHelperPushToAbout(componentOf(object));
      } else {
        openUrlWithUrl(aboutUrl);
      }
      break;
    }
    case 4:
    case 6:
      Nav::HVNAvigationHelperPushToUserListViewWithUid(std::nullopt, 0, componentOf(object));
      break;
    case 5:
      // Passes the square's own model along with the row's component; either may be null.
      Nav::HVNAvigationHelperPushToPeripheryTopicListViewConmentModel(
          currentElement_ ? currentElement_->model : nullptr, componentOf(object));
      break;
    case 7:
      // This type carries its address as a string; an object of another type opens nothing.
      if (const auto* url = std::any_cast<std::string>(&object)) Nav::HVNavigationHelperPushToWebViewWithUrl(*url);
      break;
    case 8:
      // The site's own square modules name a native category, which opens no configured screen.
      if (auto component = componentOf(object)) {
        HVComponentViewHelper::sharedInstance().pushComponentViewWithBaseModel(nullptr, component);
      } else {
        qInfo("square row without a component: nothing to open");
      }
      break;
    default:
      break;
  }
}

void HVSquareComponentView::viewDidAppear(bool animated) { squareView_->viewDidAppear(animated); }

}  // namespace hv
