#pragma once
// Views the picture feed and post-bar rows share: the support and reply counts, the board link with its "from"
// word, the avatar and the gender icon, with the taps they answer.
#include <functional>

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topics/rows/HVFeedRowLayouts.h"

namespace hv {

class HVFeedRowParts {
 public:
  // Adds the views to the row's content view.
  HVFeedRowParts(ui::View& content, double avatarCorner, const char* countsColor);

  void show(const HVTopicModel& topic, const HVFeedCounts& counts, const HVBoardLink& board, const ui::Rect& avatar,
            const ui::Rect& gender);

  ui::Button* avatar() const { return avatar_; }
  ui::Button* boardButton() const { return boardButton_; }

 private:
  void avatarTapped() const;
  void boardTapped() const;

  ui::Button* avatar_;
  ui::ImageView* gender_;
  ui::Label* replies_;
  ui::ImageView* repliesIcon_;
  ui::Label* supports_;
  ui::ImageView* supportsIcon_;
  ui::Button* boardButton_;
  ui::Label* boardName_;
  ui::Label* from_;
  HVTopicModel topic_;
};

}  // namespace hv
