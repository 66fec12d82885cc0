#pragma once
// Where positions come from: the device's location service on a phone, a fixed position in the demo and a
// scripted one in tests. Everything here runs on the main thread; answers come later, never inside a call.
#include <functional>
#include <memory>
#include <optional>

namespace hv {

struct TSLLocationFix {
  double lng = 0;
  double lat = 0;
};

// Metres between two positions on the earth's mean sphere.
double distanceBetween(const TSLLocationFix& a, const TSLLocationFix& b);

class TSLLocationProvider {
 public:
  // Restricted: the device's owner keeps positions from every app, and the member cannot allow them.
  enum class Authorization { NotDetermined, Restricted, Denied, Authorized };
  struct Handlers {
    std::function<void(Authorization)> authorizationChanged;
    std::function<void(const TSLLocationFix&)> updated;
    std::function<void()> failed;
  };

  virtual ~TSLLocationProvider() = default;

  void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  // A fix closer than this to the last one reported is not reported.
  void setDistanceFilter(double metres) { distanceFilter_ = metres; }

  virtual Authorization authorizationStatus() const = 0;
  virtual void requestAuthorization() = 0;
  virtual void startUpdatingLocation() = 0;
  virtual void stopUpdatingLocation() = 0;

 protected:
  void reportAuthorization(Authorization status);
  // Passes the fix on unless it lies within the filter of the last one passed.
  void reportFix(const TSLLocationFix& fix);
  void reportFailure();
  // A restarted update reports its first fix wherever it lies.
  void restartFilter() { lastReported_.reset(); }

 private:
  Handlers handlers_;
  double distanceFilter_ = 0;
  std::optional<TSLLocationFix> lastReported_;
};

// The demo's device: always allowed, it stands at the configured position.
class TSLFixedLocationProvider : public TSLLocationProvider {
 public:
  explicit TSLFixedLocationProvider(TSLLocationFix position);

  Authorization authorizationStatus() const override { return Authorization::Authorized; }
  void requestAuthorization() override {}
  void startUpdatingLocation() override;
  void stopUpdatingLocation() override;

 private:
  TSLLocationFix position_;
  bool updating_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A device whose owner keeps its position from the client: every start of updates is answered with the denial.
class TSLDeniedLocationProvider : public TSLLocationProvider {
 public:
  Authorization authorizationStatus() const override { return Authorization::Denied; }
  void requestAuthorization() override {}
  void startUpdatingLocation() override;
  void stopUpdatingLocation() override {}

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hv
