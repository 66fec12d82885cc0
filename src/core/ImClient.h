#pragma once
// The chat service the live chat room runs over: connect with a token, join and quit rooms, send text to a
// room and hear what others send there. Every delegate call arrives on the client's own thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hv {

class ImClient {
 public:
  static constexpr int kConnectTokenRefused = 2004;
  static constexpr int kStatusConnectionLost = 6;
  static constexpr int kSendRefused = 20604;
  static constexpr int kSendNoAnswer = 30003;
  // A chat line is a few hundred bytes: a longer one is neither sent nor heard.
  static constexpr std::size_t kMostLineBytes = 16 * 1024;

  struct Message {
    std::string text;
    std::string senderId;        // the id the service says sent it: the room topic names the sender
    std::int64_t sentTime = 0;   // milliseconds since 1970
    std::string roomId;          // the room it was said in
  };

  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onConnected() {}
    // kConnectTokenRefused when the token was refused, another code for any other failure.
    virtual void onConnectError(int /*code*/) {}
    // kStatusConnectionLost when an open connection went away.
    virtual void onConnectionStatus(int /*status*/) {}
    virtual void onReceived(const Message& /*message*/) {}
    // 0 when the service took the message, kSendRefused when it refused it, kSendNoAnswer when none came.
    virtual void onSendStatus(int /*code*/, std::uint64_t /*messageId*/) {}
  };

  virtual ~ImClient() = default;

  // Held weakly.
  virtual void setDelegate(std::weak_ptr<Delegate> delegate) = 0;
  // Drops any earlier connection first.
  virtual void connect(const std::string& userId, const std::string& token) = 0;
  virtual void disconnect() = 0;
  // Joins with the room's last message when asked for earlier ones; `done` runs on the client's thread.
  virtual void joinChatRoom(const std::string& roomId, int earlierMessages, std::function<void(bool ok)> done) = 0;
  virtual void quitChatRoom(const std::string& roomId, std::function<void(bool ok)> done) = 0;
  // The id the send status will name; 0 when nothing could be sent (not connected).
  virtual std::uint64_t sendText(const std::string& roomId, const std::string& text) = 0;

  // The process-wide client; the app installs the real one at start, tests their own.
  static std::shared_ptr<ImClient> instance();
  static void setInstance(std::shared_ptr<ImClient> client);
};

}  // namespace hv
