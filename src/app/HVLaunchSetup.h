#pragma once
// What the command line sets before the app launches: where it keeps its data and which site it talks to.
#include <filesystem>
#include <string>

namespace hv {

// The app's data, caches and settings go under this folder. Call before anything opens them.
void HVUseDataFolder(const std::filesystem::path& folder);
// The forum site (its base address), which also stands in for the app-builder's, the kit's and the share
// server's services, and answers the network check.
void HVUseSite(const std::string& base);
// The live chat broker listens on this port of the chat host. Call before the screens are registered.
void HVUseLiveChatPort(int port);

}  // namespace hv
