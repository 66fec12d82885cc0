#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace hv {

// The emoticons the pages offer: every picture of the emoticon folder, sorted by file name, each with its
// token "[name]" taken from the file name's part between "_" and ".". Built once; pictures load once.
class HVEmotionManagement {
 public:
  static HVEmotionManagement& sharedInstance();
  // A catalogue of another folder (a folder that is missing gives an empty one).
  explicit HVEmotionManagement(std::filesystem::path bundlePath);

  std::vector<std::string> allPictureName() const;
  // Whether a text such as "[微笑]" is one of the catalogue's tokens.
  bool isToken(const std::string& text) const { return tokens_.count(text) > 0; }
  // The picture of a token, brackets or not; an empty image when no entry has that name.
  ui::Image picForName(const std::string& token);
  std::size_t loadsForTesting() const { return loads_; }

  // The name a file gives, or empty when the file has no "_".
  static std::string nameOfFile(const std::string& relativePath);

 private:
  std::filesystem::path bundlePath_;
  std::vector<std::string> picPathArray_;
  std::set<std::string> tokens_;
  std::map<std::string, ui::Image> tmpDic_;
  std::size_t loads_ = 0;
};

}  // namespace hv
