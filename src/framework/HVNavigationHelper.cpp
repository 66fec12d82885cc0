#include "framework/HVNavigationHelper.h"

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVScreenRegistry.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"

namespace hv {

namespace {

HVNavigationHelper::DraftCheck& draftCheck() {
  static HVNavigationHelper::DraftCheck check;
  return check;
}

Text key(std::string_view textKey) { return HVLocalizedString(textKey); }

ComponentPtr makeComponent(const Text& title, const Text& type, const Text& style = std::nullopt) {
  auto component = std::make_shared<HVComponentModel>();
  component->title = title;
  component->type = type;
  component->style = style;
  component->extParams = std::make_shared<HVExtParamsModel>();
  return component;
}

HVExtParamsModel& ext(HVComponentModel& component) {
  if (!component.extParams) component.extParams = std::make_shared<HVExtParamsModel>();
  return *component.extParams;
}

Text inheritedStyle(const ComponentPtr& old) { return old ? old->style : Text("flat"); }

Text currentUid() { return HVUserData::sharedInstance().currentUserValue("uid"); }

bool isCurrentUidOrNone(const Text& uid) { return !uid || uid == currentUid(); }

void pushPublic(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVNavigationHelper::push(std::make_shared<HVPublicViewController>(std::move(element)));
}

// The common shape: the given new component, or the default one; then the element fields of the route.
void pushPublic(const ComponentPtr& newModel, const std::function<ComponentPtr()>& defaultComponent,
                const std::function<void(HVComponentViewBaseModel&)>& fill = {}) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = newModel ? newModel : defaultComponent();
  if (fill) fill(*element);
  pushPublic(std::move(element));
}

template <class Args>
void pushTarget(const std::string& className, const Args& args, const std::string& detail = {}, bool animated = true) {
  HVNavigationHelper::push(HVScreenRegistry::shared().makeController(className, args, detail), animated);
}

void pop(bool animated) {
  HVAppGlobals::shared().whenNavigationReady(
      [animated](ui::NavigationController& nav) { nav.popViewControllerAnimated(animated); });
}

void presentOn(ui::ViewController* presenter, std::shared_ptr<ui::ViewController> controller) {
  if (presenter) presenter->presentViewController(std::move(controller), true);
}

void pushPlatformBody(const std::string& type, const Text& title, const Text& openId, const Text& token,
                      const Text& isQQ) {
  pushPublic(makeComponent(title, type, "card"), nullptr, [&](HVComponentViewBaseModel& element) {
    for (const Text* value : {&openId, &token, &isQQ}) {
      if (!*value) break;
      element.platformArr.push_back(**value);
    }
  });
}

// The composer for a quick post or a new topic, once no draft prompt stands in the way.
void compose(const ComponentPtr& component, int publishType, bool immediate) {
  route::Publish args;
  args.topTitle = key("sendTopic_send");
  if (publishType != 0) {
    args.publishType = publishType;
    args.isShowTopicTitle = true;
    pushTarget("NewPublishViewController", args, std::to_string(publishType));
    return;
  }
  const Text type = component ? component->type : std::nullopt;
  args.publishType = type == "fasttext"     ? 370
                     : type == "fastcamera" ? 372
                     : type == "fastimage"  ? 371
                     : type == "fastaudio"  ? 377
                                            : 370;
  const HVExtParamsModel params = component && component->extParams ? *component->extParams : HVExtParamsModel{};
  const auto& boards = params.fastpostForumIds;
  args.isShowTopicTitle = params.isShowTopicTitle;
  if (boards.size() == 1) {
    args.boardId = boards.front().fid;
    if (immediate) args.topTitle = boards.front().title;
  }
  if (!boards.empty()) args.boardList = boards;
  pushTarget("NewPublishViewController", args, std::to_string(args.publishType));
}

// Composes now unless the draft prompt took over; then only its answer 0 composes.
void afterDraftCheck(const std::function<void(bool immediate)>& composer) {
  const auto& check = draftCheck();
  if (check && check([composer](int answer) {
        if (answer == 0) composer(false);
      })) {
    return;
  }
  composer(true);
}

int integerValue(const Text& text) {
  if (!text) return 0;
  const boost::json::value value(*text);
  return int32IfInRange(&value).value_or(0);
}

std::string moduleContainer(const Text& type) {
  if (type == "custom") return "HVCustomViewController";
  if (type == "imageTextList" || type == "news") return "HVImageTextListViewController";
  return "HVSecondaryNavViewController";
}

// The login page owns the session's isLoginNow: the flag is cleared when the page is released, whatever road
// took it away (back, drag, replaced, login done, cancelled) and whatever body it hosts, placeholder included.
class LoginPage final : public HVPublicViewController {
 public:
  using HVPublicViewController::HVPublicViewController;
  ~LoginPage() override {
    if (current().expired()) HVUserData::sharedInstance().setIsLoginNow(false);
  }
  static std::weak_ptr<ui::ViewController>& current() {
    static std::weak_ptr<ui::ViewController> page;
    return page;
  }
  // Whether the page that set the flag still stands in this stack; one taken off but not yet released does not.
  static bool standsIn(const ui::NavigationController& nav) {
    const auto page = current().lock();
    return page && page->parentViewController() == &nav;
  }
};

}  // namespace

