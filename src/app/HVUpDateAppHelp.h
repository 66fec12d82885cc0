#pragma once
#include <memory>
#include <string>

#include "api/HVUpdataModel.h"
#include "core/HVOwner.h"
#include "platform/AlertView.h"
#include "platform/View.h"

namespace hv {

// Asks the update service whether a newer build of this test build exists and offers it; other builds never
// ask. Main thread only.
class HVUpDateAppHelp {
 public:
  static HVUpDateAppHelp& sharedInstance();

  // fromStart: at launch a current build shows nothing; from the settings screen the member hears the answer.
  void upDateAppFromStart(bool fromStart);
  // Runs on a queue thread.
  static std::shared_ptr<HVUpdataModel> requestUpData();
  // The check's completion: the offer, the current-build toast, or the failed check's error text.
  static void showResult(const std::shared_ptr<HVUpdataModel>& model, bool fromStart);

 private:
  HVOwner owner_;
};

// Carries the offer of a newer build: a transparent, untouchable view over the window that owns the alert
// and the download address, and leaves the window once the alert is answered.
class HVUpDateView : public ui::View, public ui::AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kAlertTag = 10181;

  HVUpDateView();
  void AddAlertViewWithTitle(const std::string& title, const std::string& message, const std::string& url);
  void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
  const std::string& link() const { return link_; }

 private:
  std::string link_;
};

}  // namespace hv
