#pragma once
// One crash report: what the crashing run knew about itself, the title and the call stack,
// and the form the crash-feedback endpoint takes.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct HVCrashReport {
  // appName, appVersion, appKey, projectType, projectVersion, phoneSystemVersion, phoneType,
  // and the site address and platform word of the main information text.
  boost::json::object context;
  std::string serverVersion;  // "(null)" when the run never learned it
  std::string title;
  std::vector<std::string> callStack;

  static boost::json::object currentContext(std::string_view projectType);

  // Reads a report file as the crash handlers write it; nothing when it is not one.
  static std::optional<HVCrashReport> parse(std::string_view fileText);

  // The form fields in the endpoint's order; values are sent form-encoded.
  boost::json::object formFields() const;
};

}  // namespace hv
