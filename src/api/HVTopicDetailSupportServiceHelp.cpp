/*
 * Sends one like and returns the server's answer as a base model. The object stores only its
 * inputs, not the outcome, so each call to doSupport sends another request.
 */
#include "api/HVTopicDetailSupportServiceHelp.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"

namespace hv {

namespace {
constexpr std::int32_t kSupportCode = 29;
}

HVTopicDetailSupportServiceHelp::HVTopicDetailSupportServiceHelp(std::string topicId, std::optional<std::string> replyId,
                                                                 std::string type)
    : topicId(std::move(topicId)), replyId(std::move(replyId)), type(std::move(type)) {}

std::shared_ptr<HVBaseModel> HVTopicDetailSupportServiceHelp::doSupport() const {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["tid"] = topicId;
  // The field is left out entirely when there is no reply id, as when the topic itself is liked.
  if (replyId) body["pid"] = *replyId;
  body["type"] = type;
  // A like is a write: a time-out is not repeated, so one tap never counts twice.
  const boost::json::value reply(HVHttpRequest::requestURLWithPath(kSupportCode, body, 30, 0));
  auto model = std::make_shared<HVBaseModel>();
  model->parseBaseDateWithDic(&reply);
  return model;
}

}  // namespace hv
