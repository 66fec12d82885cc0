/*
 * Shows the default image at once, then replaces it with the picture from the memory cache or from
 * a download on the queue. LoadImageWithDefaultImage() numbers each load and loaded() takes a
 * reply only if its number is still the current one: with loads 1 and 2 started in turn, the reply
 * of 1 changes nothing. The spinner belongs to the current load, and stopWaiting() removes it.
 */
#include "share/FRSImageView.h"

#include <memory>

#include "core/HVHttpTransport.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/ImageCache.h"

namespace hv {
namespace {
constexpr double kTimeOut = 30;
}

FRSImageView::~FRSImageView() { ++generation_; }

void FRSImageView::LoadImageWithDefaultImage(const ui::Image& defaultImage, const std::string& url) {
  const unsigned generation = ++generation_;
  url_ = url;
  setImage(defaultImage);
  stopWaiting();
  if (url.empty()) return;
  if (const auto cached = ui::ImageCache::shared().imageFromMemoryCache(url); cached && !cached->isNull()) {
    setImage(*cached);
    // A picture already in memory is reported as finished with no started call before it.
    if (imageDelegate_) imageDelegate_->FRSImageViewDidFinishedLoadImage(*this, image());
    return;
  }
  // Tested after the default image is set, so the spinner appears only when that default is null.
  if (image().isNull()) {
    waitProgress_ = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::WhiteLarge);
    waitProgress_->setHidesWhenStopped(true);
    waitProgress_->setSize(waitProgress_->sizeThatFits({}));
    waitProgress_->setCenter(boundsCenter());
    addSubview(waitProgress_);
    waitProgress_->startAnimating();
  }
  if (imageDelegate_) imageDelegate_->FRSImageViewDidStartedLoadImage(*this, image());
  auto fetch = [url] {
    return std::make_shared<HVHttpTransport::Exchange>(
        HVHttpTransport::exchangeGet(url, kTimeOut, kTimeOut, {.maxBytes = ui::ImageCache::kMaxDownloadBytes}));
  };
  auto finish = [this, generation](std::shared_ptr<HVHttpTransport::Exchange> exchange) {
    loaded(generation, exchange ? *exchange : HVHttpTransport::Exchange{});
  };
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(owner_, std::move(fetch), std::move(finish)));
}

void FRSImageView::loaded(unsigned generation, const HVHttpTransport::Exchange& exchange) {
  // Must come before stopWaiting(), or an outdated reply would take away the spinner of the newer
  // load.
  if (generation != generation_) return;
  stopWaiting();
  // A server's error page, whatever its status, is not worth telling.
  if (exchange.body && exchange.body->find("<html>") != std::string::npos) return;
  const bool ok = exchange.status == 200 && exchange.body;
  const ui::Image picture = ok ? ui::Image::fromData(*exchange.body) : ui::Image();
  if (picture.isNull()) {
    if (imageDelegate_) imageDelegate_->FRSImageViewDidFailedLoadImage(*this, image());
    return;
  }
  // url_ is still the address of this very load, since the number matched.
  ui::ImageCache::shared().storeImage(picture, url_);
  setImage(picture);
  if (imageDelegate_) imageDelegate_->FRSImageViewDidFinishedLoadImage(*this, image());
}

void FRSImageView::stopWaiting() {
  if (!waitProgress_) return;
  waitProgress_->stopAnimating();
  waitProgress_->removeFromSuperview();
  waitProgress_->deleteLater();
  waitProgress_ = nullptr;
}

}  // namespace hv
