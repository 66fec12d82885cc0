#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Image.h"
#include "platform/RecentlyUsed.h"

namespace ui {

// Remote pictures by address: a memory cache, a disk cache under the app's caches folder, and downloads off the
// main thread whose completions run on the main thread. Loads of the same address share one download, started in
// the order asked; one nobody waits for any more (a row flung past) is dropped, so the rows in view are not held up.
// A picture wider than the screen's pixels is kept at the screen's width in pixels, as no view shows more of it;
// a load that zooms or saves the picture asks for all of them.
class ImageCache {
 public:
  using Completion = std::function<void(const Image&)>;
  // Names one load for cancel; 0 for a load answered at once.
  using LoadId = std::uint64_t;

  static ImageCache& shared();

  // A picture already in memory answers at once (the completion runs before load returns); otherwise the
  // completion runs later on the main thread with the picture, or a null image when it cannot be had.
  LoadId load(const std::string& url, Completion completion, ImageDetail detail = ImageDetail::Screen);
  // The load's completion never runs. Its download, when no other load waits for it, never starts or, running,
  // is aborted.
  void cancel(LoadId id);
  // The picture in memory, now the most recently used.
  std::optional<Image> imageFromMemoryCache(const std::string& url) const;
  void storeImage(const Image& image, const std::string& url);
  void clearMemory();  // on memory warnings
  void clearDisk();
  // Forgets one address, in memory and on disk, so its next load fetches it again.
  void removeImage(const std::string& url);
  std::filesystem::path diskPathFor(const std::string& url) const;
  // Addresses being fetched now; their completions have not run yet.
  std::size_t loadsInFlight() const;

  static constexpr std::size_t kMemoryLimitBytes = 64u << 20;
  static constexpr std::size_t kMaxDownloadBytes = 20u << 20;

  struct Download;  // one address's fetch, shared by the loads waiting for it

 private:
  struct Waiting {
    std::shared_ptr<Download> download;
    std::vector<std::pair<LoadId, Completion>> completions;
  };

  ImageCache();
  void remember(const std::string& url, const Image& image);
  void runNextDownload();
  void finish(const std::shared_ptr<Download>& download, const Image& image);

  mutable std::mutex mutex_;
  mutable RecentlyUsed<std::string, Image> memory_;  // a lookup counts as a use
  std::unordered_map<std::string, Waiting> pending_;
  std::unordered_map<LoadId, std::string> loadKeys_;
  std::deque<std::shared_ptr<Download>> queued_;  // not started, oldest first
  LoadId nextId_ = 0;
};

}  // namespace ui
