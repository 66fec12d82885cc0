#pragma once
// Row layouts as pure functions of the screen width, the model and the list's settings: a row's height and
// its fill come from the same computation, so what the list reserves is what the row draws.
#include <optional>
#include <string>
#include <vector>

#include "api/HVAnnoModel.h"
#include "api/HVTopTopicListForumInfo.h"
#include "topics/rows/HVRowSettings.h"

namespace hv {

// A text shown in a frame (hidden when `shown` is false).
struct HVRowText {
  std::string text;
  ui::Rect frame;
  bool shown = true;
  int lines = 1;
};

// The footer line of date, author and counts that the flat and card rows share.
struct HVRowFooter {
  HVRowText date, name, replies, hits;
  ui::Rect repliesIcon, hitsIcon;
};

struct HVFlatRowLayout {
  double height = 75;
  HVRowText title, summary;
  bool showsPicture = false;
  ui::Rect picture;
  std::string pictureUrl;
  ui::Rect line;
  HVRowFooter footer;
  std::optional<std::string> mark;
  ui::Rect markFrame;
};
HVFlatRowLayout layoutFlatRow(double W, const HVTopicModel& topic, const HVRowSettings& settings);
// The layout's height alone, without measuring a text: what the list asks of every row, shown or not.
double flatRowHeight(const HVTopicModel& topic, const HVRowSettings& settings);

struct HVCardRowLayout {
  double height = 96;
  ui::Rect card;  // in the row
  HVRowText title, summary;
  bool showsPicture = false;
  ui::Rect picture;
  std::string pictureUrl;
  ui::Rect line;       // in the card
  HVRowFooter footer;  // in the card
  std::optional<std::string> mark;
  ui::Rect markFrame;
};
HVCardRowLayout layoutCardRow(double W, const HVTopicModel& topic, const HVRowSettings& settings);
double cardRowHeight(double W, const HVTopicModel& topic, const HVRowSettings& settings);

// Announcement rows: the card look for style "card", the plain one for every other.
struct HVAnnoRowLayout {
  double height = 0;
  ui::Rect card;  // empty in the plain look
  HVRowText title, author, date;
  ui::Rect line;  // in the card, or in the row
};
HVAnnoRowLayout layoutAnnoRow(double W, const HVAnnoModel& anno, bool card);

// The board header of the "tieba" style: the board part, then up to three pinned topics of 40 pt.
struct HVBoardHeaderLayout {
  double height = 80;
  double boardPart = 80;
  ui::Rect background, icon, box, line;
  HVRowText title, description;
  struct Pinned {
    ui::Rect frame;  // in the box
    HVRowText title;
    std::string tid;
  };
  std::vector<Pinned> pinned;
};
HVBoardHeaderLayout layoutBoardHeader(double W, const HVTopTopicListForumInfo& info, bool hasGap);

}  // namespace hv