void HVNavigationHelper::setDraftCheck(DraftCheck check) { draftCheck() = std::move(check); }

void HVNavigationHelper::push(std::shared_ptr<ui::ViewController> controller, bool animated) {
  HVAppGlobals::shared().whenNavigationReady(
      [controller = std::move(controller), animated](ui::NavigationController& nav) {
        nav.pushViewController(controller, animated);
      });
}

bool HVNavigationHelper::cheakNeedLogin() {
  const Text token = HVUserData::sharedInstance().currentUserValue("token");
  if (token && token->size() > 1) return false;
  HVNavigationHelperPushToLoginPage();
  return true;
}

void HVNavigationHelper::HVNavigationHelperPushToLoginPage() {
  // Decided at show time, so a page asked for before the stack exists is still opened once.
  HVAppGlobals::shared().whenNavigationReady([](ui::NavigationController& nav) {
    auto& session = HVUserData::sharedInstance();
    if (session.isLoginNow() && LoginPage::standsIn(nav)) return;
    auto element = std::make_shared<HVComponentViewBaseModel>();
    element->model = makeComponent(std::nullopt, "login");
    session.setIsLoginNow(true);
    auto page = std::make_shared<LoginPage>(element);
    LoginPage::current() = page;
    nav.pushViewController(std::move(page), true);
  });
}

void HVNavigationHelper::HVNavigationHelperPushToRegistPageWithMobileDic(
    const std::optional<boost::json::object>& mobileDic) {
  auto component = makeComponent(std::nullopt, "regist");
  if (mobileDic) ext(*component).mobileDic = *mobileDic;
  pushPublic(component, nullptr);
}

void HVNavigationHelper::HVNavigationHelperPushToMobileTestPageIsLogin(bool isLogin) {
  pushPublic(makeComponent(std::nullopt, "mobileTesr"), nullptr,
             [isLogin](HVComponentViewBaseModel& element) { element.loginMobileTest = isLogin; });
}

void HVNavigationHelper::HVNavigationHelperPushToExotericTerraceLoginPage() {
  pushTarget("HVExotericTerraceViewController", route::NoArgs{});
}

void HVNavigationHelper::HVNavigationHelperPushToRegistCompleteView() {
  pushTarget("HVRegistCompleteViewController", route::NoArgs{});
}

void HVNavigationHelper::HVNavigationHelperPushToPlatformProfileWithOpenID(const Text& openId, const Text& oauthToken,
                                                                           const Text& isQQ) {
  pushPlatformBody("PlatformRegist", key("login_regist_regist"), openId, oauthToken, isQQ);
}

void HVNavigationHelper::HVNavigationHelperBindToPlatformLoginWithOpenID(const Text& openId, const Text& oauthToken,
                                                                         const Text& isQQ) {
  const std::string title = HVLocalizedFormat("login_regist_welcome", {HVPackageInfo::displayName().value_or("")});
  pushPlatformBody("PlatformBind", title, openId, oauthToken, isQQ);
}

