#pragma once
// A shared library opened the first time a feature needs it: the player, the chat broker's client, the code
// reader and the encoder each pull in libraries of their own, and a start that uses none of them should not
// pay for mapping and relocating them all.
#include <string>

namespace hv {

class OnDemandLibrary {
 public:
  // `fileName` as the dynamic loader looks it up (the library's soname). Opening it is the constructor's work;
  // a library that does not open, or lacks a function asked for, is said once in the log.
  explicit OnDemandLibrary(const char* fileName);
  OnDemandLibrary(const OnDemandLibrary&) = delete;
  OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;
  // The library stays open: its threads and callbacks may outlive whoever asked for it.
  ~OnDemandLibrary() = default;

  bool isOpen() const { return handle_ != nullptr; }

  // Points `call` at the library's function of that name; false when it has none.
  template <typename Function>
  bool resolve(Function*& call, const char* name) {
    call = reinterpret_cast<Function*>(symbol(name));
    return call != nullptr;
  }

 private:
  void* symbol(const char* name);

  const std::string fileName_;
  void* handle_ = nullptr;
};

}  // namespace hv

// A table of a library's functions, each member named and typed as the function it holds:
//   #define CALLS(X) X(first_function) X(second_function)
//   struct Table { CALLS(HV_ON_DEMAND_MEMBER) };
//   bool complete = true CALLS(HV_ON_DEMAND_RESOLVE);  // with `library` and `table` in scope
#define HV_ON_DEMAND_MEMBER(name) decltype(&::name) name = nullptr;
#define HV_ON_DEMAND_RESOLVE(name) && library.resolve(table.name, #name)
