#pragma once
// The call stack of a crash, taken inside a fatal-signal handler and named at the next launch.
// In the handler nothing may take a lock or allocate, so the frames are found by following the
// frame pointers within the thread's own stack, and each is written as its module and offset;
// the next launch turns "module +0xoffset" into a symbol when it has that module loaded.
#include <string>
#include <string_view>

namespace hv {

class HVCrashFrames {
 public:
  // Notes the loaded modules; call before a handler may need them (they may allocate).
  static void prepare();

  // Async-signal-safe. The interrupted code's frames, innermost first, from the signal
  // handler's context argument; at most `capacity`.
  static int walk(const void* signalContext, void** frames, int capacity);

  // Async-signal-safe: the whole text, however many writes it takes.
  static void writeAll(int fd, std::string_view text);

  // Async-signal-safe: one line per frame, "<module> +0x<offset>", or "0x<address>" outside
  // every noted module.
  static void write(int fd, void* const* frames, int count);

  // A written line with its symbol where the module is loaded in this process; other lines
  // come back as they stand.
  static std::string symbolise(std::string_view line);
};

}  // namespace hv
