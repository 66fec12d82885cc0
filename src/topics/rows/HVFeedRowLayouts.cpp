/*
 * Works out heights and frames for the feed, post-bar and news rows from the width, the topic and
 * the row settings. The list can ask for a height alone, and the matching layout function calls
 * the same height function before placing its frames. The constants summed in a height therefore
 * have to agree with the gaps used in its layout, or the footer overlaps the content or leaves a
 * hole. Text is measured with the same helpers in both places for that reason.
 */
#include "topics/rows/HVFeedRowLayouts.h"

#include <cstdlib>

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"
#include "platform/Font.h"
#include "platform/TextLayout.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

namespace {

ui::Size textSize(const std::string& text, double points) {
  return ui::TextLayout::sizeOfLine(text, ui::Font::systemFont(points));
}

// Clamps before the cast, since a negative length would turn into a huge unsigned one and cut
// nothing.
std::string cut(const std::optional<std::string>& text, int length) {
  return hv_substringToIndex(text.value_or(""), static_cast<std::size_t>(std::max(0, length)));
}

// Supports left of replies at the bottom right; `y` is the replies' top.
HVFeedCounts placeCounts(const HVTopicModel& topic, double right, double y, double iconDy, double fixedHeight) {
  // Works from right to left, each frame placed from the one before. With right = 310, replies 20
  // wide and supports 10 wide, the x positions are 290 for the replies, 273 for their icon, 253
  // for the supports and 236 for their icon. A fixedHeight of 0 means the measured text height is
  // used.
  HVFeedCounts counts;
  const auto r = textSize(topic.replies, 12);
  const double rh = fixedHeight > 0 ? fixedHeight : r.height;
  counts.replies = {topic.replies, {right - r.width, y, r.width, rh}};
  counts.repliesIcon = {counts.replies.frame.x() - 5 - 12, y + iconDy, 12, 11};
  const std::string supports = std::to_string(topic.recommendAdd);
  const auto s = textSize(supports, 12);
  counts.supports = {supports,
                     {counts.repliesIcon.x() - 10 - s.width, y, s.width, fixedHeight > 0 ? fixedHeight : s.height}};
  counts.supportsIcon = {counts.supports.frame.x() - 5 - 12, y + iconDy, 12, 11};
  // News items hide the supports, but their frames are still computed.
  counts.showsSupports = topic.sourceType != "news";
  counts.supports.shown = counts.showsSupports;
  return counts;
}

// A list that shows a single board drops the link, as it would repeat the same name on every row.
// A hidden link keeps its default empty frames.
HVBoardLink placeBoard(double W, const HVTopicModel& topic, double y, bool isTopicList, bool listOfOneBoard) {
  HVBoardLink link;
  link.shown = !isEmpty(topic.boardName) && !(isTopicList && listOfOneBoard);
  if (!link.shown) return link;
  link.name = *topic.boardName;
  const auto size = textSize(link.name, 12);
  link.button = {W - 10 - size.width, y, size.width, size.height};
  link.from = {link.button.x() - 50, y, 50, size.height};
  return link;
}

bool hasPictures(const HVTopicModel& topic, const HVRowSettings& settings) {
  return !topic.imageList.empty() && settings.imagePosition >= 1;
}

// The grid's share of the row height, with the 10 pt gap above it included. For W = 320 and five
// pictures, c is 75.33 and (5 + 2) / 3 gives two rows, so 2 * 80.33 - 5 + 10 = 165.67. Callers
// must rule out n = 0 first, as hasPictures does.
double gridPart(double W, std::size_t n) {
  // The same side that layoutSudoku gets for a width of W - 84, with the same rounding to float;
  // change both together.
  const double c = static_cast<float>((W - 94) / 3);
  if (n == 1) return 160;
  if (n == 4) return 2 * (c + 5) - 5 + 10;
  return static_cast<double>((n + 2) / 3) * (c + 5) - 5 + 10;
}

}  // namespace

