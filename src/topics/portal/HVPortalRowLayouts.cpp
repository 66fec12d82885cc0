/*
 * Computes the frames, texts and height of the portal's flat and card rows without touching a
 * view. Both functions first decide whether a picture and a summary are shown, narrow the text
 * column beside a picture, and let the title take the summary's room when there is none. The date
 * and counts are then set along the bottom.
 */
#include "topics/portal/HVPortalRowLayouts.h"

#include "core/HVGlobal.h"

namespace hv {

namespace {

// Position 0 turns pictures off. In the layouts below 1 puts the picture on the left and any other
// value on the right.
bool showsPicture(const HVTopicModel& item, const HVRowSettings& settings) {
  return settings.imagePosition != 0 && !isEmpty(item.picPath);
}

}  // namespace

HVNewsItemRowLayout layoutNewsFlatRow(double W, const HVTopicModel& item, const HVRowSettings& settings) {
  HVNewsItemRowLayout row;
  const bool summary = settings.showsSummary(item);
  row.showsPicture = showsPicture(item, settings);
  // A picture alone is enough for the tall row, because its 60 pt and the bottom line would not
  // fit in 75.
  row.height = (settings.summaryLength != 0 && item.subject && !item.subject->empty()) || row.showsPicture ? 95 : 75;
  const double h = row.height;
  double x = 10, width = W - 20;
  if (row.showsPicture) {
    const bool left = settings.imagePosition == 1;
    row.picture = {left ? 10 : W - 86, 10, 76, 60};
    row.pictureUrl = HVxgsizeReplacingBySmall(item.picPath);
    x = left ? 91 : 10;
    // At width 320 a right-hand picture starts at 234 and the text runs from 10 to 229. On the
    // left the picture ends at 86 and the text runs from 91 to 310.
    width = W - 101;
  }
  row.title = {settings.titleText(item), {x, 10, width, 18}};
  row.summary = {settings.summaryText(item), {x, 33, width, 41}, summary, 0};
  if (!summary) {
    row.title.lines = 2;
    // Beside a picture the title matches its 60 pt; otherwise 40 pt end at 50, above the date at
    // 55 in a 75 pt row.
    row.title.frame = {x, 10, width, row.showsPicture ? 60.0 : 40.0};
    row.summary.frame = {x, row.showsPicture ? 75.0 : 55.0, width, 0};
  }
  const double t = hairline(W);
  row.line = {5, h - t, W - 10, t};
  row.date = {relativeTime(item.lastReplyDate), {10, h - 20, 70, 12}};
  row.counts = {W - 80, h - 20, 70, 12};
  row.countsRight = W - 10;
  return row;
}

HVNewsItemRowLayout layoutNewsCardRow(double W, const HVTopicModel& item, const HVRowSettings& settings) {
  HVNewsItemRowLayout row;
  row.height = 109;
  row.card = {7, 7, W - 14, 102};
  const bool summary = settings.showsSummary(item);
  row.showsPicture = showsPicture(item, settings);
  double x = 17, width = W - 34;
  if (row.showsPicture) {
    const bool left = settings.imagePosition == 1;
    row.picture = {left ? 17 : W - 93, 17, 76, 60};
    row.pictureUrl = HVxgsizeReplacingBySmall(item.picPath);
    x = left ? 98 : 17;
    width = W - 110;
  }
  row.title = {settings.titleText(item), {x, 17, width, 16}};
  row.summary = {settings.summaryText(item), {x, 38, width, 39}, summary, 2};
  if (!summary) {
    row.title.lines = 0;
    row.title.frame = {x, 17, width, 60};
  }
  row.line = {7, 82, W - 14, hairline(W)};
  // Centres the 12 pt label between the line at 82 and the bottom at 109: (27 - 12) / 2 = 7.5,
  // hence 89.5.
  row.date = {relativeTime(item.lastReplyDate), {17, 89.5, 70, 12}};
  row.counts = {W - 87, 89.5, 70, 12};
  row.countsRight = W - 17;
  return row;
}

}  // namespace hv
