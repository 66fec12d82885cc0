#pragma once
// The message centre: the notification "HVMessageManager" (object: a state 0 to 5) and its observers, the
// open chat and conversation-list flags, the per-member notice counters and badge, the banner rule, every
// forum heartbeat reply, and private messages between the site and the member's message table.
#include <boost/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "api/HVHeartModel.h"
#include "api/HVMsgListModel.h"
#include "api/HVMsgModel.h"
#include "api/HVPmModel.h"

namespace hv {

class HVMessageManager {
 public:
  // 0 counters or conversations changed, 1 the open chat's messages changed, 2 close the open chat,
  // 3 bring the conversation list forward, 4 select the message tab, 5 the badge total changed.
  enum State { kUserList = 0, kChatRoom = 1, kCloseChat = 2, kShowUserList = 3, kMessageTab = 4, kBadge = 5 };
  // Counter changes ("atCount", "replyCount", "friendCount"), messages of the open chat, or the badge total.
  using Payload = std::variant<std::monostate, boost::json::object, std::vector<std::shared_ptr<HVMsgModel>>, int>;
  using Observer = std::function<void(const Payload&)>;
  // Notice kinds, as the counters number them.
  static constexpr int kAtType = 0;
  static constexpr int kReplyType = 1;
  static constexpr int kFriendType = 3;

  static HVMessageManager& sharedInstance();

  // Observers are held by observer and state; a state is observed while any observer of it is registered.
  void addObserver(const void* observer, int state, Observer block);
  void removeObserver(const void* observer);
  void removeObserver(const void* observer, int state);
  // Synchronous on the calling thread (the main thread); true when an observer of the state got it.
  bool notificationWithState(int state, const Payload& payload = {});

  void setPmId(const std::optional<std::string>& pmId);
  const std::optional<std::string>& getPmId() const { return currentPmId_; }
  void setShowPmlist(bool show);
  bool isShowPmlist() const { return isShowPmlist_; }
  // A chat screen passes 1 while it lives and 0 when it goes; chat polling lasts while any chat lives.
  void resetHeartTime(int state, const void* chat);

  std::string getMessageUnReadCountWithType(int type) const;
  void setMessageReadedFlagWithType(int type);
  void notificationMessageTag();
  void notificationUserListWithDic(std::optional<boost::json::object> dic);
  void notificationChatRoomWithArray(std::vector<std::shared_ptr<HVMsgModel>> array);
  void notificationMsgListWithArray(std::vector<std::shared_ptr<HVMsgModel>> array);
  void notificationShowMessageView(const std::shared_ptr<HVPmModel>& model);

  // Queue thread; uid is the member the heartbeat was asked for.
  void handleHeartModel(const HVHeartModel& heartModel, const std::string& uid);

  // Private messages; each runs to its end on the calling thread (a queue thread).
  std::shared_ptr<HVMsgListModel> getPmSessionlistWithCache(bool cache);
  void readMsgList(const std::string& otherUserId);
  std::shared_ptr<HVMsgListModel> getMsgListWithPmModel(const HVPmModel& pmModel,
                                                        const std::optional<std::string>& time, bool isHistory);
  bool saveMessageWithJsonParm(const std::string& json, const std::vector<std::string>& otherIds, bool isReaded);
  // False when the member's table would not take them: nothing was shown or sent.
  bool sendMsgWithArray(std::vector<std::shared_ptr<HVMsgModel>> msgArray, bool isReSend);
  // True when the site deleted it (and the local rows went).
  bool deletePlid(const std::string& plid, const std::string& toUserId);

  void resetForTesting();

 private:
  struct Registration {
    const void* observer;
    int state;
    std::shared_ptr<Observer> block;
  };

  HVMessageManager() = default;
  bool isRegistered(const void* observer, int state) const;
  void fetchAfterHeart(const std::string& uid, const std::vector<HVHeartPmInfoModel>& pmInfos);
  bool prepareTable(const std::string& uid);
  std::string nextTempTimeId(std::size_t index);
  // What a fetched list did: whether the site gave one, whether it was stored, and the failed messages it showed
  // had reached the site after all (sent now, each with its temporary time).
  struct Stored {
    bool listed = false;
    bool stored = false;
    std::optional<std::string> errorInfo;
    std::vector<std::shared_ptr<HVMsgModel>> arrived;
  };
  Stored store(const std::string& json, const std::vector<std::string>& otherIds, bool isReaded);
  std::vector<std::shared_ptr<HVMsgModel>> claimArrived(const std::string& uid, HVPmModel& pm);
  enum class Arrival { Arrived, Absent, Unknown };
  Arrival lookForArrival(const std::string& uid, HVMsgModel& msg);
  void sendOne(const std::string& uid, HVMsgModel& msg);
  void finishSend(const std::string& uid, const HVMsgModel& msg);
  bool uploadAttachment(HVMsgModel& msg);

  std::vector<Registration> observers_;
  std::optional<std::string> currentPmId_;
  bool isShowPmlist_ = false;
  std::set<const void*> liveChats_;
  std::mutex storeMutex_;  // reading cached ids and inserting fetched messages
  std::mutex stateMutex_;  // the two below
  std::int64_t lastTempTimeId_ = 0;
  std::set<std::string> tablesChecked_;
};

}  // namespace hv
