/*
 * Scans the disk afresh for each listing, turns picture files into addresses and back, and runs
 * decodes and saves on a worker queue. A load files its completion and a cancel flag under a
 * ticket; a worker checks the flag and decodes; finish, posted to the main thread, caches a
 * thumbnail and calls the completion if the ticket is still waiting. The ticket maps have no lock
 * and belong to the main thread, while the thumbnail list and its byte count change under the
 * mutex.
 */
#include "platform/PhotoLibrary.h"

#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <chrono>

#include "core/HVFileManagerHelper.h"
#include "core/HVOperation.h"
#include "core/HVOperationQueue.h"
#include "core/MainThread.h"
#include "platform/ImageDecoders.h"

namespace ui {

namespace fs = std::filesystem;

std::atomic<int> PhotoLibrary::mainThreadDecodes_{0};

namespace {

constexpr std::string_view kAssetPrefix = "assets-library://asset/";
constexpr std::size_t kWorkers = 3;

// Wraps a closure as a queue operation; saving a picture uses it as well as decoding.
class DecodeOperation : public hv::HVOperation {
 public:
  explicit DecodeOperation(std::function<void()> work) : work_(std::move(work)) {}
  void main() override { work_(); }

 private:
  std::function<void()> work_;
};

bool isPictureName(const fs::path& path) {
  std::string extension = path.extension().string();
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

bool isPlainPicture(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a picture is refused, and so is a missing
  // file or one whose status can't be read.
  return isPictureName(path) && fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

std::string percentEncoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // The slash stays as it is, so the address keeps its folder structure.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits give the first digit and the low four the second: a space, 0x20,
      // becomes "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // An escape needs two characters after the percent sign: "%4" stops here, while "%41" goes on
    // to give 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= text.size()) return std::nullopt;
    const auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int high = digit(text[i + 1]), low = digit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// A relative path of one or two plain parts (the roll or an album): no empty part, ".", "..", backslash or NUL.
bool isPlainRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return false;
  }
  int parts = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    ++parts;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // "Album/a.jpg" has two parts and passes; "Album/Sub/a.jpg" has three and is refused, as albums
  // are only one level deep.
  return parts <= 2;
}

std::size_t costOf(const Image& image) {
  return image.isNull() ? 0 : static_cast<std::size_t>(image.pixels().sizeInBytes());
}

}  // namespace

PhotoLibrary& PhotoLibrary::shared() {
  static PhotoLibrary library;
  return library;
}

PhotoLibrary::PhotoLibrary()
    : folder_(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString()),
      workers_(std::make_unique<hv::HVOperationQueue>(kWorkers)) {}

// Defined here because the header only forward-declares HVOperationQueue, and unique_ptr needs the
// complete type to destroy it.
PhotoLibrary::~PhotoLibrary() = default;

void PhotoLibrary::setFolder(fs::path folder) {
  folder_ = std::move(folder);
  // Cache keys are addresses relative to the folder, so the same key could name a different
  // picture under the new one.
  clearCache();
}

std::string PhotoLibrary::urlOf(const fs::path& file) const {
  return std::string(kAssetPrefix) + percentEncoded(file.lexically_relative(folder_).generic_string());
}

std::vector<PhotoAsset> PhotoLibrary::picturesIn(const fs::path& folder) const {
  struct Entry {
    fs::file_time_type modified;
    fs::path path;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing: the loop ends and
  // what was gathered so far is returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!isPlainPicture(it->path())) continue;
    std::error_code timeError;
    const auto modified = fs::last_write_time(it->path(), timeError);
    // A file whose time can't be read, for instance one deleted during the scan, is left out.
    if (!timeError) entries.push_back({modified, it->path()});
  }
  // Oldest first, so callers take back() as the newest picture for a group's poster. The path
  // breaks ties between equal times and keeps the order stable from scan to scan.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.modified != b.modified ? a.modified < b.modified : a.path < b.path;
  });
  std::vector<PhotoAsset> assets;
  assets.reserve(entries.size());
  for (const auto& entry : entries) assets.emplace_back(entry.path, urlOf(entry.path));
  return assets;
}

