#pragma once
#include "api/HVConfigModel.h"
#include "api/HVConfigTreeParser.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

// Fetches the site's layout and the component lists of custom pages, with their caches
// and the layout resource of the build as fallbacks. Synchronous: run it on the queue.
class HVConfigService {
 public:
  // Never null. The layout request, with the cached layout standing in when it fails.
  std::shared_ptr<HVConfigModel> getConfigModel();
  // The layout resource of the build; null when it is missing or not a JSON object.
  std::shared_ptr<HVConfigModel> getLocalConfigModel();
  // The blocks of one custom page, from its cached reply or from the site; nothing when
  // neither gives a usable list.
  std::optional<HVComponentList> getCustomModel(const std::string& moduleId, bool isCache);

  // A stored reply (a cached copy, the layout resource) is read as data: its envelope acts on
  // nobody's session and it is never saved again.
  std::shared_ptr<HVConfigModel> parseDateWith(const boost::json::value* reply, bool isSaveCache,
                                               HVReplySource source = HVReplySource::live);
  std::optional<HVComponentList> parseDateWith(const boost::json::value* reply, const std::string& moduleId,
                                               HVReplySource source = HVReplySource::live);
  // Nothing when a value in the list has the wrong kind.
  std::optional<HVComponentList> getComponentListWithLayout(const boost::json::value* list);

  boost::json::object requestConfigInfo();
  boost::json::object requestCustomInfo(const std::string& moduleId);

  // Start-up waits on the layout, so it gives up sooner when a cached layout can stand in.
  static double layoutTimeOut();

 private:
  HVConfigTreeParser parser_;
};

}  // namespace hv
