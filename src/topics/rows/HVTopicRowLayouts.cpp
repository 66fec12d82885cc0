/*
 * Computes heights, frames and texts for the flat row, the card row, the announcement row and the
 * board header, without creating a view. The flat and card layouts take their height from a
 * separate height function, so a list can ask for the height alone and get the same number. Most
 * vertical positions are then counted back from that height, which means a change to a height
 * moves the footer and line too. Widths of counts and names are measured first, because the footer
 * is packed around them.
 */
#include "topics/rows/HVTopicRowLayouts.h"

#include <algorithm>

#include "core/HVGlobal.h"
#include "platform/Font.h"
#include "platform/TextLayout.h"

namespace hv {

namespace {

using ui::Font;
using ui::Rect;
using ui::TextLayout;

ui::Size lineSize(const std::string& text, double points) {
  return TextLayout::sizeOfLine(text, Font::systemFont(points));
}

// Date, then the author 20 pt after it, on one baseline at y.
void placeDateAndName(HVRowFooter& footer, const HVTopicModel& topic, double x, double y) {
  // A fixed sample date sets the width of the date's column, so the name starts at the same x
  // whatever relativeTime returns.
  const auto date = lineSize("2014-12-12", 12);
  const auto name = lineSize(topic.userNickName.value_or(""), 12);
  footer.date = {relativeTime(topic.lastReplyDate), {x, y, date.width, date.height}};
  footer.name = {topic.userNickName.value_or(""), {x + date.width + 20, y, name.width, name.height}};
}

}  // namespace

namespace {

bool flatRowPicture(const HVTopicModel& topic, const HVRowSettings& settings) {
  return settings.imagePosition != 0 && !isEmpty(topic.picPath);
}

}  // namespace

double flatRowHeight(const HVTopicModel& topic, const HVRowSettings& settings) {
  const bool hasSubject = topic.subject && !topic.subject->empty() && settings.summaryLength != 0;
  // The footer starts 20 pt above the bottom. At 95 that is y = 75, just below a summary ending at
  // 74 or a picture ending at 70; at 75 it is y = 55, below a two-line title ending at 50.
  return hasSubject || flatRowPicture(topic, settings) ? 95 : 75;
}

HVFlatRowLayout layoutFlatRow(double W, const HVTopicModel& topic, const HVRowSettings& settings) {
  HVFlatRowLayout row;
  const bool summary = settings.showsSummary(topic);
  const bool picture = flatRowPicture(topic, settings);
  row.height = flatRowHeight(topic, settings);
  const double H = row.height;

  double x = 10, width = W - 20;
  if (picture) {
    // Position 1 puts the picture on the left, other non-zero values on the right. At W = 320 a
    // left picture ends at 86 and the text runs from 91 to 310; a right one starts at 234 and the
    // text runs from 10 to 229. Both leave a 5 pt gap.
    const double pictureX = settings.imagePosition == 1 ? 10 : W - 76 - 10;
    x = settings.imagePosition == 1 ? 91 : 10;
    width = W - 101;
    row.showsPicture = true;
    row.picture = {pictureX, 10, 76, 60};
    row.pictureUrl = HVxgsizeReplacingBySmall(topic.picPath);
  }
  row.title.text = settings.titleText(topic);
  row.summary.text = settings.summaryText(topic);
  row.summary.lines = 2;
  if (summary) {
    row.title.frame = {x, 10, width, 18};
    row.summary.frame = {x, 33, width, 41};
  } else {
    // Without a summary the title may take two lines and use its room: 60 pt beside a picture, to
    // match the picture's height, and otherwise 40. The summary keeps a zero-height frame and is
    // marked as not shown.
    row.title.lines = 2;
    row.title.frame = {x, 10, width, picture ? 60.0 : 40.0};
    row.summary.frame = {x, picture ? 75.0 : 55.0, width, 0};
    row.summary.shown = false;
  }
  const double t = hairline(W);
  row.line = {0, H - t, W, t};
  placeDateAndName(row.footer, topic, 10, H - 12 - 8);
  // Views then replies, each a 12 × 11 icon and its count, 3 pt apart, the last ending 10 pt from the edge.
  const double y = H - 12 - 8, h = row.footer.date.frame.height();
  const double hw = lineSize(topic.hits, 12).width, rw = lineSize(topic.replies, 12).width;
  // Both count widths are needed before the first icon can be placed. With W = 320, hw = 20 and rw
  // = 10 the group is 61 wide and starts at 249; the second icon falls at 286 and its count runs
  // from 300 to 310.
  double left = W - 10 - (12 + 2 + hw + 3 + 12 + 2 + rw);
  row.footer.hitsIcon = {left, y + 1, 12, 11};
  row.footer.hits = {topic.hits, {left + 14, y, hw, h}};
  left += 14 + hw + 3;
  row.footer.repliesIcon = {left, y + 1, 12, 11};
  row.footer.replies = {topic.replies, {left + 14, y, rw, h}};
  row.mark = topicMarkImage(topic, "fr_forum_detail12_jing2.png", "fr_forum_detail12_ding2.png");
  row.markFrame = {W - 24, 3, 24, 19};
  return row;
}

// P is the picture's height, 149.76 at W = 320, giving 254.76 with a summary and 210.76 without. A
// row with no picture is 96 high whether or not it has a summary.
double cardRowHeight(double W, const HVTopicModel& topic, const HVRowSettings& settings) {
  const double P = W * 0.468;
  if (!settings.showsPicture(topic)) return 96;
  return settings.showsSummary(topic) ? P + 105 : P + 61;
}

HVCardRowLayout layoutCardRow(double W, const HVTopicModel& topic, const HVRowSettings& settings) {
  HVCardRowLayout row;
  const double P = W * 0.468;
  const bool picture = settings.showsPicture(topic);
  const bool summary = settings.showsSummary(topic);
  row.height = cardRowHeight(W, topic, settings);

  // Title, summary and picture are inset 17 pt from the full width W, whereas the line and footer
  // below use the card's own width, W - 14, and its height.
  row.title = {settings.titleText(topic), {17, 17, W - 34, 18}};
  row.summary = {settings.summaryText(topic), {17, picture ? P + 45 : 40, W - 34, 35}, summary, 0};
  row.showsPicture = picture;
  row.picture = {17, 40, W - 34, P};
  if (picture) row.pictureUrl = HVxgsizeReplacingByBig(topic.picPath);

  const double cardHeight = row.height - 7;
  row.card = {7, 7, W - 14, cardHeight};
  const double t = hairline(W);
  row.line = {0, cardHeight - 7 - 12 - t, W - 14, t};
  // 17 points above the card's edge, or higher where the font's line box is taller than that room: the card
  // clips what it holds, and the footer's letters sat on its edge.
  const double footerHeight = lineSize("2014-12-12", 12).height;
  // The second value wins once the line box is over 16 pt high: at 18 the footer starts 19 pt
  // above the card's edge and ends 1 pt short of it.
  placeDateAndName(row.footer, topic, 10, std::min(cardHeight - 12 - 5, cardHeight - 1 - footerHeight));
  const double y = row.footer.name.frame.y(), h = row.footer.name.frame.height();
  const double r = lineSize(topic.replies, 12).width;
  // Placed from right to left, each frame using the one before, so the order matters. At W = 320
  // with r = 10 the replies count runs from 286 to 296, its icon starts at 272 and the hits count
  // ends at 262.
  row.footer.replies = {topic.replies, {W - 14 - 10 - r, y, r, h}};
  row.footer.repliesIcon = {row.footer.replies.frame.x() - 12 - 2, y + 2, 12, 11};
  const double hw = lineSize(topic.hits, 12).width;
  row.footer.hits = {topic.hits, {row.footer.repliesIcon.x() - 10 - hw, y, hw, h}};
  row.footer.hitsIcon = {row.footer.hits.frame.x() - 12 - 2, y + 2, 12, 11};
  row.mark = topicMarkImage(topic, "fr_forum_detail12_jing.png", "fr_forum_detail12_ding.png");
  row.markFrame = {W - 30, 7, 24, 19};
  return row;
}

HVAnnoRowLayout layoutAnnoRow(double W, const HVAnnoModel& anno, bool card) {
  HVAnnoRowLayout row;
  // One measured 16 pt line sets the title's room, which is always two lines even for a short
  // title. The height thus does not depend on the announcement: with L = 19 it is 84 as a card and
  // 75 flat.
  const double L = lineSize("test", 16).height;
  const double t = hairline(W);
  const std::string author = anno.author.value_or("");
  const std::string date = relativeTime(anno.startDate);
  if (card) {
    row.height = 2 * L + 46;
    row.card = {7, 7, W - 14, row.height - 7};
    const double cardHeight = row.card.height();
    row.title = {anno.title, {18, 18, W - 36, 2 * L}, true, 0};
    row.author = {author, {11, cardHeight - 24 + 1, 100, 24}};
    row.line = {0, row.height - 24 - 5, W - 14, t};
    // The right edge falls at W - 25, which is 11 pt inside a card W - 14 wide and mirrors the
    // author's x of 11.
    row.date = {date, {W - 18 - 7 - 70, cardHeight - 24 + 1, 70, 24}};
  } else {
    row.height = 2 * L + 37;
    const double H = row.height;
    row.title = {anno.title, {10, 10, W - 20, 2 * L}, true, 2};
    row.author = {author, {10, H - 10 - 12, 100, 12}};
    row.line = {0, H - t, W, t};
    row.date = {date, {W - 10 - 70, H - 12 - 10, 70, 12}};
  }
  return row;
}

HVBoardHeaderLayout layoutBoardHeader(double W, const HVTopTopicListForumInfo& info, bool hasGap) {
  HVBoardHeaderLayout row;
  const std::string title = info.title.value_or("");
  const std::string desc = info.desc.value_or("");
  // Empty text counts as zero height here rather than being measured, so a missing title or
  // description reserves no line of its own.
  const double titleHeight = title.empty() ? 0 : TextLayout::sizeOfLine(title, Font::boldSystemFont(16)).height;
  const double descHeight =
      desc.empty() ? 0 : TextLayout::sizeOfText(desc, Font::systemFont(14), {W - 90, TextLayout::kUnlimited}).height;
  // 80 is the 60 pt icon with 10 above and below. Longer text pushes it up: a title of 20 and a
  // description of 34 need 20 + 12 + 5 + 34 + 10 = 81.
  row.boardPart = std::max(80.0, titleHeight + 12 + 5 + descHeight + 10);
  const auto p = std::min<std::size_t>(3, info.topTopicList.size());
  // With a board part of 80, two pinned topics and a gap, the height is 80 + 80 + 10 = 170. The
  // box then starts at 170 - 10 - 80 = 80, right under the board part, and the background stops at
  // 160 so the gap stays bare.
  row.height = row.boardPart + 40.0 * static_cast<double>(p) + (hasGap ? 10 : 0);
  const double H = row.height, gap = hasGap ? 10 : 0;
  const double boxHeight = 40.0 * static_cast<double>(p);
  row.box = {0, H - gap - boxHeight, W, boxHeight};
  row.background = {0, 0, W, H - gap};
  row.icon = {10, 10, 60, 60};
  row.title = {title, {80, 12, W - 90, titleHeight}};
  row.description = {desc, {80, 12 + titleHeight + 5, W - 90, descHeight}, true, 0};
  const double t = hairline(W);
  row.line = {0, row.box.y() - t, W, t};
  for (std::size_t i = 0; i < p; ++i) {
    const auto& pinned = info.topTopicList[i];
    const std::string text = pinned.title.value_or("");
    const auto size = lineSize(text, 14);
    HVBoardHeaderLayout::Pinned line;
    line.frame = {0, 40.0 * static_cast<double>(i), W, 40};
    // The text starts at 48, which is 10 pt past the cell's pin picture (x 10, width 28). The cap
    // of W - 58 keeps 10 pt free on the right, so at W = 320 a long title ends at 310.
    line.title = {text, {48, (40 - size.height) * 0.5, std::min(size.width, W - 58), size.height}};
    line.tid = pinned.tid.value_or("");
    row.pinned.push_back(std::move(line));
  }
  return row;
}

}  // namespace hv
