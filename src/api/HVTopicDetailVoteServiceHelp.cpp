/*
 * Sends one poll ballot and returns the server's answer as a base model. The topic and chosen
 * options come from the object, while the forum id is looked up in the app's settings at the time
 * of the call. Nothing records that a vote was made, so calling doVote again sends another.
 */
#include "api/HVTopicDetailVoteServiceHelp.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/VIDAZ_Data.h"

namespace hv {

namespace {
constexpr std::int32_t kVoteCode = 104;
}

HVTopicDetailVoteServiceHelp::HVTopicDetailVoteServiceHelp(std::optional<std::string> boardId, std::string topicId,
                                                           std::string options)
    : boardId(std::move(boardId)), topicId(std::move(topicId)), options(std::move(options)) {}

std::shared_ptr<HVBaseModel> HVTopicDetailVoteServiceHelp::doVote() const {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  if (boardId) body["boardId"] = *boardId;
  body["tid"] = topicId;
  body["options"] = options;
  const json::value settings(VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic());
  // Without a forum id in the settings the ballot is still sent, just without that field.
  if (auto forumId = textIfPresent(hv_getObjectForKey(settings, "forumId"))) body["forumId"] = *forumId;
  // A ballot is a write: a time-out is not repeated, so one ballot never counts twice.
  const json::value reply(HVHttpRequest::requestURLWithPath(kVoteCode, body, 30, 0));
  auto model = std::make_shared<HVBaseModel>();
  model->parseBaseDateWithDic(&reply);
  return model;
}

}  // namespace hv
