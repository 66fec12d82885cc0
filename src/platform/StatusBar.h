#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "platform/Timer.h"
#include "platform/View.h"

namespace ui {

// How the status bar draws: dark content, light content, or light on opaque black.
enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };

// The phone's status bar drawn as the 20-point strip over the top of the app's window: the time and a
// battery in the style's colours, nothing while the screen's status bar is hidden. It takes no touches and goes
// back in front of whatever its window gains, on the next turn of the loop.
class StatusBar : public View {
  Q_OBJECT

 public:
  explicit StatusBar(double width);
  ~StatusBar() override;

  static StatusBarStyle style();
  static void setStyle(StatusBarStyle style);
  // The time the strip shows ("HH:mm"); it changes when the wall clock's minute does, not only on a redraw.
  const QString& timeText() const { return time_; }

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override;
  void didMoveToSuperview() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateTime();

  QString time_;
  std::shared_ptr<Timer> tick_;
};

}  // namespace ui
