#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// What the client was started with:
//   --site URL        the forum site to use (its base address)
//   --chat-port PORT  the live chat broker's port on the chat host (the built-in one otherwise)
//   --data DIR        where the app keeps its data, caches and settings
//   --tour DIR        play the demo tour headless and write its pictures into DIR, then quit
//   --push FILE       a push payload (JSON) for the running client, or a launch option
//   --open-url URL    an address for the running client, or a launch option
struct HVCommandLine {
  std::optional<std::string> site;
  std::optional<int> chatPort;
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> tour;
  std::optional<std::filesystem::path> push;
  std::optional<std::string> openUrl;
  std::string error;  // empty when the line was understood

  static HVCommandLine parse(const std::vector<std::string>& arguments);
};

}  // namespace hv
