#pragma once
#include <atomic>
#include <memory>

#include "api/HVHeartModel.h"
#include "core/HVOwner.h"

namespace ui {
class Timer;
}

namespace hv {

// The two heartbeats: the forum heartbeat (code 116), whose replies go to the message centre and set its own
// period, and the platform heartbeat (code 112) every 180 s. Ticks before the shared queue exists send
// nothing. Main thread only, except requestHeart.
class HVHeartHelper {
 public:
  static constexpr double kTessalyInterval = 180;
  static constexpr int kDefaultIntervalMs = 60000;

  static HVHeartHelper& sharedInstance();

  void startHeart() { startHeart(0); }
  // 0 normal, 1 a chat is open (its faster period applies).
  void startHeart(int state);
  void startTessalyHeart();
  // Stops the forum timer for the rest of the run; single heartbeats still go.
  void closeHeart();
  // One forum heartbeat now, unless one is still on its way.
  void onRequestHeart();
  // Queue thread: asks, hands the reply to the message centre and returns it.
  std::shared_ptr<HVHeartModel> requestHeart();

  int timeInterval() const { return timeInterval_; }
  int heartState() const { return heartState_; }
  // The forum timer's period in seconds; 0 while none runs.
  double intervalSeconds() const;
  bool isClosed() const { return isClosedHeart_; }
  void resetForTesting();

 private:
  HVHeartHelper();
  void updateHeartTimeInterval();
  void startHeartTimer();

  int timeInterval_;
  int heartState_ = 0;
  bool isClosedHeart_ = false;
  std::shared_ptr<HVHeartModel> heartModel_;
  std::weak_ptr<ui::Timer> hearTimer_;
  std::weak_ptr<ui::Timer> tessalyHearTimer_;
  std::atomic<bool> inFlight_{false};
  std::unique_ptr<HVOwner> owner_ = std::make_unique<HVOwner>();
};

}  // namespace hv