// A length of 0 switches that part off even when the topic has the text. Title and subject are cut
// separately, and the brackets are added only when both are shown, outside the title's limit.
std::string feedText(const HVTopicModel& topic, const HVRowSettings& settings) {
  const bool summary = settings.summaryLength != 0 && !isEmpty(topic.subject);
  if (settings.titleLength != 0 && !isEmpty(topic.title)) {
    const std::string title = cut(topic.title, settings.titleLength);
    return summary ? "【" + title + "】" + cut(topic.subject, settings.summaryLength) : title;
  }
  return summary ? cut(topic.subject, settings.summaryLength) : std::string();
}

double feedTextHeight(const std::string& text, double points, double maxWidth) {
  return text.empty() ? 0 : ZLAttributedLabelEx::heightWithText(text, ui::Font::systemFont(points), maxWidth);
}

// Any other value, the empty one included, has no icon.
std::optional<std::string> genderImage(const std::string& gender) {
  if (gender == "1") return "fr_forum_personal_icon29_n";
  if (gender == "2") return "fr_forum_personal_icon28_n";
  return std::nullopt;
}

// Four pictures use two columns but keep the side of a three-column tile. For a width of 236 the
// side is 75.33 and the step 80.33, so the fourth tile sits at (80.33, 80.33) and the grid is
// 155.67 high.
HVSudokuLayout layoutSudoku(double width, std::size_t count) {
  HVSudokuLayout grid;
  if (count == 0) return grid;
  const double side = count == 1 ? 150.0 : static_cast<float>((width - 10) / 3);
  const std::size_t columns = count == 4 ? 2 : 3;
  const double step = side + 5;
  for (std::size_t i = 0; i < count; ++i) {
    grid.tiles.push_back(
        {step * static_cast<double>(i % columns), step * static_cast<double>(i / columns), side, side});
    // Tiles are added row by row, so the last one is in the lowest row and its bottom is the
    // grid's height.
    grid.height = grid.tiles.back().maxY();
  }
  return grid;
}

// A cellHight above 0 on the topic is returned as it is, whatever the width and settings; this
// function does not store one itself. Otherwise the parts are 45 above the text, the text, the
// grid and 35 for the footer, so a row with neither text nor pictures is 80 high.
double feedRowHeight(double W, const HVTopicModel& topic, const HVRowSettings& settings) {
  if (topic.cellHight > 0) return topic.cellHight;
  double height = 45 + feedTextHeight(feedText(topic, settings), 16, W - 84);
  if (hasPictures(topic, settings)) height += gridPart(W, topic.imageList.size());
  return static_cast<float>(height + 35);
}

// Name, text and grid flow down from the top, while the counts, time and location hang from the
// bottom edge H. The two halves meet correctly only if feedRowHeight allowed for everything
// between them.
HVFeedRowLayout layoutFeedRow(double W, const HVTopicModel& topic, const HVRowSettings& settings, bool isTopicList,
                              bool listOfOneBoard) {
  HVFeedRowLayout row;
  row.height = feedRowHeight(W, topic, settings);
  const double H = row.height;
  const auto name = textSize(topic.userNickName.value_or(""), 16);
  row.name = {topic.userNickName.value_or(""), {67, 14, name.width, name.height}};
  row.gender = {67 + name.width + 10, 14, 16, 16};
  row.text = feedText(topic, settings);
  const double textHeight = feedTextHeight(row.text, 16, W - 84);
  // Without text the frame has no height and the 10 pt gap above it goes too, so the grid starts
  // 10 below the name.
  row.textFrame = row.text.empty() ? ui::Rect{67, 14 + name.height, W - 84, 0}
                                   : ui::Rect{67, 14 + name.height + 10, W - 84, textHeight};
  row.showsGrid = hasPictures(topic, settings);
  if (row.showsGrid)
    row.grid = {67, row.textFrame.maxY() + 10, W - 84, layoutSudoku(W - 84, topic.imageList.size()).height};
  // Measured here only to find the top that makes the replies end 10 above the row's bottom;
  // placeCounts measures the text again.
  const double rh = textSize(topic.replies, 12).height;
  row.counts = placeCounts(topic, W - 10, H - 10 - rh, 2, 0);
  const std::string time = relativeTime(topic.lastReplyDate);
  const auto t = textSize(time, 12);
  row.time = {time, {67, row.counts.replies.frame.y() - 1.5, t.width, t.height}};
  row.location = {topic.location.value_or(""), {67 + t.width + 20, row.time.frame.y(), 30, 15}};
  row.board = placeBoard(W, topic, 14, isTopicList, listOfOneBoard);
  row.line = {0, H - 0.5, W, hairline(W)};
  return row;
}