void HVNavigationHelper::HVNavigationHelperBindFromWebWithOpenID(const Text& openId, const Text& oauthToken,
                                                                 const Text& isQQ) {
  pop(false);
  HVNavigationHelperBindToPlatformLoginWithOpenID(openId, oauthToken, isQQ);
}

void HVNavigationHelper::HVNavigationHelperPushToWebChangeUserInfoWithUrl(const Text& url) {
  auto component = makeComponent(key("change_me_title"), "webapp");
  ext(*component).redirect = url;
  pushPublic(component, nullptr);
}

void HVNavigationHelper::HVNavigationHelperWriteProfileCompleted() {
  pop(false);
  pop(true);
}

void HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(const Text& uid) {
  if (cheakNeedLogin()) return;
  pushTarget("HVUserCentViewController", route::UserCent{uid, "style2", nullptr, nullptr, false}, uid.value_or(""));
}

void HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(const Text& uid, const ComponentPtr& newModel) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = newModel;
  pushTarget("HVUserCentViewController", route::UserCent{uid, "style2", element, nullptr, false}, uid.value_or(""));
}

void HVNavigationHelper::HVNavigationHelperPushToChangeUserInfoWithUmail(const Text& email, const Text& sex) {
  pushTarget("HVUserSettingViewController", route::UserSetting{email, sex});
}

void HVNavigationHelper::HVNavigationHelperPushToUserProfileWithUid(const Text& uid,
                                                                    const boost::json::array& profielArr,
                                                                    const boost::json::array& creditArr) {
  pushPublic(makeComponent(std::nullopt, "userProfile"), nullptr, [&](HVComponentViewBaseModel& element) {
    element.uid = uid;
    element.profielArr = profielArr;
    element.creditArr = creditArr;
  });
}

void HVNavigationHelper::HVNavigationHelperPushToUserCentTopicListWithConmentModel(const ComponentPtr& component,
                                                                                   const Text& uid, int type,
                                                                                   const Text& title) {
  auto element = std::make_shared<HVUserCentTopicListModel>();
  element->model = component ? component : makeComponent(title, "userCentTopicList", "flat");
  element->uid = uid;
  element->type = type;
  element->topTitle = title;
  pushPublic(element);
}

void HVNavigationHelper::HVNAvigationHelperPushToUserListViewWithUid(const Text& uid, int userListType,
                                                                     const ComponentPtr& component) {
  if (cheakNeedLogin()) return;
  ComponentPtr model = component;
  if (!model) {
    model = makeComponent(key("navigation_user_list"), "userlist", "flat");
    struct Row {
      const char* filter;
      const char* orderby;
      const char* title;
    };
    const bool mine = isCurrentUidOrNone(uid);
    std::optional<Row> row;
    switch (userListType) {
      case 1:
        row = Row{"followed", "dateline", mine ? "usercenter_my_fans" : "usercenter_ta_fans"};
        break;
      case 2:
        row = Row{"follow", "dateline", mine ? "usercenter_my_focus" : "usercenter_ta_focus"};
        break;
      case 3:
        row = Row{"recommend", "dateline", "ad_square_item_text_recommendUser"};
        break;
      case 4:
        row = Row{"friend", "dateline", "usercenter_my_friend"};
        break;
      case 5:
        row = Row{"all", "distance", "ad_square_item_text_surrounduser"};
        break;
      default:
        break;
    }
    if (row) {
      ext(*model).filter = row->filter;
      ext(*model).orderby = row->orderby;
      model->title = key(row->title);
    }
  }
  pushPublic(model, nullptr, [&](HVComponentViewBaseModel& element) { element.uid = uid; });
}

void HVNavigationHelper::HVNAvigationHelperPushToFriendListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                                       const ComponentPtr& newModel) {
  pushPublic(
      newModel, [&] { return makeComponent(key("navigation_friend_list"), "friendList", inheritedStyle(old)); },
      [&](HVComponentViewBaseModel& element) { element.uid = uid; });
}

