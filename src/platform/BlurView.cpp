/*
 * Fills the pane with a light background colour; nothing is blurred here.
 */
#include "platform/BlurView.h"

namespace ui {

BlurView::BlurView(const Rect& frame) : View(frame) { setBackgroundColor(Color::fromWhite(0.97, 0.94)); }

}  // namespace ui
