#include "platform/ImageCache.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include "core/HVAtomicFile.h"
#include "core/HVOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/MainThread.h"

namespace ui {

namespace {

hv::HVOperationQueue& downloadQueue() {
  static hv::HVOperationQueue queue(4);
  return queue;
}

class LoadOperation : public hv::HVOperation {
 public:
  explicit LoadOperation(std::function<void()> work) : work_(std::move(work)) {}
  void main() override { work_(); }

 private:
  std::function<void()> work_;
};

std::size_t costOf(const Image& image) {
  std::size_t bytes = 0;
  for (const auto& f : image.frames()) bytes += static_cast<std::size_t>(f.pixels.sizeInBytes());
  return bytes;
}

std::string sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0xf];
  }
  return out;
}

bool isRemote(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

ImageCache& ImageCache::shared() {
  static ImageCache cache;
  return cache;
}

std::filesystem::path ImageCache::diskPathFor(const std::string& url) const {
  return hv::HVPaths::cachesDirectory() / "images" / sha256Hex(url);
}

std::optional<Image> ImageCache::imageFromMemoryCache(const std::string& url) const {
  std::lock_guard lock(mutex_);
  for (const auto& [key, image] : recent_) {
    if (key == url) return image;
  }
  return std::nullopt;
}

void ImageCache::remember(const std::string& url, const Image& image) {
  std::lock_guard lock(mutex_);
  for (auto it = recent_.begin(); it != recent_.end(); ++it) {
    if (it->first == url) {
      memoryBytes_ -= costOf(it->second);
      recent_.erase(it);
      break;
    }
  }
  recent_.emplace_front(url, image);
  memoryBytes_ += costOf(image);
  while (memoryBytes_ > kMemoryLimitBytes && recent_.size() > 1) {
    memoryBytes_ -= costOf(recent_.back().second);
    recent_.pop_back();
  }
}

void ImageCache::storeImage(const Image& image, const std::string& url) {
  if (image.isNull()) return;
  remember(url, image);
  const auto path = diskPathFor(url);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  hv::HVAtomicFile::write(path, image.pngData(), 0600, hv::HVAtomicFile::Flush::toKernel);
}

void ImageCache::clearMemory() {
  std::lock_guard lock(mutex_);
  recent_.clear();
  memoryBytes_ = 0;
}

void ImageCache::clearDisk() {
  std::error_code ec;
  std::filesystem::remove_all(hv::HVPaths::cachesDirectory() / "images", ec);
}

namespace {

// Qt sets up its picture decoders lazily, and that set-up is not safe on a worker thread: the first decode of
// a run happens here, on the main thread, before any download can decode off it.
void warmUpDecoders() {
  static const bool warm = [] {
    static const unsigned char kOnePixelPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return !Image::fromData({reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng}).isNull();
  }();
  (void)warm;
}

}  // namespace

void ImageCache::load(const std::string& url, Completion completion) {
  if (auto image = imageFromMemoryCache(url)) {
    if (completion) completion(*image);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    auto& waiting = pending_[url];
    waiting.push_back(std::move(completion));
    if (waiting.size() > 1) return;  // a download of this address is already under way
  }
  warmUpDecoders();
  const auto path = diskPathFor(url);
  downloadQueue().addOperation(std::make_shared<LoadOperation>([this, url, path] {
    Image image;
    if (auto bytes = hv::HVAtomicFile::read(path)) image = Image::fromData(*bytes);
    std::optional<std::string> fetched;
    if (image.isNull() && isRemote(url) && (fetched = download(url))) {
      image = Image::fromData(*fetched);
      if (!image.isNull()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // Downloaded again if lost; waiting for the disk would hold the picture back.
        hv::HVAtomicFile::write(path, *fetched, 0600, hv::HVAtomicFile::Flush::toKernel);
      }
    }
    // Remote pictures are shown still: an animated one gives its first frame.
    if (image.isAnimated()) image = image.frameImage(0);
    hv::MainThread::instance().post([this, url, image] { finish(url, image); });
  }));
}

std::size_t ImageCache::loadsInFlight() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void ImageCache::finish(const std::string& url, const Image& image) {
  if (!image.isNull()) remember(url, image);
  std::vector<Completion> waiting;
  {
    std::lock_guard lock(mutex_);
    waiting = std::move(pending_[url]);
    pending_.erase(url);
  }
  for (auto& completion : waiting) {
    if (completion) completion(image);
  }
}

std::optional<std::string> ImageCache::download(const std::string& url) {
  CURL* curl = curl_easy_init();
  if (!curl) return std::nullopt;
  std::string body;
  bool tooLarge = false;
  struct Sink {
    std::string* body;
    bool* tooLarge;
  } sink{&body, &tooLarge};
  auto write = +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* s = static_cast<Sink*>(user);
    if (s->body->size() + size * count > kMaxDownloadBytes) {
      *s->tooLarge = true;
      return 0;
    }
    s->body->append(data, size * count);
    return size * count;
  };
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK || status != 200 || tooLarge || body.empty()) return std::nullopt;
  return body;
}

}  // namespace ui
