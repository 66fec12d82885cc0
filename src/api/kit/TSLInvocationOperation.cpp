/*
 * Carries a call's result to the main thread in a posted task that holds its own sender and data
 * and a weak delegate, and so does not need the operation to live on.
 */
#include "api/kit/TSLInvocationOperation.h"

#include "core/MainThread.h"

namespace hv {

TSLInvocationOperation::TSLInvocationOperation(Call call, std::string sender,
                                               std::weak_ptr<TSLInvocationOperationDelegate> delegate)
    : call_(std::move(call)), sender_(std::move(sender)), delegate_(std::move(delegate)) {}

void TSLInvocationOperation::main() {
  if (isCancelled()) return;
  std::any data;
  if (call_) {
    try {
      data = call_(sender_);
    } catch (const std::exception&) {
      data.reset();  // a failed call delivers nothing, like a failed request
    }
  }
  // Cancellation is checked again because it may come while the call runs.
  if (isCancelled() || delegate_.expired()) return;
  MainThread::instance().post([delegate = delegate_, sender = sender_, data = std::move(data)] {
    // After a failed call, or with no call set, data is an empty any, so the delegate must check
    // it before casting.
    if (const auto alive = delegate.lock()) alive->completionWithType(sender, data);
  });
}

}  // namespace hv
