/*
 * Builds one set of child views in a row's content view and refills it for each topic. The
 * constructor creates the views and wires the two taps; show() keeps the topic in topic_ and
 * places the views by the frames it is handed, working out no geometry itself. Both tap handlers
 * read topic_, so a tap concerns the topic last passed to show().
 */
#include "topics/rows/HVFeedRowParts.h"

#include <QPointer>
#include <cstdlib>

#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "topics/rows/HVRowViews.h"
#include "widgets/HVAlertView.h"

namespace hv {

// The tap actions capture this, so the object must stay at its address for as long as the buttons
// can be tapped.
HVFeedRowParts::HVFeedRowParts(ui::View& content, double avatarCorner, const char* countsColor) {
  avatar_ = new ui::Button();
  avatar_->setCornerRadius(avatarCorner);
  avatar_->setClipsToBounds(true);
  avatar_->addAction([this](ui::Control&) { avatarTapped(); }, ui::TouchUpInside);
  gender_ = new ui::ImageView();
  replies_ = makeRowLabel(12, countsColor);
  supports_ = makeRowLabel(12, countsColor);
  repliesIcon_ = new ui::ImageView(ui::Image::named("fr_forum_ico54_n.png"));
  supportsIcon_ = new ui::ImageView(ui::Image::named("fr_forum_ico61_n.png"));
  boardButton_ = new ui::Button();
  boardButton_->addAction([this](ui::Control&) { boardTapped(); }, ui::TouchUpInside);
  boardName_ = makeRowLabel(12, "fr_forum_text6_normal_color");
  // The label lies over the button and must let touches through, or the button would miss taps on
  // the name.
  boardName_->setUserInteractionEnabled(false);
  boardButton_->addSubview(boardName_);
  from_ = makeRowLabel(12, "fr_forum_text4_other_normal_color");
  from_->setText(HVLocalizedString("HV_TopicList_Cell_from"));
  from_->setTextAlignment(ui::TextAlignment::Right);
  for (ui::View* v : std::initializer_list<ui::View*>{avatar_, gender_, replies_, repliesIcon_, supports_,
                                                      supportsIcon_, boardButton_, from_})
    content.addSubview(v);
}

void HVFeedRowParts::show(const HVTopicModel& topic, const HVFeedCounts& counts, const HVBoardLink& board,
                          const ui::Rect& avatar, const ui::Rect& gender) {
  topic_ = topic;
  avatar_->setFrame(avatar);
  // An animated avatar shows its first frame.
  QPointer<ui::Button> button(avatar_);
  // The load can finish after the button is gone; the QPointer is null by then and the callback
  // does nothing.
  avatar_->setImageWithURL(topic.userAvatar.value_or(""), ui::StateNormal, ui::Image::named("fr_forum_head.png"),
                           [button](const ui::Image& image) {
                             if (button && image.isAnimated()) button->setImage(image.frameImage(0), ui::StateNormal);
                           });
  gender_->setFrame(gender);
  const auto genderName = genderImage(topic.gender);
  // A topic with no gender image gets an empty one, which clears the icon a reused row still has.
  gender_->setImage(genderName ? ui::Image::named(*genderName) : ui::Image());
  applyRowText(*replies_, counts.replies);
  repliesIcon_->setFrame(counts.repliesIcon);
  applyRowText(*supports_, counts.supports);
  supportsIcon_->setFrame(counts.supportsIcon);
  supportsIcon_->setHidden(!counts.showsSupports);
  boardButton_->setHidden(!board.shown);
  from_->setHidden(!board.shown);
  // The board views keep their old text and frames while hidden; boardName_ disappears with the
  // button that holds it.
  if (!board.shown) return;
  boardButton_->setFrame(board.button);
  boardButton_->setEnlargeEdge(30, 10, 40, 30);
  boardName_->setText(board.name);
  // Read after the button's frame is set, so the label takes the new size and not the last
  // topic's.
  boardName_->setFrame(boardButton_->bounds());
  from_->setFrame(board.from);
}

void HVFeedRowParts::avatarTapped() const {
  // A missing or non-numeric id parses to 0 and counts as no user: "123" opens the user's page,
  // while "0" or "abc" brings up the notice.
  if (std::atoll(topic_.userId.value_or("0").c_str()) != 0) {
    HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(topic_.userId);
    return;
  }
  HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("HV_TopicList_Cell_noName"), 1);
}

void HVFeedRowParts::boardTapped() const {
  HVBoardListTableItem board;
  board.boardId = topic_.boardId;
  board.boardTitle = topic_.boardName.value_or("");
  // Both flags are constants here, not taken from the topic.
  board.hasSubBoard = false;
  board.hasContent = true;
  HVNavigationHelper::HVNavigationHelperPushToTopicListComplexWith(board, nullptr, nullptr);
}

}  // namespace hv
