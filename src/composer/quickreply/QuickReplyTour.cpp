#include "composer/quickreply/QuickReplyTour.h"

#include "composer/quickreply/HV_FastPublishView.h"
#include "platform/testing/Testing.h"

namespace hv {

void tapTourEmoticons(HV_FastPublishView& panel, const std::string& text, int emoticons) {
  // Over whatever a draft put back, and also into an input that has the keyboard.
  panel.toolView()->resetText(text);
  if (auto* face = panel.toolView()->emoijButton()) ui::testing::tap(face);
  if (!panel.EmojiView()) return;
  // The pages slide up first; a tap before they are there lands on what they will cover.
  ui::testing::advanceTime(0.4);
  const auto buttons = ui::testing::findViews<ui::Button>(panel.EmojiView()->scrollView());
  for (int i = 0; i < emoticons && i < static_cast<int>(buttons.size()); ++i) ui::testing::tap(buttons[i]);
}

}  // namespace hv
