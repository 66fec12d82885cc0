/*
 * Loads the emoticon table on first use and then answers from memory, in two directions: from a
 * token to its picture's path, and from a path to whether the table lists it.
 */
#include "richtext/FRUIs_EmotionDic.h"

#include "core/HVResources.h"

namespace hv {

FRUIs_EmotionDic& FRUIs_EmotionDic::sharedFRUIs_EmotionDic() {
  static FRUIs_EmotionDic table;
  return table;
}

FRUIs_EmotionDic::FRUIs_EmotionDic() {
  const auto json = HVResources::readJson("emotionImage.plist");
  const auto* entries = json ? json->if_object() : nullptr;
  // A missing or malformed table leaves both collections empty, so no token has a picture.
  if (entries == nullptr) return;
  for (const auto& [token, file] : *entries) {
    if (!file.is_string() || file.get_string().empty()) continue;
    emotionDic_[std::string(token)] = file.get_string();
    files_.insert(std::string(file.get_string()));
  }
}

std::filesystem::path FRUIs_EmotionDic::bundlePath() const { return HVResources::pathOf("VIDAZ.bundle"); }

std::optional<std::string> FRUIs_EmotionDic::imagePathOfToken(const std::string& token) const {
  const auto found = emotionDic_.find(token);
  if (found == emotionDic_.end()) return std::nullopt;
  return (bundlePath() / found->second).string();
}

bool FRUIs_EmotionDic::isTablePicture(const std::string& path) const {
  // The comparison is plain text: what follows the folder and its slash must equal a listed file
  // name exactly.
  const std::string bundle = bundlePath().string() + "/";
  return path.starts_with(bundle) && files_.contains(path.substr(bundle.size()));
}

}  // namespace hv
