#include "platform/ImageLoad.h"

#include <QPointer>

#include "platform/ImageCache.h"

namespace ui {

void ImageLoad::start(QObject* view, const std::string& url, std::function<void(const Image&)> done,
                      ImageDetail detail) {
  cancel();
  const auto generation = generation_;
  QPointer<QObject> alive(view);
  // Checked before this load is touched: another completion answering with it may have deleted the view.
  const auto id = ImageCache::shared().load(url, [alive, this, generation, done](const Image& image) {
    if (!alive || generation_ != generation) return;
    id_ = 0;
    if (done) done(image);
  }, detail);
  if (id != 0 && generation_ == generation) id_ = id;
}

void ImageLoad::cancel() {
  ++generation_;
  if (id_ != 0) ImageCache::shared().cancel(id_);
  id_ = 0;
}

}  // namespace ui