std::optional<PhotoGroup> PhotoLibrary::cameraRoll() const {
  const auto pictures = picturesIn(folder_);
  if (pictures.empty()) return std::nullopt;
  return PhotoGroup{"Camera Roll", folder_, true, static_cast<int>(pictures.size()), pictures.back()};
}

std::vector<PhotoGroup> PhotoLibrary::groups() const {
  std::vector<PhotoGroup> groups;
  if (auto roll = cameraRoll()) groups.push_back(std::move(*roll));
  std::vector<fs::path> folders;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (fs::symlink_status(it->path(), typeError).type() == fs::file_type::directory) folders.push_back(it->path());
  }
  // Directory iteration has no defined order, so the albums are sorted by path.
  std::sort(folders.begin(), folders.end());
  for (const auto& folder : folders) {
    const auto pictures = picturesIn(folder);
    if (pictures.empty()) continue;
    groups.push_back({folder.filename().string(), folder, false, static_cast<int>(pictures.size()), pictures.back()});
  }
  return groups;
}

std::vector<PhotoAsset> PhotoLibrary::assetsInGroup(const PhotoGroup& group) const { return picturesIn(group.folder); }

std::vector<PhotoAsset> PhotoLibrary::assets() const { return picturesIn(folder_); }

std::optional<PhotoAsset> PhotoLibrary::assetForURL(const std::string& address) const {
  if (!address.starts_with(kAssetPrefix)) return std::nullopt;
  const auto relative = percentDecoded(std::string_view(address).substr(kAssetPrefix.size()));
  // The check runs on the decoded text, so escapes can't hide a separator or a parent step:
  // "a%2F..%2Fb.jpg" decodes to "a/../b.jpg" and is refused.
  if (!relative || !isPlainRelativePath(*relative)) return std::nullopt;
  const fs::path file = folder_ / fs::path(*relative);
  if (!isPlainPicture(file)) return std::nullopt;
  // The address is rebuilt from the file instead of reusing the caller's, so "%61.jpg" and "a.jpg"
  // yield one address and share one cache entry.
  return PhotoAsset(file, urlOf(file));
}

// Decodes on the calling thread, without the workers or the cache; a picture that fails to decode
// gives nothing, just like a bad address.
std::optional<Image> PhotoLibrary::imageForAssetURL(const std::string& address) const {
  const auto asset = assetForURL(address);
  if (!asset) return std::nullopt;
  Image image = asset->fullScreenImage();
  if (image.isNull()) return std::nullopt;
  return image;
}

void PhotoLibrary::writeImageToSavedPhotosAlbum(const Image& image,
                                                std::function<void(const std::optional<PhotoAsset>&)> completion) {
  prepareImageDecoders();
  // Copied for the worker, so the file goes to the folder that was set when the save was
  // requested.
  const fs::path folder = folder_;
  workers_->addOperation(std::make_shared<DecodeOperation>([image, folder, completion, this] {
    std::optional<PhotoAsset> saved;
    const std::string bytes = image.jpegData(1.0);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    // An empty encoding, a folder that can't be created or a failed write leaves saved empty, and
    // the completion is still posted.
    if (!bytes.empty() && hv::HVFileManagerHelper::createDirectoryAtPath(folder)) {
      if (auto path = hv::HVFileManagerHelper::writeNewFile(folder, "photo_" + std::to_string(millis.count()), ".jpg",
                                                            bytes)) {
        saved = PhotoAsset(*path, urlOf(*path));
      }
    }
    hv::MainThread::instance().post([completion, saved] {
      if (completion) completion(saved);
    });
  }));
}

