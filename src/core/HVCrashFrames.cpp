/*
 * Turns a crash into text in two stages. Beforehand, prepare() stores the address range of each
 * module's code; in the handler, walk() fills the caller's array with code addresses and write()
 * prints each one against those ranges. Later symbolise() takes such a line apart and adds its
 * offset to the base the module has now. Offsets are written because a module may be loaded at
 * another address in the next process.
 */
#include "core/HVCrashFrames.h"

#include "core/HVSignalStack.h"

#include <execinfo.h>
#include <link.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace hv {
namespace {

struct Module {
  std::string path;
  std::uintptr_t base = 0;
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
};

// Written only by prepare(), before the handlers are installed; the handlers only read it.
std::vector<Module>& modules() {
  // Never freed, so a signal arriving while static objects are being destroyed still finds the
  // list.
  static auto* noted = new std::vector<Module>();
  return *noted;
}

std::string executablePath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::vector<Module> loadedModules() {
  std::vector<Module> found;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        Module module;
        // The loader reports the main program with an empty name, so its path comes from /proc
        // instead.
        module.path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : executablePath();
        module.base = info->dlpi_addr;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& segment = info->dlpi_phdr[i];
          // Only executable segments can hold a code address; low and high span those alone, while
          // base stays the module's load address.
          if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
          const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (!module.low || start < module.low) module.low = start;
          module.high = std::max<std::uintptr_t>(module.high, start + segment.p_memsz);
        }
        // A module without executable segments keeps high at 0 and is left out.
        if (module.high > module.low && !module.path.empty()) static_cast<std::vector<Module>*>(out)->push_back(module);
        return 0;
      },
      &found);
  return found;
}

void writeHex(int fd, std::uintptr_t value) {
  // Room for "0x" and two digits per byte, on the stack since a handler may not allocate. Digits
  // are filled in from the end: 0x2af stores f, a, 2, then x and 0. The do-while lets zero come
  // out as 0x0.
  char digits[2 + 2 * sizeof value];
  std::size_t i = sizeof digits;
  do {
    digits[--i] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value && i > 2);
  digits[--i] = 'x';
  digits[--i] = '0';
  HVCrashFrames::writeAll(fd, {digits + i, sizeof digits - i});
}

std::optional<std::uintptr_t> parseHex(std::string_view text) {
  // Eighteen characters are "0x" and sixteen digits, the most 64 bits can hold, so the shifts
  // below push no digit out.
  if (!text.starts_with("0x") || text.size() < 3 || text.size() > 18) return std::nullopt;
  std::uintptr_t value = 0;
  for (const char c : text.substr(2)) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uintptr_t>(digit);
  }
  return value;
}

}  // namespace

void HVCrashFrames::writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void HVCrashFrames::prepare() { modules() = loadedModules(); }

// Reads saved frame pointers of other frames, which the address checker would take for overflows.
__attribute__((no_sanitize_address)) int HVCrashFrames::walk(const void* signalContext, void** frames, int capacity) {
  if (capacity <= 0 || !signalContext) return 0;
  const auto& machine = static_cast<const ucontext_t*>(signalContext)->uc_mcontext;
#if defined(__x86_64__)
  const auto pc = static_cast<std::uintptr_t>(machine.gregs[REG_RIP]);
  auto fp = static_cast<std::uintptr_t>(machine.gregs[REG_RBP]);
#elif defined(__aarch64__)
  const auto pc = static_cast<std::uintptr_t>(machine.pc);
  auto fp = static_cast<std::uintptr_t>(machine.regs[29]);
#else
  std::uintptr_t pc = 0, fp = 0;
  (void)machine;
#endif
  int count = 0;
  // The interrupted instruction comes first and is kept even when the stack bounds cannot be had.
  frames[count++] = reinterpret_cast<void*>(pc);
  std::uintptr_t low = 0, high = 0;
  if (!HVSignalStack::stackBounds(low, high)) return count;
  // Each frame holds the caller's frame pointer and then the return address; a chain that
  // leaves the stack, goes down or stops being aligned ends the walk.
  while (count < capacity && fp >= low && fp <= high - 2 * sizeof(std::uintptr_t) &&
         fp % alignof(std::uintptr_t) == 0) {
    const auto* frame = reinterpret_cast<const std::uintptr_t*>(fp);
    if (frame[1] == 0) break;
    frames[count++] = reinterpret_cast<void*>(frame[1]);
    // The stack grows downwards, so a caller's frame lies higher. Insisting on that also keeps a
    // damaged chain from looping.
    if (frame[0] <= fp) break;
    fp = frame[0];
  }
  return count;
}

void HVCrashFrames::write(int fd, void* const* frames, int count) {
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    const Module* owner = nullptr;
    for (const auto& module : modules()) {
      if (address >= module.low && address < module.high) owner = &module;
    }
    if (owner) {
      writeAll(fd, owner->path);
      writeAll(fd, " +");
      // The offset counts from the load base, not from low: address 0x5010 in a module based at
      // 0x4000 gives +0x1010.
      writeHex(fd, address - owner->base);
    } else {
      writeHex(fd, address);
    }
    writeAll(fd, "\n");
  }
}

std::string HVCrashFrames::symbolise(std::string_view line) {
  // Searched from the end, since the path may contain the same characters. Skipping two characters
  // from the split leaves the offset starting at its "0x", as parseHex requires.
  const auto split = line.rfind(" +0x");
  if (split == std::string_view::npos) return std::string(line);
  const auto offset = parseHex(line.substr(split + 2));
  if (!offset) return std::string(line);
  const std::string_view path = line.substr(0, split);
  // Asks for the modules loaded now, not those prepare() stored, so this works without prepare();
  // it allocates and does not belong in a handler.
  for (const auto& module : loadedModules()) {
    if (module.path != path) continue;
    void* address = reinterpret_cast<void*>(module.base + *offset);
    // backtrace_symbols returns the array and its strings in one malloc block, so one free
    // releases both, after the return value has copied the text.
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(&address, 1), &std::free);
    if (symbols) return symbols.get()[0];
  }
  return std::string(line);
}

}  // namespace hv
