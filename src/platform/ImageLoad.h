#pragma once
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Image.h"

namespace ui {

// A view's latest remote picture load. Its completion runs only while the view lives and the load is still the
// latest: a newer start, cancel or the end of the view drops it, and its download goes when nobody else waits.
class ImageLoad {
 public:
  ImageLoad() = default;
  ImageLoad(const ImageLoad&) = delete;
  ImageLoad& operator=(const ImageLoad&) = delete;
  ~ImageLoad() { cancel(); }

  // `view` owns this load; `done` may run before start returns when the picture is in memory.
  void start(QObject* view, const std::string& url, std::function<void(const Image&)> done,
             ImageDetail detail = ImageDetail::Screen);
  void cancel();

 private:
  std::uint64_t generation_ = 0;
  std::uint64_t id_ = 0;  // the cache's load id; 0 when none is pending
};

}  // namespace ui
