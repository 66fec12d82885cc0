/*
 * Places a reply's time, its reply and more buttons and a hairline, in a row that grows when the
 * reply has a location. layoutFor measures everything up from the bottom edge, so the extra height
 * opens space at the top and the lower parts keep their distance from the edge. The constructor
 * uses the layout of an empty model for first frames, and resetItem sets them anew for each model.
 * The model is kept for the two button handlers, which take their ids from it.
 */
#include "topic/HVReplyBottomCell.h"

#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "topic/HVTopicCellSupport.h"
#include "topic/HVTopicDetailLocation.h"
#include "topics/HVTopicDetailFunctionHelper.h"

namespace hv {

namespace {

// Buttons and time keep 26.5 points to the row's bottom edge.
constexpr double kFromBottom = 26.5;

}  // namespace

// Without a location the height is 40, the buttons start at 13.5 and the line at 37.5. With one
// they become 52, 25.5 and 49.5, which clears the location text between 5 and 20. An empty
// location counts as none, and a reply without a user id gets no buttons.
HVReplyBottomCell::Layout HVReplyBottomCell::layoutFor(const HVReplyBottomModel& model) {
  const double w = topicScreenWidth();
  const bool located = model.location && !model.location->empty();
  const double h = located ? 52 : 40;
  const double top = h - kFromBottom;
  return {h,
          {0, h - 2.5, w, ui::Screen::main().hairline()},
          {w - 37, top, 17, 17},
          {w - 79, top, 17, 17},
          {51, top, 120, 20},
          {48, 5, w - 60, 15},
          located,
          model.userId.has_value()};
}

HVReplyBottomCell::HVReplyBottomCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  makeWhiteRow(*this);
  const Layout layout = layoutFor({});
  line_ = hairlineView(layout.line);
  addSubview(line_);
  moreBtn_ = new ui::Button(layout.more);
  moreBtn_->setEnlargeEdge(10, 15, 10, 10);
  moreBtn_->setImage(ui::Image::named("fr_forum_ico47_n.png"));
  moreBtn_->addAction([this](ui::Control&) { moreButtonClick(); }, ui::TouchUpInside);
  addSubview(moreBtn_);
  replyBtn_ = new ui::Button(layout.reply);
  replyBtn_->setEnlargeEdge(10, 10, 10, 15);
  replyBtn_->setImage(ui::Image::named("fr_forum_ico48_n.png"));
  replyBtn_->addAction(
      [this](ui::Control& sender) {
        if (!sender.isSelected()) doReplyTopic();
      },
      ui::TouchUpInside);
  addSubview(replyBtn_);
  timeLabel_ = getLabelWithRect(layout.time, skinColor("fr_forum_text4_other_normal_color"), ui::Font::systemFont(12));
  addSubview(timeLabel_);
}

// Most replies carry no location: the line is made for the first one that does.
HVTopicDetailLocation& HVReplyBottomCell::locationView() {
  if (!locationView_) {
    // An empty model will do here, because the location frame doesn't depend on the row's height.
    locationView_ = new HVTopicDetailLocation(layoutFor({}).location);
    addSubview(locationView_);
  }
  return *locationView_;
}

// The whole state is set again, including what is hidden, so a cell can go from one reply to
// another.
void HVReplyBottomCell::resetItem(std::shared_ptr<HVReplyBottomModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  const Layout layout = layoutFor(*model_);
  timeLabel_->setText(model_->postDate);
  timeLabel_->setFrame(layout.time);
  line_->setFrame(layout.line);
  moreBtn_->setFrame(layout.more);
  replyBtn_->setFrame(layout.reply);
  // The flag also guards the dereference of the location. This call may create the view, so it
  // comes before the visibility line, which hides a view left from an earlier reply without
  // creating one for a reply that has no location.
  if (layout.showLocation) locationView().resetShowLocationWith(*model_->location);
  if (locationView_) locationView_->setHidden(!layout.showLocation);
  moreBtn_->setHidden(!layout.showButtons);
  replyBtn_->setHidden(!layout.showButtons);
  setH(layout.height);
}

// The model is tested first, so an unfilled cell doesn't reach the login check. When login is
// needed the publish page isn't opened.
void HVReplyBottomCell::doReplyTopic() {
  if (!model_ || HVNavigationHelper::cheakNeedLogin()) return;
  HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(model_->boardId, model_->topicId, model_->replyPostsId,
                                                                 true);
}

// No user name is passed from here, just the ids and the manage panel of the current model.
void HVReplyBottomCell::moreButtonClick() {
  if (!model_) return;
  HVTopicDetailFunctionHelper::showMoreButtonClickWithUid(model_->userId, std::nullopt, model_->replyPostsId,
                                                          model_->managePanel, this);
}

}  // namespace hv
