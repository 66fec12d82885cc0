/*
 * Turns the argument list into an HVCommandLine through a table that maps each option to a setter.
 * Reading stops at the first mistake, with error set and the fields read so far left filled, so
 * callers must check error first.
 */
#include "app/HVCommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace hv {

namespace {

// 0 for anything but a whole number from 1 to 65535.
int portOf(const std::string& text) {
  // The whole text has to be digits in range: "8080" gives 8080, while "80a", "70000" and an empty
  // text give 0.
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size() && port > 0 && port <= 65535 ? port : 0;
}

}  // namespace

HVCommandLine HVCommandLine::parse(const std::vector<std::string>& arguments) {
  HVCommandLine line;
  const std::map<std::string, std::function<void(const std::string&)>> options = {
      {"--site", [&](const std::string& v) { line.site = v; }},
      {"--chat-port", [&](const std::string& v) { line.chatPort = portOf(v); }},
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
    // Takes the next argument as the value whatever it looks like, even one that starts with "--".
    option->second(arguments[++i]);
    if (line.chatPort && *line.chatPort == 0) {
      line.error = "not a port: " + arguments[i];
      return line;
    }
  }
  return line;
}

}  // namespace hv
