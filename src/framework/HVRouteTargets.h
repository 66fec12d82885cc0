#pragma once
// The screens the router opens by controller name, with the arguments each is made from. A subsystem that
// builds one of them registers a maker for its name with HVScreenRegistry; until then the router shows a
// placeholder naming it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVExtParamsFastpostForumModel.h"
#include "api/HVModuleModel.h"
#include "api/HVPmModel.h"
#include "api/HVPublishDraftModel.h"
#include "framework/HVComponentViewBaseModel.h"

namespace hv::route {

// Targets made with no arguments: HVExotericTerraceViewController, HVRegistCompleteViewController,
// HVDraftBoxViewController, TSLWeatherViewController.
struct NoArgs {};

// HVUserCentViewController: initWithUserId:style: (element empty) or initWithUserId:style:andNewModel:.
struct UserCent {
  std::optional<std::string> userId;
  std::optional<std::string> style;
  std::shared_ptr<HVComponentViewBaseModel> element;
  std::shared_ptr<HVModuleModel> configModel;  // set when opened as a whole module
  bool needBackBtn = false;
};

// HVUserSettingViewController, then emailStr and sex.
struct UserSetting {
  std::optional<std::string> emailStr;
  std::optional<std::string> sex;
};

// HVTopicContentViewController: initWithBoardId:andTopicId:andBoardName:, then style, isReplyed, titleStyle.
struct TopicContent {
  std::optional<std::string> boardId;
  std::optional<std::string> topicId;
  std::optional<std::string> boardName;
  std::optional<std::string> style;
  bool isReplyed = false;
  std::optional<std::string> titleStyle;  // "noTitle" or none
};

// HVMsgChatRoomViewController: initWithPmModel:.
struct ChatRoom {
  HVPmModel pmModel;
};

// NewPublishViewController: the composer's initializer (delegate, user array, classified types and images are
// always empty from the router; only-topic-type is always off), then isShowTopicTitle, boardList, draftModel.
struct Publish {
  std::optional<std::string> topicId;
  std::optional<std::string> boardId;
  std::optional<std::string> toReplyId;
  bool useQuote = false;
  std::optional<std::string> topTitle;
  std::optional<std::string> classifeidTopId;
  int publishType = 0;  // 370 text, 371 album, 372 camera, 373 draft, 374 reply, 377 voice
  bool isShowTopicTitle = false;
  std::optional<std::vector<HVExtParamsFastpostForumModel>> boardList;  // none: not set
  std::shared_ptr<HVPublishDraftModel> draftModel;
};

// HVWebViewController: initWithUrl:name: (initWithUrl: when no name), then componentModel.
struct WebView {
  std::string url;
  std::optional<std::string> name;
  std::shared_ptr<HVComponentModel> componentModel;
  std::shared_ptr<HVModuleModel> configModel;  // set when opened as a whole module
  bool needBackBtn = false;
  bool siteOwned = false;  // the site's own page (same scheme, host and port), which may be sent the session
};

// HVImagePreviewViewController: initWithImageUrlArray:currentPosition:.
struct ImagePreview {
  std::vector<std::string> urls;
  int currentPosition = 0;
};

// ZVPlayViewController, then a video model with this id.
struct LiveVideo {
  std::string videoId;
};

// The module containers (HVFullPageViewController, HVCustomViewController, HVImageTextListViewController,
// HVSecondaryNavViewController): init, then needBackBtn and configModel.
struct Module {
  std::shared_ptr<HVModuleModel> configModel;
  bool needBackBtn = false;
};

}  // namespace hv::route
