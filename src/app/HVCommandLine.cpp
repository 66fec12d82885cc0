#include "app/HVCommandLine.h"

#include <functional>
#include <map>

namespace hv {

HVCommandLine HVCommandLine::parse(const std::vector<std::string>& arguments) {
  HVCommandLine line;
  const std::map<std::string, std::function<void(const std::string&)>> options = {
      {"--site", [&](const std::string& v) { line.site = v; }},
      {"--data", [&](const std::string& v) { line.data = v; }},
      {"--tour", [&](const std::string& v) { line.tour = v; }},
      {"--push", [&](const std::string& v) { line.push = v; }},
      {"--open-url", [&](const std::string& v) { line.openUrl = v; }},
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto option = options.find(arguments[i]);
    if (option == options.end() || i + 1 >= arguments.size()) {
      line.error = "unknown option or missing value: " + arguments[i];
      return line;
    }
    option->second(arguments[++i]);
  }
  return line;
}

}  // namespace hv
