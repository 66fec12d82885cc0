#pragma once
#include "platform/View.h"

namespace ui {

// A frosted pane like the light toolbar blur: whatever lies beneath shows only faintly through it.
class BlurView : public View {
  Q_OBJECT
 public:
  explicit BlurView(const Rect& frame = {});
};

}  // namespace ui
