/*
 * Lays the card out from top to bottom: name and time, optional title, picture, summary, then the
 * button bar. Each block starts from the bottom of the one before, and a missing block takes no
 * space, so the height is known only at the end. The reply button and both counts are placed
 * relative to the bar, the other frames relative to the row.
 */
#include "topics/rows/HVBigPhotoRowLayout.h"

#include <cstdlib>

#include "core/HVGlobal.h"
#include "platform/Font.h"
#include "platform/TextLayout.h"

namespace hv {

namespace {

ui::Size fitted(const std::string& text, double points) {
  return ui::TextLayout::sizeOfLine(text, ui::Font::systemFont(points));
}

// "99" stays and "100" becomes "99+". Text that is not a number reads as 0 and is returned
// unchanged.
std::string count(const std::string& text) { return std::atoll(text.c_str()) >= 100 ? "99+" : text; }

}  // namespace

HVBigPhotoRowLayout layoutBigPhotoRow(double S, const HVTopicModel& topic, const HVRowSettings& settings) {
  HVBigPhotoRowLayout row;
  const std::string nick = topic.userNickName.value_or("");
  const auto name = fitted(nick, 16);
  // With S = 320 a name wider than 238 is cut to 238, which ends it 20 short of the right edge.
  row.name = {nick, {62, 14, name.width + 10 > S - 72 ? S - 82 : name.width, name.height}};
  row.gender = {62 + name.width + 10, 14, 16, 16};
  const std::string when = relativeTime(topic.lastReplyDate);
  const auto time = fitted(when, 12);
  row.time = {when, {62, 36, time.width, time.height}};

  const bool showsTitle = settings.titleLength >= 1 && !isEmpty(topic.title);
  row.title = {settings.titleText(topic), {10, 62, S - 20, 16}, showsTitle};
  const double top = showsTitle ? 88 : 62;
  row.showsPicture = settings.imagePosition > 0 && !isEmpty(topic.picPath);
  // With S = 320, a title and a picture, the picture spans 88 to 296. Without a summary the bar
  // then starts at 306 and the row is 306 + 25 + 14 = 345 high.
  row.picture = {0, top, S, row.showsPicture ? 0.65 * S : 0};
  const double gap = row.showsPicture ? 10 : 0;
  if (settings.showsSummary(topic)) row.summary = settings.summaryText(topic);
  row.summaryOrigin = {12, row.picture.maxY() + gap};
  const double summaryHeight = feedTextHeight(row.summary, 14, S - 28);
  const double barY = summaryHeight > 0 ? row.summaryOrigin.y + summaryHeight + 10 : row.picture.maxY() + gap;
  row.bar = {0, barY, S, 25};
  row.height = barY + 25 + 14;

  row.showsSupport = topic.sourceType == "topic";
  // Without the support button the reply button moves left into its place.
  const double replyX = row.showsSupport ? 74 : 14;
  row.replyButton = {replyX, 0, 50, 25};
  row.supports = {count(std::to_string(topic.recommendAdd)), {39, 4, 25, 16}, row.showsSupport};
  row.replies = {count(topic.replies), {replyX + 25, 4, 25, 16}};

  if (!isEmpty(topic.boardName)) {
    const auto board = fitted(*topic.boardName, 12);
    row.board.shown = true;
    row.board.name = *topic.boardName;
    row.board.button = {S - 10 - board.width, row.name.frame.y(), board.width, board.height};
    row.board.from = {row.board.button.x() - 30, row.board.button.y(), 30, board.height};
  }
  row.line = {0, row.height - 0.5, S, hairline(S)};
  return row;
}

}  // namespace hv
