#pragma once
// What the command line sets before the app launches: where it keeps its data and which site it talks to, and
// how its memory goes back to the system.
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
// Large blocks (decoded pictures, downloads) get mappings of their own, given back the moment they are freed.
// The allocator would otherwise raise that bound as large blocks are freed and serve the next ones from heaps
// that keep their peak. Call first thing in main.
void HVReturnLargeBlocksWhenFreed();

}  // namespace hv
