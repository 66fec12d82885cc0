// Runs the local forum site for the demo: forum-site [port] [data folder]. The live chat broker listens on the
// next port; the videos on air stream from an ingest on a free one.
#include "ForumSite.h"
#include "LiveStack.h"
#include "SiteAccounts.h"
#include "SiteHostileTexts.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : 8870;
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
    site.start(port);
    forumsite::LiveStack live(site, dataDir / "live", port + 1);
    for (const char* videoId : {"1001", "1002", "1003"}) live.startVideo(videoId);
    std::cout << "forum site at " << site.baseUrl() << ", data in " << dataDir << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    site.stop();
  } catch (const std::exception& error) {
    std::cerr << "forum-site: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