void HVNavigationHelper::HVNAvigationHelperPushToFansListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                                     const ComponentPtr& newModel) {
  const bool mine = uid && uid == currentUid();
  pushPublic(
      newModel,
      [&] {
        return makeComponent(key(mine ? "usercenter_my_fans" : "usercenter_ta_fans"), "fansList", inheritedStyle(old));
      },
      [&](HVComponentViewBaseModel& element) { element.uid = uid; });
}

void HVNavigationHelper::HVNAvigationHelperPushToFocusListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                                      const ComponentPtr& newModel) {
  const bool mine = uid && uid == currentUid();
  pushPublic(
      newModel,
      [&] {
        return makeComponent(key(mine ? "usercenter_my_focus" : "usercenter_ta_focus"), "focusList",
                             inheritedStyle(old));
      },
      [&](HVComponentViewBaseModel& element) { element.uid = uid; });
}

void HVNavigationHelper::HVNAvigationHelperPushToAlbumListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                                      const ComponentPtr& newModel) {
  pushPublic(
      newModel, [&] { return makeComponent(key("photo_album_bottombar_group"), "albumList", inheritedStyle(old)); },
      [&](HVComponentViewBaseModel& element) { element.uid = uid; });
}

void HVNavigationHelper::HVNAvigationHelperPushToPhotoListViewWithUid(const Text& uid, const Text& albumId,
                                                                      const ComponentPtr& old,
                                                                      const ComponentPtr& newModel) {
  pushPublic(
      newModel, [&] { return makeComponent(key("photo_album_bottombar_group"), "photoList", inheritedStyle(old)); },
      [&](HVComponentViewBaseModel& element) {
        element.uid = uid;
        element.albumId = albumId;
      });
}

void HVNavigationHelper::HVNAvigationHelperPushToPeripheryTopicListViewConmentModel(const ComponentPtr& old,
                                                                                    const ComponentPtr& newModel) {
  pushPublic(newModel, [&] {
    return makeComponent(key("ad_square_item_text_surroundpost"), "surroudingPostlist", inheritedStyle(old));
  });
}

void HVNavigationHelper::HVNavigationHelperPushToTopicListComplexWith(const HVBoardListTableItem& board,
                                                                      const ComponentPtr& old,
                                                                      const ComponentPtr& newModel) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  if (newModel) {
    element->model = newModel;
  } else {
    auto component = makeComponent(board.boardTitle, "topiclist");
    auto& params = ext(*component);
    params.forumId = board.boardId;
    if (old) {
      const auto* oldParams = old->extParams.get();
      params.subDetailViewStyle = oldParams ? oldParams->subDetailViewStyle : std::nullopt;
      const Text subList = oldParams ? oldParams->subListStyle : std::nullopt;
      component->style = isEmpty(subList) ? Text("flat") : subList;
    } else {
      component->style = "flat";
      params.subDetailViewStyle = "flat";
    }
    params.listTitleLength = 40;
    params.listSummaryLength = 40;
    params.listImagePosition = 2;
    element->model = component;
  }
  element->huaSubBoard = board.hasSubBoard;
  element->boardContent = board.hasContent ? 1 : 0;
  pushPublic(element);
}

void HVNavigationHelper::HVNavigationHelperPushToTopicListAndNewModel(const ComponentPtr& newModel,
                                                                      const ComponentPtr& old, const Text& boardId) {
  pushPublic(newModel, [&] {
    auto component = makeComponent(key("HV_TopicList_Title_TitleName"), "topiclistSimple", "card");
    auto& params = ext(*component);
    params.forumId = boardId;
    params.orderby = "all";
    if (old && old->extParams && old->extParams->subListStyle) component->style = old->extParams->subListStyle;
    params.listTitleLength = 40;
    params.listSummaryLength = 40;
    params.listImagePosition = 2;
    return component;
  });
}

void HVNavigationHelper::HVNavigationHelperPushToAnnouncementNewModel(const ComponentPtr& newModel,
                                                                      const Text& annoId) {
  pushPublic(
      newModel, [&] { return makeComponent(key("navigation_announce"), "Announcement"); },
      [&](HVComponentViewBaseModel& element) { element.annoId = annoId; });
}

