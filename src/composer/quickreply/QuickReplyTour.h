#pragma once
#include <string>

namespace hv {

class HV_FastPublishView;

// As a member would for the tour: a text in the panel's input, the face button, then the first emoticons.
void tapTourEmoticons(HV_FastPublishView& panel, const std::string& text, int emoticons);

}  // namespace hv
