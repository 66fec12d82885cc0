/*
 * Keeps one chat room joined for whichever screen joined last. Joins and exits only edit the
 * listener list; one pass posted to the main loop then leaves the old room and enters the new one,
 * going through token, connection, room join and the site's own join call. Client callbacks are
 * reposted to the main thread, where the shared state is changed. Steps of a join compare the
 * listener id they began under with the one heard now, so late answers for a room already left are
 * dropped. Lost connections and unanswered sends lead back through a single retry timer.
 */
#include "api/live/ZVChatRoomHelper.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "api/live/ZVGlobal.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVReading.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVSecretStore.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/MainThread.h"

namespace hv {
namespace {

std::shared_ptr<ZVChatRoomHelper>& zvChatRoomHelperInstance() {
  static std::shared_ptr<ZVChatRoomHelper> helper;
  return helper;
}

// A room id as its decimal 64-bit value; "0" for anything else.
std::string zvChatRoomDecimal(const std::string& id) {
  const boost::json::value text(boost::json::string{id});
  return std::to_string(integerOf(&text));
}

template <class Model>
void zvChatRoomQueue(const std::shared_ptr<ZVChatRoomService>& service,
                     std::function<std::shared_ptr<Model>(ZVChatRoomService&)> call,
                     std::function<void(std::shared_ptr<Model>)> finish) {
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create<ZVChatRoomService, Model>(
      std::weak_ptr<ZVChatRoomService>(service), std::move(call), std::move(finish)));
}

void zvChatRoomSet(boost::json::object& map, std::string_view key, const std::string& value) {
  if (!value.empty()) map[key] = value;
}

// Where each of the first `most` characters of UTF-8 text ends; a stray byte counts as one character.
std::vector<std::size_t> zvChatRoomCharacterEnds(std::string_view text, std::size_t most) {
  std::vector<std::size_t> ends;
  std::size_t at = 0;
  while (at < text.size() && ends.size() < most) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE4 >> 4 is 14, so
    // three; 0xF0 >> 3 is 30, so four. A continuation byte in lead position matches none of these
    // and counts as one.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    // A sequence broken off by the end of the text is taken byte by byte, so the loop below never
    // reads past the end.
    if (at + length > text.size()) length = 1;
    for (std::size_t next = 1; next < length; ++next) {
      // Continuation bytes have the form 10xxxxxx, which shifted by 6 is 2. Anything else makes
      // the lead a stray byte, and setting the length to 1 also ends this loop.
      if ((static_cast<unsigned char>(text[at + next]) >> 6) != 2) length = 1;
    }
    at += length;
    ends.push_back(at);
  }
  return ends;
}

// The longest start of the text, in whole characters, that takes at most `bytes` bytes in GB 18030, as the chat's
// input counts them. Every character takes a byte at least, so no more characters than bytes are looked at.
std::string zvChatRoomCut(std::string_view text, std::size_t bytes) {
  const auto ends = zvChatRoomCharacterEnds(text, bytes);
  if (ends.empty()) return {};
  // The first test matters because the list of ends stops at `bytes` characters and may not cover
  // the whole text.
  if (ends.back() == text.size() && gb18030ByteCount(text) <= bytes) return std::string(text);
  std::size_t low = 0, high = ends.size();  // whole characters: `low` fit, more than `high` do not
  while (low < high) {
    // Rounding up lets the search end: with low 3 and high 4, rounding down would pick 3 forever.
    // Example: five characters of two GB 18030 bytes each and a limit of 7 try 3 (6 bytes, fits),
    // then 4 (8 bytes, too long), and keep 3.
    const std::size_t middle = (low + high + 1) / 2;
    if (gb18030ByteCount(text.substr(0, ends[middle - 1])) <= bytes) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  // When not even the first character fits, low stays 0 and there is no end to look up.
  return std::string(text.substr(0, low == 0 ? 0 : ends[low - 1]));
}

}  // namespace

std::shared_ptr<ZVChatRoomHelper> ZVChatRoomHelper::sharedInstance() { return zvChatRoomHelperInstance(); }