void HVNavigationHelper::HVNavigationHelperPushToBoardListAndNewModel(const ComponentPtr& newModel,
                                                                      const Text& boardId) {
  pushPublic(newModel, [&] {
    auto component = makeComponent(key("board_list"), "forumlist", "card");
    ext(*component).forumId = boardId;
    return component;
  });
}

void HVNavigationHelper::HVNavigationHelperPushToNewsListAndNewModel(const ComponentPtr& newModel,
                                                                     const Text& moduleId) {
  pushPublic(newModel, [&] {
    auto component = makeComponent(key("navigation_news_list"), "newslist", "card");
    ext(*component).newsModuleId = moduleId.value_or("");
    return component;
  });
}

void HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
    const Text& boardId, const Text& topicId, const Text& boardName, bool replyed, const ComponentPtr& component,
    const ComponentPtr& old) {
  if (replyed && cheakNeedLogin()) return;
  const bool noTitle = old && old->extParams && old->extParams->listTitleLength == 0;
  route::TopicContent args;
  if (component && isEmpty(topicId)) {
    const auto* params = component->extParams.get();
    args.boardId = params ? params->forumId : std::nullopt;
    args.topicId = params ? params->topicId : std::nullopt;
    args.boardName = component->title;
    args.style = component->style;
  } else {
    args.boardId = boardId;
    args.topicId = topicId;
    args.boardName = boardName;
    if (component) {
      args.style = component->style;
    } else {
      args.style = "flat";
      if (old && old->extParams && !isEmpty(old->extParams->subDetailViewStyle)) {
        args.style = old->extParams->subDetailViewStyle;
      }
    }
  }
  args.isReplyed = replyed;
  if (noTitle) args.titleStyle = "noTitle";
  pushTarget("HVTopicContentViewController", args, args.topicId.value_or(""));
}

void HVNavigationHelper::HVNavigationHelperPushToInfoContentViewWithInfoId(const Text& articleId,
                                                                           const ComponentPtr& old,
                                                                           const ComponentPtr& newModel) {
  pushPublic(newModel, [&] {
    const Text style = old ? (old->extParams ? old->extParams->subDetailViewStyle : std::nullopt) : Text("flat");
    auto component = makeComponent(key("info_contentview_title"), "newsview", style);
    ext(*component).articleId = articleId;
    return component;
  });
}

void HVNavigationHelper::HVNavigationHelperPushToInfoReplyListViewWithInfoId(const Text& articleId,
                                                                             const Text& sourceType,
                                                                             const ComponentPtr& old,
                                                                             const ComponentPtr& newModel) {
  if (sourceType == "topic") return;
  pushPublic(newModel, [&] {
    auto component = makeComponent(key("info_replyview_title"), "newsReply", inheritedStyle(old));
    ext(*component).articleId = articleId;
    return component;
  });
}

void HVNavigationHelper::HVNAvigationHelperPushToReplyNoticeListView() {
  HVNAvigationHelperPushToNoticeListViewType("replyList", HVLocalizedString("msg_userlist_reply"));
}

void HVNavigationHelper::HVNAvigationHelperPushToAtNoticeListView() {
  HVNAvigationHelperPushToNoticeListViewType("atList", HVLocalizedString("msg_userlist_at"));
}

void HVNavigationHelper::HVNAvigationHelperPushToFriendNoticeListView() {
  HVNAvigationHelperPushToNoticeListViewType("newFirendList", HVLocalizedString("msg_userlist_friend"));
}

void HVNavigationHelper::HVNAvigationHelperPushToNoticeListViewType(const std::string& type, const std::string& title) {
  pushPublic(makeComponent(title, type, "flat"), nullptr);
}

void HVNavigationHelper::HVNavigationHelperPushToMsgUserList(const ComponentPtr& newModel) {
  pushPublic(newModel, [] { return makeComponent(key("navigation_message"), "messagelist"); });
}

void HVNavigationHelper::HVNavigationHelperPushToChatRoomWithUid(const std::string& uid, const Text& userName,
                                                                 bool animated) {
  route::ChatRoom args;
  args.pmModel.fromUid = uid;
  if (userName) args.pmModel.name = boost::json::value(*userName);
  pushTarget("HVMsgChatRoomViewController", args, uid, animated);
}

