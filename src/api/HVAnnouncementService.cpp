/*
 * Requests one announcement by its id and copies the reply into a model. getAnnouncement sends the
 * request and hands the result to parseDateWith, which depends on nothing but that reply.
 */
#include "api/HVAnnouncementService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kAnnouncementCode = 84;
}

HVAnnouncementService::HVAnnouncementService(std::string annoID) : annoID(std::move(annoID)) {}

std::shared_ptr<HVAnnouncementModel> HVAnnouncementService::getAnnouncement() {
  auto body = HVServiceSupport::commonBody();
  HVServiceSupport::setText(body, annoID, "id");
  return parseDateWith(HVServiceSupport::request(kAnnouncementCode, body));
}

std::shared_ptr<HVAnnouncementModel> HVAnnouncementService::parseDateWith(const boost::json::value& reply) {
  auto model = HVServiceSupport::envelope<HVAnnouncementModel>(reply);
  // A failed reply returns with its envelope alone, so callers test rs before reading the fields.
  if (!model->rs) return model;
  // The "list" entry is read as a single map, not as an array; the text and the type sit one level
  // deeper, under "content".
  const auto* anno = hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "list");
  const auto* content = hv_getObjectForKey(anno, "content");
  model->author = asSent(hv_getObjectForKey(anno, "author"));
  model->starttime = asSent(hv_getObjectForKey(anno, "starttime"));
  model->endtime = asSent(hv_getObjectForKey(anno, "endtime"));
  model->title = asSent(hv_getObjectForKey(anno, "title"));
  model->icon = asSent(hv_getObjectForKey(anno, "icon"));
  model->infor = asSent(hv_getObjectForKey(content, "infor"));
  model->type = asSent(hv_getObjectForKey(content, "type"));
  return model;
}

}  // namespace hv
