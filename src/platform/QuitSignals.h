#pragma once
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace ui {

// SIGTERM (a desktop session ending the client), SIGINT (Ctrl+C in its terminal) and SIGHUP (its terminal gone)
// become an orderly quit of the loop, so a run ended this way keeps what every ended run keeps. The handler only
// wakes the loop; a signal ignored at start (nohup) stays ignored. One at a time; main thread only.
class QuitSignals {
 public:
  // `quit` runs on the loop, once, at the first of the signals.
  explicit QuitSignals(std::function<void()> quit);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Whether a signal came, also one the loop has not taken up yet.
  bool received() const;

 private:
  void wake();

  std::function<void()> quit_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool quitting_ = false;
};

}  // namespace ui
