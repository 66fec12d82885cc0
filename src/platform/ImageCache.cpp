/*
 * Answers picture requests from memory, then disk, then the network. A load that misses memory
 * joins or creates the Download for its memory key; a queue thread runs that, then posts finish to
 * the main thread, which remembers the picture and calls the waiting completions. mutex_ guards
 * the memory cache, the pending loads and the queue of unstarted downloads, and is not held while
 * a download or a completion runs. Cancelling the last waiter takes the download out of the queue
 * and aborts it.
 */
#include "platform/ImageCache.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/HVAtomicFile.h"
#include "core/HVCurl.h"
#include "core/HVOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/MainThread.h"
#include "platform/ImageDecoders.h"
#include "platform/Screen.h"
#include "platform/SizedPicture.h"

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

// The weight memory_ sets against kMemoryLimitBytes, summed over the frames. At four bytes a pixel
// a 1000 by 1000 frame costs 4,000,000, so sixteen of them come to 64,000,000, just under the
// limit of 67,108,864.
std::size_t costOf(const Image& image) {
  std::size_t bytes = 0;
  for (const auto& f : image.frames()) bytes += static_cast<std::size_t>(f.pixels.sizeInBytes());
  return bytes;
}

// Gives a file name of fixed length with no slashes, whatever the address holds: 32 digest bytes
// become 64 characters, the high half of each byte first, so 0x0f is "0f".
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

// Where a load's picture is kept in memory: a full one apart from the screen-sized one of the same address.
std::string memoryKey(const std::string& url, ImageDetail detail) {
  // The screen-sized picture goes under the bare address, which is also the key storeImage uses; a
  // full load therefore misses a stored picture in memory and reads it from disk.
  return detail == ImageDetail::Full ? "full " + url : url;
}

// Empty for no limit. Only the width is bounded: a tall picture is scrolled through at the screen's width.
QSize pixelLimit(ImageDetail detail) {
  if (detail == ImageDetail::Full) return {};
  const Screen& screen = Screen::main();
  // Rounded up so the limit never falls short of the screen: 360.5 points at scale 3 are 1081.5
  // pixels, giving 1082.
  return {static_cast<int>(std::ceil(screen.bounds().width() * screen.scale())), 1 << 20};
}

}  // namespace

// Fetched on a queue thread. Cancelling wakes a transfer waiting on the network, so it gives up its thread at once.
struct ImageCache::Download {
  Download(std::string address, std::string memoryKey, std::filesystem::path file, QSize limit)
      : url(std::move(address)), key(std::move(memoryKey)), path(std::move(file)), maxPixels(limit) {}

  // The picture from disk or the network, first frame only; null when cancelled or not to be had.
  Image run() {
    if (cancelled) return {};
    // Disk comes before the remote check, so an address that is not http can still be answered
    // from a file storeImage wrote.
    if (const Image kept = firstFrameFittingFromFile(path, maxPixels); !kept.isNull()) return kept;
    if (!isRemote(url)) return {};
    const auto fetched = fetch();
    if (!fetched || cancelled) return {};
    Image image = Image::firstFrameFittingFromData(*fetched, maxPixels);
    // Only bytes that decode are written. They are kept as received, not shrunk, so a later full
    // load can use the file of a screen-sized one.
    if (!image.isNull()) {
      std::error_code ec;
      std::filesystem::create_directories(path.parent_path(), ec);
      // Downloaded again if lost; waiting for the disk would hold the picture back.
      hv::HVAtomicFile::write(path, *fetched, 0600, hv::HVAtomicFile::Flush::toKernel);
    }
    return image;
  }

  void abort() {
    // Set before the wake-up, so the woken loop in fetch sees it. If multi is not published yet,
    // the loop finds the flag before its first transfer step. The lock keeps fetch from destroying
    // the handle during the wake-up.
    cancelled = true;
    std::lock_guard lock(mutex);
    if (multi) curl_multi_wakeup(multi);
  }

  const std::string url;
  const std::string key;
  const std::filesystem::path path;
  const QSize maxPixels;

 private:
  std::optional<std::string> fetch();

  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  CURLM* multi = nullptr;  // while transferring
};

namespace {

struct Sink {
  std::string body;
  bool tooLarge = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  if (sink->body.size() + size * count > ImageCache::kMaxDownloadBytes) {
    sink->tooLarge = true;
    // Taking fewer bytes than offered makes curl end the transfer with a write error. A body of
    // exactly kMaxDownloadBytes still passes.
    return 0;
  }
  sink->body.append(data, size * count);
  return size * count;
}

void configure(CURL* curl, const std::string& url, Sink* sink) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // This holds for redirects too, so a server cannot send the transfer on to another kind of
  // address.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // Transfers run on several threads, where curl's signal-based timeouts must not be used.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
  hv::HVCurlEndWithTheRun(curl);
}

}  // namespace

