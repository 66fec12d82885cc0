#pragma once
// The kit's position service: asks the device's provider for fixes (100 m apart), turns each into an
// address on its own queue and reports it to the core's observers. Installs itself as the core's
// location service on first use.
#include <functional>
#include <memory>
#include <mutex>

#include "api/kit/TSLInvocationOperation.h"
#include "api/kit/TSLLocationProvider.h"
#include "core/HVOperationQueue.h"
#include "core/TSLLocationManager.h"

namespace ui {
class Timer;
}

namespace hv::kit {

class TSLLocationManager : public hv::TSLLocationManager {
 public:
  using ProviderFactory = std::function<std::unique_ptr<TSLLocationProvider>()>;
  static constexpr double kDistanceFilter = 100;  // metres

  // The one instance, installed as the core's.
  static TSLLocationManager& sharedInstance();
  // Tests and the demo choose the device; by default it stands at the configured position.
  static void setProviderFactory(ProviderFactory factory);
  // What the device says now of the app's location permission.
  static TSLLocationProvider::Authorization authorizationStatus();
  // Back to idle: no provider, no address, no work in flight; the observers stay.
  void resetForTesting();

  void requestLocation() override;
  std::shared_ptr<const TSLLocationModel> getGeocoderCache() const override;

  bool isLocated() const { return isLocated_; }
  std::shared_ptr<const TSLLocationModel> geocoder() const { return geocoder_; }
  TSLLocationFix lastFix() const;
  HVOperationQueue& queue() { return queue_; }

 private:
  class Completion;

  TSLLocationManager();
  void startProvider();
  void authorizationChanged(TSLLocationProvider::Authorization status);
  void didUpdate(const TSLLocationFix& fix);
  void completionWithType(const std::string& type, const std::any& data);
  // Denial, a failure or silence: whoever waits hears of no position, and the next request starts afresh.
  void giveUp();
  void stopTimer();

  HVOperationQueue queue_{5};
  std::unique_ptr<TSLLocationProvider> provider_, retired_;
  std::shared_ptr<Completion> completion_;
  std::shared_ptr<const TSLLocationModel> geocoder_;
  std::shared_ptr<ui::Timer> timeOut_;
  bool isLocated_ = false;
  mutable std::mutex fixMutex_;
  TSLLocationFix fix_;
};

}  // namespace hv::kit