void ZVChatRoomHelper::install(std::shared_ptr<ImClient> client, Scheduler scheduler) {
  auto& helper = zvChatRoomHelperInstance();
  // The old client is disconnected explicitly, because others may still hold the old helper and
  // keep it alive after the reset.
  if (helper) helper->client_->disconnect();
  helper.reset();
  if (!client) return;
  // Plain new, because make_shared cannot reach the private constructor. The delegate is set
  // afterwards, since a weak pointer to the helper exists only once a shared pointer owns it.
  helper = std::shared_ptr<ZVChatRoomHelper>(new ZVChatRoomHelper(std::move(client), std::move(scheduler)));
  helper->client_->setDelegate(std::weak_ptr<ImClient::Delegate>(helper));
}

ZVChatRoomHelper::ZVChatRoomHelper(std::shared_ptr<ImClient> client, Scheduler scheduler)
    : client_(std::move(client)), scheduler_(std::move(scheduler)) {}

void ZVChatRoomHelper::onMain(std::function<void(ZVChatRoomHelper&)> work) {
  // The weak pointer keeps posted work from prolonging the helper's life; work that comes up after
  // its end is dropped.
  MainThread::instance().post([weak = weak_from_this(), work = std::move(work)] {
    if (auto self = weak.lock()) work(*self);
  });
}

void ZVChatRoomHelper::initChatRoom(bool clearToken) {
  if (clearToken) {
    // The stored copy has to go too, as initRongToken() rereads the store and would bring the old
    // token back.
    HVSecretStore::instance().remove(kTokenSecretName);
    rongToken_.clear();
  }
  if (!chatRoomService_) chatRoomService_ = std::make_shared<ZVChatRoomService>();
  initRongToken();
}

void ZVChatRoomHelper::initRongToken(std::function<void()> then) {
  if (!chatRoomService_) chatRoomService_ = std::make_shared<ZVChatRoomService>();
  // Read from the store each time, so a token saved by storeToken() is picked up by the next
  // reconnect. `then` runs only after a fetch, not when a stored token was found; the caller goes
  // on by itself in that case.
  rongToken_ = HVSecretStore::instance().load(kTokenSecretName).value_or("");
  if (isEmpty(std::string_view(rongToken_))) fetchToken(std::move(then));
}

void ZVChatRoomHelper::fetchToken(std::function<void()> then) {
  zvChatRoomQueue<ZVLoginModel>(
      chatRoomService_, [](ZVChatRoomService& service) { return service.getCommniteToken(); },
      [weak = weak_from_this(), then = std::move(then)](std::shared_ptr<ZVLoginModel> model) {
        auto self = weak.lock();
        if (!self) return;
        // An unusable token is handled like a failed reply, so it is never stored and cannot be
        // loaded again on later reconnects.
        if (!model || !model->rs || !HVUserData::isCredential(model->token) || model->token.empty()) {
          // The site stalled or refused: a room waiting for the token asks again once the wait is over.
          if (then) self->scheduleReconnect();
          return;
        }
        self->storeToken(model->token);
        if (then) then();
      });
}

void ZVChatRoomHelper::storeToken(const std::string& token) {
  rongToken_ = token;
  HVSecretStore::instance().save(kTokenSecretName, token);
}

void ZVChatRoomHelper::joinChatRoom(const std::string& chatRoomId, std::weak_ptr<ZVReceiveMessageDelegate> delegate,
                                    const std::string& anchorUserId) {
  // The raw pointer serves only as an identity to compare, never to call through. It is taken
  // before the weak pointer is moved into the list.
  const auto* who = delegate.lock().get();
  std::erase_if(listeners_, [who](const Listener& listener) { return listener.who == who; });
  // Joining again gives a new id even to the same listener, so settle() sees a change and enters
  // the room afresh. Ids start at 1, which leaves 0 free to mean none.
  listeners_.push_back({nextListener_++, who, std::move(delegate), zvChatRoomDecimal(chatRoomId), anchorUserId});
  scheduleSettle();
}