std::optional<std::string> ImageCache::Download::fetch() {
  CURL* curl = hv::HVCurlEasyInit();
  CURLM* transfer = curl_multi_init();
  Sink sink;
  // Stays a failure unless curl reports the transfer done, so a loop ended by cancelling never
  // passes for success.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  long status = 0;
  if (curl && transfer) {
    configure(curl, url, &sink);
    curl_multi_add_handle(transfer, curl);
    {
      std::lock_guard lock(mutex);
      multi = transfer;
    }
    int running = 1;
    while (running > 0 && !cancelled && curl_multi_perform(transfer, &running) == CURLM_OK) {
      // Sleeps for up to a second until there is traffic or abort wakes it.
      if (running > 0) curl_multi_poll(transfer, nullptr, 0, 1000, nullptr);
    }
    {
      // Withdrawn under the lock before the clean-up below, so abort cannot wake a destroyed
      // handle.
      std::lock_guard lock(mutex);
      multi = nullptr;
    }
    int left = 0;
    // Read before the handle is removed, as removing it discards its messages.
    while (CURLMsg* message = curl_multi_info_read(transfer, &left)) {
      if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(transfer, curl);
  }
  curl_easy_cleanup(curl);
  curl_multi_cleanup(transfer);
  // An error page also arrives as CURLE_OK with a body, so the status must be 200 as well.
  if (result != CURLE_OK || status != 200 || sink.tooLarge || sink.body.empty()) return std::nullopt;
  return std::move(sink.body);
}

// A picture over the limit alone still answers from memory while it is the newest.
ImageCache::ImageCache() : memory_({.bytes = kMemoryLimitBytes, .entries = SIZE_MAX, .alwaysKept = 1}, costOf) {}

ImageCache& ImageCache::shared() {
  static ImageCache cache;
  return cache;
}

// Both details of an address share this file. The folder may not exist; the writers create it.
std::filesystem::path ImageCache::diskPathFor(const std::string& url) const {
  return hv::HVPaths::cachesDirectory() / "images" / sha256Hex(url);
}

std::optional<Image> ImageCache::imageFromMemoryCache(const std::string& url) const {
  std::lock_guard lock(mutex_);
  const Image* found = memory_.find(url);
  if (!found) return std::nullopt;
  // Copied under the lock, as a later put or clear could invalidate the pointer.
  return *found;
}

void ImageCache::remember(const std::string& url, const Image& image) {
  std::lock_guard lock(mutex_);
  memory_.put(url, image);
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
  {
    std::lock_guard lock(mutex_);
    memory_.clear();
  }
  SizedPicture::forgetSharedCopies();
}

void ImageCache::clearDisk() {
  std::error_code ec;
  std::filesystem::remove_all(hv::HVPaths::cachesDirectory() / "images", ec);
}

void ImageCache::removeImage(const std::string& url) {
  {
    std::lock_guard lock(mutex_);
    memory_.erase(url);
    memory_.erase(memoryKey(url, ImageDetail::Full));
  }
  std::error_code ec;
  std::filesystem::remove(diskPathFor(url), ec);
}

ImageCache::LoadId ImageCache::load(const std::string& url, Completion completion, ImageDetail detail) {
  const std::string key = memoryKey(url, detail);
  if (auto image = imageFromMemoryCache(key)) {
    if (completion) completion(*image);
    return 0;
  }
  LoadId id = 0;
  {
    std::lock_guard lock(mutex_);
    // Counted up before use, so the first id is 1 and 0 stays free for loads answered at once.
    id = ++nextId_;
    loadKeys_[id] = key;
    auto& waiting = pending_[key];
    waiting.completions.emplace_back(id, std::move(completion));
    if (waiting.download) return id;  // a download of this address is already under way
    waiting.download = std::make_shared<Download>(url, key, diskPathFor(url), pixelLimit(detail));
    queued_.push_back(waiting.download);
  }
  // Comes before the operation is added, since a worker may start decoding immediately.
  prepareImageDecoders();
  // One run per queued download; a run takes the oldest one left, and finds none when they were cancelled.
  downloadQueue().addOperation(std::make_shared<LoadOperation>([this] { runNextDownload(); }));
  return id;
}

void ImageCache::cancel(LoadId id) {
  std::shared_ptr<Download> dropped;
  {
    std::lock_guard lock(mutex_);
    const auto known = loadKeys_.find(id);
    // An id of 0, or one already finished or cancelled, is not listed and is ignored.
    if (known == loadKeys_.end()) return;
    const auto waiting = pending_.find(known->second);
    // Erased only after the lookup above, which reads the key through this iterator.
    loadKeys_.erase(known);
    if (waiting == pending_.end()) return;
    std::erase_if(waiting->second.completions, [id](const auto& entry) { return entry.first == id; });
    if (!waiting->second.completions.empty()) return;
    dropped = std::move(waiting->second.download);
    pending_.erase(waiting);
    std::erase(queued_, dropped);
  }
  // Called without mutex_, so the cache's lock and the download's are not held together.
  if (dropped) dropped->abort();
}

void ImageCache::runNextDownload() {
  std::shared_ptr<Download> download;
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) return;
    download = std::move(queued_.front());
    queued_.pop_front();
  }
  const Image image = download->run();
  // The shared pointer keeps the download alive even if cancel has dropped its pending entry.
  hv::MainThread::instance().post([this, download, image] { finish(download, image); });
}

// Counts memory keys, queued ones included: a screen-sized and a full load of one address make
// two.
std::size_t ImageCache::loadsInFlight() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void ImageCache::finish(const std::shared_ptr<Download>& download, const Image& image) {
  // Done even when every waiter has cancelled, so the finished work serves the next load. A null
  // image is not kept, so a later load tries again.
  if (!image.isNull()) remember(download->key, image);
  std::vector<std::pair<LoadId, Completion>> completions;
  {
    std::lock_guard lock(mutex_);
    const auto waiting = pending_.find(download->key);
    // After a cancel, a new load of the same key has its own Download; comparing them keeps the
    // old result from answering the new waiters.
    if (waiting == pending_.end() || waiting->second.download != download) return;  // cancelled meanwhile
    completions = std::move(waiting->second.completions);
    pending_.erase(waiting);
    for (const auto& [id, completion] : completions) loadKeys_.erase(id);
  }
  // Run unlocked, because a completion may call load or cancel, which take the same non-recursive
  // mutex.
  for (auto& [id, completion] : completions) {
    if (completion) completion(image);
  }
}

}  // namespace ui
