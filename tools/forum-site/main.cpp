// Runs the local forum site for the demo: forum-site [port] [data folder]. The live chat broker listens on the
// next port; the videos on air stream from an ingest on a free one.
#include "ForumSite.h"
#include "LiveStack.h"
#include "SiteAccounts.h"
#include "SiteHostileTexts.h"

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

// The site's port: its broker takes the next one, so the last port is no choice.
std::optional<int> portOf(std::string_view text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65534) return std::nullopt;
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  const auto port = argc > 1 ? portOf(argv[1]) : std::optional<int>(8870);
  if (!port || argc > 3) {
    std::cerr << "usage: forum-site [port] [data folder]" << std::endl;
    return 2;
  }
  // Absolute, as the stream server runs with its own folder as the working one.
  const auto dataDir = std::filesystem::absolute(argc > 2 ? argv[2] : "forum-site-data");
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server threads inherit the mask
  try {
    forumsite::ForumSite site(dataDir);
    forumsite::SiteHostileTexts::seed(site);  // the demo shows them; tests seed them where they need them
    forumsite::SiteAccounts::seedDemoFollows(site.db());
    site.start(*port);
    forumsite::LiveStack live(site, dataDir / "live", *port + 1);
    for (const char* videoId : {"1001", "1002", "1003"}) live.startVideo(videoId);
    std::cout << "forum site at " << site.baseUrl() << ", data in " << dataDir << "; sign-up SMS codes at "
              << site.baseUrl() << forumsite::SiteAccounts::kSmsInboxPath << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    site.stop();
  } catch (const std::exception& error) {
    std::cerr << "forum-site: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
