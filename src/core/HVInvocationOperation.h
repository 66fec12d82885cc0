#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "core/HVOperation.h"
#include "core/HVOwner.h"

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

  // The form screens use: the method runs on a queue thread (even when the owner is gone by
  // then, so a write the screen started still happens); the finish block runs on the main
  // thread only while the owner lives. The method returns a shared_ptr to its model.
  template <class MethodFn, class FinishFn>
  static std::shared_ptr<HVInvocationOperation> create(const HVOwner& owner, MethodFn method, FinishFn finish) {
    using Model = typename std::invoke_result_t<MethodFn&>::element_type;
    Call call = [method = std::move(method)]() mutable -> std::shared_ptr<void> { return method(); };
    Finish done = [ref = owner.ref(), finish = std::move(finish)](const std::shared_ptr<void>& result) mutable {
      if (ref.alive()) finish(std::static_pointer_cast<Model>(result));
    };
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
