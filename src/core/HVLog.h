#pragma once
// Lines for whoever runs the client: what failed and what the client did about it. They go to
// standard error, one line each, whole even when threads log at once; tests may watch them.
#include <functional>
#include <string>
#include <string_view>

namespace hv {

class HVLog {
 public:
  static void line(std::string_view text);

  using Sink = std::function<void(const std::string&)>;
  // While a sink is set every line also goes to it, on the logging thread; nullptr removes it.
  static void setSinkForTesting(Sink sink);
};

}  // namespace hv
