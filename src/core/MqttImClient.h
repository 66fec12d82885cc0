#pragma once
// The chat service over an MQTT 5 broker, over TLS where asked: a member logs in with its live user id and chat
// token, each room is the topic tree "<app key>/room/<id>", and a member publishes only under its own id there
// ("…/u/<id>"), so the topic names the sender. The room's last chat line stays retained on "…/last",
// written by the service alone with the sender and time as properties.
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "core/ImClient.h"

struct mosquitto;
struct mosquitto_message;
typedef struct mqtt5__property mosquitto_property;

namespace hv {

// The chat token is the member's password with the broker: where the settings ask for TLS it goes only over TLS
// to a broker whose certificate names the host and comes from a trusted authority.
struct MqttImTls {
  bool enabled = false;
  std::string caFile;  // the authorities to trust; the system's when empty
};

class MqttImClient : public ImClient {
 public:
  // Lines heard from a room's members that its kept last line may repeat.
  static constexpr std::size_t kRecentLines = 16;
  // The broker takes packets of a line with its topic and properties, no larger.
  static constexpr std::size_t kMostPacketBytes = kMostLineBytes + 1024;

  using Tls = MqttImTls;

  MqttImClient(std::string host, int port, std::string appKey, Tls tls = {});
  ~MqttImClient() override;
  MqttImClient(const MqttImClient&) = delete;
  MqttImClient& operator=(const MqttImClient&) = delete;

  void setDelegate(std::weak_ptr<Delegate> delegate) override;
  void connect(const std::string& userId, const std::string& token) override;
  void disconnect() override;
  void joinChatRoom(const std::string& roomId, int earlierMessages, std::function<void(bool ok)> done) override;
  void quitChatRoom(const std::string& roomId, std::function<void(bool ok)> done) override;
  std::uint64_t sendText(const std::string& roomId, const std::string& text) override;

  // Room ids and user ids are plain digits: anything else could reach other rooms through the topic's
  // wildcards and separators.
  static bool isPlainId(const std::string& id);
  std::string roomTopic(const std::string& roomId) const;
  const Tls& tls() const { return tls_; }

 private:
  static void onConnect(mosquitto*, void* self, int rc, int flags, const mosquitto_property* props);
  static void onDisconnect(mosquitto*, void* self, int rc);
  static void onLog(mosquitto*, void* self, int level, const char* text);
  static void onPublish(mosquitto*, void* self, int mid, int reason, const mosquitto_property* props);
  static void onMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property* props);
  static void onSubscribe(mosquitto*, void* self, int mid, int count, const int* granted,
                          const mosquitto_property* props);
  static void onUnsubscribe(mosquitto*, void* self, int mid);

  std::shared_ptr<Delegate> delegate() const;
  // Subscribes to or leaves a room's lines (and its last line); `done` hears the broker's answer.
  void roomRequest(const std::string& roomId, bool subscribe, bool withLast, std::function<void(bool ok)> done);
  mosquitto* open(const std::string& userId, const std::string& token);
  void connectFailed(int code);
  mosquitto* detachLocked();
  static void close(mosquitto* old);
  std::function<void(bool)> takeAcknowledgement(mosquitto* mosq, int mid);
  void receive(const mosquitto_message& message, const mosquitto_property* props);
  // Whether a room's last line repeats one of the lines just heard from its members.
  bool repeatsRecentLine(const std::string& senderId, const std::string& text);

  const std::string host_, appKey_;
  const int port_;
  const Tls tls_;
  mutable std::mutex mutex_;
  mosquitto* mosq_ = nullptr;
  std::string userId_;
  bool connected_ = false;
  bool refused_ = false;
  std::weak_ptr<Delegate> delegate_;
  std::map<int, std::function<void(bool)>> acknowledgements_;  // subscribe and unsubscribe, by message id
  std::map<int, bool> publishes_;                              // sent and not yet answered
  std::deque<std::pair<std::string, std::string>> recentLines_;  // sender and text, newest last
};

}  // namespace hv
