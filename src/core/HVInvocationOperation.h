#pragma once
#include "core/HVOperation.h"

#include <functional>
#include <memory>

namespace hv {

// Calls one method of a target on a queue thread and hands the result to a finish block on
// the main thread. The target is held weakly: when it is gone the call is skipped and the
// finish block still runs, with nullptr. The method's argument, if any, travels in its closure.
class HVInvocationOperation : public HVOperation, public std::enable_shared_from_this<HVInvocationOperation> {
 public:
  template <class T, class R>
  static std::shared_ptr<HVInvocationOperation> create(std::weak_ptr<T> target,
                                                       std::function<std::shared_ptr<R>(T&)> method,
                                                       std::function<void(std::shared_ptr<R>)> finish) {
    Call call;
    if (method) {
      call = [target = std::move(target), method = std::move(method)]() -> std::shared_ptr<void> {
        auto alive = target.lock();
        return alive ? method(*alive) : nullptr;
      };
    }
    Finish done;
    if (finish) {
      done = [finish = std::move(finish)](const std::shared_ptr<void>& result) {
        finish(std::static_pointer_cast<R>(result));
      };
    }
    return std::shared_ptr<HVInvocationOperation>(new HVInvocationOperation(std::move(call), std::move(done)));
  }

  void main() override;

 private:
  using Call = std::function<std::shared_ptr<void>()>;
  using Finish = std::function<void(const std::shared_ptr<void>&)>;

  HVInvocationOperation(Call call, Finish finish) : call_(std::move(call)), finish_(std::move(finish)) {}
  std::shared_ptr<void> invoke() const;

  const Call call_;
  const Finish finish_;
};

}  // namespace hv
