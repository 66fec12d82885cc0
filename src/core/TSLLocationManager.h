#pragma once
// What the app core uses of the kit's location service. The kit derives from this class and
// installs itself; until then requests go nowhere and no position is ever reported.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/TSLLocationModel.h"

namespace hv {

class TSLLocationManager {
 public:
  // Called with the position, or with null when no address could be had.
  using Observer = std::function<void(std::shared_ptr<const TSLLocationModel>)>;

  virtual ~TSLLocationManager() = default;

  static TSLLocationManager& sharedInstance();
  // The installed kit must outlive its use; nullptr restores the idle one.
  static void setSharedInstance(TSLLocationManager* manager);

  // Observers hear every position from any thread the kit reports on.
  void addObserver(const void* target, Observer observer);
  void removeObserver(const void* target);

  // Starts a fix unless one runs; a known address is reported at once.
  virtual void requestLocation() {}
  // The last resolved address, kept across runs; null when none was ever resolved.
  virtual std::shared_ptr<const TSLLocationModel> getGeocoderCache() const { return nullptr; }

 protected:
  // The kit's report of a finished fix (or of none).
  void postLocation(const std::shared_ptr<const TSLLocationModel>& location);

 private:
  std::mutex mutex_;
  std::vector<std::pair<const void*, Observer>> observers_;
};

}  // namespace hv
