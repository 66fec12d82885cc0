#pragma once
#include <string>
#include <vector>

#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"

namespace hv {

// The settings: notice, sound and position switches, password change, sharing the app, clearing the caches and
// the about page. A visitor gets the sound switch and the three entries only.
class HVSystemSettingComponentView : public HVBaseComponentView {
  Q_OBJECT
 public:
  static constexpr double kNoticeFlipDuration = 0.3;

  explicit HVSystemSettingComponentView(const ui::Rect& frame);

  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;

  void doSelectButton(int tag);
  void doSelectButtonSwitch(ui::Button& button);
  void ClearCacheClick();
  // Empties the picture and reply caches, memory and disk; whether the disk held anything of them.
  static bool clearCaches();

 private:
  struct Row {
    const char* titleKey;
    const char* switchKey;  // the session record's switch, or nullptr for an entry
    int tag;
  };
  void addRow(std::size_t index, const Row& row, double W);
  void flipSwitch(ui::Button& button, const std::string& key);
  static void fadeOutFromShown(ui::Button& button, double duration);
  void showCleared(bool removed);

  HVOwner owner_;
  ui::ScrollView* _scrollView = nullptr;
};

}  // namespace hv
