/*
 * Turns a topic's values and the column width into the sizes and short labels the wall's cards
 * show, without touching a view.
 */
#include "topics/wall/HVWallCardLayouts.h"

#include <cmath>
#include <cstdlib>

#include "platform/Font.h"
#include "widgets/HVSmallLabels.h"

namespace hv {

namespace {
constexpr double kLargestRatio = 10;
}  // namespace

double wallPictureRatio(const HVTopicModel& topic) {
  const double ratio = std::strtod(topic.ratio.c_str(), nullptr);
  // Text that is not a number parses to 0 and ends up here too, as do "inf" and "nan".
  if (!std::isfinite(ratio) || ratio <= 0) return 1;
  return std::min(ratio, kLargestRatio);
}

std::string wallHitsText(const std::string& hits) { return std::atoll(hits.c_str()) < 1000 ? hits : "999+"; }

std::string wallSupportText(std::uint64_t count) { return count < 100 ? std::to_string(count) : "99+"; }

HVPhotoCardLayout layoutPhotoCard(double w, const HVTopicModel& topic) {
  HVPhotoCardLayout card;
  const double pictureHeight = wallPictureRatio(topic) * w;
  card.titleText = topic.title.value_or("");
  const auto title = card.titleText.empty()
                         ? ui::Size{}
                         : HVUILabel::HVUILabelGetSizeWithText(card.titleText, ui::Font::systemFont(11), w - 20);
  // The 41 is the fixed space: 1 above the picture, 10 and 8 around the title, 15 for the author
  // line and 7 below. At w 160, ratio 1.5 and a title 14 high the card is 240 + 14 + 41 = 295.
  card.height = pictureHeight + title.height + 41;
  card.picture = {1, 1, w - 2, pictureHeight};
  card.badge = {w - 38, 8, 30, 25};
  card.hits = {0, 2.5, 30, 15};
  card.title = {10, card.picture.maxY() + 10, title.width, title.height};
  card.author = {10, card.title.maxY() + 8, (w - 20) / 2, 15};
  card.time = {card.author.maxX(), card.author.y(), card.author.width(), 15};
  return card;
}

double bigPictureCardHeight(double colWidth) { return colWidth / 0.64; }

}  // namespace hv
