#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/PhotoAsset.h"

namespace hv {
class HVOperationQueue;
}

namespace ui {

// A group of the library: the camera roll (the folder's own pictures) or an album (one first-level subfolder).
struct PhotoGroup {
  std::string name;
  std::filesystem::path folder;
  bool isCameraRoll = false;
  int count = 0;
  PhotoAsset poster;  // the newest picture
};

// The phone's photo library, standing in on a folder (the user's pictures unless set): the folder's pictures
// are the camera roll and each first-level subfolder holding pictures is an album; a group lists its pictures
// oldest first by modification time. A library address "assets-library://asset/<relative path>" names a
// picture under the folder. Pictures decode on the library's workers and the answers come back on the main
// thread; thumbnails are kept in a bounded cache.
class PhotoLibrary {
 public:
  using ImageCompletion = std::function<void(const Image&)>;
  using Ticket = std::uint64_t;
  static constexpr std::size_t kThumbnailCacheBytes = 48u << 20;

  static PhotoLibrary& shared();
  ~PhotoLibrary();

  const std::filesystem::path& folder() const { return folder_; }
  void setFolder(std::filesystem::path folder);

  // The camera roll when it holds a picture, then the albums by name; groups without pictures are not listed.
  std::vector<PhotoGroup> groups() const;
  std::optional<PhotoGroup> cameraRoll() const;
  std::vector<PhotoAsset> assetsInGroup(const PhotoGroup& group) const;
  // The camera roll's pictures.
  std::vector<PhotoAsset> assets() const;
  // The picture an address names: relative, no "..", empty part, backslash or NUL, a picture file under the
  // folder; anything else is no asset.
  std::optional<PhotoAsset> assetForURL(const std::string& address) const;
  std::optional<Image> imageForAssetURL(const std::string& address) const;

  // Writes the picture to the camera roll as JPEG under a new name; the completion (main thread) gets the
  // saved asset, or nothing when the write failed.
  void writeImageToSavedPhotosAlbum(const Image& image,
                                    std::function<void(const std::optional<PhotoAsset>&)> completion);
  std::vector<std::filesystem::path> savedPhotos() const;

  // Decodes on a worker; the completion runs on the main thread unless the ticket was cancelled first. A
  // thumbnail in the cache answers at once, before the call returns (ticket 0).
  Ticket loadThumbnail(const PhotoAsset& asset, ImageCompletion completion);
  Ticket loadFullScreenImage(const PhotoAsset& asset, ImageCompletion completion);
  void cancelLoad(Ticket ticket);
  std::optional<Image> cachedThumbnail(const PhotoAsset& asset) const;
  void clearCache();

  // Decodes that ran on the main thread: none should.
  static void countMainThreadDecode() { mainThreadDecodes_.fetch_add(1, std::memory_order_relaxed); }
  static int mainThreadDecodeCount() { return mainThreadDecodes_.load(std::memory_order_relaxed); }

 private:
  PhotoLibrary();
  std::string urlOf(const std::filesystem::path& file) const;
  std::vector<PhotoAsset> picturesIn(const std::filesystem::path& folder) const;
  Ticket load(const PhotoAsset& asset, bool thumbnail, ImageCompletion completion);
  void remember(const std::string& url, const Image& image);
  void finish(Ticket ticket, const std::string& url, bool thumbnail, const Image& image);

  std::filesystem::path folder_;
  std::unique_ptr<hv::HVOperationQueue> workers_;
  mutable std::mutex mutex_;
  std::list<std::pair<std::string, Image>> recent_;  // most recently used first
  std::size_t cacheBytes_ = 0;
  Ticket nextTicket_ = 1;
  std::map<Ticket, ImageCompletion> waiting_;  // main thread only
  std::map<Ticket, std::shared_ptr<std::atomic<bool>>> cancelFlags_;
  static std::atomic<int> mainThreadDecodes_;
};

}  // namespace ui
