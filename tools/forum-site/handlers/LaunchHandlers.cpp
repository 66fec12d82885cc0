// The splash pictures, one per screen size ("/ferrun/launch/launch750x1334.png"), drawn by the site.
#include <regex>

#include "ForumSite.h"
#include "SitePictures.h"

namespace forumsite {

namespace {

constexpr std::uint32_t kSplashSeed = 7001;

std::optional<RawReply> splash(const RecordedRequest& request) {
  static const std::regex name(R"(/ferrun/launch/launch(\d{3,4})x(\d{3,4})\.png)");
  std::smatch size;
  if (!std::regex_match(request.path, size, name)) return std::nullopt;
  // Drawn at a tenth of the size: the client scales it to fill the screen.
  return RawReply{"image/png", SitePictures::drawPng(kSplashSeed, std::stoi(size[1]) / 10, std::stoi(size[2]) / 10)};
}

}  // namespace

void registerLaunchHandlers(ForumSite& site) { site.routeFiles("/ferrun/launch/", splash); }

}  // namespace forumsite
