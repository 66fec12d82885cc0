/*
 * Declares the app's routes as static functions, so callers share one navigation stack and one
 * draft check and never hold a helper object. A caller passes loose ids, titles and component
 * models, and the arguments end up in a target such as those in HVRouteTargets.h, with push as the
 * common last step. The routes return nothing, and one asked for early runs later, so a return
 * does not prove that a screen is showing. Several neighbouring parameters have the same type, and
 * their order changes between routes, so a swapped pair still compiles.
 */
#pragma once
// The one place the app opens a screen by name: each route builds what its target needs and pushes it on the
// app's navigation stack (HVAppGlobals); a route asked for before that stack exists runs once it does. Targets
// resolve through HVScreenRegistry. Main thread only.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVBoardListTableItem.h"
#include "api/HVComponentModel.h"
#include "framework/HVRouteTargets.h"

namespace ui {
// A forward declaration is enough because push only names the type inside a shared_ptr. A caller
// that passes a derived controller needs that class's full definition for the pointer conversion.
class ViewController;
}

namespace hv {

using Text = std::optional<std::string>;
using ComponentPtr = std::shared_ptr<HVComponentModel>;

// Text keeps "no value" (std::nullopt) apart from an empty string, so pass std::nullopt for an
// absent id or title. A null char pointer would go to the std::string constructor instead, which
// does not accept one.
class HVNavigationHelper {
 public:
  // Whether an unsent draft prompt took over (it then calls the continuation with the member's answer; 0 goes
  // on to compose). The composer's draft store installs it; without one there is never a prompt.
  using DraftCheck = std::function<bool(std::function<void(int)> continuation)>;
  // The check serves the whole app rather than one screen. It is taken by value, so whatever its
  // callable captures must stay valid for as long as it is installed. Its continuation is also a
  // value, which lets a prompt keep it until the member has answered.
  static void setDraftCheck(DraftCheck check);

  // The login gate: false when a member is logged in; otherwise opens the login page and answers true.
  static bool cheakNeedLogin();
  // Returns nothing, so a caller that must stop when no member is logged in needs the answer of
  // cheakNeedLogin, where true means the login page took over.
  static void HVNavigationHelperPushToLoginPage();

  // Accounts and sign-up.
  static void HVNavigationHelperPushToRegistPageWithMobileDic(const std::optional<boost::json::object>& mobileDic);
  static void HVNavigationHelperPushToMobileTestPageIsLogin(bool isLogin);
  static void HVNavigationHelperPushToExotericTerraceLoginPage();
  // Carries no data because the target, HVRegistCompleteViewController, is made from
  // route::NoArgs.
  static void HVNavigationHelperPushToRegistCompleteView();
  // This route and the two bind routes after it take the same three texts. openId comes before
  // oauthToken, and nothing in the types catches a swap. isQQ is optional text rather than a bool,
  // so it can also be absent.
  static void HVNavigationHelperPushToPlatformProfileWithOpenID(const Text& openId, const Text& oauthToken,
                                                                const Text& isQQ);
  static void HVNavigationHelperBindToPlatformLoginWithOpenID(const Text& openId, const Text& oauthToken,
                                                              const Text& isQQ);
  static void HVNavigationHelperBindFromWebWithOpenID(const Text& openId, const Text& oauthToken, const Text& isQQ);
  static void HVNavigationHelperPushToWebChangeUserInfoWithUrl(const Text& url);
  static void HVNavigationHelperWriteProfileCompleted();