double postBarRowHeight(double W, const HVTopicModel& topic, const HVRowSettings& settings) {
  const std::string text = feedText(topic, settings);
  double height = text.empty() ? 54 : 64 + feedTextHeight(text, 16, W - 20);
  const bool strip = !topic.imageList.empty() && settings.imagePosition != 0;
  // With pictures: the strip, 10 above it, 10 below it, 11 for the counts and 10 under them.
  // Without: 10 + 11 + 10 = 31. At W = 320 a row with no text and no pictures is 54 + 31 = 85
  // high.
  height += strip ? (W - 30) / 3 + 10 + 10 + 11 + 10 : 31;
  return static_cast<float>(height);
}

HVPostBarRowLayout layoutPostBarRow(double W, const HVTopicModel& topic, const HVRowSettings& settings,
                                    bool isTopicList, bool listOfOneBoard) {
  HVPostBarRowLayout row;
  row.height = postBarRowHeight(W, topic, settings);
  const double H = row.height;
  const auto name = textSize(topic.userNickName.value_or(""), 14);
  row.name = {topic.userNickName.value_or(""), {54, 20, name.width, name.height}};
  row.gender = {54 + name.width + 8, 20, 16, 16};
  const std::string time = relativeTime(topic.lastReplyDate);
  const auto t = textSize(time, 12);
  // Aligns the bottom of the time with the bottom of the avatar.
  row.time = {time, {54, row.avatar.maxY() - t.height, t.width, t.height}};
  row.board = placeBoard(W, topic, 20, isTopicList, listOfOneBoard);
  row.text = feedText(topic, settings);
  row.textFrame =
      row.text.empty() ? ui::Rect{10, 54, W - 20, 0} : ui::Rect{10, 64, W - 20, feedTextHeight(row.text, 16, W - 20)};
  const bool strip = !topic.imageList.empty() && settings.imagePosition != 0;
  const double side = (W - 30) / 3;
  row.strip =
      strip ? ui::Rect{10, row.textFrame.maxY() + 10, W - 20, side} : ui::Rect{10, row.textFrame.maxY(), W - 20, 0};
  if (strip) {
    // The frames are relative to the strip. At W = 320 the side is 96.67, and three tiles with two
    // 5 pt gaps fill its 300 pt; further pictures are left out.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, topic.imageList.size()); ++i)
      row.pictures.push_back({static_cast<double>(i) * (side + 5), 0, side, side});
  }
  // The counts follow the strip's bottom instead of H. A strip without pictures has no height and
  // sits at the text's end, so the same line serves both cases.
  row.counts = placeCounts(topic, W - 10, row.strip.maxY() + 10, 0, 11);
  const double t2 = hairline(W);
  row.line = {0, H - t2, W, t2};
  row.background = {0, 10, W, H - 10};
  return row;
}

// Only a width of exactly 320 counts as narrow. layoutNewsRow repeats this test for its picture
// and font sizes, so both must change together.
double newsRowHeight(double W) { return W == 320 ? 85 : 90; }

