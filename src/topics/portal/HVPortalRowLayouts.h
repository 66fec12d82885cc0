#pragma once
// The portal list's own item rows, flat and card: title, optional summary and thumbnail, the time and the hit
// and reply counts, as functions of the screen width and the item.
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVTopicRowLayouts.h"

namespace hv {

struct HVNewsItemRowLayout {
  double height = 75;
  ui::Rect card;  // card row only
  HVRowText title, summary, date;
  bool showsPicture = false;
  ui::Rect picture;
  std::string pictureUrl;
  ui::Rect line, counts;
  double countsRight = 0;  // the counts end here, however wide their texts
};
HVNewsItemRowLayout layoutNewsFlatRow(double W, const HVTopicModel& item, const HVRowSettings& settings);
HVNewsItemRowLayout layoutNewsCardRow(double W, const HVTopicModel& item, const HVRowSettings& settings);

}  // namespace hv
