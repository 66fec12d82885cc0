#pragma once
#include <functional>
#include <string>

#include "platform/View.h"

namespace ui {

// A short text in a dark rounded box, centred over the window alerts go to for some seconds (not a banner strip
// that is key for a moment, where it would be cut). It takes no touches and does not queue: toasts shown together lie on top of each other. An empty text shows nothing.
class Toast : public View {
  Q_OBJECT

 public:
  static constexpr double kTextWidth = 204;

  using Observer = std::function<void(const std::string& text, double seconds)>;

  // The toast, or nullptr when nothing was shown.
  static Toast* show(const std::string& text, double seconds, View* host = nullptr);
  // Every toast shown is announced here (tests read them).
  static int addObserver(Observer observer);
  static void removeObserver(int id);

  // While a launch picture covers the window, a toast on it would speak of a screen not yet seen: toasts shown
  // between hold() and the matching release() wait, and show then, each text once.
  static void hold();
  static void release();

  const std::string& text() const { return text_; }

 private:
  explicit Toast(std::string text);
  static Toast* present(const std::string& text, double seconds, View* host);
  View* hitTest(Point point) override;

  std::string text_;
};

}  // namespace ui
