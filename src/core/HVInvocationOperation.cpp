#include "core/HVInvocationOperation.h"

#include "core/MainThread.h"

namespace hv {

void HVInvocationOperation::main() {
  if (isCancelled()) return;
  auto result = invoke();
  if (isCancelled() || !finish_) return;
  // The task holds the operation and the result until the finish block has run.
  MainThread::instance().post([self = shared_from_this(), result = std::move(result)] { self->finish_(result); });
}

std::shared_ptr<void> HVInvocationOperation::invoke() const {
  if (!call_) return nullptr;
  try {
    return call_();
  } catch (...) {
    // A service that throws produced no model; the finish block shows the usual failure.
    return nullptr;
  }
}

}  // namespace hv
