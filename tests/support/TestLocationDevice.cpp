/*
 * Acts as the location hardware: the device holds the permission and the counters, and the
 * provider it makes reads them and passes on what the test scripts. A provider shares ownership of
 * its device, while the device keeps only a raw pointer back, so the device outlives its providers
 * without an ownership cycle. The newest provider is the one told of changes.
 */
#include "support/TestLocationDevice.h"

namespace hvtest {

class TestLocationDevice::Provider : public hv::TSLLocationProvider {
 public:
  explicit Provider(std::shared_ptr<TestLocationDevice> device) : device_(std::move(device)) {
    device_->current_ = this;
  }
  ~Provider() override {
    // When a newer provider has taken over, the end of an older one must leave that pointer alone.
    if (device_->current_ == this) device_->current_ = nullptr;
  }

  Authorization authorizationStatus() const override { return device_->status_; }
  // Asking is only counted; the answer comes when the test calls grant(), deny() or restrict().
  void requestAuthorization() override { ++device_->authorizationRequests_; }
  void startUpdatingLocation() override {
    updating = true;
    restartFilter();
  }
  void stopUpdatingLocation() override { updating = false; }

  void authorize(Authorization status) { reportAuthorization(status); }
  void place(const hv::TSLLocationFix& fix) {
    // A fix that comes while updates are off or permission is lacking is dropped, not kept for
    // later.
    if (updating && device_->status_ == Authorization::Authorized) reportFix(fix);
  }
  void failNow() { reportFailure(); }

  bool updating = false;

 private:
  std::shared_ptr<TestLocationDevice> device_;
};

std::unique_ptr<hv::TSLLocationProvider> TestLocationDevice::makeProvider() {
  ++providersMade_;
  // shared_from_this() needs the device to be held by a shared_ptr already and throws
  // std::bad_weak_ptr otherwise.
  return std::make_unique<Provider>(shared_from_this());
}

void TestLocationDevice::grant() {
  status_ = Authorization::Authorized;
  if (current_) current_->authorize(status_);
}

void TestLocationDevice::deny() {
  status_ = Authorization::Denied;
  if (current_) current_->authorize(status_);
}

void TestLocationDevice::restrict() {
  status_ = Authorization::Restricted;
  if (current_) current_->authorize(status_);
}

void TestLocationDevice::fix(double lng, double lat) {
  if (current_) current_->place({lng, lat});
}

void TestLocationDevice::fail() {
  if (current_) current_->failNow();
}

bool TestLocationDevice::updating() const { return current_ && current_->updating; }

}  // namespace hvtest
