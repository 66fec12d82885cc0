// Topic pictures at both preview sizes, addressed with the size placeholder "xgsize" ("ferrunSmallPreview"
// 320 wide, "ferrunBigPreview" 1,280 wide) in several aspect ratios, and the remote emoticons posts may name.
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ForumSite.h"
#include "SitePictures.h"
#include "core/HVResources.h"

namespace forumsite {
namespace {

constexpr std::string_view kPhotoPath = "/forum-site/photo/";
constexpr std::string_view kPhizPath = "/forum-site/phiz/";

// "<seed>_<size>.png" after the prefix.
std::optional<RawReply> photo(const RecordedRequest& request) {
  const std::string_view name = std::string_view(request.path).substr(kPhotoPath.size());
  std::uint32_t seed = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), seed);
  if (error != std::errc() || *end != '_') return std::nullopt;
  const std::string_view size(end + 1, name.data() + name.size() - end - 1);
  int width = 0;
  if (size == "ferrunBigPreview.png") width = 1280;
  if (size == "ferrunSmallPreview.png") width = 320;
  if (width == 0) return std::nullopt;
  const auto [across, down] = SitePictures::previewAspectOf(seed);
  return RawReply{"image/png", SitePictures::drawPng(seed, width, width * down / across)};
}

// The laughing emoticon, animated, as a remote emoticon.
std::optional<RawReply> phiz(const RecordedRequest& request) {
  if (request.path != std::string(kPhizPath) + "laugh.gif") return std::nullopt;
  std::ifstream in(hv::HVResources::directory() / "VIDAZ.bundle" / "02_大笑.gif", std::ios::binary);
  if (!in) return std::nullopt;
  return RawReply{"image/gif", std::string(std::istreambuf_iterator<char>(in), {})};
}

}  // namespace

void registerPreviewPictureHandlers(ForumSite& site) {
  site.routeFiles(kPhotoPath, photo);
  site.routeFiles(kPhizPath, phiz);
}

}  // namespace forumsite
