#pragma once
#include <QPointer>
#include <string>
#include <utility>
#include <vector>

#include "platform/AlertPanel.h"

namespace ui::testing {

// What an alert or action sheet showed.
struct ShownAlert {
  std::string kind;  // "alert" or "sheet"
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  int cancelButtonIndex = -1;
};

// Records every alert, action sheet and toast shown while it lives, and answers the panels as a user would.
class AlertSink {
 public:
  AlertSink();
  ~AlertSink();
  AlertSink(const AlertSink&) = delete;
  AlertSink& operator=(const AlertSink&) = delete;

  const std::vector<ShownAlert>& alerts() const { return alerts_; }
  const std::vector<std::pair<std::string, double>>& toasts() const { return toasts_; }
  // The latest panel still waiting for an answer, or nullptr.
  AlertPanel* openPanel() const;
  // Taps a button of the latest open panel, by index or by title; false when there is none such.
  bool answer(int buttonIndex);
  bool answer(const std::string& buttonTitle);

 private:
  int panelObserver_;
  int toastObserver_;
  std::vector<ShownAlert> alerts_;
  std::vector<QPointer<AlertPanel>> panels_;
  std::vector<std::pair<std::string, double>> toasts_;
};

}  // namespace ui::testing
