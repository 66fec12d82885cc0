/*
 * Maps a configured component's type and style to the body class that displays it, and a tapped
 * component to the route that opens its screen. The two mappings are separate: one ends in the
 * screen registry's makeBody, the other in HVNavigationHelper calls, so a type may be known to one
 * and not the other. The singleton's one piece of state is the component last routed. The
 * camera-or-album sheet reads it when the user answers, so it has to be stored before the sheet is
 * shown.
 */
#include "framework/HVComponentViewHelper.h"

#include <map>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"

namespace hv {

namespace {

using Type = std::optional<std::string>;

// A missing style equals neither string, so it counts as a non-image style.
bool imageStyle(const Type& style) { return style == "image" || style == "image2"; }

// "moduleRef": the body of the module named by the component's moduleId.
std::string moduleRefClass(const HVComponentModel& component) {
  // The component carries the module id as text, while the lookup takes an integer, hence the pass
  // through a JSON value and int32IfInRange. Missing configuration, a missing id, an id that
  // yields no integer and an unknown module all end at the plain base class.
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  if (!config || !component.extParams || !component.extParams->moduleId) return "HVBaseComponentView";
  const boost::json::value idValue(*component.extParams->moduleId);
  const auto id = int32IfInRange(&idValue);
  const auto module = id ? config->getModuleModelWithId(*id) : nullptr;
  // A module that has no type leaves this empty, which matches neither comparison below and falls
  // through to the base class.
  const Type type = module ? module->type : std::nullopt;
  if (type == "imageTextList" || type == "news") return "HVImageTextListView";
  if (type == "custom") return "HVCustomComponentView";
  return "HVBaseComponentView";
}

// Built once, on the first call, for the types whose class does not depend on style. Keys are
// matched exactly, so their spelling is part of the contract with the configuration. A row added
// here for a type that componentClassNameFor tests earlier would never be reached.
const std::map<std::string, std::string>& plainRows() {
  static const std::map<std::string, std::string> rows = {
      {"login", "HVLoginComponentView"},
      {"regist", "HVRegistComponentView"},
      {"mobileTesr", "HVMobileTestComponentView"},
      {"topiclist", "HVTopicListComplexComponentView"},
      {"userCentTopicList", "HVUserCentTopicListComponentView"},
      {"newsview", "HVInfomationComponentView"},
      {"newsReply", "HVInfoReplyListComponentView"},
      {"atList", "HVNoticeListComponentView"},
      {"replyList", "HVNoticeListComponentView"},
      {"newFirendList", "HVNoticeListComponentView"},
      {"surroudingPostlist", "HVPeripheryTopicListComponentView"},
      {"friendList", "HVFriendListComponentView"},
      {"albumList", "HVAlbumListComponentView"},
      {"invite", "HVInviteActvityComponentView"},
      {"setting", "HVSystemSettingComponentView"},
      {"photoList", "HVPhotoListComponentView"},
      {"changePassword", "HVChangePassWordComponentView"},
      {"discover", "HVSquareComponentView"},
      {"messagelist", "HVMsgUserListComponentView"},
      {"about", "HVAboutComponentView"},
      {"report", "HVReportingComponentView"},
      {"scan", "HVQRCodeComponentView"},
      {"award", "HVMyAwardComponentView"},
      {"faceToface", "HVInviteFaceToFaceCompnentView"},
      {"webapp", "HVWebAppComponentView"},
      {"search", "HVSearchTopicListComponentView"},
      {"Announcement", "HVAnnouncementComponentView"},
      {"userinfoCell", "HVUserCentCellComponentView"},
      {"userProfile", "HVUserProfileComponentView"},
      {"userlist", "HVUserListComponentView"},
      {"PlatformBind", "HVPlatformBindComponentView"},
      {"PlatformRegist", "HVPlatformRegistComponentView"},
      {"livelist", "ZVLiveListView"},
      {"imageTextList", "HVImageTextListView"},
  };
  return rows;
}

}  // namespace

HVComponentViewHelper& HVComponentViewHelper::sharedInstance() {
  static HVComponentViewHelper helper;
  return helper;
}

// Style-dependent types and moduleRef are decided first, and the table answers for the rest. A
// null element, a null model and a model without a type all give the base class, so callers need
// not check. For example, "newslist" with style "image2" gives HVTopicPhotoListComponentView, and
// with any other style or none HVPortalsListComponentView.
std::string HVComponentViewHelper::componentClassNameFor(const HVComponentViewBaseModel* element) {
  const HVComponentModel* component = element ? element->model.get() : nullptr;
  if (!component || !component->type) return "HVBaseComponentView";
  const std::string& type = *component->type;
  const Type& style = component->style;
  if (type == "topiclistSimple")
    return imageStyle(style) ? "HVTopicPhotoListComponentView" : "HVTopicListComponentView";
  if (type == "newslist") return imageStyle(style) ? "HVTopicPhotoListComponentView" : "HVPortalsListComponentView";
  if (type == "forumlist") return style == "boardSplit" ? "HVBoardListSplitComponentView" : "HVBoardListComponentView";
  if (type == "moduleRef") return moduleRefClass(*component);
  const auto& rows = plainRows();
  const auto row = rows.find(type);
  return row == rows.end() ? "HVBaseComponentView" : row->second;
}

HVBaseComponentView* HVComponentViewHelper::getComponentViewWith(const HVComponentViewBaseModel* element,
                                                                 const ui::Rect& frame) {
  const std::string className = componentClassNameFor(element);
  const HVComponentModel* component = element ? element->model.get() : nullptr;
  // The detail handed to the registry is the type, followed by the style if there is one, as in
  // "newslist / image". It is empty without a component.
  std::string detail = component && component->type ? *component->type : "";
  if (component && component->style) detail += " / " + *component->style;
  return HVScreenRegistry::shared().makeBody(className, frame, detail);
}

void HVComponentViewHelper::pushComponentViewWithBaseModel(const std::shared_ptr<HVComponentViewBaseModel>&,
                                                           const std::shared_ptr<HVComponentModel>& component) {
  using Nav = HVNavigationHelper;
  // Stored before the null check, so routing a null component also clears the remembered one, and
  // a sheet answered after that does nothing. A type with no branch below is remembered too, but
  // opens no screen.
  current_ = component;
  if (!component || !component->type) return;
  const std::string& type = *component->type;
  if (type == "topiclistSimple") {
    Nav::HVNavigationHelperPushToTopicListAndNewModel(component, nullptr, std::nullopt);
  } else if (type == "userinfo") {
    Nav::HVNavigationHelperPushToUserCentWithUid(HVUserData::sharedInstance().currentUserValue("uid"), component);
  } else if (type == "newsview") {
    Nav::HVNavigationHelperPushToInfoContentViewWithInfoId(std::nullopt, nullptr, component);
  } else if (type == "surroudingPostlist") {
    Nav::HVNAvigationHelperPushToPeripheryTopicListViewConmentModel(nullptr, component);
  } else if (type == "newslist") {
    Nav::HVNavigationHelperPushToNewsListAndNewModel(component, std::nullopt);
  } else if (type == "forumlist") {
    Nav::HVNavigationHelperPushToBoardListAndNewModel(component, std::nullopt);
  } else if (type == "setting") {
    Nav::HVNavigationHelperPushToSystemSettingWithConmentModel(nullptr, component);
  } else if (type == "discover") {
    Nav::HVNavigationHelperPushToDiscover(component);
  } else if (type == "messagelist") {
    // The login-bound branches go on only when cheakNeedLogin returns false; otherwise the tap
    // ends here.
    if (!Nav::cheakNeedLogin()) Nav::HVNavigationHelperPushToMsgUserList(component);
  } else if (type == "about") {
    Nav::HVNavigationHelperPushToAbout(component);
  } else if (type == "scan") {
    Nav::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(false);
  } else if (type == "invite") {
    Nav::HVNavigationHelperPushToInviteComponentModel(component);
  } else if (type == "award") {
    // The route reads a topic id; the component carries it in its parameters.
    Nav::HVNavigationHelperPushToMyAward(component->extParams ? component->extParams->topicId : std::nullopt);
  } else if (type == "faceToface") {
    Nav::HVNavigationHelperPushToInviteFaceToFace(component);
  } else if (type == "webapp") {
    Nav::HVNavigationHelperPushToWebAppAndNewModel(component, std::nullopt);
  } else if (type == "search") {
    Nav::HVNavigationHelperPushToSearch(component);
  } else if (type == "postlist") {
    Nav::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
        std::nullopt, std::nullopt, HVLocalizedString("component_details"), false, component, nullptr);
  } else if (type == "moduleRef" || type == "imageTextList") {
    Nav::HVNavigationHelperPushToModule(component);
  } else if (type == "sign") {
    // Runs an action registered under this name instead of pushing a screen through the navigation
    // helper.
    if (!Nav::cheakNeedLogin()) HVScreenRegistry::shared().runAction("HVSignInView");
  } else if (type == "fasttext" || type == "fastaudio") {
    if (!Nav::cheakNeedLogin()) Nav::HVNavigationHelperPushToFastPublishWith(component, 0);
  } else if (type == "fastimage" || type == "fastcamera") {
    // Both types lead to the same sheet. The user's answer, not the configured type, decides
    // between camera and album.
    if (!Nav::cheakNeedLogin()) openFastImage();
  } else if (type == "userlist") {
    Nav::HVNAvigationHelperPushToUserListViewWithUid(std::nullopt, 0, component);
  } else if (type == "livelist") {
    Nav::HVNavigationHelperPushToZorvikLiveListAndModel(component);
  }
}