// The picture position decides the columns: 0 has no picture, 1 puts it on the left, 2 on the
// right. With 1 and no picture address the text takes the full width, as with 0.
HVNewsRowLayout layoutNewsRow(double W, const HVTopicModel& topic, const HVRowSettings& settings, bool isTopicList) {
  HVNewsRowLayout row;
  const bool narrow = W == 320;
  row.height = newsRowHeight(W);
  const double H = row.height;
  const double P = narrow ? 90 : 97, pictureHeight = narrow ? 65 : 70;
  row.titlePoints = narrow ? 16 : 17;
  row.summaryPoints = narrow ? 14 : 15;
  row.footerPoints = narrow ? 12 : 13;
  const int p = settings.imagePosition;
  row.summaryMode = settings.summaryLength != 0;
  const double gap = row.summaryMode ? 8 : 6;
  const bool picture = !isEmpty(topic.picPath);
  const std::string replies = HVLocalizedFormat("HV_TopicList_Cell_ping", {topic.replies});
  const auto r = ui::TextLayout::sizeOfLine(replies, ui::Font::systemFont(row.footerPoints));
  double x = gap, width = W - 10 - gap;
  double repliesRight = W - 10;
  if (p == 1 && picture) {
    row.showsPicture = true;
    row.picture = {10, 10, P, pictureHeight};
    // At W = 375 in title mode the picture ends at 107, the text starts at 113 and is 252 wide, so
    // it ends at 365, 10 from the edge.
    x = 10 + P + gap;
    width = W - (10 + P) - 10 - gap;
  } else if (p == 2) {
    x = 10;
    // At W = 375 in summary mode the text runs from 10 to 260 and the picture starts at 268. The
    // replies then end at 258, so that they stay clear of the picture.
    width = picture ? W - 20 - gap - P : W - 20;
    if (picture) {
      row.showsPicture = true;
      row.picture = {W - 10 - P, 10, P, pictureHeight};
      repliesRight = W - 20 - P;
    }
  } else if (p != 0 && p != 1) {
    // Any other position leaves before text or picture is placed, with the height, font sizes and
    // bottom line set.
    row.line = {0, H - hairline(W), W, hairline(W)};
    return row;
  }
  if (row.showsPicture) row.pictureUrl = HVxgsizeReplacingBySmall(topic.picPath);
  row.replies = {replies, {repliesRight - r.width, H - 10 - r.height, r.width, r.height}};

  // Measures a fixed two-line sample, not the real text, so a one-line title gets the same box as
  // a two-line one.
  const auto twoLines = [&](double points) {
    return ui::TextLayout::sizeOfText("测\n测", ui::Font::systemFont(points), {width, ui::TextLayout::kUnlimited})
        .height;
  };
  if (!row.summaryMode) {
    row.richTitle = {cut(topic.title, settings.titleLength), {x, 10, width, twoLines(row.titlePoints) + 5}, true, 2};
    // The width comes from a sample date, so the name beside it starts at the same x on every row,
    // however short the relative time is.
    const auto sample = ui::TextLayout::sizeOfLine("2014-12-12", ui::Font::systemFont(row.footerPoints));
    row.time = {relativeTime(topic.lastReplyDate), {x, H - 10 - sample.height, sample.width, sample.height}};
    // Outside a topic list the board is named; inside one, or when the topic has no board name,
    // the author is shown instead.
    const bool board = !isTopicList && !isEmpty(topic.boardName);
    const std::string name = board ? *topic.boardName : topic.userNickName.value_or("");
    const auto n = ui::TextLayout::sizeOfLine(name, ui::Font::systemFont(row.footerPoints));
    row.name = {name, {row.time.frame.maxX() + (p == 2 ? 15 : 10), row.time.frame.y(), n.width, n.height}};
    row.title.shown = row.summary.shown = false;
  } else {
    // The summary box is placed up from the bottom edge, ending 10 above it, while the title stays
    // at the top.
    const double h = twoLines(row.summaryPoints) + 5;
    row.summary = {cut(topic.subject, settings.summaryLength), {x, H - 10 - h, width, h}, true, 2};
    row.title = {p == 2 ? cut(topic.title, settings.titleLength) : topic.title.value_or(""),
                 {x, 10, width, ui::TextLayout::sizeOfLine("测", ui::Font::systemFont(row.titlePoints)).height}};
    row.richTitle.shown = row.time.shown = row.name.shown = false;
  }
  row.line = {0, H - hairline(W), W, hairline(W)};
  return row;
}

}  // namespace hv
