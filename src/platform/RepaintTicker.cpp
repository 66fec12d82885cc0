#include "platform/RepaintTicker.h"

#include <QEvent>
#include <algorithm>
#include <QPointer>

#include "platform/View.h"

namespace ui {

RepaintTicker::RepaintTicker(View* view, std::function<double(double)> nextChange)
    : QObject(view), view_(view), nextChange_(std::move(nextChange)) {
  view->installEventFilter(this);
}

RepaintTicker::~RepaintTicker() { AnimationClock::shared().cancel(event_); }

void RepaintTicker::start() {
  running_ = true;
  auto& clock = AnimationClock::shared();
  clock.cancel(event_);
  event_ = 0;
  if (!view_->isVisible()) return;
  const double delay = nextChange_(clock.now());
  if (delay <= 0) return;
  QPointer<RepaintTicker> self(this);
  // A change due a rounding error away would come back at the same instant for ever: wait a little at least.
  constexpr double kMinimumDelay = 1e-6;
  event_ = clock.schedule(clock.now() + std::max(delay, kMinimumDelay), [self] {
    if (!self) return;
    self->event_ = 0;
    self->view_->update();
    if (self->running_) self->start();
  });
}

void RepaintTicker::stop() {
  running_ = false;
  AnimationClock::shared().cancel(event_);
  event_ = 0;
}

bool RepaintTicker::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Show && running_) start();
  return false;
}

}  // namespace ui
