#pragma once
// Per-thread setup for the crash reporter: an alternate signal stack, so that a stack overflow
// still leaves room to run the fatal-signal handler, and the bounds of the thread's own stack,
// so the handler can walk its frames without reading outside it. Every thread the app starts
// calls installOnThisThread() first.
#include <cstdint>

namespace hv {

class HVSignalStack {
 public:
  // Idempotent; the alternate stack is released when the thread ends.
  static void installOnThisThread();

  // Async-signal-safe: the calling thread's stack as [low, high), or false when the thread
  // never installed.
  static bool stackBounds(std::uintptr_t& low, std::uintptr_t& high);
};

}  // namespace hv
