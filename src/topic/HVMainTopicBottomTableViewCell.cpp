/*
 * Builds the foot of a post's first row: location, ads, share strip, the more button and a closing
 * line. Filling the row lays these out from the model and asks for ads while the ad view has no
 * height. When ads arrive, the view's resize leads to learnAdHeight, which stores the height on
 * the model and has the owner told later, so that the row can be laid out again with room for
 * them. Sharing and the more menu read the current model at the moment of the tap.
 */
#include "topic/HVMainTopicBottomTableViewCell.h"

#include <QEvent>
#include <cmath>

#include "api/kit/TSLADModel.h"
#include "core/HVGlobal.h"
#include "core/MainThread.h"
#include "framework/HVAppGlobals.h"
#include "kit/TSLADView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "topic/HVTopicCellSupport.h"
#include "topic/HVTopicDetailLocation.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "share/HVShareFerrunHelp.h"

namespace hv {

namespace {

// The picture's name is a stem: "_n" is added for the normal state and "_h" for the highlighted
// one.
ui::Button* shareButton(const ui::Rect& frame, const char* picture, const char* title) {
  auto* button = new ui::Button(frame);
  button->setBackgroundImage(ui::Image::named(std::string(picture) + "_n"));
  button->setBackgroundImage(ui::Image::named(std::string(picture) + "_h"), ui::StateHighlighted);
  auto* label =
      getLabelWithRect(ui::Rect(32, 0, 104, 32), skinColor("fr_forum_text1_normal_color"), ui::Font::systemFont(14));
  label->setText(HVLocalizedString(title));
  button->addSubview(label);
  return button;
}

std::weak_ptr<ui::ViewController> adTarget() {
  auto* nav = HVAppGlobals::shared().navigationController();
  // Without a navigation controller the target is an empty weak pointer, so the ad view can still
  // be made.
  return nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this()) : std::weak_ptr<ui::ViewController>();
}

}  // namespace

HVMainTopicBottomTableViewCell::Layout HVMainTopicBottomTableViewCell::layoutFor(const HVMainTopicBottomModel& model) {
  const double w = topicScreenWidth();
  const bool located = model.location && !model.location->empty();
  // A location, the share strip and ads of 100 add up to 52 + 42 + 110 = 204. The ads then run
  // from 22 to 122 and the strip from 132 to 164. Without the location the height is 192 and the
  // ads start at 10, which keeps the same gap of 10 before the strip.
  float h = located ? 52 : 40;
  if (model.isWeixin) h += 42;
  if (model.ADh > 0) h += static_cast<float>(model.ADh) + 10;
  const double x0 = model.frameOrigin.x;
  // Width beyond 320 is shared out: at 400 the strip moves in by 20 on each side, and at 320 it
  // has the full maxW.
  const double stretch = w - 320;
  return {h,
          {x0, 5, model.maxW, 15},
          {x0, located ? 22.0 : 10.0, model.maxW, model.ADh},
          {x0 + stretch * 0.25, h - 72, model.maxW - stretch * 0.5, 32},
          {w - 37, h - 27, 17, 17},
          {0, h - 0.5, w, 0.5},
          located};
}

HVMainTopicBottomTableViewCell::HVMainTopicBottomTableViewCell(
    const std::string& reuseIdentifier, std::function<void(const HVMainTopicBottomModel&)> heightKnown)
    : ui::TableViewCell(reuseIdentifier), heightKnown_(std::move(heightKnown)) {
  const double w = topicScreenWidth();
  makeWhiteRow(*this);
  line_ = hairlineView(ui::Rect(10, 19.5, w - 20, 0.5));
  addSubview(line_);
  moreBtn_ = new ui::Button(ui::Rect(w - 37, 0, 17, 17));
  moreBtn_->setEnlargeEdge(10, 15, 10, 10);
  moreBtn_->setImage(ui::Image::named("fr_forum_ico47_n.png"));
  moreBtn_->addAction([this](ui::Control&) { moreButtonClick(); }, ui::TouchUpInside);
  addSubview(moreBtn_);
  adView_ = new TSLADView(adTarget());
  // A height of 0 marks a view without ads; the filter is installed after this first frame.
  adView_->setFrame(ui::Rect(0, 10, w, 0));
  addSubview(adView_);
  adView_->installEventFilter(this);
}