void ZVChatRoomHelper::exitChatRoom(const ZVReceiveMessageDelegate* listener) {
  std::erase_if(listeners_, [listener](const Listener& entry) { return entry.who == listener; });
  scheduleSettle();
}

// Screens leave and join together as the app goes to the background and back: only where they end counts.
void ZVChatRoomHelper::scheduleSettle() {
  // Further joins and exits before the posted pass runs are covered by it, since settle() looks
  // only at the list as it then stands.
  if (settleScheduled_) return;
  settleScheduled_ = true;
  onMain([](ZVChatRoomHelper& self) {
    self.settleScheduled_ = false;
    self.settle();
  });
}

void ZVChatRoomHelper::settle() {
  std::erase_if(listeners_, [](const Listener& listener) { return listener.delegate.expired(); });
  const Listener* top = listeners_.empty() ? nullptr : &listeners_.back();
  // Compares ids, not rooms. If listeners 1 and 2 are in the list and 2 is heard, the exit of 1
  // changes nothing, while the exit of 2 leaves its room and enters that of 1.
  if (top && top->id == heard_) return;
  if (heard_ != 0) leaveHeardRoom();
  if (top) enter(*top);
}

void ZVChatRoomHelper::enter(const Listener& listener) {
  // Set before connecting, because joinCloudRoom() captures this id to recognise its own answer
  // later.
  heard_ = listener.id;
  currentChatRoomId_ = listener.room;
  anchorUserId_ = listener.anchorUserId;
  reconnectChatRoom();
}

const ZVChatRoomHelper::Listener* ZVChatRoomHelper::listener(std::uint64_t id) const {
  const auto found =
      std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& entry) { return entry.id == id; });
  return found == listeners_.end() ? nullptr : &*found;
}

std::shared_ptr<ZVReceiveMessageDelegate> ZVChatRoomHelper::delegateOf(std::uint64_t id) const {
  const auto* entry = id == 0 ? nullptr : listener(id);
  return entry ? entry->delegate.lock() : nullptr;
}

void ZVChatRoomHelper::connectNow() { client_->connect(ZVLiveCredentials::userId(), rongToken_); }

void ZVChatRoomHelper::onConnected() {
  onMain([](ZVChatRoomHelper& self) {
    self.isConnected_ = true;
    self.retryDelay_ = kFirstRetrySeconds;
    // A connection that came up after the last room was left joins nothing.
    if (!self.currentChatRoomId_.empty()) self.joinCloudRoom();
  });
}

void ZVChatRoomHelper::joinCloudRoom() {
  // Room and listener id are copied, as both members may have changed by the time the answer
  // comes.
  const std::string room = currentChatRoomId_;
  const auto heard = heard_;
  client_->joinChatRoom(room, 1, [weak = weak_from_this(), room, heard](bool ok) {
    auto self = weak.lock();
    if (!self) return;
    self->onMain([room, heard, ok](ZVChatRoomHelper& helper) {
      if (heard != helper.heard_) return;
      if (!ok) {
        helper.isConnected_ = false;
        return;
      }
      // The room is told at once, but the site only after leaves still under way have ended,
      // because those go through a queue of their own.
      helper.sendMessageCommand(room, ZVMessageCommandJoin);
      helper.afterLeaving([weak = helper.weak_from_this(), room, heard] {
        if (auto self = weak.lock(); self && heard == self->heard_) self->tellSiteJoined(room);
      });
    });
  });
}

// The site hears of a leave and a rejoin in that order, or would drop the member it just counted in.
void ZVChatRoomHelper::afterLeaving(std::function<void()> then) {
  if (leavesInFlight_ == 0) return then();
  // One slot is enough: a later join replaces the waiting one, whose listener is no longer heard.
  afterLeaves_ = std::move(then);
}

void ZVChatRoomHelper::leaveEnded() {
  if (--leavesInFlight_ > 0 || !afterLeaves_) return;
  // The slot is emptied before the call, so the callback may itself set a new one without having
  // it wiped.
  std::exchange(afterLeaves_, nullptr)();
}

