/*
 * Shows one user's card over the app window and fills it twice: first with the icon, name and text
 * the caller passed, then with the profile that a queued request brings back.
 * showUserInfoViewWithIcon() builds the view, starts that request through setUserInfoWithIcon()
 * and adds the view to the window. Every way of closing ends in dismiss(), which slides the card
 * down and then removes and deletes the whole view. The loaded profile is kept in uModel_, and a
 * mention passes on that copy, not the provisional values.
 */
#include "live/ZVUserInfoView.h"

#include "api/HVUserCentService.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "live/ZVLiveGlobals.h"
#include "live/ZVUserInfoExtendView.h"
#include "platform/Animation.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace hv {

ZVUserInfoView* ZVUserInfoView::showUserInfoViewWithIcon(const std::string& icon, const std::string& name,
                                                         const std::string& info, const std::string& uid,
                                                         AtBlock atBlock) {
  // A user who is not logged in has no stored uid, so nothing matches and the card opens for any
  // uid.
  const auto own = HVUserData::sharedInstance().currentUserValue("uid");
  if (own && *own == uid) return nullptr;
  auto* window = HVAppGlobals::shared().window();
  if (!window) window = ui::Window::keyWindow();
  if (!window) return nullptr;
  auto* card = new ZVUserInfoView(ui::Screen::main().bounds(), std::move(atBlock));
  // The card stores this block itself, and the QPointer turns null once the card is destroyed, so
  // a late call does nothing.
  card->setUserInfoWithIcon(icon, name, info, uid, [held = QPointer<ZVUserInfoView>(card)] {
    if (held) held->dismiss();
  });
  window->addSubview(card);
  return card;
}

ZVUserInfoView::ZVUserInfoView(const ui::Rect& frame, AtBlock atBlock) : ui::View(frame), atBlock_(std::move(atBlock)) {
  bgView_ = new ui::Button(bounds());
  bgView_->setBackgroundColor(ui::Color::black());
  bgView_->setAlpha(0.5);
  bgView_->addAction(owner_.guard([this](ui::Control&) { dismiss(); }), ui::TouchDown);
  addSubview(bgView_);
  contentView_ = new ui::ScrollView(ui::Rect{30, 0, w() - 60, h()});
  // Two points taller than the view, so there is something to scroll and the pull that closes the
  // card can begin.
  contentView_->setContentSize({0, h() + 2});
  contentView_->setShowsVerticalScrollIndicator(false);
  contentView_->setBackgroundColor(ui::Color::clear());
  contentView_->setDelegate(this);
  // The scroll view lies over the backdrop except for a strip of 30 points on each side, so taps
  // beside the card would not reach bgView_. This clear button takes them. It is added before
  // inforView_ and so stays beneath it.
  auto* beside = new ui::Button(contentView_->bounds());
  beside->setBackgroundColor(ui::Color::clear());
  beside->addAction(owner_.guard([this](ui::Control&) { dismiss(); }), ui::TouchDown);
  contentView_->addSubview(beside);
  // Starts just below the screen's bottom edge, the same place dismiss() slides it back to. The
  // last argument tells the card whether the caller gave a mention block.
  inforView_ = new ZVUserInfoExtendView(ui::Rect{0, ui::Screen::main().bounds().height(), contentView_->w(), kDefaultH},
                                        atBlock_ != nullptr);
  inforView_->setCornerRadius(8);
  inforView_->setClipsToBounds(true);
  inforView_->setBackgroundColor(ZVSkinColorWithKeyWord("list_item_background_normal_color"));
  contentView_->addSubview(inforView_);
  addSubview(contentView_);
  inforView_->setUserInfoExtendViewBlock(owner_.guard([this](const std::string& what) {
    // "doAt" runs the mention before closing; every other word from the card just closes it.
    if (what == "doAt") doAtCall();
    dismiss();
  }));
}

void ZVUserInfoView::setUserInfoWithIcon(const std::string& icon, const std::string& name, const std::string& info,
                                         const std::string& uid, std::function<void()> suckBlock) {
  suckBlock_ = std::move(suckBlock);
  uid_ = uid;
  getData();
  ZVUserInfoModel provisional;
  provisional.userId = uid;
  provisional.userName = name;
  provisional.userIcon = icon;
  provisional.userDescrip = info;
  inforView_->resetUserModel(provisional, true);
}

void ZVUserInfoView::getData() {
  // The uid is copied into the work, so the request does not read the view's own field while it
  // runs. A missing model or one without rs leaves the provisional values on the card and uModel_
  // unset.
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_, [uid = uid_] { return requestUserInfoWithUid(uid); },
      [this](std::shared_ptr<ZVUserInfoModel> model) {
        if (!model || !model->rs) return;
        uModel_ = *model;
        inforView_->resetUserModel(*model, false);
      }));
}

std::shared_ptr<ZVUserInfoModel> ZVUserInfoView::requestUserInfoWithUid(const std::string& uid) {
  auto model = std::make_shared<ZVUserInfoModel>();
  model->userId = uid;
  const auto profile = HVUserCentService(uid).getUserCentData();
  // Without a profile the model carries only the uid.
  if (!profile) return model;
  model->rs = profile->rs;
  // The profile has one name, which fills both name fields; an absent name or icon becomes an
  // empty string.
  model->userName = model->userNickname = textIfPresent(profile->name ? &*profile->name : nullptr).value_or("");
  model->userIcon = textIfPresent(profile->icon ? &*profile->icon : nullptr).value_or("");
  model->fanSize = integerOf(profile->friendNum ? &*profile->friendNum : nullptr);
  model->followSize = integerOf(profile->followNum ? &*profile->followNum : nullptr);
  model->isFollow = profile->isFollow != 0;
  return model;
}

void ZVUserInfoView::doAtCall() {
  // Until the profile has loaded uModel_ is empty and a mention reports nothing, though the card
  // still closes.
  if (atBlock_ && uModel_) atBlock_(*uModel_);
}

void ZVUserInfoView::scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point, ui::Point&) {
  // Pulling down past the top makes the offset negative: letting go at -51 closes the card, at -50
  // it stays.
  if (scrollView.contentOffset().y < -kPullToClose && suckBlock_) suckBlock_();
}

void ZVUserInfoView::dismiss() {
  // A second tap or a pull during the slide would otherwise start another animation and another
  // removal.
  if (dismissing_) return;
  dismissing_ = true;
  auto* card = inforView_;
  ui::Animation::animateWithDuration(
      0.35, [card] { card->setY(ui::Screen::main().bounds().height()); },
      [held = QPointer<ZVUserInfoView>(this)](bool) {
        if (!held) return;
        held->removeFromSuperview();
        held->deleteLater();
      });
}

}  // namespace hv