void HVNavigationHelper::HVNavigationHelperPushToSystemSettingWithConmentModel(const ComponentPtr&,
                                                                               const ComponentPtr& newModel) {
  pushPublic(newModel, [] { return makeComponent(std::nullopt, "setting"); });
}

void HVNavigationHelper::HVNavigationHelperPushToChangeUserPassWordWithConmentModel(const ComponentPtr&,
                                                                                    const ComponentPtr& newModel) {
  pushPublic(newModel, [] { return makeComponent(key("system_set_change_code"), "changePassword"); });
}

void HVNavigationHelper::HVNavigationHelperPushToReportingUserWithId(const Text& id, int idType) {
  const char* titleKey = idType == 1 ? "report_view_thread" : idType == 0 ? "report_view_user" : "report_view_post";
  pushPublic(makeComponent(key(titleKey), "report", std::to_string(idType)), nullptr,
             [&](HVComponentViewBaseModel& element) { element.uid = id; });
}

void HVNavigationHelper::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(bool notLoadWeb) {
  pushPublic(makeComponent(key("scan_qrcode_title"), "scan"), nullptr,
             [notLoadWeb](HVComponentViewBaseModel& element) { element.QRScanEndNotLoadWeb = notLoadWeb; });
}

void HVNavigationHelper::HVNavigationHelperPushToInviteComponentModel(const ComponentPtr& newModel) {
  pushPublic(newModel, [] { return makeComponent(key("invite_activity_inviteactivity"), "invite"); });
}

void HVNavigationHelper::HVNavigationHelperPushToMyAward(const Text& topicId) {
  auto component = makeComponent(key("invite_activity_myaward"), "award");
  ext(*component).topicId = topicId;
  pushPublic(component, nullptr);
}

void HVNavigationHelper::HVNavigationHelperPushToInviteFaceToFace(const ComponentPtr& newModel) {
  pushPublic(newModel, [] { return makeComponent(key("invite_activity_faceinvite"), "faceToface"); });
}

void HVNavigationHelper::HVNavigationHelperPushToAbout(const ComponentPtr& newModel) {
  pushPublic(newModel, [] { return makeComponent(key("about_about"), "about"); });
}

void HVNavigationHelper::HVNavigationHelperPushToFastPublishWith(const ComponentPtr& component, int publishType) {
  if (cheakNeedLogin()) return;
  afterDraftCheck([component, publishType](bool immediate) { compose(component, publishType, immediate); });
}

void HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(const Text& boardId, const Text& classifeidTopId,
                                                                    int publishType) {
  afterDraftCheck([boardId, classifeidTopId, publishType](bool) {
    route::Publish args;
    args.boardId = boardId;
    args.topTitle = key("sendTopic_send");
    args.classifeidTopId = classifeidTopId;
    args.publishType = publishType;
    args.isShowTopicTitle = true;
    pushTarget("NewPublishViewController", args, std::to_string(publishType));
  });
}

void HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(const Text& boardId, const Text& topicId,
                                                                    const Text& toReplyId, bool useQuote) {
  route::Publish args;
  args.topicId = topicId;
  args.boardId = boardId;
  args.toReplyId = toReplyId;
  args.useQuote = useQuote;
  args.topTitle = key("sendTopic_reply");
  args.publishType = 374;
  pushTarget("NewPublishViewController", args, "374");
}

void HVNavigationHelper::HVNavigationHelperPushToDraftPublishWith(
    const std::shared_ptr<HVPublishDraftModel>& draft) {
  route::Publish args;
  args.boardId = draft ? draft->boardId : std::nullopt;
  // The draft's topic kind is the form it was written in.
  args.classifeidTopId = draft ? draft->topId : std::nullopt;
  args.publishType = 373;
  args.draftModel = draft;
  args.isShowTopicTitle = true;
  pushTarget("NewPublishViewController", args, "373");
}

void HVNavigationHelper::HVNavigationHelperPushToDraftBox() { pushTarget("HVDraftBoxViewController", route::NoArgs{}); }

