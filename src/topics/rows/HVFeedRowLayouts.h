#pragma once
// Layouts of the feed-like rows: the picture grid, the picture feed row ("imageSudoku"), the post-bar row
// ("tieba") and the side-picture news row ("neteaseNews"), as functions of the screen width and the topic.
#include <optional>
#include <string>
#include <vector>

#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVTopicRowLayouts.h"

namespace hv {

// The text a feed row shows: "【title】subject", the title or the subject alone, or nothing.
std::string feedText(const HVTopicModel& topic, const HVRowSettings& settings);
// Its height as the rich-text label lays it out (0 without text).
double feedTextHeight(const std::string& text, double points, double maxWidth);

// Square tiles 5 pt apart: one tile of 150 pt, two columns for four pictures, three otherwise.
struct HVSudokuLayout {
  std::vector<ui::Rect> tiles;
  double height = 0;  // 0 without pictures
};
HVSudokuLayout layoutSudoku(double width, std::size_t count);

// Views shared by the feed and post-bar rows: board link, counts, gender.
struct HVFeedCounts {
  HVRowText replies, supports;
  ui::Rect repliesIcon, supportsIcon;
  bool showsSupports = true;
};
struct HVBoardLink {
  bool shown = false;
  std::string name;
  ui::Rect button, from;
};
std::optional<std::string> genderImage(const std::string& gender);

struct HVFeedRowLayout {
  double height = 0;
  ui::Rect avatar{10, 14, 45, 45};
  HVRowText name, time, location;
  ui::Rect gender;
  std::string text;
  ui::Rect textFrame;  // hidden when text is empty
  bool showsGrid = false;
  ui::Rect grid;
  HVFeedCounts counts;
  HVBoardLink board;
  ui::Rect line;
};
// The height alone, as the list asks it first.
double feedRowHeight(double W, const HVTopicModel& topic, const HVRowSettings& settings);
HVFeedRowLayout layoutFeedRow(double W, const HVTopicModel& topic, const HVRowSettings& settings, bool isTopicList,
                              bool listOfOneBoard);

struct HVPostBarRowLayout {
  double height = 0;
  ui::Rect background, avatar{10, 20, 34, 34};
  HVRowText name, time;
  ui::Rect gender;
  std::string text;
  ui::Rect textFrame;
  ui::Rect strip;
  std::vector<ui::Rect> pictures;  // in the strip, three at most
  HVFeedCounts counts;
  HVBoardLink board;
  ui::Rect line;
};
double postBarRowHeight(double W, const HVTopicModel& topic, const HVRowSettings& settings);
HVPostBarRowLayout layoutPostBarRow(double W, const HVTopicModel& topic, const HVRowSettings& settings,
                                    bool isTopicList, bool listOfOneBoard);

struct HVNewsRowLayout {
  double height = 0;
  double titlePoints = 17, summaryPoints = 15, footerPoints = 13;
  bool showsPicture = false;
  ui::Rect picture;
  std::string pictureUrl;
  bool summaryMode = false;
  // Title mode: a two-line rich title, then the time and one name; summary mode: a one-line title over a
  // two-line rich summary at the bottom.
  HVRowText richTitle, title, summary, time, name;
  HVRowText replies;
  ui::Rect line;
};
double newsRowHeight(double W);
HVNewsRowLayout layoutNewsRow(double W, const HVTopicModel& topic, const HVRowSettings& settings, bool isTopicList);

}  // namespace hv
