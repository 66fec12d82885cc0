#include "platform/StatusBar.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QDateTime>
#include <vector>

#include "core/HVClock.h"
#include "platform/Font.h"
#include "platform/Screen.h"

namespace ui {

namespace {

StatusBarStyle& currentStyle() {
  static StatusBarStyle style = StatusBarStyle::Default;
  return style;
}

std::vector<QPointer<StatusBar>>& strips() {
  static std::vector<QPointer<StatusBar>> all;
  return all;
}

}  // namespace

StatusBar::StatusBar(double width) : View(Rect(0, 0, width, Screen::main().statusBarHeight())) {
  setUserInteractionEnabled(false);
  std::erase_if(strips(), [](const QPointer<StatusBar>& strip) { return strip.isNull(); });
  strips().emplace_back(this);
  updateTime();
  QPointer<StatusBar> self(this);
  tick_ = Timer::scheduledTimerWithTimeInterval(1, true, [self](Timer&) {
    if (self) self->updateTime();
  });
}

StatusBar::~StatusBar() { tick_->invalidate(); }

void StatusBar::updateTime() {
  const QString now =
      QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(hv::HVClock::now() * 1000)).toString("HH:mm");
  if (now == time_) return;
  time_ = now;
  setNeedsDisplay();
}

StatusBarStyle StatusBar::style() { return currentStyle(); }

void StatusBar::setStyle(StatusBarStyle style) {
  currentStyle() = style;
  for (const auto& strip : strips()) {
    if (strip) strip->setNeedsDisplay();
  }
}

void StatusBar::didMoveToSuperview() {
  if (View* window = superview()) window->installEventFilter(this);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded && watched == superview()) {
    // The addition is raised after it is added, so the strip moves back in front a turn later.
    QMetaObject::invokeMethod(
        this, [this] { raise(); }, Qt::QueuedConnection);
  }
  return false;
}

void StatusBar::drawRect(QPainter& painter, const Rect&) {
  // The hidden flag is read as drawn, so the screens that hide the bar need not tell the strip.
  if (Screen::main().isStatusBarHidden()) return;
  const QRectF strip(0, 0, width(), height());
  if (style() == StatusBarStyle::BlackOpaque) painter.fillRect(strip, Qt::black);
  const QColor ink = style() == StatusBarStyle::Default ? Qt::black : Qt::white;
  painter.setPen(ink);
  painter.setFont(Font::boldSystemFont(12).toQFont());
  painter.drawText(strip, Qt::AlignCenter, time_);
  // The battery: an outline with its cap, filled most of the way.
  const QRectF body(width() - 32, 6, 22, 10);
  painter.setPen(QPen(ink, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(body, 2, 2);
  painter.fillRect(QRectF(body.right() + 1, 9, 2, 4), ink);
  painter.fillRect(body.adjusted(2, 2, -6, -2), ink);
}

}  // namespace ui
