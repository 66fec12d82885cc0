#include "core/OnDemandLibrary.h"

#include <dlfcn.h>

#include "core/HVLog.h"

namespace hv {

OnDemandLibrary::OnDemandLibrary(const char* fileName) : fileName_(fileName) {
  // Local: the client's own code never binds to these names by accident, and two such libraries never clash.
  handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    HVLog::line("cannot open " + fileName_ + ": " + (reason ? reason : "unknown reason"));
  }
}

void* OnDemandLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  if (!found) HVLog::line(fileName_ + " has no " + name);
  return found;
}

}  // namespace hv
