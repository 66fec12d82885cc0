#pragma once
// The viewer strip at the top of the watch screen: a round badge with the viewer count and a sliding row of
// the viewers' avatars, newest at the left, at most 101.
#include <cstdint>
#include <memory>
#include <vector>

#include "api/live/ZVChatRoomUserModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace hv {

class ZVChatRoomViewDelegate {
 public:
  virtual ~ZVChatRoomViewDelegate() = default;
  // The model carries only userId: the tapped viewer's forum id.
  virtual void selectedUserModel(const ZVChatRoomUserModel& user) = 0;
};

// One avatar; the forum id is wider than a view tag, so the holder carries it.
class ZVChatRoomHeadView : public ui::ImageView {
  Q_OBJECT

 public:
  using ui::ImageView::ImageView;
  std::int64_t uid = 0;
};

class ZVChatRoomView : public ui::View {
  Q_OBJECT

 public:
  static constexpr std::size_t kMostViewers = 101;
  static constexpr double kHeight = 34, kGap = 6;

  explicit ZVChatRoomView(const ui::Rect& frame);

  void setDelegate(std::weak_ptr<ZVChatRoomViewDelegate> delegate) { delegate_ = std::move(delegate); }
  void setChatUserCount(std::int64_t count) { chatUserCount_ = count; }
  std::int64_t chatUserCount() const { return chatUserCount_; }
  // 0 the whole list, 1 one viewer joined, 2 one left.
  void reloadView(const std::vector<ZVChatRoomUserModel>& users, int type);
  std::string getUserCount() const;
  void onClickCloseHeaderView();

  const std::vector<ZVChatRoomUserModel>& chatUserList() const { return chatUserList_; }
  // The avatars, left to right.
  std::vector<ZVChatRoomHeadView*> headViews() const;
  ui::Label* numberView() const { return numberView_; }
  ui::ScrollView* scrollView() const { return scrollView_; }

 private:
  void reloadScrollView(const ZVChatRoomUserModel& user, int type);
  void addHead(const ZVChatRoomUserModel& user);
  void removeHead(std::int64_t uid);
  void onClickHeadView(std::int64_t uid);
  bool join(const ZVChatRoomUserModel& user);
  void leave(const ZVChatRoomUserModel& user);

  std::weak_ptr<ZVChatRoomViewDelegate> delegate_;
  std::int64_t chatUserCount_ = 0;
  std::vector<ZVChatRoomUserModel> chatUserList_;
  ui::ScrollView* scrollView_ = nullptr;
  ui::View* scrollChildBoxView_ = nullptr;
  ui::Label* numberView_ = nullptr;
  bool isUserListTypeInit_ = false;
};

}  // namespace hv
