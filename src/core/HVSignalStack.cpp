#include "core/HVSignalStack.h"

#include <pthread.h>
#include <signal.h>

#include <memory>

namespace hv {
namespace {

constexpr std::size_t kAlternateStackBytes = 64 * 1024;

// Plain data the signal handler may read: no constructor runs on first access.
struct StackBounds {
  std::uintptr_t low;
  std::uintptr_t high;
};
thread_local StackBounds bounds{0, 0};

// Owns the alternate stack; switching it off before the memory goes keeps a late signal off freed memory.
class AlternateStack {
 public:
  AlternateStack() : memory_(new char[kAlternateStackBytes]) {
    stack_t alternate{};
    alternate.ss_sp = memory_.get();
    alternate.ss_size = kAlternateStackBytes;
    ::sigaltstack(&alternate, nullptr);
  }
  ~AlternateStack() {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  }
  AlternateStack(const AlternateStack&) = delete;
  AlternateStack& operator=(const AlternateStack&) = delete;

 private:
  std::unique_ptr<char[]> memory_;
};

void noteStackBounds() {
  pthread_attr_t attributes;
  if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return;
  void* base = nullptr;
  std::size_t size = 0;
  if (::pthread_attr_getstack(&attributes, &base, &size) == 0) {
    bounds.low = reinterpret_cast<std::uintptr_t>(base);
    bounds.high = bounds.low + size;
  }
  ::pthread_attr_destroy(&attributes);
}

}  // namespace

void HVSignalStack::installOnThisThread() {
  thread_local std::unique_ptr<AlternateStack> stack;
  if (stack) return;
  stack = std::make_unique<AlternateStack>();
  noteStackBounds();
}

bool HVSignalStack::stackBounds(std::uintptr_t& low, std::uintptr_t& high) {
  low = bounds.low;
  high = bounds.high;
  return high > low;
}

}  // namespace hv
