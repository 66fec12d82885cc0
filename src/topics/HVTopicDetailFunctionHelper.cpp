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
  // The like is sent even when the card goes away meanwhile; only the report is dropped.
  auto op = HVInvocationOperation::create(
      helper->owner_, [service] { return service->doSupport(); },
      [self = helper.get()](std::shared_ptr<HVBaseModel> model) { self->finish(model); });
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
