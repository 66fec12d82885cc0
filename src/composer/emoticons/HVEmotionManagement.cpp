/*
 * Scans a folder once for pictures, turns each file name into a token and finds pictures by that
 * token. The sorted path list fixes the order of allPictureName(), so an index into it stays valid
 * for the catalogue's lifetime. Images are read from disk at their first request and then kept in
 * tmpDic_.
 */
#include "composer/emoticons/HVEmotionManagement.h"

#include <algorithm>

#include "richtext/FRUIs_EmotionDic.h"

namespace hv {

HVEmotionManagement& HVEmotionManagement::sharedInstance() {
  static HVEmotionManagement catalogue(FRUIs_EmotionDic::sharedFRUIs_EmotionDic().bundlePath());
  return catalogue;
}

HVEmotionManagement::HVEmotionManagement(std::filesystem::path bundlePath) : bundlePath_(std::move(bundlePath)) {
  std::error_code error;
  // The error-code overloads do not throw: a missing folder gives no entries, and a failure midway
  // ends the walk with the files found so far.
  for (std::filesystem::recursive_directory_iterator it(bundlePath_, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const auto extension = it->path().extension().string();
    if (extension != ".png" && extension != ".jpg" && extension != ".gif") continue;
    picPathArray_.push_back(std::filesystem::relative(it->path(), bundlePath_, error).generic_string());
  }
  // The listing's order differs between file systems; the pages must not.
  std::sort(picPathArray_.begin(), picPathArray_.end());
  // Comes after the scan, since allPictureName() builds the tokens from picPathArray_.
  for (auto& token : allPictureName()) tokens_.insert(std::move(token));
}

std::string HVEmotionManagement::nameOfFile(const std::string& relativePath) {
  const auto underscore = relativePath.find('_');
  if (underscore == std::string::npos) return {};
  const auto rest = relativePath.substr(underscore + 1);
  // The name ends at the next "_" or ".", whichever is nearer: "01_smile_big.png" gives "smile".
  // With neither, npos takes the whole rest.
  return rest.substr(0, std::min(rest.find('_'), rest.find('.')));
}

std::vector<std::string> HVEmotionManagement::allPictureName() const {
  std::vector<std::string> tokens;
  tokens.reserve(picPathArray_.size());
  for (const auto& path : picPathArray_) tokens.push_back(std::string("[").append(nameOfFile(path)).append("]"));
  return tokens;
}

ui::Image HVEmotionManagement::picForName(const std::string& token) {
  auto first = token.find_first_not_of("[]");
  auto last = token.find_last_not_of("[]");
  const auto name = first == std::string::npos ? std::string() : token.substr(first, last - first + 1);
  if (const auto found = tmpDic_.find(name); found != tmpDic_.end()) return found->second;
  for (const auto& path : picPathArray_) {
    // If two files give the same name, the first in sorted order wins.
    if (name.empty() || nameOfFile(path) != name) continue;
    ++loads_;
    auto image = ui::Image::fromFile((bundlePath_ / path).string(), 2.0);
    // A picture that fails to load is not kept, so the next request tries the file again.
    if (!image.isNull()) tmpDic_[name] = image;
    return image;
  }
  return {};
}

}  // namespace hv
