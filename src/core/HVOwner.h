#pragma once
// What a screen holds so that the completions it starts die with it. A completion tied to an
// owner runs only while the owner lives; once the owner is destroyed it does nothing. The
// owner is made, destroyed and checked on the main thread, where completions run.
#include <memory>
#include <utility>

namespace hv {

class HVOwner {
 public:
  // A copyable handle a closure carries; it never keeps the owner alive.
  class Ref {
   public:
    Ref() = default;
    bool alive() const { return !token_.expired(); }

   private:
    friend class HVOwner;
    explicit Ref(std::weak_ptr<const int> token) : token_(std::move(token)) {}
    std::weak_ptr<const int> token_;
  };

  HVOwner() = default;
  HVOwner(const HVOwner&) = delete;
  HVOwner& operator=(const HVOwner&) = delete;

  Ref ref() const { return Ref(token_); }

  // The completion, run only while this owner lives; otherwise a call does nothing.
  template <class F>
  auto guard(F completion) const {
    return [ref = ref(), completion = std::move(completion)](auto&&... args) {
      if (ref.alive()) completion(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace hv
