#pragma once
#include <QPointer>
#include <memory>

#include "api/HVPmModel.h"
#include "platform/ImageView.h"
#include "platform/Window.h"

namespace hv {

// The new-message banner: a box that slides in over the status bar's right end in a window of its own at the
// alert level, with a sound, and leads to the conversation or the message screens when tapped. One for the run.
class HVAlertMessageView {
 public:
  static constexpr double kHeight = 20;
  static constexpr double kVisibleWidth = 110;

  static HVAlertMessageView& sharedInstance();

  // Without a model it announces notices. Each showing is dismissed after its own time; a later showing
  // outlives the time of the one it replaced.
  void alertMessageViewWithPmModel(std::shared_ptr<HVPmModel> model, double dismissTime);
  // Slides the box out and hands the key role back to the app's window.
  void alertViewDismissed();
  void onclickItem();

  ui::Window* window() const { return window_; }
  ui::ImageView* msgBox() const { return msgBox_; }
  const std::shared_ptr<HVPmModel>& currentPmModel() const { return currentPmModel_; }
  void resetForTesting();

 private:
  HVAlertMessageView() = default;
  void buildBox(double screenWidth);
  static void handKeyBack();

  QPointer<ui::Window> window_;
  QPointer<ui::ImageView> msgBox_;
  std::shared_ptr<HVPmModel> currentPmModel_;
  unsigned showing_ = 0;  // counts the showings: a dismissal due belongs to one of them
};

}  // namespace hv
