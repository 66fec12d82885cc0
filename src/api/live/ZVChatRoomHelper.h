#pragma once
// The chat room beside every live video: keeps the member's chat token, connects, joins the video's room,
// tells the live server of joins and leaves, fetches the viewers, sends and receives chat lines, and hands
// what reaches the member to one delegate, on the main thread. Lost connections, and a chat token the site did not
// hand out while a room waits for it, are tried again after a wait that doubles from 1 s to 30 s and starts over
// once connected. Each watch screen joins with itself as listener; the one that joined last hears its room, and
// once it leaves the one under it is back in its own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/live/ZVChatMessageModel.h"
#include "api/live/ZVChatRoomService.h"
#include "api/live/ZVChatRoomUserListModel.h"
#include "core/ImClient.h"

namespace hv {

class ZVReceiveMessageDelegate {
 public:
  virtual ~ZVReceiveMessageDelegate() = default;
  virtual void responseOnReceivedWithMessage(const ZVChatMessageModel& /*message*/) {}
  // 0: the viewers of this site after joining; 1: one joined; 2: one left.
  virtual void responseOnReceivedWithUserList(const ZVChatRoomUserListModel& /*list*/, int /*type*/) {}
  // A line of this listener's that did not go: the broker refused it or never answered.
  virtual void responseOnReceivedError(int /*code*/, const ZVChatMessageModel& /*unsent*/) {}
};

class ZVChatRoomHelper : public ImClient::Delegate, public std::enable_shared_from_this<ZVChatRoomHelper> {
 public:
  using Scheduler = std::function<void(double seconds, std::function<void()> call)>;
  static constexpr double kFirstRetrySeconds = 1;
  static constexpr double kLongestRetrySeconds = 30;
  static constexpr std::string_view kTokenSecretName = "im_token";
  // What a received line may bring, in GB 18030 bytes as the chat's input counts them: longer texts are cut,
  // a longer avatar address is dropped.
  static constexpr std::size_t kMostContentBytes = 200;
  static constexpr std::size_t kMostNameBytes = 60;
  static constexpr std::size_t kMostIconBytes = 2048;

  // The one helper; nothing until install() ran.
  static std::shared_ptr<ZVChatRoomHelper> sharedInstance();
  // At start (and in tests): a fresh helper over that client, its waits run by `scheduler` on the main thread.
  static void install(std::shared_ptr<ImClient> client, Scheduler scheduler);

  // Main thread. Loads or fetches the chat token; with clearToken a fresh one is asked for.
  void initChatRoom(bool clearToken = false);
  // Loads the stored token, or asks for one and then runs `then`.
  void initRongToken(std::function<void()> then = nullptr);
  // The anchor's live user id is the only sender whose "isRecord" counts. The listener's room replaces the
  // one heard until now at the next turn of the main loop; a listener that joins again comes back on top.
  void joinChatRoom(const std::string& chatRoomId, std::weak_ptr<ZVReceiveMessageDelegate> delegate,
                    const std::string& anchorUserId);
  // Forgets the listener; when it was the one heard, its room is left and the listener under it joins again.
  void exitChatRoom(const ZVReceiveMessageDelegate* listener);
  void sendMessageContent(const std::string& chatRoomId, const std::string& content, bool isRecord);
  void sendMessageCommand(const std::string& chatRoomId, const std::string& command,
                          const std::optional<std::string>& imageName = std::nullopt);
  void sendMessage(const std::string& chatRoomId, ZVChatMessageModel message);

  // The room heard now.
  const std::string& currentChatRoomId() const { return currentChatRoomId_; }
  bool isConnected() const { return isConnected_; }
  // The wait before the next reconnect.
  double retryDelay() const { return retryDelay_; }

  // The wire form: a JSON object of texts, keys without a value left out.
  static std::string encode(const ZVChatMessageModel& message);
  // A received line within its bounds: its sender as the chat service names it; nothing when the text is no JSON
  // object.
  static std::optional<ZVChatMessageModel> decode(const ImClient::Message& message);

  // ImClient::Delegate (client's thread)
  void onConnected() override;
  void onConnectError(int code) override;
  void onConnectionStatus(int status) override;
  void onReceived(const ImClient::Message& message) override;
  void onSendStatus(int code, std::uint64_t messageId) override;

 private:
  ZVChatRoomHelper(std::shared_ptr<ImClient> client, Scheduler scheduler);
  struct Listener {
    std::uint64_t id = 0;
    const ZVReceiveMessageDelegate* who = nullptr;
    std::weak_ptr<ZVReceiveMessageDelegate> delegate;
    std::string room, anchorUserId;
  };
  struct Sending {
    ZVChatMessageModel message;
    std::uint64_t listener = 0;
  };
  void scheduleSettle();
  // Hears the room of the listener on top, leaving the one heard before.
  void settle();
  void enter(const Listener& listener);
  void leaveHeardRoom();
  const Listener* listener(std::uint64_t id) const;
  std::shared_ptr<ZVReceiveMessageDelegate> delegateOf(std::uint64_t id) const;
  void connectNow();
  void joinCloudRoom();
  void reconnectChatRoom();
  void retryJoinChatRoom();
  void scheduleReconnect();
  void fetchToken(std::function<void()> then);
  void storeToken(const std::string& token);
  void responseOnReceived(const ZVChatMessageModel& message, const std::string& room);
  void afterJoin(ZVChatRoomUserListModel list);
  void afterLeaving(std::function<void()> then);
  void leaveEnded();
  void tellSiteJoined(const std::string& room);
  void sendFinished(int code, const Sending& sent);
  // The listener whose room is heard.
  std::shared_ptr<ZVReceiveMessageDelegate> delegate() const { return delegateOf(heard_); }
  // Runs on the main thread while the helper lives.
  void onMain(std::function<void(ZVChatRoomHelper&)> work);

  std::shared_ptr<ImClient> client_;
  Scheduler scheduler_;
  std::shared_ptr<ZVChatRoomService> chatRoomService_;
  std::string rongToken_, currentChatRoomId_, anchorUserId_;
  std::vector<Listener> listeners_;  // in the order they joined; the last one is heard
  std::uint64_t heard_ = 0;          // the listener whose room is joined, 0 for none
  std::uint64_t nextListener_ = 1;
  bool settleScheduled_ = false;
  bool isConnected_ = false;
  bool retryScheduled_ = false;
  int leavesInFlight_ = 0;
  std::function<void()> afterLeaves_;  // the latest join waiting for the site to hear the leaves
  double retryDelay_ = kFirstRetrySeconds;
  std::map<std::uint64_t, Sending> sending_;
};

}  // namespace hv
