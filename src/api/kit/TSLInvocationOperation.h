#pragma once
// One kit call on a kit queue: runs the call on the queue's thread, then hands its result, named by
// the sender text, to the delegate on the main thread, unless cancelled meanwhile. The delegate is
// held weakly; a delegate gone by then hears nothing.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/HVOperation.h"

namespace hv {

class TSLInvocationOperationDelegate {
 public:
  virtual ~TSLInvocationOperationDelegate() = default;
  virtual void completionWithType(const std::string& type, const std::any& data) = 0;
};

class TSLInvocationOperation : public HVOperation {
 public:
  using Call = std::function<std::any(const std::string& sender)>;

  TSLInvocationOperation(Call call, std::string sender, std::weak_ptr<TSLInvocationOperationDelegate> delegate);

  void main() override;

 private:
  Call call_;
  std::string sender_;
  std::weak_ptr<TSLInvocationOperationDelegate> delegate_;
};

}  // namespace hv
