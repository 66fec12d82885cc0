#include "api/HVConfigService.h"

#include "api/HVConfigConstants.h"
#include "core/HVCache.h"
#include "core/HVGlobal.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {

namespace {

constexpr std::int32_t kLayoutCode = 27;
constexpr std::int32_t kCustomPageCode = 30;
constexpr int kLayoutCacheType = 5;
constexpr int kCustomPageCacheType = 7;
constexpr std::int32_t kDiscoverModuleId = -9999;

// A reply worth parsing: a non-empty object whose "rs" holds.
bool isUsable(const json::value* data) {
  return data && data->is_object() && !data->get_object().empty() && booleanOf(hv_getObjectForKey(data, "rs"));
}

std::optional<json::value> cachedReply(int dataType, const std::optional<std::string>& key) {
  auto cached = HVCache::getCacheWidthDataType(dataType, key);
  if (!cached) return std::nullopt;
  return json::value(std::move(*cached));
}

bool holdsDiscover(const HVConfigModel& model) {
  for (const auto& item : model.navigationModel->navigationItemList)
    if (!model.getComponentArrayWithId(item.moduleId, HVConfigComponentTypeDiscover).empty()) return true;
  return false;
}

// Sites that configure no discover page still get one, as the last tab.
void addDiscoverTab(HVConfigModel& model) {
  if (model.moduleList.empty() || holdsDiscover(model)) return;
  const std::string title = HVLocalizedString("module_name_discover");
  model.navigationModel->navigationItemList.push_back({kDiscoverModuleId, title, "fr_forum_main_bar_button5"});
  auto component = std::make_shared<HVComponentModel>();
  component->type = std::string(HVConfigComponentTypeDiscover);
  auto module = std::make_shared<HVModuleModel>();
  module->type = std::string(HVConfigModuleTypeFull);
  module->title = title;
  module->moduleId = kDiscoverModuleId;
  module->componentList.push_back(std::move(component));
  model.moduleList.push_back(std::move(module));
}

}  // namespace

double HVConfigService::layoutTimeOut() {
  return HVCache::getCacheWidthDataType(kLayoutCacheType, std::nullopt) ? 2.0 : 5.0;
}

json::object HVConfigService::requestConfigInfo() {
  return HVHttpRequest::requestURLWithPath(kLayoutCode, HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody(),
                                           layoutTimeOut(), 0);
}

json::object HVConfigService::requestCustomInfo(const std::string& moduleId) {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["moduleId"] = moduleId;
  return HVHttpRequest::requestURLWithPath(kCustomPageCode, body, 20, 1);
}

std::shared_ptr<HVConfigModel> HVConfigService::getConfigModel() {
  const json::value reply(requestConfigInfo());
  return parseDateWith(&reply, true);
}

std::shared_ptr<HVConfigModel> HVConfigService::getLocalConfigModel() {
  const auto layout = HVResources::readJson("config.json");
  if (!layout || !layout->is_object()) return nullptr;
  return parseDateWith(&*layout, false);
}

std::shared_ptr<HVConfigModel> HVConfigService::parseDateWith(const json::value* data, bool isSaveCache) {
  std::optional<json::value> cached;
  const bool fromReply = isUsable(data);
  if (!fromReply) {
    cached = cachedReply(kLayoutCacheType, std::nullopt);
    data = cached ? &*cached : nullptr;
  }
  auto model = std::make_shared<HVConfigModel>();
  model->parseBaseDateWithDic(data);
  if (!model->rs) return model;
  // A value of the wrong kind anywhere drops the whole tree: the envelope alone is returned.
  auto layout = parser_.layout(hv_getObjectForKey(data, "body"));
  if (!layout) return model;
  const bool hasModules = !layout->modules.empty();
  model->navigationModel = std::move(layout->navigation);
  model->moduleList = std::move(layout->modules);
  addDiscoverTab(*model);
  model->isShowMessagelist = parser_.messageListFlag();
  // Only a reply with modules may replace the cached layout: a good layout must survive a
  // bad answer, since it is what the next start without network shows.
  if (isSaveCache && fromReply && hasModules) HVCache::saveCacheWithData(&data->get_object(), kLayoutCacheType, std::nullopt);
  return model;
}

std::optional<HVComponentList> HVConfigService::getCustomModel(const std::string& moduleId, bool isCache) {
  if (isCache) {
    const auto cached = cachedReply(kCustomPageCacheType, moduleId);
    return parseDateWith(cached ? &*cached : nullptr, moduleId);
  }
  const json::value reply(requestCustomInfo(moduleId));
  return parseDateWith(&reply, moduleId);
}

std::optional<HVComponentList> HVConfigService::parseDateWith(const json::value* reply, const std::string& moduleId) {
  std::optional<json::value> cached;
  const bool fromReply = isUsable(reply);
  if (!fromReply) {
    cached = cachedReply(kCustomPageCacheType, moduleId);
    reply = cached ? &*cached : nullptr;
  }
  HVConfigModel envelope;
  envelope.parseBaseDateWithDic(reply);
  if (!envelope.rs) return std::nullopt;
  auto components = getComponentListWithLayout(
      hv_getObjectForKey(hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "module"), "componentList"));
  if (components && fromReply) HVCache::saveCacheWithData(&reply->get_object(), kCustomPageCacheType, moduleId);
  return components;
}

std::optional<HVComponentList> HVConfigService::getComponentListWithLayout(const json::value* list) {
  return parser_.componentList(list);
}

}  // namespace hv