void HVNavigationHelper::HVNavigationHelperPushToWebAppAndNewModel(const ComponentPtr& component, const Text& appUrl) {
  ComponentPtr model = component;
  if (!model) {
    model = makeComponent(HVPackageInfo::displayName(), std::nullopt);
    model->extParams->redirect = appUrl;
  }
  route::WebView args;
  args.url = model->extParams && model->extParams->redirect ? *model->extParams->redirect : "";
  args.name = model->title;
  args.componentModel = model;
  pushTarget("HVWebViewController", args, args.url);
}

void HVNavigationHelper::HVNavigationHelperPushToWebViewWithUrl(const Text& url) { openUrlWithUrl(url); }

void HVNavigationHelper::HVNavigationHelperPushToWeatherViewControll() {
  auto controller = HVScreenRegistry::shared().makeController("TSLWeatherViewController", route::NoArgs{});
  HVAppGlobals::shared().whenNavigationReady(
      [controller](ui::NavigationController&) { presentOn(HVAppGlobals::shared().globalTabBar(), controller); });
}

void HVNavigationHelper::HVNavigationHelperPushToImagePreviewWithUrlArray(const std::vector<std::string>& urls,
                                                                          int position) {
  auto controller =
      HVScreenRegistry::shared().makeController("HVImagePreviewViewController", route::ImagePreview{urls, position});
  HVAppGlobals::shared().whenNavigationReady(
      [controller](ui::NavigationController& nav) { presentOn(&nav, controller); });
}

void HVNavigationHelper::HVNavigationHelperPushImageTextViewWithComponentModel(const ComponentPtr& component) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = component;
  pushPublic(element);
}

void HVNavigationHelper::HVNavigationHelperPushToModule(const ComponentPtr& component) {
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  const Text moduleIdText = component && component->extParams ? component->extParams->moduleId : std::nullopt;
  const auto module = config ? config->getModuleModelWithId(integerValue(moduleIdText)) : nullptr;
  const int moduleId = module ? module->moduleId : 0;
  const bool gated = config && (config->componentModuleWithId(moduleId, "userinfo") ||
                                config->componentModuleWithId(moduleId, "messagelist"));
  if (gated && cheakNeedLogin()) return;
  const Text type = module ? module->type : std::nullopt;
  const std::string detail = "module " + std::to_string(moduleId);
  if (type == "full") {
    const ComponentPtr first = module->componentList.empty() ? nullptr : module->componentList.front();
    const Text firstType = first ? first->type : std::nullopt;
    if (firstType == "userinfo") {
      if (cheakNeedLogin()) return;
      pushTarget("HVUserCentViewController", route::UserCent{currentUid(), first->style, nullptr, module, true},
                 detail);
      return;
    }
    if (firstType == "webapp") {
      route::WebView args;
      args.url = first->extParams && first->extParams->redirect ? *first->extParams->redirect : "";
      args.name = first->title;
      args.componentModel = first;
      args.configModel = module;
      args.needBackBtn = true;
      pushTarget("HVWebViewController", args, detail);
      return;
    }
    pushTarget("HVFullPageViewController", route::Module{module, true}, detail);
    return;
  }
  pushTarget(moduleContainer(type), route::Module{module, true}, detail);
}

void HVNavigationHelper::HVNavigationHelperPushToSearch(const ComponentPtr& component) {
  if (component && isEmpty(component->title)) component->title = key("topbar_title_search");
  HVNavigationHelperPushImageTextViewWithComponentModel(component);
}

void HVNavigationHelper::HVNavigationHelperPushToDiscover(const ComponentPtr& component) {
  if (component && isEmpty(component->title)) component->title = key("module_name_discover");
  HVNavigationHelperPushImageTextViewWithComponentModel(component);
}

void HVNavigationHelper::HVNavigationHelperPushToZorvikLiveListAndModel(const ComponentPtr& component) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = component ? component : std::make_shared<HVComponentModel>();
  element->model->type = "livelist";
  pushPublic(element);
}

void HVNavigationHelper::HVNavigationHelperPushToZorvikLiveWithVideoId(const std::string& videoId) {
  pushTarget("ZVPlayViewController", route::LiveVideo{videoId}, videoId);
}

}  // namespace hv
