#pragma once
// The big-photo feed card ("imageBig") as a function of the screen width and the topic: its height and the
// frames it fills come from one computation.
#include <string>

#include "topics/rows/HVFeedRowLayouts.h"

namespace hv {

struct HVBigPhotoRowLayout {
  double height = 0;
  HVRowText name, time, title;
  ui::Rect gender;
  bool showsPicture = false;
  ui::Rect picture;
  std::string summary;  // empty when none shows
  ui::Point summaryOrigin;
  ui::Rect bar;
  // In the bar.
  bool showsSupport = true;
  ui::Rect replyButton;
  HVRowText supports, replies;
  HVBoardLink board;
  ui::Rect line;
};

// The picture is wanted when all three lengths are 0 or the picture position is above 0.
HVBigPhotoRowLayout layoutBigPhotoRow(double S, const HVTopicModel& topic, const HVRowSettings& settings);

}  // namespace hv
