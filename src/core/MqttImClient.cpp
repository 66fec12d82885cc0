/*
 * Carries chat rooms over an MQTT 5 connection run by libmosquitto, whose functions come from a
 * table filled at first use. connect() drops the previous connection, opens a new handle and
 * starts the library's network thread; results then arrive in static callbacks that get the client
 * back as `self`. mutex_ guards the handle, the flags, the pending requests and the recent lines,
 * and is released before the delegate or a `done` function is called. Callbacks that report
 * logins, losses and acknowledgements first compare their handle with mosq_, so a connection
 * already detached is ignored.
 */
#include "core/MqttImClient.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <pthread.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

#include "core/OnDemandLibrary.h"

namespace hv {
namespace {

constexpr int kMqttImKeepAlive = 30;
// The chat room client reconnects by its own rules: the library's own retry waits far longer.
constexpr unsigned kMqttImLibraryRetrySeconds = 3600;

// The one list of library functions used here. It expands into the members of MqttImCalls and
// again into the lookups in mqttImCalls(), so a name added here is both declared and resolved.
#define HV_MOSQUITTO_CALLS(X) \
  X(mosquitto_lib_init) X(mosquitto_connect_async) X(mosquitto_connect_v5_callback_set) X(mosquitto_destroy) \
  X(mosquitto_disconnect) X(mosquitto_disconnect_callback_set) X(mosquitto_int_option) \
  X(mosquitto_log_callback_set) X(mosquitto_loop_start) X(mosquitto_loop_stop) X(mosquitto_message_v5_callback_set) \
  X(mosquitto_new) X(mosquitto_property_next) X(mosquitto_property_read_string_pair) X(mosquitto_publish_v5) \
  X(mosquitto_publish_v5_callback_set) X(mosquitto_reconnect_delay_set) X(mosquitto_subscribe_multiple) \
  X(mosquitto_subscribe_v5_callback_set) X(mosquitto_tls_set) X(mosquitto_unsubscribe_callback_set) \
  X(mosquitto_unsubscribe_multiple) X(mosquitto_username_pw_set)

struct MqttImCalls {
  HV_MOSQUITTO_CALLS(HV_ON_DEMAND_MEMBER)
};

// The broker client's functions, or nullptr when its library is missing: then a connect fails as one to a
// broker that cannot be reached does.
const MqttImCalls* mqttImCalls() {
  // A function-local static is initialised once even when threads arrive together, so the library
  // is opened a single time, and a failure is kept for the rest of the process.
  static const MqttImCalls* const calls = []() -> const MqttImCalls* {
    static OnDemandLibrary library(HV_MOSQUITTO_LIBRARY);
    static MqttImCalls table;
    // Expands to isOpen() followed by one && resolve(...) per function: the first one missing ends
    // the chain and the whole table is given up.
    if (!(library.isOpen() HV_MOSQUITTO_CALLS(HV_ON_DEMAND_RESOLVE))) return nullptr;
    table.mosquitto_lib_init();
    return &table;
  }();
  return calls;
}

// Only code that holds a connection made by open() calls it, so the library is there.
const MqttImCalls& mqttIm() { return *mqttImCalls(); }

std::int64_t mqttImNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Both numberings count: the MQTT 5 reason codes 134 and 135, and the older CONNACK codes 4 and 5.
bool mqttImRefusedLogin(int rc) {
  return rc == MQTT_RC_BAD_USERNAME_OR_PASSWORD || rc == MQTT_RC_NOT_AUTHORIZED ||
         rc == CONNACK_REFUSED_BAD_USERNAME_PASSWORD || rc == CONNACK_REFUSED_NOT_AUTHORIZED;
}

// The value of a user property of the message, empty when it has none.
std::string mqttImProperty(const mosquitto_property* props, const char* wanted) {
  for (const auto* prop = props; prop;) {
    char* name = nullptr;
    char* value = nullptr;
    // The search starts at prop itself and returns the property it found, so without the step to
    // the next one below, the same pair would be read for ever. The name and value are allocated
    // for the caller, which must free both; the text is copied before that.
    prop = mqttIm().mosquitto_property_read_string_pair(prop, MQTT_PROP_USER_PROPERTY, &name, &value, false);
    if (!prop) break;
    const bool match = name && std::string(name) == wanted;
    std::string text = value ? value : "";
    free(name);
    free(value);
    if (match) return text;
    prop = mqttIm().mosquitto_property_next(prop);
  }
  return {};
}

// Stopping the network thread cancels it. Inside our callbacks a cancellation would unwind our frames half-way
// (a lock or a hand-over left undone), so they run to their end and the thread stops back in the library.
class MqttImUncancelled {
 public:
  MqttImUncancelled() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &before_); }
  // Puts back the state found on entry instead of enabling outright, so a guard inside another one
  // does not end the outer one early.
  ~MqttImUncancelled() { pthread_setcancelstate(before_, nullptr); }
  MqttImUncancelled(const MqttImUncancelled&) = delete;
  MqttImUncancelled& operator=(const MqttImUncancelled&) = delete;