void ZVChatRoomHelper::tellSiteJoined(const std::string& room) {
  const auto heard = heard_;
  zvChatRoomQueue<ZVBaseModel>(
      chatRoomService_, [room](ZVChatRoomService& s) { return s.joinChatRoomWithChatRoomId(room); },
      [weak = weak_from_this(), room, heard](std::shared_ptr<ZVBaseModel>) {
        // The reply's content is not looked at, so the viewers are fetched even if the site
        // refused the join. The listener id is checked here and again after the one-second wait,
        // as the member may switch rooms during either.
        auto joined = weak.lock();
        if (!joined || heard != joined->heard_) return;
        zvChatRoomQueue<ZVChatRoomUserListModel>(
            joined->chatRoomService_, [room](ZVChatRoomService& s) { return s.getReferUserListWithChatRoomId(room); },
            [weak, heard](std::shared_ptr<ZVChatRoomUserListModel> list) {
              auto listed = weak.lock();
              if (!listed || !list) return;
              listed->scheduler_(1, [weak, heard, list] {
                auto shown = weak.lock();
                if (shown && heard == shown->heard_) shown->afterJoin(*list);
              });
            });
      });
}

void ZVChatRoomHelper::afterJoin(ZVChatRoomUserListModel list) {
  const auto site = ZVForumKey().value_or("");
  // Works on its own copy of the list. If no viewer belongs to this site, the listener still gets
  // an empty list.
  std::erase_if(list.usersArr, [&](const ZVChatRoomUserModel& user) { return user.forumKey != site; });
  if (auto listener = delegate()) listener->responseOnReceivedWithUserList(list, 0);
}

void ZVChatRoomHelper::leaveHeardRoom() {
  // Copied, since the member is cleared below while the queued call still needs the room.
  const std::string room = currentChatRoomId_;
  // The farewell line has to go out before the client quits the room it is addressed to.
  sendMessageCommand(room, ZVMessageCommandExit);
  client_->quitChatRoom(room, nullptr);
  // Counted before the call is queued, so a join that follows in the same pass already waits for
  // it. leaveEnded() counts it down whatever the reply was.
  ++leavesInFlight_;
  zvChatRoomQueue<ZVBaseModel>(
      chatRoomService_, [room](ZVChatRoomService& s) { return s.quitChatRoomWithChatRoomId(room); },
      [weak = weak_from_this()](std::shared_ptr<ZVBaseModel>) {
        if (auto self = weak.lock()) self->leaveEnded();
      });
  currentChatRoomId_.clear();
  anchorUserId_.clear();
  heard_ = 0;
}

void ZVChatRoomHelper::onConnectError(int code) {
  onMain([code](ZVChatRoomHelper& self) {
    self.isConnected_ = false;
    // A refused token would be refused again, so a new one is fetched first; for other errors the
    // stored one is kept and only the wait applies.
    if (code == ImClient::kConnectTokenRefused) {
      self.retryJoinChatRoom();
    } else {
      self.scheduleReconnect();
    }
  });
}

void ZVChatRoomHelper::onConnectionStatus(int status) {
  if (status != ImClient::kStatusConnectionLost && status != -1) return;
  onMain([](ZVChatRoomHelper& self) {
    self.isConnected_ = false;
    self.scheduleReconnect();
  });
}

void ZVChatRoomHelper::retryJoinChatRoom() {
  // Both outcomes end in scheduleReconnect(): success through this callback, failure inside
  // fetchToken(). Even a new token therefore waits its turn, which slows the loop down if the
  // broker keeps refusing.
  fetchToken([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->scheduleReconnect();
  });
}

void ZVChatRoomHelper::scheduleReconnect() {
  // One timer at a time, however many failures arrive together, and none when there is no room to
  // return to.
  if (retryScheduled_ || currentChatRoomId_.empty()) return;
  retryScheduled_ = true;
  const double wait = retryDelay_;
  // Successive waits are 1, 2, 4, 8, 16 and then 30 seconds, as 32 is capped; onConnected() sets
  // it back to 1.
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
  scheduler_(wait, [weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) return;
    self->retryScheduled_ = false;
    self->reconnectChatRoom();
  });
}

