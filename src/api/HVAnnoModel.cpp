/*
 * Builds an announcement row from one JSON element, with each field but the title left optional.
 */
#include "api/HVAnnoModel.h"

#include "core/HVJson.h"

namespace hv {

std::shared_ptr<HVAnnoModel> HVAnnoModel::fromDic(const json::value& element) {
  auto model = std::make_shared<HVAnnoModel>();
  model->announceId = textIfPresent(hv_getObjectForKey(element, "announce_id"));
  model->author = textIfPresent(hv_getObjectForKey(element, "author"));
  model->startDate = textIfPresent(hv_getObjectForKey(element, "start_date"));
  // The prefix goes on unconditionally, so the title is never empty: "A" becomes "【公告】A".
  model->title = "【公告】" + textOf(hv_getObjectForKey(element, "title"));
  model->redirect = textIfPresent(hv_getObjectForKey(element, "redirect"));
  return model;
}

}  // namespace hv
