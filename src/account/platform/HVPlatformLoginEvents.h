#pragma once
// What a social login shows while the login page lives: the waiting cover over the window, the toasts, the
// binding page for an identity without an account, and the login page closing after a login.
#include <QPointer>
#include <memory>

#include "api/HVExotericTerraceModel.h"
#include "core/HVOwner.h"
#include "platform/View.h"

namespace hv {

class HVPlatformLoginEvents {
 public:
  // Binds the shared login helper's events to this object's life.
  HVPlatformLoginEvents();
  ~HVPlatformLoginEvents();
  HVPlatformLoginEvents(const HVPlatformLoginEvents&) = delete;
  HVPlatformLoginEvents& operator=(const HVPlatformLoginEvents&) = delete;

  // The waiting cover on the key window, made once.
  void loadBGView(bool shown);
  void finished(const HVExotericTerraceModel& model);
  ui::View* cover() const { return cover_; }

 private:
  HVOwner owner_;
  QPointer<ui::View> cover_;
};

}  // namespace hv
