#pragma once
// Geometry of the picture wall's two cards as functions of the column width and the topic, so a card's height
// and its fill agree.
#include <string>

#include "api/HVTopicModel.h"
#include "platform/Geometry.h"

namespace hv {

// The picture's height per width; a missing, broken or non-positive ratio counts as 1, a huge one as 10.
double wallPictureRatio(const HVTopicModel& topic);
// Up to 999 as is, then "999+".
std::string wallHitsText(const std::string& hits);
// A support count: as is below 100, then "99+".
std::string wallSupportText(std::uint64_t count);

// Style "image": picture, title, author and time.
struct HVPhotoCardLayout {
  double height = 0;
  ui::Rect picture, badge, hits, title, author, time;
  std::string titleText;
};
HVPhotoCardLayout layoutPhotoCard(double colWidth, const HVTopicModel& topic);

// Style "image2": the card is 1 / 0.64 columns high, whatever it shows.
double bigPictureCardHeight(double colWidth);

}  // namespace hv
