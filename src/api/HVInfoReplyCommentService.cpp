/*
 * Packs one comment into a single request that is sent without retries, and returns the reply's
 * envelope as a list model; no comments are added to its list here.
 */
#include "api/HVInfoReplyCommentService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kCommentCode = 25;
}

std::shared_ptr<HVInfoReplyListModel> HVInfoReplyCommentService::sendInfoReplyCommentWithID(
    const std::string& id, const std::string& idType, const std::string& action, const boost::json::array& content,
    const std::string& quoteCommentId) {
  // The segments stay a nested array beside the text fields. An empty quoteCommentId is still
  // sent, which marks a comment that answers no other.
  boost::json::object json{
      {"id", id}, {"idType", idType}, {"quoteCommentId", quoteCommentId}, {"content", content}, {"action", action}};
  auto body = HVServiceSupport::commonBody();
  body["json"] = prettyJson(json);
  // A repeated comment would appear twice under the article.
  return HVServiceSupport::envelope<HVInfoReplyListModel>(
      HVServiceSupport::request(kCommentCode, body, HVRetry::Never));
}

}  // namespace hv
