#pragma once
#include "api/HVComponentModel.h"
#include "api/HVModuleModel.h"
#include "api/HVNavigationModel.h"

#include <boost/json/value.hpp>

#include <atomic>
#include <memory>
#include <optional>

namespace hv {

// Builds the configuration tree from reply values. A structural value of the wrong kind
// (a list element that is not an object, a list given as anything but a list, a null
// module id) makes the whole call give nothing, so the caller can drop the tree instead
// of keeping half of it.
class HVConfigTreeParser {
 public:
  struct Layout {
    std::shared_ptr<HVNavigationModel> navigation;
    HVModuleList modules;
  };

  // `body` of a layout reply.
  std::optional<Layout> layout(const boost::json::value* body);
  // A list of component objects; absent gives an empty list.
  std::optional<HVComponentList> componentList(const boost::json::value* list);
  // Raised, never lowered, by any parsed component whose extra parameters ask for the
  // message list.
  bool messageListFlag() const { return messageList_.load(); }

 private:
  std::optional<std::shared_ptr<HVNavigationModel>> navigation(const boost::json::value* navigation);
  std::optional<HVModuleList> modules(const boost::json::value* list);
  std::optional<std::shared_ptr<HVModuleModel>> module(const boost::json::value& element);
  std::optional<std::shared_ptr<HVComponentModel>> component(const boost::json::value& element);
  std::optional<std::shared_ptr<HVExtParamsModel>> extParams(const boost::json::value* ext,
                                                             const std::optional<std::string>& ownStyle);
  std::optional<std::shared_ptr<HVExtParamsStyleHeaderModel>> styleHeader(const boost::json::value* header);

  std::atomic<bool> messageList_{false};
};

}  // namespace hv
