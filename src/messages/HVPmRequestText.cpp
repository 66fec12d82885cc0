/*
 * Builds message-centre requests as Boost.JSON objects and returns them as formatted text. The
 * entries for a conversation request are made one by one with entry and then wrapped together by
 * pmlist, while send and deleteConversation each give a complete text.
 */
#include "messages/HVPmRequestText.h"

#include "core/HVJson.h"
#include "core/HVStringHelpers.h"

namespace hv {

boost::json::object HVPmRequestText::entry(const std::string& fromUid, const std::optional<boost::json::value>& plid,
                                           const std::optional<boost::json::value>& pmid,
                                           const std::optional<Cached>& cached, const char* anchorKey,
                                           const std::optional<std::string>& anchor) {
  boost::json::object entry{{"fromUid", fromUid}};
  hv_setObject(entry, plid, "plid");
  hv_setObject(entry, pmid, "pmid");
  // Without a cache the zeros are JSON numbers, whereas a cached count below is written as a
  // string.
  if (!cached) {
    entry["cacheCount"] = 0;
    entry[anchorKey] = 0;
    return entry;
  }
  entry["cacheCount"] = cached->count;
  hv_setObject(entry, anchor, anchorKey);
  return entry;
}

// Takes the entries by value and moves them out, so a caller can move its vector in and avoid
// copies. No entries gives an empty "pmInfos" array.
std::string HVPmRequestText::pmlist(std::vector<boost::json::object> entries) {
  boost::json::array infos;
  for (auto& entry : entries) infos.push_back(std::move(entry));
  // The doubled braces matter: Boost.JSON reads a list of string-and-value pairs as an object, so
  // "body" becomes an object holding "pmInfos".
  return prettyJson(boost::json::object{{"body", {{"pmInfos", std::move(infos)}}}});
}

std::string HVPmRequestText::send(const HVMsgModel& msg) {
  // A missing type counts as text, so its content is escaped below, as is that of any type other
  // than image or audio.
  const std::string type = msg.type ? textOf(&*msg.type) : "text";
  const std::string content = msg.content ? textOf(&*msg.content) : "";
  // The recipient is read from fromUid, so the message passed in must hold the partner's id there.
  boost::json::object text{{"action", "send"}, {"toUid", msg.fromUid}};
  hv_setObject(text, msg.plid, "plid");
  hv_setObject(text, msg.pmid, "pmid");
  text["msg"] = {{"type", type},
                 {"content", type == "image" || type == "audio" ? content : stringByURLEncodingStringParameter(content)}};
  return prettyJson(text);
}

std::string HVPmRequestText::deleteConversation(const std::string& plid) {
  return prettyJson(boost::json::object{{"action", "delplid"}, {"plid", plid}});
}

}  // namespace hv