std::vector<fs::path> PhotoLibrary::savedPhotos() const {
  std::vector<fs::path> photos;
  for (const auto& asset : picturesIn(folder_)) photos.push_back(asset.file());
  return photos;
}

std::optional<Image> PhotoLibrary::cachedThumbnail(const PhotoAsset& asset) const {
  std::lock_guard lock(mutex_);
  for (const auto& [url, image] : recent_) {
    if (url == asset.url()) return image;
  }
  return std::nullopt;
}

// Puts the thumbnail in front and drops entries from the back until the total fits. With three of
// 20 MiB the total is 60, over the limit of 48, so the oldest goes and 40 remain. The newest entry
// stays even if it exceeds the limit alone.
void PhotoLibrary::remember(const std::string& url, const Image& image) {
  std::lock_guard lock(mutex_);
  recent_.emplace_front(url, image);
  cacheBytes_ += costOf(image);
  while (cacheBytes_ > kThumbnailCacheBytes && recent_.size() > 1) {
    cacheBytes_ -= costOf(recent_.back().second);
    recent_.pop_back();
  }
}

void PhotoLibrary::clearCache() {
  std::lock_guard lock(mutex_);
  recent_.clear();
  cacheBytes_ = 0;
}

PhotoLibrary::Ticket PhotoLibrary::loadThumbnail(const PhotoAsset& asset, ImageCompletion completion) {
  if (auto cached = cachedThumbnail(asset)) {
    if (completion) completion(*cached);
    // Tickets from load start at 1, so 0 matches no pending load and cancelling it does nothing.
    return 0;
  }
  return load(asset, true, std::move(completion));
}

PhotoLibrary::Ticket PhotoLibrary::loadFullScreenImage(const PhotoAsset& asset, ImageCompletion completion) {
  return load(asset, false, std::move(completion));
}

PhotoLibrary::Ticket PhotoLibrary::load(const PhotoAsset& asset, bool thumbnail, ImageCompletion completion) {
  prepareImageDecoders();
  const Ticket ticket = nextTicket_++;
  // Shared between the map and the worker's closure, so the worker can still read the flag after
  // cancelLoad has erased the map entry; atomic because the two run on different threads.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  waiting_[ticket] = std::move(completion);
  cancelFlags_[ticket] = cancelled;
  workers_->addOperation(std::make_shared<DecodeOperation>([this, ticket, asset, thumbnail, cancelled] {
    // A load cancelled while it waited (a cell refilled during a fast scroll) costs no decode.
    if (cancelled->load()) return;
    const Image image = thumbnail ? asset.thumbnail() : asset.fullScreenImage();
    hv::MainThread::instance().post([this, ticket, url = asset.url(), thumbnail, image] {
      finish(ticket, url, thumbnail, image);
    });
  }));
  return ticket;
}

void PhotoLibrary::finish(Ticket ticket, const std::string& url, bool thumbnail, const Image& image) {
  // Done before the ticket is looked up, so a thumbnail cancelled during its decode is still kept
  // for next time. A failed decode is not cached, so a later request tries again.
  if (thumbnail && !image.isNull()) remember(url, image);
  const auto found = waiting_.find(ticket);
  if (found == waiting_.end()) return;
  // The completion is moved out and both entries erased before it runs, so it can start or cancel
  // loads without disturbing the function being executed. It receives a null image when the decode
  // failed.
  const ImageCompletion completion = std::move(found->second);
  waiting_.erase(found);
  cancelFlags_.erase(ticket);
  if (completion) completion(image);
}

// Erasing the completion silences a decode already under way, and the flag lets one still queued
// skip its work. A finished or unknown ticket has no entries, so nothing happens.
void PhotoLibrary::cancelLoad(Ticket ticket) {
  waiting_.erase(ticket);
  const auto flag = cancelFlags_.find(ticket);
  if (flag == cancelFlags_.end()) return;
  flag->second->store(true);
  cancelFlags_.erase(flag);
}

}  // namespace ui