void HVComponentViewHelper::openFastImage() {
  // The sheet is shown in the navigation controller's view, so without a controller there is
  // nowhere to show it and the tap is dropped.
  auto* nav = HVAppGlobals::shared().navigationController();
  if (!nav) return;
  // The order of these two titles fixes the button indexes: actionSheetClickedButtonAtIndex takes
  // 0 as the camera and 1 as the album, so both places must change together.
  auto* sheet = new ui::ActionSheet(
      {}, this, HVLocalizedString("fast_publish_sheet_cancel"), {},
      {HVLocalizedString("fast_publish_sheet_camera"), HVLocalizedString("fast_publish_sheet_image")});
  sheet->showInView(nav->view());
}

void HVComponentViewHelper::openFastImageFor(std::shared_ptr<HVComponentModel> component) {
  // Must come before the sheet opens, because the answer handler reads current_ and gets no
  // component from the sheet.
  current_ = std::move(component);
  openFastImage();
}

void HVComponentViewHelper::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
  // Cancel and any index other than the two choices leave the component untouched.
  if (!current_ || (buttonIndex != 0 && buttonIndex != 1)) return;
  // Writes into the shared component object, so other holders of it see the new type. A later tap
  // on it still brings up the sheet, because both written types share one branch in
  // pushComponentViewWithBaseModel.
  current_->type = buttonIndex == 0 ? "fastcamera" : "fastimage";
  HVNavigationHelper::HVNavigationHelperPushToFastPublishWith(current_, 0);
}

}  // namespace hv
