/*
 * Carries a signal from its handler to the event loop through a non-blocking pipe, since little
 * else may be done inside a handler. The handler sets a flag and writes a byte, the socket
 * notifier sees the pipe readable, and wake empties it and calls quit. The pipe must exist before
 * the handlers are installed and outlive them.
 */
#include "platform/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends while a QuitSignals lives; the handler reads them and nothing else.
int wakeEnds[2] = {-1, -1};
std::atomic<bool> signalled{false};

extern "C" void onQuitSignal(int) {
  // write may change errno, which the interrupted code could be about to read.
  const int saved = errno;
  signalled = true;
  const char byte = 1;
  // A full pipe already wakes the loop.
  [[maybe_unused]] const auto written = ::write(wakeEnds[1], &byte, 1);
  errno = saved;
}

bool ignoredAtStart(int number) {
  struct sigaction current = {};
  return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handle(int number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(number, &action, nullptr);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> quit) : quit_(std::move(quit)) {
  if (wakeEnds[0] != -1) throw std::logic_error("QuitSignals: one at a time");
  if (::pipe2(wakeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("QuitSignals: no pipe");
  signalled = false;
  notifier_ = std::make_unique<QSocketNotifier>(wakeEnds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { wake(); });
  for (const int number : kSignals)
    if (!ignoredAtStart(number)) handle(number, onQuitSignal);
}

QuitSignals::~QuitSignals() {
  // Handlers go first, so no signal writes to a closed descriptor; ignored signals stay ignored.
  for (const int number : kSignals)
    if (!ignoredAtStart(number)) handle(number, SIG_DFL);
  notifier_.reset();
  ::close(wakeEnds[0]);
  ::close(wakeEnds[1]);
  wakeEnds[0] = wakeEnds[1] = -1;
}

bool QuitSignals::received() const { return signalled; }

void QuitSignals::wake() {
  char bytes[64];
  // Unread bytes would keep the notifier firing.
  while (::read(wakeEnds[0], bytes, sizeof bytes) > 0) {
  }
  if (quitting_) return;
  quitting_ = true;
  quit_();
}

}  // namespace ui
