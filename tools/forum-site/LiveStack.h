#pragma once
// The real programs beside the site's live routes: a chat broker and the videos' stream ingest, each on a
// free loopback port with its own configuration in a folder of the stack (never a system service). The site's chat-token route makes the
// member's broker account (password: the token), the stack keeps each room's last chat line retained, and
// tests publish the anchor's and other viewers' commands, mute members and restart the broker through it.
#include <boost/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

#include "LiveStream.h"

struct mosquitto;
struct mosquitto_message;

namespace forumsite {

class ForumSite;

class LiveStack {
 public:
  struct Observed {
    std::string roomId, senderId;
    boost::json::object message;  // empty when the text was no JSON object
  };

  // Starts the broker (on a free port unless one is given; only over TLS with a certificate made for this run
  // when asked) and joins the site to it; throws std::runtime_error when it does not come up.
  LiveStack(ForumSite& site, std::filesystem::path folder, int port = 0, bool tls = false);
  ~LiveStack();
  LiveStack(const LiveStack&) = delete;
  LiveStack& operator=(const LiveStack&) = delete;

  int brokerPort() const { return port_; }
  // The broker's certificate, which signs itself: the one authority a member's client trusts. Empty without TLS.
  std::filesystem::path certificateFile() const;
  // A new key and a certificate for 127.0.0.1 and localhost signed by that key.
  static void makeCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key);
  // The chat topics' root, the build's chat application key.
  const std::string& appKey() const { return appKey_; }

  LiveStream& stream() { return stream_; }
  // The anchor's camera of the video starts or stops sending; the site names the video's stream after it.
  void startVideo(const std::string& videoId);
  void stopVideo(const std::string& videoId);

  // A chat line as that live user sends it to a room (the anchor's stream controls, other viewers).
  void publishAs(std::int64_t liveUserId, const std::string& roomId, const boost::json::object& message);
  // A muted member's lines are refused by the broker.
  void mute(std::int64_t liveUserId, bool muted);
  // Gives the account a new password, so the token the member holds is refused.
  void refuseToken(std::int64_t liveUserId);
  void stopBroker();
  void startBroker();
  // As the broker does when the site's own connections stay silent past their keep-alive (the site stopped):
  // each comes back by itself, to a broker that forgot what it had subscribed to.
  void dropSiteConnections();
  // Every line the stack's own subscriber saw, oldest first.
  std::vector<Observed> observed() const;
  void clearObserved();

 private:
  void setUp();
  void writeConfiguration();
  mosquitto* connectClient(const char* user, const std::string& password, const std::string& topic);
  void connectAdmin();
  void connectRelay();
  void closeClient(mosquitto*& client);
  void subscribe(mosquitto* client);
  void forget(mosquitto* client);
  void command(const boost::json::array& commands);
  void createAccount(std::int64_t liveUserId, const std::string& token);
  void received(const mosquitto_message& message);

  ForumSite& site_;
  std::filesystem::path folder_;
  LiveStream stream_;
  std::string appKey_, adminPassword_, relayPassword_;
  int port_ = 0;
  bool tls_ = false;
  pid_t broker_ = -1;
  mosquitto* admin_ = nullptr;
  mosquitto* relay_ = nullptr;
  bool started_ = false;
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<std::string> answers_;
  std::vector<Observed> observed_;
  std::map<const mosquitto*, std::string> topics_;  // what each of the site's clients listens to
  int nextCorrelation_ = 0;
};

}  // namespace forumsite
