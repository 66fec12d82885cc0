#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace hv {

// The emoticon table: token (brackets included) to picture file of the emoticon folder. Read once, from
// resources/emotionImage.plist (JSON content); the pictures live in resources/VIDAZ.bundle.
class FRUIs_EmotionDic {
 public:
  static FRUIs_EmotionDic& sharedFRUIs_EmotionDic();

  const std::map<std::string, std::string>& emotionDic() const { return emotionDic_; }
  std::filesystem::path bundlePath() const;
  // The picture's full path for a token, or nothing when the table has no file for it.
  std::optional<std::string> imagePathOfToken(const std::string& token) const;
  // Whether a path is one of the table's pictures (only those are read from disk).
  bool isTablePicture(const std::string& path) const;

 private:
  FRUIs_EmotionDic();
  std::map<std::string, std::string> emotionDic_;
  std::set<std::string> files_;
};

}  // namespace hv
