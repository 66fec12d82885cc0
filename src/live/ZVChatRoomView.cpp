/*
 * Shows a room's viewers as a strip of round avatars, newest at the left, beside a badge with
 * their count. reloadView takes the first list (type 0), joins (1) and leaves (2), changes the
 * user list and the avatars together, then sets the scroll width and the number. Joins and leaves
 * change the list only after a type 0 call. Avatars are found by the number in openId, listed
 * users by userId, so a model needs both.
 */
#include "live/ZVChatRoomView.h"

#include <algorithm>

#include "core/HVJson.h"
#include "live/ZVChatRoomMessageView.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Animation.h"
#include "platform/TapGestureRecognizer.h"

namespace hv {
namespace {

// integerOf takes a JSON value, so the text is wrapped in one; ids it reads as the same number
// count as the same viewer.
std::int64_t zvStripDecimal(const std::string& text) {
  const boost::json::value value(boost::json::string{text});
  return integerOf(&value);
}

}  // namespace

ZVChatRoomView::ZVChatRoomView(const ui::Rect& frame) : ui::View(frame) {
  setH(kHeight);
  const double width = w();
  // Clips the scroll view, which slides out to the left when the number is tapped, and hides new
  // avatars until they slide in.
  auto* outer = new ui::View(ui::Rect{40, 0, width - 40, kHeight});
  outer->setClipsToBounds(true);
  scrollView_ = new ui::ScrollView(outer->bounds());
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setBackgroundColor(ui::Color::clear());
  scrollChildBoxView_ = new ui::View(scrollView_->bounds());
  scrollView_->addSubview(scrollChildBoxView_);
  outer->addSubview(scrollView_);
  addSubview(outer);
  auto* badge = new ui::ImageView(ui::Rect{6, 0, kHeight, kHeight});
  badge->setImage(ui::Image::named("video_detail_box_icon7@2x"));
  badge->setCornerMask(ui::RectCornerAllCorners, kHeight / 2);
  badge->setClipsToBounds(true);
  addSubview(badge);
  // Same frame as the badge and added after it, so the number lies on top and takes the tap.
  numberView_ = new ui::Label(ui::Rect{6, 0, kHeight, kHeight});
  numberView_->setBackgroundColor(ui::Color::clear());
  numberView_->setTextAlignment(ui::TextAlignment::Center);
  numberView_->setTextColor(ui::Color::white());
  numberView_->setText("0");
  numberView_->setFont(ui::Font::systemFont(ZVFontSize(10, 11)));
  numberView_->setUserInteractionEnabled(true);
  new ui::TapGestureRecognizer(numberView_, [this](ui::GestureRecognizer&) { onClickCloseHeaderView(); });
  addSubview(numberView_);
}

std::string ZVChatRoomView::getUserCount() const { return chatUserCount_ < 0 ? "0" : ZVCountText(chatUserCount_); }

void ZVChatRoomView::reloadView(const std::vector<ZVChatRoomUserModel>& users, int type) {
  if (type == 0) {
    isUserListTypeInit_ = true;
    // A later type 0 call leaves a filled list as it is and only refreshes the width and the
    // number.
    if (chatUserList_.empty()) {
      chatUserList_.assign(users.begin(), users.begin() + static_cast<long>(std::min(users.size(), kMostViewers)));
      // Each avatar goes in at the left, so the list is walked backwards: for A, B, C the calls
      // are C, B, A, and A ends up leftmost as in the list.
      for (auto it = chatUserList_.rbegin(); it != chatUserList_.rend(); ++it) reloadScrollView(*it, 1);
    }
  } else if ((type == 1 || type == 2) && isUserListTypeInit_) {
    // Counted before the list is looked at, since the leaving viewer may be beyond the
    // kMostViewers kept there.
    if (type == 2) chatUserCount_ = ZVCountStep(chatUserCount_, -1);
    if (users.empty()) return;
    // A repeated join leaves before the count or the layout changes.
    if (type == 1 && !join(users.front())) return;
    if (type == 2) leave(users.front());
  } else if (type != 1 && type != 2) {
    return;
  }
  const double n = static_cast<double>(chatUserList_.size());
  // One gap before each avatar and one after the last: two avatars take 2 * kHeight + 3 * kGap.
  const ui::Size content{n * kHeight + n * kGap + kGap, kHeight};
  scrollView_->setContentSize(content);
  scrollChildBoxView_->setSize(content);
  numberView_->setText(getUserCount());
}

// False when the viewer shows already.
bool ZVChatRoomView::join(const ZVChatRoomUserModel& user) {
  const auto id = zvStripDecimal(user.userId);
  const auto shown = [&](const ZVChatRoomUserModel& other) { return zvStripDecimal(other.userId) == id; };
  if (std::any_of(chatUserList_.begin(), chatUserList_.end(), shown)) return false;
  chatUserCount_ = ZVCountStep(chatUserCount_, 1);
  chatUserList_.insert(chatUserList_.begin(), user);
  // The newest sits in front, so the cut drops the oldest; addHead applies the same limit to the
  // avatars.
  if (chatUserList_.size() > kMostViewers) chatUserList_.resize(kMostViewers);
  reloadScrollView(user, 1);
  return true;
}

void ZVChatRoomView::leave(const ZVChatRoomUserModel& user) {
  std::erase_if(chatUserList_, [&](const ZVChatRoomUserModel& other) { return other.userId == user.userId; });
  reloadScrollView(user, 2);
}

void ZVChatRoomView::reloadScrollView(const ZVChatRoomUserModel& user, int type) {
  if (type == 1) {
    addHead(user);
  } else {
    removeHead(zvStripDecimal(user.openId));
  }
}

void ZVChatRoomView::addHead(const ZVChatRoomUserModel& user) {
  // Starts just outside the left edge, from where the animation slides it to kGap.
  auto* holder = new ZVChatRoomHeadView(ui::Rect{-kHeight, 0, kHeight, kHeight});
  holder->setImage(ui::Image::named("video_detail_box_icon7@2x"));
  auto* avatar = new ui::ImageView(ui::Rect{1, 1, 32, 32});
  avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
  avatar->setCornerRadius(16);
  avatar->setClipsToBounds(true);
  const auto placeholder = ui::Image::named("video_detail2_icon1@2x.png");
  // A null image from the load is replaced by the placeholder.
  avatar->setImageWithURL(user.icon, placeholder, [avatar, placeholder](const ui::Image& image) {
    if (image.isNull()) avatar->setImage(placeholder);
  });
  holder->addSubview(avatar);
  holder->setUserInteractionEnabled(true);
  holder->uid = zvStripDecimal(user.openId);
  new ui::TapGestureRecognizer(holder, [this, uid = holder->uid](ui::GestureRecognizer&) { onClickHeadView(uid); });
  // Index 0 keeps the subviews in the order of the list, which the shifting below and removeHead's
  // indexes rely on.
  scrollChildBoxView_->insertSubview(holder, 0);
  auto* box = scrollChildBoxView_;
  ui::Animation::animateWithDuration(0.2, [box, holder] {
    holder->setFrame({kGap, 0, kHeight, kHeight});
    // Back to front, so index 0 is the newest, leftmost avatar.
    const auto heads = box->subviews();
    // Starts at 1 to pass over the new avatar. heads is a copy, so deleting a view does not
    // disturb the loop.
    for (std::size_t i = 1; i < heads.size(); ++i) {
      if (i >= kMostViewers) {
        delete heads[i];
      } else {
        heads[i]->setX(heads[i]->x() + heads[i]->w() + kGap);
      }
    }
  });
}

void ZVChatRoomView::removeHead(std::int64_t uid) {
  auto heads = headViews();
  const auto found = std::find_if(heads.rbegin(), heads.rend(), [&](ZVChatRoomHeadView* head) { return head->uid == uid; });
  if (found == heads.rend()) return;
  // Turns the reverse iterator into a forward index: with 5 avatars and a match at index 2, the
  // distance to rend is 3, less 1 gives 2.
  const auto index = static_cast<std::size_t>(std::distance(found, heads.rend()) - 1);
  delete heads[index];
  ui::Animation::animateWithDuration(0.2, [heads, index] {
    // Only the older avatars to the right move up to close the gap; starting at index + 1 also
    // keeps the loop off the deleted pointer still held in heads.
    for (std::size_t i = index + 1; i < heads.size(); ++i) heads[i]->setX(heads[i]->x() - heads[i]->w() - kGap);
  });
}

std::vector<ZVChatRoomHeadView*> ZVChatRoomView::headViews() const {
  std::vector<ZVChatRoomHeadView*> heads;
  const auto parts = scrollChildBoxView_->subviews();
  for (auto* part : parts) {
    if (auto* head = dynamic_cast<ZVChatRoomHeadView*>(part)) heads.push_back(head);
  }
  return heads;
}

void ZVChatRoomView::onClickHeadView(std::int64_t uid) {
  // The model carries just the id as text, its other fields empty; nothing happens once the
  // listener is gone.
  if (auto listener = delegate_.lock()) listener->selectedUserModel({std::to_string(uid), "", "", "", ""});
}

void ZVChatRoomView::onClickCloseHeaderView() {
  auto* scroll = scrollView_;
  // A toggle: from x 0 the strip moves left by its own width, out of the clipped area, and from
  // elsewhere it returns to 0.
  ui::Animation::animateWithDuration(0.3, [scroll] { scroll->setX(scroll->x() != 0 ? 0 : -scroll->w()); });
}

}  // namespace hv
