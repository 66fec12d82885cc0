#include "topics/HVTopicDetailFunctionHelper.h"

#include "api/HVTopicDetailSupportServiceHelp.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "platform/Toast.h"

namespace hv {

std::shared_ptr<HVTopicDetailFunctionHelper> HVTopicDetailFunctionHelper::initDoSupportWithMainTopicId(
    std::string topicId, std::optional<std::string> replyId, std::string type, CompleBlock complete,
    std::function<void()> ended) {
  std::shared_ptr<HVTopicDetailFunctionHelper> helper(new HVTopicDetailFunctionHelper());
  helper->complete_ = std::move(complete);
  helper->ended_ = std::move(ended);
  helper->running_ = true;
  auto service =
      std::make_shared<HVTopicDetailSupportServiceHelp>(std::move(topicId), std::move(replyId), std::move(type));
  std::weak_ptr<HVTopicDetailFunctionHelper> weak = helper;
  auto op = HVInvocationOperation::create<HVTopicDetailSupportServiceHelp, HVBaseModel>(
      service, [service](HVTopicDetailSupportServiceHelp& s) { return s.doSupport(); },
      [weak, service](std::shared_ptr<HVBaseModel> model) {
        if (auto self = weak.lock()) self->finish(model);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
  return helper;
}

void HVTopicDetailFunctionHelper::finish(const std::shared_ptr<HVBaseModel>& model) {
  running_ = false;
  if (model && model->rs) {
    if (complete_) complete_(*model);
  } else if (model && model->errorInfo) {
    ui::Toast::show(*model->errorInfo, 1.0);
  }
  if (ended_) ended_();
}

}  // namespace hv