// Without a token yet, the room is joined once one came.
void ZVChatRoomHelper::reconnectChatRoom() {
  if (currentChatRoomId_.empty()) return;
  initRongToken([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->reconnectChatRoom();
  });
  // Still empty means a fetch was started, and its callback comes back here with the token stored.
  if (rongToken_.empty()) return;
  if (isConnected_) {
    joinCloudRoom();
  } else {
    connectNow();
  }
}

void ZVChatRoomHelper::sendMessageContent(const std::string& chatRoomId, const std::string& content, bool isRecord) {
  const auto& user = HVUserData::sharedInstance();
  ZVChatMessageModel message;
  message.command = ZVMessageCommandMessage;
  message.content = content;
  message.userId = ZVLiveCredentials::userId();
  message.name = user.currentUserValue("userName").value_or("");
  message.icon = user.currentUserValue("avator").value_or("");
  message.isRecordClient = isRecord;
  sendMessage(chatRoomId, std::move(message));
}

void ZVChatRoomHelper::sendMessageCommand(const std::string& chatRoomId, const std::string& command,
                                          const std::optional<std::string>& imageName) {
  ZVChatMessageModel message;
  message.command = command;
  // Only these commands carry the member's identity, so imageName has no effect on the others.
  if (command == ZVMessageCommandJoin || command == ZVMessageCommandExit || command == ZVMessageCommandLove) {
    const auto& user = HVUserData::sharedInstance();
    message.userId = ZVLiveCredentials::userId();
    message.name = user.currentUserValue("userName").value_or("");
    message.icon = imageName ? *imageName : user.currentUserValue("avator").value_or("");
  }
  sendMessage(chatRoomId, std::move(message));
}

void ZVChatRoomHelper::sendMessage(const std::string& chatRoomId, ZVChatMessageModel message) {
  message.forumKey = ZVForumKey().value_or("");
  message.openId = HVUserData::sharedInstance().currentUserValue("uid").value_or("");
  const std::string room = zvChatRoomDecimal(chatRoomId);
  // Its answer goes to the screen of that room on top.
  Sending sent{std::move(message), 0};
  // Searched from the newest, as two screens may show the same room. If none matches, the id stays
  // 0 and nobody is told the outcome, though a failure can still cause a reconnect.
  for (auto it = listeners_.rbegin(); it != listeners_.rend() && sent.listener == 0; ++it) {
    if (it->room == room) sent.listener = it->id;
  }
  const auto text = encode(sent.message);
  // Too long for any room: refused here, as the broker would, and no cause to reconnect.
  if (text.size() > ImClient::kMostLineBytes) {
    // Posted rather than called, so the listener hears of the failure by the same route as a
    // status from the client.
    onMain([sent](ZVChatRoomHelper& self) { self.sendFinished(ImClient::kSendRefused, sent); });
    return;
  }
  const auto id = client_->sendText(room, text);
  if (id == 0) {
    onMain([sent](ZVChatRoomHelper& self) { self.sendFinished(ImClient::kSendNoAnswer, sent); });
    return;
  }
  // The status callback looks this entry up in work posted to the main thread, so with callers on
  // that thread it is stored before the lookup can run.
  sending_[id] = std::move(sent);
}

void ZVChatRoomHelper::onSendStatus(int code, std::uint64_t messageId) {
  onMain([code, messageId](ZVChatRoomHelper& self) {
    const auto found = self.sending_.find(messageId);
    if (found == self.sending_.end()) return;
    const auto sent = std::move(found->second);
    self.sending_.erase(found);
    self.sendFinished(code, sent);
  });
}

