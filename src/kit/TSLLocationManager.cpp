/*
 * Runs one position request at a time and keeps the last address for the next caller.
 * requestLocation starts a provider, didUpdate queues the address lookup for each fix, and
 * completionWithType stores the result and posts it to the observers. isLocated_ means that a
 * request is still waiting; while it is set, further requests are dropped. A denial, a provider
 * failure or the timer leads to giveUp, which ends the wait with a null address.
 */
#include "kit/TSLLocationManager.h"

#include "api/kit/TSLKitSettings.h"
#include "api/kit/TSLLocationService.h"
#include "platform/Timer.h"

namespace hv::kit {
namespace {

// A function-local static is built on first use, so a factory can be set however early the caller
// runs. The reference lets setProviderFactory replace it.
TSLLocationManager::ProviderFactory& providerFactory() {
  static TSLLocationManager::ProviderFactory factory;
  return factory;
}

std::unique_ptr<TSLLocationProvider> makeProvider() {
  if (providerFactory()) return providerFactory()();
  const auto& settings = TSLKitSettings::shared();
  return std::make_unique<TSLFixedLocationProvider>(TSLLocationFix{settings.demoLongitude(), settings.demoLatitude()});
}

}  // namespace

// Held by the queued operations, so a reset drops the answers of the work it left behind.
class TSLLocationManager::Completion : public TSLInvocationOperationDelegate {
 public:
  explicit Completion(TSLLocationManager& manager) : manager_(manager) {}
  void completionWithType(const std::string& type, const std::any& data) override {
    manager_.completionWithType(type, data);
  }

 private:
  TSLLocationManager& manager_;
};

TSLLocationManager& TSLLocationManager::sharedInstance() {
  // The initializer runs once even if several threads arrive together, so the core is given a
  // single instance.
  static TSLLocationManager* manager = [] {
    auto* created = new TSLLocationManager();  // lives for the process, like the core's reference to it
    hv::TSLLocationManager::setSharedInstance(created);
    return created;
  }();
  return *manager;
}

TSLLocationManager::TSLLocationManager() : completion_(std::make_shared<Completion>(*this)) {}

void TSLLocationManager::setProviderFactory(ProviderFactory factory) { providerFactory() = std::move(factory); }

TSLLocationProvider::Authorization TSLLocationManager::authorizationStatus() {
  // Asks a newly made provider, leaving the one in use untouched.
  return makeProvider()->authorizationStatus();
}

void TSLLocationManager::resetForTesting() {
  // The timer and provider stop first so they start no new work; the queue is then drained before
  // the stored address is cleared.
  stopTimer();
  if (provider_) provider_->stopUpdatingLocation();
  provider_.reset();
  retired_.reset();
  completion_ = std::make_shared<Completion>(*this);
  queue_.waitUntilAllOperationsAreFinished();
  geocoder_.reset();
  isLocated_ = false;
  std::lock_guard lock(fixMutex_);
  fix_ = {};
}

void TSLLocationManager::requestLocation() {
  if (isLocated_) return;
  isLocated_ = true;
  // With an address at hand the caller is answered at once, and the provider is restarted below to
  // look for a newer fix. No timer is set on this path, since nobody is waiting.
  if (provider_ && geocoder_) {
    provider_->stopUpdatingLocation();
    isLocated_ = false;
    postLocation(geocoder_);
  } else {
    startProvider();
  }
  // The provider may already be gone: a refusal reported during startProvider runs giveUp, which
  // moves it away and clears isLocated_.
  if (provider_) provider_->startUpdatingLocation();
  if (isLocated_) {
    stopTimer();
    timeOut_ = ui::Timer::scheduledTimerWithTimeInterval(TSLKitSettings::shared().locationTimeOut(), false,
                                                         [this](ui::Timer&) {
                                                           if (isLocated_) giveUp();
                                                         });
  }
}

void TSLLocationManager::startProvider() {
  // Detaches the old provider so a late report from it cannot reach the new request.
  if (provider_) provider_->setHandlers({});
  provider_ = makeProvider();
  provider_->setDistanceFilter(kDistanceFilter);
  // Set before permission is asked for, so that an immediate answer is heard.
  provider_->setHandlers({[this](TSLLocationProvider::Authorization status) { authorizationChanged(status); },
                          [this](const TSLLocationFix& fix) { didUpdate(fix); }, [this] { giveUp(); }});
  if (provider_->authorizationStatus() == TSLLocationProvider::Authorization::NotDetermined) {
    provider_->requestAuthorization();
  }
}

void TSLLocationManager::authorizationChanged(TSLLocationProvider::Authorization status) {
  if (status == TSLLocationProvider::Authorization::Denied ||
      status == TSLLocationProvider::Authorization::Restricted) {
    giveUp();
  } else if (status == TSLLocationProvider::Authorization::NotDetermined && provider_) {
    provider_->requestAuthorization();
  }
}

void TSLLocationManager::didUpdate(const TSLLocationFix& fix) {
  {
    std::lock_guard lock(fixMutex_);
    fix_ = fix;
  }
  // Built from the fix and copied into the operation, so the lookup does not read the manager's
  // fix_ while a newer one is being stored.
  const TSLLocationService service(fix.lng, fix.lat);
  queue_.addOperation(std::make_shared<TSLInvocationOperation>(
      [service](const std::string&) { return std::any(std::make_shared<const TSLLocationModel>(service.geocode())); },
      "location", completion_));
}

void TSLLocationManager::completionWithType(const std::string&, const std::any& data) {
  // The pointer form of any_cast gives null for another type instead of throwing. An unusable
  // result returns early with the timer still running, so a waiting caller is answered by the
  // timeout.
  const auto* model = std::any_cast<std::shared_ptr<const TSLLocationModel>>(&data);
  if (!model || !*model) return;
  geocoder_ = *model;
  isLocated_ = false;
  stopTimer();
  postLocation(geocoder_);
}

void TSLLocationManager::giveUp() {
  stopTimer();
  if (provider_) {
    // Handlers go first, so that stopping the provider cannot call back into this method.
    provider_->setHandlers({});
    provider_->stopUpdatingLocation();
  }
  retired_ = std::move(provider_);  // its report may be what called here
  const bool waited = isLocated_;
  isLocated_ = false;
  // Null is posted only if a request was waiting; a failure after the address was delivered stays
  // silent.
  if (waited) postLocation(nullptr);
}

void TSLLocationManager::stopTimer() {
  if (timeOut_) timeOut_->invalidate();
  timeOut_.reset();
}

std::shared_ptr<const TSLLocationModel> TSLLocationManager::getGeocoderCache() const {
  // Reads the service's stored address, not geocoder_, and returns a fresh copy, or null when
  // nothing is stored.
  const auto stored = TSLLocationService::getGeocoderCache();
  return stored ? std::make_shared<const TSLLocationModel>(*stored) : nullptr;
}

TSLLocationFix TSLLocationManager::lastFix() const {
  std::lock_guard lock(fixMutex_);
  return fix_;
}

}  // namespace hv::kit
