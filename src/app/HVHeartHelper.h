#pragma once
#include <memory>

namespace ui {
class Timer;
}

namespace hv {

// The message centre's heartbeats: the forum heartbeat (code 116) on its server-set interval and the platform
// heartbeat (code 112) every 180 s. Ticks before the shared queue exists send nothing. Main thread only.
class HVHeartHelper {
 public:
  static constexpr double kTessalyInterval = 180;
  static constexpr long kDefaultIntervalMs = 60000;

  static HVHeartHelper& sharedInstance();

  void startHeart();
  void startTessalyHeart();
  void closeHeart();
  // One forum heartbeat now, even when closed.
  void onRequestHeart();

  double intervalSeconds() const { return intervalMs_ / 1000; }
  bool isClosed() const { return closed_; }
  void resetForTesting();

 private:
  HVHeartHelper();
  void queueForumHeart();
  void queueTessalyHeart();

  long intervalMs_;
  int state_ = 0;
  bool closed_ = false;
  std::weak_ptr<ui::Timer> heartTimer_;
  std::weak_ptr<ui::Timer> tessalyTimer_;
};

}  // namespace hv
