/*
 * Reads a thread template's id and url from one JSON entry, each independently optional.
 */
#include "api/HVThreadTemplateModel.h"

#include "core/HVJson.h"

namespace hv {

HVThreadTemplateModel HVThreadTemplateModel::fromDic(const json::value& entry) {
  return {textIfPresent(hv_getObjectForKey(entry, "id")), textIfPresent(hv_getObjectForKey(entry, "url"))};
}

}  // namespace hv
