#include "composer/quickreply/QuickReplyTour.h"

#include "composer/quickreply/HV_FastPublishView.h"
#include "platform/testing/Testing.h"

namespace hv {

void tapTourEmoticons(HV_FastPublishView& panel, const std::string& text, int emoticons) {
  panel.fastPublishViewResetText(text);
  if (auto* face = panel.toolView()->emoijButton()) ui::testing::tap(face);
  if (!panel.EmojiView()) return;
  const auto buttons = ui::testing::findViews<ui::Button>(panel.EmojiView()->scrollView());
  for (int i = 0; i < emoticons && i < static_cast<int>(buttons.size()); ++i) ui::testing::tap(buttons[i]);
}

}  // namespace hv
