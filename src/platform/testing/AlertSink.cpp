/*
 * Listens to panel and toast announcements for as long as the object lives, copying what each one
 * shows and keeping a guarded pointer to the panel itself. A test can then read the copies at
 * leisure, or press a button on a panel that is still up. Both forms of answer() find their panel
 * through openPanel(), and the title form ends in the index form.
 */
#include "platform/testing/AlertSink.h"

#include "platform/ActionSheet.h"
#include "platform/Toast.h"

namespace ui::testing {

AlertSink::AlertSink() {
  panelObserver_ = AlertPanel::addShowObserver([this](AlertPanel& panel) {
    ShownAlert shown{qobject_cast<ActionSheet*>(&panel) != nullptr ? "sheet" : "alert", panel.title(), panel.message(),
                     {}, panel.cancelButtonIndex()};
    for (int i = 0; i < panel.numberOfButtons(); ++i) {
      shown.buttons.push_back(panel.buttonTitleAtIndex(i));
    }
    alerts_.push_back(std::move(shown));
    // The pointer turns null when the panel is deleted, so openPanel() can step over it while the
    // copy in alerts_ stays readable.
    panels_.emplace_back(&panel);
  });
  toastObserver_ = Toast::addObserver([this](const std::string& text, double seconds) { toasts_.emplace_back(text, seconds); });
}

AlertSink::~AlertSink() {
  // Both observers captured this, so they have to go before the object does.
  AlertPanel::removeShowObserver(panelObserver_);
  Toast::removeObserver(toastObserver_);
}

AlertPanel* AlertSink::openPanel() const {
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
    if (*it && (*it)->isVisible()) {
      return *it;
    }
  }
  return nullptr;
}

bool AlertSink::answer(int buttonIndex) {
  AlertPanel* panel = openPanel();
  if (panel == nullptr || buttonIndex < 0 || buttonIndex >= panel->numberOfButtons()) {
    return false;
  }
  panel->dismissWithClickedButtonIndex(buttonIndex, false);
  return true;
}

bool AlertSink::answer(const std::string& buttonTitle) {
  AlertPanel* panel = openPanel();
  if (panel == nullptr) {
    return false;
  }
  for (int i = 0; i < panel->numberOfButtons(); ++i) {
    if (panel->buttonTitleAtIndex(i) == buttonTitle) {
      return answer(i);
    }
  }
  return false;
}

}  // namespace ui::testing
