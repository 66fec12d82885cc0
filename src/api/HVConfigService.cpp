#include "api/HVConfigService.h"

#include "api/HVConfigConstants.h"
#include "api/HVReplyCache.h"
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

// The data a parse works on: the reply when it is usable, else the last cached reply of
// the same entry, which may be nothing.
class ReplyOrCache {
 public:
  ReplyOrCache(const json::value* reply, HVReplySource replySource, int dataType, const std::optional<std::string>& key)
      : reply_(reply), fromReply_(isUsable(reply)), source_(fromReply_ ? replySource : HVReplySource::stored) {
    if (!fromReply_) cached_ = HVReplyCache::read(dataType, key);
  }
  ReplyOrCache(const ReplyOrCache&) = delete;
  ReplyOrCache& operator=(const ReplyOrCache&) = delete;

  const json::value* data() const { return fromReply_ ? reply_ : (cached_ ? &*cached_ : nullptr); }
  HVReplySource source() const { return source_; }
  bool isLive() const { return source_ == HVReplySource::live; }

 private:
  const json::value* reply_;
  bool fromReply_;
  HVReplySource source_;
  std::optional<json::value> cached_;
};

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
  return parseDateWith(&*layout, false, HVReplySource::stored);
}

std::shared_ptr<HVConfigModel> HVConfigService::parseDateWith(const json::value* reply, bool isSaveCache,
                                                              HVReplySource replySource) {
  const ReplyOrCache source(reply, replySource, kLayoutCacheType, std::nullopt);
  const json::value* data = source.data();
  auto model = std::make_shared<HVConfigModel>();
  model->parseBaseDateWithDic(data, source.source());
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
  if (isSaveCache && source.isLive() && hasModules) HVReplyCache::save(*data, kLayoutCacheType, std::nullopt);
  return model;
}

std::optional<HVComponentList> HVConfigService::getCustomModel(const std::string& moduleId, bool isCache) {
  if (isCache) {
    const auto cached = HVReplyCache::read(kCustomPageCacheType, moduleId);
    return parseDateWith(cached ? &*cached : nullptr, moduleId, HVReplySource::stored);
  }
  const json::value reply(requestCustomInfo(moduleId));
  return parseDateWith(&reply, moduleId);
}

std::optional<HVComponentList> HVConfigService::parseDateWith(const json::value* reply, const std::string& moduleId,
                                                              HVReplySource replySource) {
  const ReplyOrCache source(reply, replySource, kCustomPageCacheType, moduleId);
  const json::value* data = source.data();
  HVConfigModel envelope;
  envelope.parseBaseDateWithDic(data, source.source());
  if (!envelope.rs) return std::nullopt;
  // Unlike the layout, a page whose blocks have the wrong kind gives nothing rather than a crash.
  auto components = getComponentListWithLayout(
      hv_getObjectForKey(hv_getObjectForKey(hv_getObjectForKey(data, "body"), "module"), "componentList"));
  if (components && source.isLive()) HVReplyCache::save(*data, kCustomPageCacheType, moduleId);
  return components;
}

std::optional<HVComponentList> HVConfigService::getComponentListWithLayout(const json::value* list) {
  return parser_.componentList(list);
}

}  // namespace hv