  // Users.
  static void HVNavigationHelperPushToUserCentWithUid(const Text& uid);
  // The overload is picked by argument count. route::UserCent allows for both: its element stays
  // empty when the controller is made from the user id and style alone.
  static void HVNavigationHelperPushToUserCentWithUid(const Text& uid, const ComponentPtr& newModel);
  // Email comes first, then sex, the same order as the fields of route::UserSetting. Both stay
  // optional there, so an absent value need not become an empty string.
  static void HVNavigationHelperPushToChangeUserInfoWithUmail(const Text& email, const Text& sex);
  // Both arrays have the same JSON type, so only their position tells the profile entries from the
  // credit entries.
  static void HVNavigationHelperPushToUserProfileWithUid(const Text& uid, const boost::json::array& profielArr,
                                                         const boost::json::array& creditArr);
  static void HVNavigationHelperPushToUserCentTopicListWithConmentModel(const ComponentPtr& component, const Text& uid,
                                                                        int type, const Text& title);
  // The capital A in HVNAvigation is part of the name here and in several routes below. A search
  // for the usual spelling misses them unless it ignores case.
  static void HVNAvigationHelperPushToUserListViewWithUid(const Text& uid, int userListType,
                                                          const ComponentPtr& component);
  // In this run of user lists the old component comes before the new one. Both are ComponentPtr,
  // so keep to that order when adding a route or copying a call.
  static void HVNAvigationHelperPushToFriendListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                            const ComponentPtr& newModel);
  static void HVNAvigationHelperPushToFansListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                          const ComponentPtr& newModel);
  static void HVNAvigationHelperPushToFocusListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                           const ComponentPtr& newModel);
  static void HVNAvigationHelperPushToAlbumListViewWithUid(const Text& uid, const ComponentPtr& old,
                                                           const ComponentPtr& newModel);
  // albumId follows uid and has the same type. Exchanging them compiles but asks for another user
  // and album.
  static void HVNAvigationHelperPushToPhotoListViewWithUid(const Text& uid, const Text& albumId,
                                                           const ComponentPtr& old, const ComponentPtr& newModel);
  static void HVNAvigationHelperPushToPeripheryTopicListViewConmentModel(const ComponentPtr& old,
                                                                         const ComponentPtr& newModel);

  // Forum and portal.
  static void HVNavigationHelperPushToTopicListComplexWith(const HVBoardListTableItem& board, const ComponentPtr& old,
                                                           const ComponentPtr& newModel);
  // The new model comes first here and the old one second, the reverse of the complex topic list
  // route above. Check the order when changing a call from one to the other.
  static void HVNavigationHelperPushToTopicListAndNewModel(const ComponentPtr& newModel, const ComponentPtr& old,
                                                           const Text& boardId);
  static void HVNavigationHelperPushToAnnouncementNewModel(const ComponentPtr& newModel, const Text& annoId);
  static void HVNavigationHelperPushToBoardListAndNewModel(const ComponentPtr& newModel, const Text& boardId);
  static void HVNavigationHelperPushToNewsListAndNewModel(const ComponentPtr& newModel, const Text& moduleId);
  // The ids, board name and replyed flag correspond to the first fields and isReplyed of
  // route::TopicContent. That target's style and titleStyle have no parameter of their own here.
  // The current component precedes old, unlike in the article routes below.
  static void HVNavigationHelperPushToTopicContentViewControllerWithBoardId(const Text& boardId, const Text& topicId,
                                                                            const Text& boardName, bool replyed,
                                                                            const ComponentPtr& component,
                                                                            const ComponentPtr& old);
  static void HVNavigationHelperPushToInfoContentViewWithInfoId(const Text& articleId, const ComponentPtr& old,
                                                                const ComponentPtr& newModel);
  // sourceType sits between the article id and the two models, so a call copied from the article
  // content route needs it inserted in second place.
  static void HVNavigationHelperPushToInfoReplyListViewWithInfoId(const Text& articleId, const Text& sourceType,
                                                                  const ComponentPtr& old,
                                                                  const ComponentPtr& newModel);

  // Notices and private messages.
  static void HVNAvigationHelperPushToReplyNoticeListView();
  static void HVNAvigationHelperPushToAtNoticeListView();
  static void HVNAvigationHelperPushToFriendNoticeListView();
  static void HVNAvigationHelperPushToNoticeListViewType(const std::string& type, const std::string& title);
  static void HVNavigationHelperPushToMsgUserList(const ComponentPtr& newModel);
  // uid is a plain string and must be supplied, while userName may be absent. The caller also
  // chooses the animation here, which push would otherwise default to true.
  static void HVNavigationHelperPushToChatRoomWithUid(const std::string& uid, const Text& userName, bool animated);

  // Tools and settings.
  static void HVNavigationHelperPushToSystemSettingWithConmentModel(const ComponentPtr& old,
                                                                    const ComponentPtr& newModel);
  static void HVNavigationHelperPushToChangeUserPassWordWithConmentModel(const ComponentPtr& old,
                                                                         const ComponentPtr& newModel);
  static void HVNavigationHelperPushToReportingUserWithId(const Text& id, int idType);
  static void HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(bool notLoadWeb);
  static void HVNavigationHelperPushToInviteComponentModel(const ComponentPtr& newModel);
  static void HVNavigationHelperPushToMyAward(const Text& topicId);
  static void HVNavigationHelperPushToInviteFaceToFace(const ComponentPtr& newModel);
  static void HVNavigationHelperPushToAbout(const ComponentPtr& newModel);

  // Publishing and drafts.
  static void HVNavigationHelperPushToFastPublishWith(const ComponentPtr& component, int publishType);
  // The two publish overloads differ by argument count. This one takes a publish type, an int like
  // route::Publish::publishType, where 371 is an album and 377 is voice. The second text is a
  // classification id here but a topic id in the other overload.
  static void HVNavigationHelperPushToPublishWithBoardId(const Text& boardId, const Text& classifeidTopId,
                                                         int publishType);
  // For replies: topicId names the topic and toReplyId the post being answered, with useQuote as a
  // separate choice. No publish type is passed.
  static void HVNavigationHelperPushToPublishWithBoardId(const Text& boardId, const Text& topicId,
                                                         const Text& toReplyId, bool useQuote);
  // The draft is shared, not copied, and route::Publish holds it by the same pointer type, so a
  // change made through one holder is visible to the others.
  static void HVNavigationHelperPushToDraftPublishWith(const std::shared_ptr<HVPublishDraftModel>& draft);
  static void HVNavigationHelperPushToDraftBox();

  // Web pages, weather and images.
  static void HVNavigationHelperPushToWebAppAndNewModel(const ComponentPtr& component, const Text& appUrl);
  // The url may be absent here, but route::WebView stores a plain string. That case has to be
  // settled before the target is built.
  static void HVNavigationHelperPushToWebViewWithUrl(const Text& url);
  static void HVNavigationHelperPushToWeatherViewControll();
  // position refers to an entry of this same list, so filtering or reordering urls before the call
  // means adjusting position too.
  static void HVNavigationHelperPushToImagePreviewWithUrlArray(const std::vector<std::string>& urls, int position);
  static void HVNavigationHelperPushImageTextViewWithComponentModel(const ComponentPtr& component);

  // Modules, search and discover.
  static void HVNavigationHelperPushToModule(const ComponentPtr& component);
  static void HVNavigationHelperPushToSearch(const ComponentPtr& component);
  static void HVNavigationHelperPushToDiscover(const ComponentPtr& component);

  // Live video.
  static void HVNavigationHelperPushToZorvikLiveListAndModel(const ComponentPtr& component);
  // The id is a plain string, as in route::LiveVideo, so this route has no way to express a
  // missing video.
  static void HVNavigationHelperPushToZorvikLiveWithVideoId(const std::string& videoId);

  // Pushes a made controller on the app's stack, now or once the stack exists.
  static void push(std::shared_ptr<ui::ViewController> controller, bool animated = true);
};

}  // namespace hv
