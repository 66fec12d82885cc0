#pragma once
#include <functional>
#include <string>

#include "platform/View.h"

namespace ui {

class ActivityIndicatorView;
class Label;

// A cover over the window alerts go to (see Window::panelWindow) that swallows touches while work runs: a dark
// box with a spinner and a text. It fades in and out; a tap on the box is reported (a screen may let a double tap
// cancel the work).
class LoadingOverlay : public View {
  Q_OBJECT

 public:
  static constexpr double kFadeDuration = 0.3;

  static LoadingOverlay* show(const std::string& text, View* host = nullptr);
  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  // Fades out, then goes; the completion runs once it has gone.
  void dismiss(std::function<void()> completion = {});
  void setBoxTapped(std::function<void(int tapCount)> tapped) { boxTapped_ = std::move(tapped); }
  // The parts, for callers that size the box, picture it or show the text alone.
  View* box() const { return box_; }
  ActivityIndicatorView* spinner() const { return spinner_; }
  Label* label() const { return label_; }
  bool isDismissing() const { return dismissing_; }

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;

 private:
  LoadingOverlay();

  View* box_;
  ActivityIndicatorView* spinner_;
  Label* label_;
  std::string text_;
  bool dismissing_ = false;
  std::function<void(int)> boxTapped_;
};

}  // namespace ui
