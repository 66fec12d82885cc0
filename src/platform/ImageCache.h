#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace ui {

// Remote pictures by address: a memory cache, a disk cache under the app's caches folder, and downloads off the
// main thread whose completions run on the main thread. Loads of the same address share one download.
class ImageCache {
 public:
  using Completion = std::function<void(const Image&)>;

  static ImageCache& shared();

  // A picture already in memory answers at once (the completion runs before load returns); otherwise the
  // completion runs later on the main thread with the picture, or a null image when it cannot be had.
  void load(const std::string& url, Completion completion);
  std::optional<Image> imageFromMemoryCache(const std::string& url) const;
  void storeImage(const Image& image, const std::string& url);
  void clearMemory();  // on memory warnings
  void clearDisk();
  std::filesystem::path diskPathFor(const std::string& url) const;
  // Addresses being fetched now; their completions have not run yet.
  std::size_t loadsInFlight() const;

  static constexpr std::size_t kMemoryLimitBytes = 64u << 20;
  static constexpr std::size_t kMaxDownloadBytes = 20u << 20;

 private:
  void remember(const std::string& url, const Image& image);
  void finish(const std::string& url, const Image& image);
  static std::optional<std::string> download(const std::string& url);

  mutable std::mutex mutex_;
  std::list<std::pair<std::string, Image>> recent_;  // most recently used first
  std::size_t memoryBytes_ = 0;
  std::map<std::string, std::vector<Completion>> pending_;
};

}  // namespace ui