void ZVChatRoomHelper::sendFinished(int code, const Sending& sent) {
  auto listener = delegateOf(sent.listener);
  if (code == 0) {
    // The member's own line is shown from here, once the broker took it; responseOnReceived()
    // drops the copy the room sends back.
    if (listener) listener->responseOnReceivedWithMessage(sent.message);
    return;
  }
  if (listener) listener->responseOnReceivedError(code, sent.message);
  // A refusal is an answer, so the connection works; any other failure counts as a lost one.
  if (code == ImClient::kSendRefused) return;
  isConnected_ = false;
  scheduleReconnect();
}

void ZVChatRoomHelper::onReceived(const ImClient::Message& message) {
  // Decoding uses no helper state, so it can run on the client's thread, and text that does not
  // parse never reaches the main one.
  auto decoded = decode(message);
  if (!decoded) return;
  onMain([decoded = std::move(*decoded), room = zvChatRoomDecimal(message.roomId)](ZVChatRoomHelper& self) {
    self.responseOnReceived(decoded, room);
  });
}

// A line of a room left a moment ago may still be on its way.
void ZVChatRoomHelper::responseOnReceived(const ZVChatMessageModel& received, const std::string& room) {
  if (currentChatRoomId_.empty() || room != currentChatRoomId_) return;
  auto message = received;
  // The flag survives only if the sender is the known anchor. This has to come before the site
  // check below, which lets flagged lines from other sites through.
  message.isRecordClient = message.isRecordClient && !anchorUserId_.empty() && message.userId == anchorUserId_;
  const bool ourSite = message.forumKey == ZVForumKey().value_or("");
  if (!ourSite && !message.isRecordClient && message.command != ZVMessageCommandLove) return;
  if (message.userId == ZVLiveCredentials::userId()) return;
  auto listener = delegate();
  if (!listener) return;
  listener->responseOnReceivedWithMessage(message);
  const int type = message.command == ZVMessageCommandJoin ? 1 : message.command == ZVMessageCommandExit ? 2 : 0;
  if (type == 0) return;
  ZVChatRoomUserListModel one;
  one.usersArr.push_back({message.userId, message.name, message.icon, message.forumKey, message.openId});
  // The join or leave notice follows the line itself in separate work, so the room and the
  // listener are looked up again in case the line's handler changed them.
  onMain([one, type, heard = heard_](ZVChatRoomHelper& self) {
    if (heard != self.heard_) return;
    if (auto later = self.delegate()) later->responseOnReceivedWithUserList(one, type);
  });
}

std::string ZVChatRoomHelper::encode(const ZVChatMessageModel& message) {
  boost::json::object map;
  zvChatRoomSet(map, "name", message.name);
  zvChatRoomSet(map, "userId", message.userId);
  zvChatRoomSet(map, "icon", message.icon);
  zvChatRoomSet(map, "content", message.content);
  zvChatRoomSet(map, "command", message.command);
  // Written in both cases, unlike the other keys, which are left out when empty.
  map["isRecord"] = message.isRecordClient ? "1" : "0";
  zvChatRoomSet(map, "forumKey", message.forumKey);
  zvChatRoomSet(map, "openId", message.openId);
  return prettyJson(map);
}

std::optional<ZVChatMessageModel> ZVChatRoomHelper::decode(const ImClient::Message& message) {
  const auto parsed = parseJson(message.text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto& map = parsed->get_object();
  ZVChatMessageModel model;
  // The sender comes from the chat service and the "userId" inside the text is not read; the
  // anchor and own-line checks in responseOnReceived() rest on this.
  model.userId = zvChatRoomDecimal(message.senderId);
  model.name = zvChatRoomCut(zvText(map, "name"), kMostNameBytes);
  model.icon = zvText(map, "icon");
  // Dropped whole, as an address cut short would no longer lead to the picture.
  if (model.icon.size() > kMostIconBytes) model.icon.clear();
  model.content = zvChatRoomCut(zvText(map, "content"), kMostContentBytes);
  model.command = zvText(map, "command");
  model.isRecordClient = zvFlag(map, "isRecord");
  model.sentTime = message.sentTime;
  model.forumKey = zvText(map, "forumKey");
  model.openId = zvText(map, "openId");
  return model;
}

}  // namespace hv
