#pragma once
#include "api/HVExtParamsFastpostForumModel.h"
#include "api/HVExtParamsStyleHeaderModel.h"

#include <boost/json/object.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// Extra parameters of a component. A component whose reply carried no parameters keeps
// every initial value below (no defaults, no inherited styles).
struct HVExtParamsModel {
  std::string padding;
  std::string newsModuleId;  // module id of a portal list
  std::optional<std::string> moduleId;
  std::optional<std::string> forumId;
  std::optional<std::string> topicId;
  std::optional<std::string> articleId;
  bool isShowForumIcon = false;
  bool isShowForumTwoCols = false;
  std::optional<std::string> redirect;
  bool isShowTopicTitle = false;
  std::optional<std::string> titlePosition;
  std::shared_ptr<HVExtParamsStyleHeaderModel> styleHeaderModel;
  std::vector<HVExtParamsFastpostForumModel> fastpostForumIds;
  std::optional<std::string> defaultTitle;
  bool isShowMessagelist = false;
  std::optional<std::string> filter;
  std::optional<std::string> orderby;
  std::optional<std::string> filterId;
  std::optional<std::string> order;  // sent by the topic list as its top-topic order
  int listTitleLength = 0;
  int listSummaryLength = 0;
  int listImagePosition = 0;
  std::optional<std::string> subListStyle;
  std::optional<std::string> subDetailViewStyle;
  boost::json::object mobileDic;  // set by the router for the registration page, never by the reply
};

}  // namespace hv