 private:
  int before_ = PTHREAD_CANCEL_ENABLE;
};

}  // namespace

MqttImClient::MqttImClient(std::string host, int port, std::string appKey, Tls tls)
    : host_(std::move(host)), appKey_(std::move(appKey)), port_(port), tls_(std::move(tls)) {}

MqttImClient::~MqttImClient() { disconnect(); }

// One to twenty ASCII digits: "42" passes, while "", "4/2" and "+" do not.
bool MqttImClient::isPlainId(const std::string& id) {
  return !id.empty() && id.size() <= 20 && id.find_first_not_of("0123456789") == std::string::npos;
}

std::string MqttImClient::roomTopic(const std::string& roomId) const { return appKey_ + "/room/" + roomId; }

void MqttImClient::setDelegate(std::weak_ptr<Delegate> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

// Gives a strong reference, so the delegate stays alive during a call made on it after the lock is
// released.
std::shared_ptr<ImClient::Delegate> MqttImClient::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

// Call with mutex_ held, then pass the result to close() once it is released. With mosq_ cleared,
// callbacks of the old handle that compare it stop early. Pending `done` functions are discarded
// without being called.
mosquitto* MqttImClient::detachLocked() {
  auto* old = mosq_;
  mosq_ = nullptr;
  connected_ = false;
  refused_ = false;
  acknowledgements_.clear();
  publishes_.clear();
  return old;
}

// Outside the lock: stopping waits for the network thread, whose callbacks take the lock.
void MqttImClient::close(mosquitto* old) {
  if (!old) return;
  mqttIm().mosquitto_disconnect(old);
  // Forced: the thread is cancelled, as waiting for a clean end could take long with a broker that
  // does not answer. It has to come before the destroy, which frees the handle that thread works
  // on.
  mqttIm().mosquitto_loop_stop(old, true);
  mqttIm().mosquitto_destroy(old);
}

void MqttImClient::disconnect() {
  mosquitto* old = nullptr;
  {
    std::lock_guard lock(mutex_);
    old = detachLocked();
  }
  close(old);
}

// Made outside our lock: the library holds its own locks while it calls us back, and the callbacks take ours.
mosquitto* MqttImClient::open(const std::string& userId, const std::string& token) {
  if (!mqttImCalls()) return nullptr;
  // A null client id needs a clean session, and the library then makes one up. The last argument
  // is what each callback receives as `self`.
  auto* mosq = mqttIm().mosquitto_new(nullptr, true, this);
  if (!mosq) return nullptr;
  // Has to be set before connecting. The user properties that carry the sender and time of a
  // room's last line exist only in MQTT 5.
  mqttIm().mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  if (tls_.enabled) {
    const int rc = tls_.caFile.empty()
                       ? mqttIm().mosquitto_int_option(mosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                       : mqttIm().mosquitto_tls_set(mosq, tls_.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
    // When the authorities cannot be loaded the connection is given up, so the token never goes
    // out unencrypted where TLS was asked for.
    if (rc != MOSQ_ERR_SUCCESS) {
      mqttIm().mosquitto_destroy(mosq);
      return nullptr;
    }
  }
  mqttIm().mosquitto_username_pw_set(mosq, userId.c_str(), token.c_str());
  mqttIm().mosquitto_reconnect_delay_set(mosq, kMqttImLibraryRetrySeconds, kMqttImLibraryRetrySeconds, false);
  mqttIm().mosquitto_connect_v5_callback_set(mosq, onConnect);
  mqttIm().mosquitto_disconnect_callback_set(mosq, onDisconnect);
  mqttIm().mosquitto_log_callback_set(mosq, onLog);
  mqttIm().mosquitto_publish_v5_callback_set(mosq, onPublish);
  mqttIm().mosquitto_message_v5_callback_set(mosq, onMessage);
  mqttIm().mosquitto_subscribe_v5_callback_set(mosq, onSubscribe);
  mqttIm().mosquitto_unsubscribe_callback_set(mosq, onUnsubscribe);
  return mosq;
}

void MqttImClient::connect(const std::string& userId, const std::string& token) {
  disconnect();
  {
    std::lock_guard lock(mutex_);
    // Kept because sendText() builds the member's own topic from it.
    userId_ = userId;
  }
  if (!isPlainId(userId)) {
    // Reported without touching the network: the id would become a topic level, where only plain
    // digits are allowed.
    connectFailed(kConnectTokenRefused);
    return;
  }
  auto* mosq = open(userId, token);
  {
    std::lock_guard lock(mutex_);
    mosq_ = mosq;
  }
  // Its callbacks start with the thread, and find it installed.
  if (mosq && mqttIm().mosquitto_connect_async(mosq, host_.c_str(), port_, kMqttImKeepAlive) == MOSQ_ERR_SUCCESS &&
      mqttIm().mosquitto_loop_start(mosq) == MOSQ_ERR_SUCCESS) {
    return;
  }
  // onLog() may have reported this failure already, which it marks with refused_. The flag is read
  // before disconnect() clears it, and -1 is sent only when nothing was told, as when open()
  // returned null.
  bool told = false;
  {
    std::lock_guard lock(mutex_);
    told = refused_;
  }
  disconnect();
  if (!told) connectFailed(-1);
}

void MqttImClient::connectFailed(int code) {
  if (auto listener = delegate()) listener->onConnectError(code);
}

void MqttImClient::onConnect(mosquitto* mosq, void* self, int rc, int, const mosquitto_property*) {
  const MqttImUncancelled uncancelled;
  auto& client = *static_cast<MqttImClient*>(self);
  {
    std::lock_guard lock(client.mutex_);
    if (mosq != client.mosq_) return;  // a connection already dropped
    client.connected_ = rc == 0;
    // Keeps onDisconnect() and onLog() from reporting the same refusal again.
    client.refused_ = rc != 0;
  }
  auto listener = client.delegate();
  if (!listener) return;
  if (rc == 0) {
    listener->onConnected();
  } else {
    // Login refusals in either numbering become one code, others pass unchanged: 135 gives
    // kConnectTokenRefused, 136 stays 136.
    listener->onConnectError(mqttImRefusedLogin(rc) ? kConnectTokenRefused : rc);
  }
}

void MqttImClient::onDisconnect(mosquitto* mosq, void* self, int rc) {
  const MqttImUncancelled uncancelled;
  auto& client = *static_cast<MqttImClient*>(self);
  std::vector<int> unanswered;
  bool wasConnected = false;
  {
    std::lock_guard lock(client.mutex_);
    if (mosq != client.mosq_ || client.refused_) return;  // a refused login was reported once already
    wasConnected = client.connected_;
    client.connected_ = false;
    // Copied out under the lock, because the delegate is told about them after it is released.
    for (const auto& [mid, sent] : client.publishes_) unanswered.push_back(mid);
    client.publishes_.clear();
    client.acknowledgements_.clear();
  }
  if (rc == 0) return;  // asked for
  auto listener = client.delegate();
  if (!listener) return;
  for (const int mid : unanswered) listener->onSendStatus(kSendNoAnswer, static_cast<std::uint64_t>(mid));
  // A loss after a successful login is a change of status; an end before one is a failed connect,
  // reported with the library's code.
  if (wasConnected) {
    listener->onConnectionStatus(kStatusConnectionLost);
  } else {
    listener->onConnectError(rc);
  }
}

// A TLS handshake that fails inside the library's loop ends its thread without a disconnect call;
// the error it logs is the only word of it, and without it the chat would wait for ever.
void MqttImClient::onLog(mosquitto* mosq, void* self, int level, const char*) {
  if ((level & MOSQ_LOG_ERR) == 0) return;
  const MqttImUncancelled uncancelled;
  auto& client = *static_cast<MqttImClient*>(self);
  {
    std::lock_guard lock(client.mutex_);
    if (mosq != client.mosq_ || client.connected_ || client.refused_) return;
    // Only errors before the login is answered get here, and setting the flag lets just the first
    // of them be reported.
    client.refused_ = true;
  }
  client.connectFailed(MOSQ_ERR_TLS);
}

void MqttImClient::onPublish(mosquitto* mosq, void* self, int mid, int reason, const mosquitto_property*) {
  const MqttImUncancelled uncancelled;
  auto& client = *static_cast<MqttImClient*>(self);
  {
    std::lock_guard lock(client.mutex_);
    // An id no longer in the map was already reported, for example as unanswered by
    // onDisconnect(), so a line gets at most one final status.
    if (mosq != client.mosq_ || client.publishes_.erase(mid) == 0) return;
  }
  if (auto listener = client.delegate()) {
    // MQTT 5 reason codes from 0x80 up are failures: 0x10 (no subscribers) counts as sent, 0x87
    // (not authorized) as refused.
    listener->onSendStatus(reason < 0x80 ? 0 : kSendRefused, static_cast<std::uint64_t>(mid));
  }
}

// Moves the function out of the map, so it runs at most once and without the lock. Empty when the
// handle is an old one or the id is unknown.
std::function<void(bool)> MqttImClient::takeAcknowledgement(mosquitto* mosq, int mid) {
  std::lock_guard lock(mutex_);
  if (mosq != mosq_) return {};
  const auto found = acknowledgements_.find(mid);
  if (found == acknowledgements_.end()) return {};
  auto done = std::move(found->second);
  acknowledgements_.erase(found);
  return done;
}

void MqttImClient::onSubscribe(mosquitto* mosq, void* self, int mid, int count, const int* granted,
                               const mosquitto_property*) {
  const MqttImUncancelled uncancelled;
  auto done = static_cast<MqttImClient*>(self)->takeAcknowledgement(mosq, mid);
  if (!done) return;
  // The broker answers with one code per topic, and a single refusal fails the whole join: {1, 1}
  // gives true, {1, 0x87} gives false.
  bool ok = count > 0;
  for (int at = 0; at < count; ++at) ok = ok && granted[at] < 0x80;
  done(ok);
}

void MqttImClient::onUnsubscribe(mosquitto* mosq, void* self, int mid) {
  const MqttImUncancelled uncancelled;
  // This callback carries no reason codes, so an acknowledgement counts as success.
  if (auto done = static_cast<MqttImClient*>(self)->takeAcknowledgement(mosq, mid)) done(true);
}

void MqttImClient::roomRequest(const std::string& roomId, bool subscribe, bool withLast,
                               std::function<void(bool ok)> done) {
  // Held across the library call: an answer that arrives at once waits in takeAcknowledgement()
  // until `done` is stored under its id.
  std::unique_lock lock(mutex_);
  if (mosq_ && connected_ && isPlainId(roomId)) {
    // "+" matches exactly one level, here each member's id. Both strings must outlive the call,
    // since `topics` only points into them.
    const std::string members = roomTopic(roomId) + "/u/+", last = roomTopic(roomId) + "/last";
    std::vector<char*> topics{const_cast<char*>(members.c_str())};
    if (withLast) topics.push_back(const_cast<char*>(last.c_str()));
    const int count = static_cast<int>(topics.size());
    int mid = 0;
    const int rc = subscribe ? mqttIm().mosquitto_subscribe_multiple(mosq_, &mid, count, topics.data(), 1, 0, nullptr)
                             : mqttIm().mosquitto_unsubscribe_multiple(mosq_, &mid, count, topics.data(), nullptr);
    if (rc == MOSQ_ERR_SUCCESS) {
      acknowledgements_[mid] = std::move(done);
      return;
    }
  }
  // `done` may call back into this client, which would deadlock if the lock were still held.
  lock.unlock();
  if (done) done(false);
}

void MqttImClient::joinChatRoom(const std::string& roomId, int earlierMessages, std::function<void(bool ok)> done) {
  // The count serves only as a yes or no: above zero, the room's retained last line is asked for
  // too.
  roomRequest(roomId, true, earlierMessages > 0, std::move(done));
}

void MqttImClient::quitChatRoom(const std::string& roomId, std::function<void(bool ok)> done) {
  // Leaves both topics however the room was joined; a broker also acknowledges leaving a topic
  // that was never subscribed.
  roomRequest(roomId, false, true, std::move(done));
}

std::uint64_t MqttImClient::sendText(const std::string& roomId, const std::string& text) {
  // As in roomRequest(), the lock spans the publish, so onPublish() cannot look for the id before
  // it is recorded. Zero means not sent, which no message id can be.
  std::lock_guard lock(mutex_);
  if (!mosq_ || !connected_ || !isPlainId(roomId) || text.size() > kMostLineBytes) return 0;
  const std::string topic = roomTopic(roomId) + "/u/" + userId_;
  int mid = 0;
  // Quality of service 1 makes the broker acknowledge the line, which onPublish() relies on; it is
  // not retained.
  if (mqttIm().mosquitto_publish_v5(mosq_, &mid, topic.c_str(), static_cast<int>(text.size()), text.data(), 1, false,
                           nullptr) != MOSQ_ERR_SUCCESS) {
    return 0;
  }
  publishes_[mid] = true;
  return static_cast<std::uint64_t>(mid);
}

bool MqttImClient::repeatsRecentLine(const std::string& senderId, const std::string& text) {
  std::lock_guard lock(mutex_);
  const auto found = std::find(recentLines_.begin(), recentLines_.end(), std::make_pair(senderId, text));
  if (found == recentLines_.end()) return false;
  // One heard line cancels one repeat: a member who says "hi" twice leaves two entries, one for
  // each copy.
  recentLines_.erase(found);
  return true;
}

void MqttImClient::onMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property* props) {
  const MqttImUncancelled uncancelled;
  static_cast<MqttImClient*>(self)->receive(*message, props);
}

void MqttImClient::receive(const mosquitto_message& message, const mosquitto_property* props) {
  // Checked before the cast, where a negative length would become a huge size.
  if (message.payloadlen < 0 || static_cast<std::size_t>(message.payloadlen) > kMostLineBytes) return;
  const std::string topic = message.topic ? message.topic : "";
  const std::string prefix = appKey_ + "/room/";
  if (!topic.starts_with(prefix)) return;
  // With app key "app", the topic "app/room/7/u/42" leaves "7/u/42": room "7", tail "u/42", sender
  // "42".
  const auto rest = topic.substr(prefix.size());
  const auto slash = rest.find('/');
  if (slash == std::string::npos) return;
  const auto tail = rest.substr(slash + 1);
  Message received;
  received.roomId = rest.substr(0, slash);
  received.text.assign(static_cast<const char*>(message.payload), static_cast<std::size_t>(message.payloadlen));
  if (tail.starts_with("u/")) {
    received.senderId = tail.substr(2);
    // A member's line is stamped with this device's clock on arrival; only the last line brings a
    // time of its own.
    received.sentTime = mqttImNowMs();
    std::lock_guard lock(mutex_);
    recentLines_.emplace_back(received.senderId, received.text);
    if (recentLines_.size() > kRecentLines) recentLines_.pop_front();
  } else if (tail == "last") {
    received.senderId = mqttImProperty(props, "sender");
    // The room keeps each new line as its last: heard live from its sender, that copy is a repeat.
    if (!message.retain && repeatsRecentLine(received.senderId, received.text)) return;
    const auto time = mqttImProperty(props, "time");
    // An empty or non-numeric time leaves sentTime as it was.
    std::from_chars(time.data(), time.data() + time.size(), received.sentTime);
  }
  // Also drops deeper topics, such as "u/42/x" with its sender "42/x", and a last line without a
  // sender property.
  if (!isPlainId(received.senderId) || !isPlainId(received.roomId)) return;
  if (auto listener = delegate()) listener->onReceived(received);
}

}  // namespace hv
