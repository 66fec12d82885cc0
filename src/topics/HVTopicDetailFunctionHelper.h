#pragma once
// Actions that topic rows and topic page cells start. The like of a list card runs on the shared queue and
// reports back on the main thread while the helper is alive.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/HVBaseModel.h"
#include "core/HVOwner.h"

namespace hv {

class HVTopicDetailFunctionHelper {
 public:
  using CompleBlock = std::function<void(const HVBaseModel&)>;

  // Sends the like (code 29) at once. A success calls `complete` with the reply; a failure toasts its text for
  // 1 second. `ended` runs after either (the card turns its button back on). Dropping the helper forgets both
  // (the like itself still goes out).
  static std::shared_ptr<HVTopicDetailFunctionHelper> initDoSupportWithMainTopicId(std::string topicId,
                                                                                   std::optional<std::string> replyId,
                                                                                   std::string type,
                                                                                   CompleBlock complete,
                                                                                   std::function<void()> ended = {});

  bool isRunning() const { return running_; }

 private:
  HVTopicDetailFunctionHelper() = default;
  void finish(const std::shared_ptr<HVBaseModel>& model);

  CompleBlock complete_;
  std::function<void()> ended_;
  bool running_ = false;
  HVOwner owner_;
};

}  // namespace hv
