#pragma once
// How the member's run ends: the member closes the window (its ✕, Alt+F4, a close message) or the desktop asks (a
// signal), while the client launches as well as after.
#include <QObject>
#include <functional>

namespace hv {

// Made before the launch, so a close or a signal during it ends the run too. Main thread only; one per run.
class HVRunEnd : public QObject {
 public:
  // `ending` runs once, when the run is first asked to end (or its loop ends otherwise).
  explicit HVRunEnd(std::function<void()> ending);
  ~HVRunEnd() override;
  HVRunEnd(const HVRunEnd&) = delete;
  HVRunEnd& operator=(const HVRunEnd&) = delete;

  // Ends the loop; while the app launches, ends its waits on the network instead, so the launch returns at once.
  void request();
  bool requested() const { return requested_; }
  // Runs the loop unless the run was ended while launching; then lets the screens keep what was typed and ends
  // every transfer, so nothing after it waits on a site.
  int runLoop();

 protected:
  // Closing the member's window ends the run whatever else shows then (a message's banner, the sign-in credits):
  // those windows of the client's would otherwise keep it running with nothing to bring the window back.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ending();

  std::function<void()> ending_;
  bool requested_ = false;
  bool endingTold_ = false;
  bool looping_ = false;
};

}  // namespace hv
