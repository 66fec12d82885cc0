/*
 * Turns a list of code strings into a single row of items and reports the code of the tapped one.
 * The code travels as the item's tag: the constructor stores it there, and the tap handler reads
 * it back through the button's superview.
 */
#include "composer/quickreply/FR_FastPublishBottomView.h"

#include <cstdlib>

#include "core/HVGlobal.h"

namespace hv {

namespace {

struct GridItem {
  int code;
  const char* titleKey;
  const char* icon;
};

// The order here does not matter on screen, where the codes passed in decide. A code should stand
// here once: the search goes on after a match, so a second entry would put another item on the
// same slot.
constexpr GridItem kItems[] = {
    {kFastPublishVoice, "fastpost_button_audio", "fr_forum_chat_bigicon1_n.png"},
    {kFastPublishEmoticons, "fastpost_button_face", "fr_forum_chat_bigicon4_n.png"},
    {kFastPublishFriend, "fastpost_button_friend", "fr_forum_chat_bigicon2_n.png"},
    {kFastPublishLocation, "fastpost_button_location", "fr_forum_chat_bigicon3_n.png"},
    {kFastPublishAlbum, "fastpost_button_image", "fr_forum_chat_bigicon4_n.png"},
    {kFastPublishCamera, "fastpost_button_photoCamera", "fr_forum_chat_bigicon6_n.png"},
    {kFastPublishText, "fastpost_button_text", "fr_forum_chat_bigicon6_n.png"},
};

}  // namespace

FR_FastPublishBottomView::FR_FastPublishBottomView(const ui::Rect& frame, const std::vector<std::string>& codes)
    : ui::View(frame) {
  setBackgroundColor(ui::Color::white());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Text that does not begin with a number gives 0, which no entry has.
    const int code = std::atoi(codes[i].c_str());
    for (const auto& item : kItems) {
      if (item.code != code) continue;
      // The index counts codes, not items made: the third code starts at 15 + 60 * 2 = 135 whether
      // or not the second had an item.
      auto* view = new FR_FastPublishBottomItemView(ui::Rect{15 + 60.0 * static_cast<double>(i), 16, 50, 72},
                                                    HVLocalizedString(item.titleKey), item.icon,
                                                    [this](ui::Control& sender) { doDelegateFunction(sender); });
      view->setTag(code);
      addSubview(view);
    }
  }
}

std::vector<FR_FastPublishBottomItemView*> FR_FastPublishBottomView::items() const {
  std::vector<FR_FastPublishBottomItemView*> found;
  for (auto* view : subviews())
    if (auto* item = dynamic_cast<FR_FastPublishBottomItemView*>(view)) found.push_back(item);
  return found;
}

void FR_FastPublishBottomView::doDelegateFunction(ui::Control& sender) {
  if (delegate && sender.superview()) delegate->HV_FastPublishViewButtonAction(sender.superview()->tag());
}

}  // namespace hv