// Most posts show neither a location nor the share strip: each is made the first time one is shown, in the place
// among the row's views it always had.
HVTopicDetailLocation& HVMainTopicBottomTableViewCell::locationView() {
  if (!locationView_) {
    locationView_ = new HVTopicDetailLocation(ui::Rect(48, 5, topicScreenWidth() - 60, 15));
    // Whichever of the two is made first, the order from the back is location, share strip, line:
    // the strip goes directly under the line, and so over a location already there.
    insertSubviewBelow(locationView_, shareView_ ? shareView_ : line_);
  }
  return *locationView_;
}

ui::View* HVMainTopicBottomTableViewCell::shareView() {
  if (shareView_) return shareView_;
  shareView_ = new ui::View(ui::Rect(10, 10, topicScreenWidth() - 20, 32));
  auto* shareMessage = shareButton(ui::Rect(0, 0, 136, 32), "fr_forum_ico52", "HV_Topic_Cell_Friend");
  shareMessage->addAction(
      [this](ui::Control& b) {
        if (!b.isSelected()) doShare(0);
      },
      ui::TouchUpInside);
  shareView_->addSubview(shareMessage);
  shareFriend_ = shareButton(ui::Rect(shareView_->w() - 136, 0, 136, 32), "fr_forum_ico51", "HV_Topic_Cell_FriendG");
  shareFriend_->addAction(
      [this](ui::Control& b) {
        if (!b.isSelected()) doShare(1);
      },
      ui::TouchUpInside);
  shareView_->addSubview(shareFriend_);
  shareView_->setHidden(!model_ || !model_->isWeixin);
  insertSubviewBelow(shareView_, line_);
  return shareView_;
}

void HVMainTopicBottomTableViewCell::resetMainTopicBottomCellWithItem(std::shared_ptr<HVMainTopicBottomModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  const Layout layout = layoutFor(*model_);
  if (layout.showLocation) {
    locationView().setFrame(layout.location);
    locationView().resetShowLocationWith(*model_->location);
  }
  if (locationView_) locationView_->setHidden(!layout.showLocation);
  moreBtn_->setFrame(layout.more);
  line_->setFrame(layout.line);
  // Called for its effect: it makes the strip the first time one is needed, so that the block
  // below can place it.
  if (model_->isWeixin) shareView();
  if (shareView_) {
    shareView_->setHidden(!model_->isWeixin);
    shareView_->setFrame(layout.share);
    // The strip's width follows the model, so the right-hand button is moved back to its right
    // edge.
    shareFriend_->setX(shareView_->w() - shareFriend_->w());
  }
  // Once the view has a height, its ads are kept when the row is reused and only its y changes.
  if (adView_->h() == 0) {
    adView_->setFrame(layout.ad);
    adView_->showAdGroupWithPositionArray(
        {kkADPositionTopicContent, kkADPositionTopicContent2, kkADPositionTopicContent3});
  }
  adView_->setY(layout.ad.y());
  setH(layout.height);
  // A reused row may bring an ad view that already has its height to a model with ADh 0. No resize
  // would follow, so the height is picked up here.
  learnAdHeight();
}

// The ads arrive after the row is shown: the view grows, and the row grows with it once, later.
bool HVMainTopicBottomTableViewCell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == adView_ && event->type() == QEvent::Resize) learnAdHeight();
  return ui::TableViewCell::eventFilter(watched, event);
}

void HVMainTopicBottomTableViewCell::learnAdHeight() {
  // Only the first usable height counts: 50.7 is kept as 50, less than 1 is passed over, and later
  // changes are ignored. Storing it before the post below makes further resizes return here, so
  // the owner is told once per model.
  if (!model_ || model_->ADh > 0 || std::floor(adView_->h()) < 1) return;
  model_->ADh = std::floor(adView_->h());
  if (!heightKnown_) return;
  std::weak_ptr<HVMainTopicBottomModel> weakModel = model_;
  // Posted, because this can run while the row is being filled. The closure holds the model weakly
  // and a copy of the callback, so it does not need the row to live on.
  MainThread::instance().post([weakModel, heightKnown = heightKnown_] {
    if (auto model = weakModel.lock()) heightKnown(*model);
  });
}

void HVMainTopicBottomTableViewCell::doShare(int type) {
  if (model_) HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(model_->shareMode, type, {});
}

void HVMainTopicBottomTableViewCell::moreButtonClick() {
  // The model is tested first, so an empty row never starts the login check; a true answer from
  // that check ends the tap.
  if (!model_ || HVTopicDetailFunctionHelper::cheakNeedLogin()) return;
  HVTopicDetailFunctionHelper::showMoreButtonClickWithUid(model_->userId, model_->topicId, std::nullopt,
                                                          model_->managePanel, this);
}

}  // namespace hv
