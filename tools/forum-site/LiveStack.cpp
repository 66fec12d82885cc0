/*
 * Runs a chat broker and a stream server as child processes for the site's live routes, and keeps
 * two MQTT clients of the site's own on the broker. The constructor writes the account file,
 * certificate and configuration; setUp then starts the broker, creates the roles and accounts
 * through the admin client and connects the relay client last. Account changes go through command,
 * which blocks until received, on the admin client's network thread, stores an answer. Chat lines
 * reach received on the relay's network thread, which republishes a room's last line and records
 * what it saw. mutex_ guards the answers, the observed lines and the topic map these threads
 * share.
 */
#include "LiveStack.h"

#include <mosquitto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <mqtt_protocol.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <fstream>
#include <random>
#include <stdexcept>

#include "ForumSite.h"
#include "LiveProcess.h"
#include "SiteLive.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/MqttImClient.h"

namespace forumsite {
namespace {

namespace json = boost::json;

constexpr const char* kLiveStackControl = "$CONTROL/dynamic-security/v1";
// The longest command waits for the broker's answer before it throws with the broker's log.
constexpr auto kLiveStackBound = std::chrono::seconds(10);
// In seconds. A broker drops a client after one and a half times this without a packet, here 45
// seconds.
constexpr int kLiveStackKeepAlive = 30;

std::string liveStackRandom() {
  std::random_device device;
  std::string text;
  for (int at = 0; at < 24; ++at) text += "abcdefghijklmnopqrstuvwxyz0123456789"[device() % 36];
  return text;
}

// Gives an empty string when the resource cannot be read, the key is absent or its value is not a
// string, so a caller cannot tell these cases apart.
std::string liveStackSetting(std::string_view key) {
  const auto settings = hv::HVResources::readJson("Builtin-Settings.json");
  const auto* value = settings ? hv::hv_getObjectForKey(*settings, key) : nullptr;
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// A broker started as root switches to the user its configuration names; naming the current one
// keeps the folder's files within its reach. A uid without a passwd entry falls back to root.
std::string liveStackUser() {
  const auto* entry = ::getpwuid(::getuid());
  return entry && entry->pw_name ? entry->pw_name : "root";
}

// Builds one entry of a command batch and sends nothing itself; the role must be created earlier
// in the same batch or already exist.
json::object liveStackAcl(const std::string& role, const char* type, const std::string& topic, bool allow) {
  return {{"command", "addRoleACL"}, {"rolename", role}, {"acltype", type}, {"topic", topic}, {"allow", allow},
          {"priority", 1}};
}

}  // namespace

// folder_ is declared before stream_, so it is already set when the stream's folder is derived
// from it. The stream server is up before this body runs, and its base address can be handed to
// the site at once.
LiveStack::LiveStack(ForumSite& site, std::filesystem::path folder, int port, bool tls)
    : site_(site),
      folder_(std::move(folder)),
      stream_(folder_ / "stream"),
      appKey_(liveStackSetting("liveChatAppKey")),
      tls_(tls) {
  SiteLive::setStreamBase(site_.db(), stream_.base());
  std::filesystem::create_directories(folder_);
  if (tls_) makeCertificate(certificateFile(), folder_ / "chat-key.pem");
  mosquitto_lib_init();
  adminPassword_ = liveStackRandom();
  relayPassword_ = liveStackRandom();
  // The account file holds the last run's passwords, which this run no longer knows; the members' accounts
  // are made again from the tokens the site keeps.
  std::filesystem::remove(folder_ / "dynsec.json");
  const pid_t init = liveprocess::spawn({"mosquitto_ctrl", "dynsec", "init", (folder_ / "dynsec.json").string(), "site",
                                     adminPassword_});
  int status = 0;
  // A pid of -1 must not reach waitpid, which would then wait for any child of this process. A
  // program that is not there exits with 127 and fails the last test.
  if (init < 0 || ::waitpid(init, &status, 0) != init || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the broker's account file could not be made");
  }
  // Chosen once and written into the configuration, so a broker stopped and started again comes
  // back on the same port.
  port_ = port > 0 ? port : liveprocess::freePort();
  writeConfiguration();
  // A constructor that throws gets no destructor call, so the broker and the clients already
  // connected are ended here; stream_ is a finished member and cleans up by itself.
  try {
    setUp();
  } catch (...) {
    stopBroker();
    throw;
  }
  // Registered after setUp, because createAccount needs a connected admin client. The callback
  // holds this, which is why the destructor takes it back first.
  SiteLive::setChatAccountMaker(site_.db(), [this](std::int64_t liveUserId, const std::string& token) {
    createAccount(liveUserId, token);
  });
}

void LiveStack::setUp() {
  startBroker();
  // The + stands for one level, so a viewer may read each sender's lines in a room and its last
  // line. The role carries no right to publish; that comes from the member's own role in
  // createAccount.
  const std::string viewers = appKey_ + "/room/+/";
  command({json::object{{"command", "createRole"}, {"rolename", "viewer"}},
           liveStackAcl("viewer", "subscribePattern", viewers + "u/+", true),
           liveStackAcl("viewer", "subscribePattern", viewers + "last", true),
           liveStackAcl("viewer", "unsubscribePattern", viewers + "#", true),
           json::object{{"command", "createRole"}, {"rolename", "relay"}},
           liveStackAcl("relay", "publishClientSend", appKey_ + "/#", true),
           liveStackAcl("relay", "subscribePattern", appKey_ + "/#", true),
           json::object{{"command", "createClient"},
                        {"username", "relay"},
                        {"password", relayPassword_},
                        {"roles", json::array{json::object{{"rolename", "relay"}}}}}});
  // The relay's account exists only after the command above was answered, so startBroker could not
  // connect it on this first start. started_ tells later starts that they can.
  connectRelay();
  started_ = true;
  for (const auto& user : site_.db().query("SELECT live_id, im_token FROM live_users WHERE im_token != ''")) {
    createAccount(user.at("live_id").as_int64(), std::string(user.at("im_token").as_string()));
  }
}

LiveStack::~LiveStack() {
  // Taken back before the broker stops, so the site cannot call into a stack that is going away.
  SiteLive::setChatAccountMaker(site_.db(), nullptr);
  stopBroker();
}

// Without persistence, retained last lines are lost when the broker restarts, while accounts
// survive in dynsec.json. The packet limit is the chat client's own constant, so both sides agree
// on the largest message.
void LiveStack::writeConfiguration() {
  std::ofstream config(folder_ / "mosquitto.conf");
  config << "listener " << port_ << " 127.0.0.1\n"
         << "allow_anonymous false\n"
         << "max_packet_size " << hv::MqttImClient::kMostPacketBytes << "\n"
         << (tls_ ? "certfile " + certificateFile().string() + "\nkeyfile " + (folder_ / "chat-key.pem").string() + "\n"
                  : std::string())
         << "persistence false\n"
         << "user " << liveStackUser() << "\n"
         << "log_dest file " << (folder_ / "mosquitto.log").string() << "\n"
         << "plugin /usr/lib/x86_64-linux-gnu/mosquitto_dynamic_security.so\n"
         << "plugin_opt_config_file " << (folder_ / "dynsec.json").string() << "\n";
}

void LiveStack::startBroker() {
  // A second call while the broker runs does nothing; stopBroker sets the pid back to -1, which
  // makes a restart possible.
  if (broker_ > 0) return;
  // Checked before spawning: otherwise waitUntilAccepting could succeed on another program's
  // listener and the site would talk to the wrong broker.
  if (!liveprocess::waitUntilFree(port_)) {
    throw std::runtime_error("port " + std::to_string(port_) + " of the broker is taken by another program");
  }
  broker_ = liveprocess::spawn({"mosquitto", "-c", (folder_ / "mosquitto.conf").string()});
  if (!liveprocess::waitUntilAccepting(broker_, port_)) {
    liveprocess::end(broker_);
    throw std::runtime_error("the broker did not start");
  }
  connectAdmin();
  // Skipped during setUp, which connects the relay itself once its account is made.
  if (!relayPassword_.empty() && started_) connectRelay();
}

// The clients are closed before the broker ends, so their network threads do not try to reconnect
// to a stopped one. Calling it twice does no harm to the clients, as closeClient returns on null.
void LiveStack::stopBroker() {
  closeClient(relay_);
  closeClient(admin_);
  liveprocess::end(broker_);
}

// The site's two broker clients: "site" administers the accounts, "relay" speaks in the rooms (an account
// whose roles change is disconnected, so the one that changes accounts never changes its own).
mosquitto* LiveStack::connectClient(const char* user, const std::string& password, const std::string& topic) {
  auto* client = mosquitto_new(nullptr, true, this);
  // Version 5 is needed for the user properties that received attaches to a room's last line.
  mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  mosquitto_username_pw_set(client, user, password.c_str());
  // The certificate signs itself, so the same file serves as the authority that verifies it.
  if (tls_) mosquitto_tls_set(client, certificateFile().c_str(), nullptr, nullptr, nullptr, nullptr);
  mosquitto_message_v5_callback_set(
      client, [](mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*) {
        static_cast<LiveStack*>(self)->received(*message);
      });
  mosquitto_connect_v5_callback_set(client, [](mosquitto* connected, void* self, int rc, int, const mosquitto_property*) {
    if (rc == 0) static_cast<LiveStack*>(self)->subscribe(connected);
  });
  {
    // Entered before connecting, because the connect callback looks the topic up and subscribes to
    // nothing when it is missing.
    std::lock_guard lock(mutex_);
    topics_[client] = topic;
  }
  if (mosquitto_connect(client, "127.0.0.1", port_, kLiveStackKeepAlive) != MOSQ_ERR_SUCCESS) {
    forget(client);
    mosquitto_destroy(client);
    throw std::runtime_error("the site could not reach its broker");
  }
  // Asked before the loop runs, so the first command goes after it.
  mosquitto_subscribe(client, nullptr, topic.c_str(), 1);
  // From here the library's own thread runs the callbacks, so what they share with callers needs
  // mutex_.
  mosquitto_loop_start(client);
  return client;
}

// The broker forgets what a client subscribed to once it drops it (a site stopped past the keep-alive), and the
// library connects again by itself: each connection subscribes afresh, or the site would wait for ever on the
// answers to its account commands.
void LiveStack::subscribe(mosquitto* client) {
  std::string topic;
  {
    // The topic is copied out so that the lock is not held during the library call.
    std::lock_guard lock(mutex_);
    const auto found = topics_.find(client);
    if (found == topics_.end()) return;
    topic = found->second;
  }
  mosquitto_subscribe(client, nullptr, topic.c_str(), 1);
}

void LiveStack::forget(mosquitto* client) {
  std::lock_guard lock(mutex_);
  topics_.erase(client);
}

void LiveStack::connectAdmin() {
  admin_ = connectClient("site", adminPassword_, std::string(kLiveStackControl) + "/response");
}

void LiveStack::connectRelay() { relay_ = connectClient("relay", relayPassword_, appKey_ + "/room/+/u/+"); }

// The network thread is stopped before the client is destroyed, since its callbacks still use the
// client. The pointer is passed by reference and becomes null, which makes a second call harmless.
void LiveStack::closeClient(mosquitto*& client) {
  if (!client) return;
  mosquitto_disconnect(client);
  mosquitto_loop_stop(client, true);
  forget(client);
  mosquitto_destroy(client);
  client = nullptr;
}

void LiveStack::dropSiteConnections() {
  for (auto* client : {admin_, relay_}) {
    // Only the socket is shut, with no MQTT disconnect, so the library sees a lost connection and
    // reconnects; a requested disconnect would end its loop instead.
    if (client) ::shutdown(mosquitto_socket(client), SHUT_RDWR);
  }
}

void LiveStack::received(const mosquitto_message& message) {
  const std::string topic = message.topic;
  const std::string text(static_cast<const char*>(message.payload), static_cast<std::size_t>(message.payloadlen));
  // Answers to account commands come on the control topic and are kept apart from chat; the
  // notification wakes command.
  if (topic.starts_with(kLiveStackControl)) {
    std::lock_guard lock(mutex_);
    answers_.push_back(text);
    answered_.notify_all();
    return;
  }
  // "<key>/room/<room>/u/<sender>"
  const std::string rest = topic.substr(appKey_.size() + 6);
  const auto slash = rest.find('/');
  Observed seen{rest.substr(0, slash), rest.substr(slash + 3), {}};
  const auto parsed = hv::parseJson(text);
  if (parsed && parsed->is_object()) seen.message = parsed->get_object();
  // Other commands are recorded too but do not replace the retained line.
  if (const auto* kind = seen.message.if_contains("command"); kind && *kind == "MESSAGE") {
    mosquitto_property* props = nullptr;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    mosquitto_property_add_string_pair(&props, MQTT_PROP_USER_PROPERTY, "sender", seen.senderId.c_str());
    mosquitto_property_add_string_pair(&props, MQTT_PROP_USER_PROPERTY, "time", std::to_string(now).c_str());
    const std::string last = appKey_ + "/room/" + seen.roomId + "/last";
    // Retained, so a viewer who subscribes later gets it at once. The topic ends in "/last", which
    // the relay's own "/u/+" subscription does not match, so the republished line does not come
    // back here.
    mosquitto_publish_v5(relay_, nullptr, last.c_str(), message.payloadlen, message.payload, 1, true, props);
    mosquitto_property_free_all(&props);
  }
  std::lock_guard lock(mutex_);
  observed_.push_back(std::move(seen));
}

void LiveStack::command(const json::array& commands) {
  // Held from the count until the wait releases it, so an answer that arrives quickly cannot slip
  // in before the count is taken. This must not run on the admin client's network thread: that
  // thread delivers the answer being waited for.
  std::unique_lock lock(mutex_);
  const auto before = answers_.size();
  const std::string text = json::serialize(json::object{{"commands", commands}});
  mosquitto_publish(admin_, nullptr, kLiveStackControl, static_cast<int>(text.size()), text.data(), 1, false);
  // Any new answer ends the wait; its content is not examined here.
  if (!answered_.wait_for(lock, kLiveStackBound, [&] { return answers_.size() > before; })) {
    std::ifstream log(folder_ / "mosquitto.log");
    throw std::runtime_error("the broker did not answer the site: " +
                             std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()));
  }
}

void LiveStack::createAccount(std::int64_t liveUserId, const std::string& token) {
  const std::string user = std::to_string(liveUserId), role = "u" + user;
  // The old client goes first, since the broker refuses to create a user name that exists; a
  // member can thus receive a new token. User 7 gets the role "u7", whose one right is to publish
  // to "<key>/room/+/u/7", beside the shared viewer role.
  command({json::object{{"command", "deleteClient"}, {"username", user}},
           json::object{{"command", "createRole"}, {"rolename", role}},
           liveStackAcl(role, "publishClientSend", appKey_ + "/room/+/u/" + user, true),
           json::object{{"command", "createClient"},
                        {"username", user},
                        {"password", token},
                        {"roles", json::array{json::object{{"rolename", "viewer"}}, json::object{{"rolename", role}}}}}});
}

void LiveStack::mute(std::int64_t liveUserId, bool muted) {
  const std::string user = std::to_string(liveUserId), role = "u" + user;
  // Taking away "u7" removes user 7's right to publish, while the viewer role still lets the
  // member read. Unmuting gives the same role back.
  command({json::object{{"command", muted ? "removeClientRole" : "addClientRole"}, {"username", user}, {"rolename", role}}});
}

void LiveStack::refuseToken(std::int64_t liveUserId) {
  // The token in the site's database is untouched, so a later createAccount with it lets the
  // member in again.
  command({json::object{{"command", "setClientPassword"}, {"username", std::to_string(liveUserId)},
                        {"password", liveStackRandom()}}});
}

std::filesystem::path LiveStack::certificateFile() const { return tls_ ? folder_ / "chat-cert.pem" : std::filesystem::path(); }

void LiveStack::makeCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pair(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> made(X509_new(), X509_free);
  if (!pair || !made) throw std::runtime_error("no key for the broker's certificate");
  auto* x509 = made.get();
  // Versions count from zero, so 2 means X.509 version 3, which extensions require.
  X509_set_version(x509, 2);
  // The mask keeps 31 bits, so the serial number is not negative: 0xFFFFFFFF becomes 2147483647.
  ASN1_INTEGER_set(X509_get_serialNumber(x509), static_cast<long>(std::random_device{}() & 0x7FFFFFFF));
  // Offsets in seconds from now: valid since a minute ago and for 86400 seconds, one day, ahead.
  X509_gmtime_adj(X509_getm_notBefore(x509), -60);
  X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
  X509_set_pubkey(x509, pair.get());
  auto* name = X509_get_subject_name(x509);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x509, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
  const std::pair<int, const char*> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                    {NID_key_usage, "critical,keyCertSign,digitalSignature"},
                                                    {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"}};
  for (const auto& [nid, value] : extensions) {
    auto* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("the broker's certificate could not be made");
    X509_add_ext(x509, extension, -1);
    // X509_add_ext stores a copy, so the original is still this loop's to free.
    X509_EXTENSION_free(extension);
  }
  // Signed last, because the signature covers the names, dates, key and extensions set above.
  if (X509_sign(x509, pair.get(), EVP_sha256()) == 0) throw std::runtime_error("the broker's certificate is unsigned");
  const auto write = [](const std::filesystem::path& path, const std::function<int(FILE*)>& body) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), std::fclose);
    if (!file || body(file.get()) != 1) throw std::runtime_error("could not write " + path.string());
  };
  write(certificate, [&](FILE* file) { return PEM_write_X509(file, x509); });
  // No cipher is given, so the key is written unencrypted and the broker can load it without a
  // passphrase.
  write(key, [&](FILE* file) { return PEM_write_PrivateKey(file, pair.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

void LiveStack::startVideo(const std::string& videoId) { stream_.startPublishing("cam" + videoId); }

void LiveStack::stopVideo(const std::string& videoId) { stream_.stopPublishing("cam" + videoId); }

// The relay's connection sends it under the user's topic, so muting that user does not stop it.
// The relay also subscribes to this topic, so the line comes back through received and is recorded
// like a member's.
void LiveStack::publishAs(std::int64_t liveUserId, const std::string& roomId, const json::object& message) {
  const std::string topic = appKey_ + "/room/" + roomId + "/u/" + std::to_string(liveUserId);
  const std::string text = hv::prettyJson(message);
  mosquitto_publish(relay_, nullptr, topic.c_str(), static_cast<int>(text.size()), text.data(), 1, false);
}

// Returns a copy made under the lock, so the caller can read it while new lines arrive.
std::vector<LiveStack::Observed> LiveStack::observed() const {
  std::lock_guard lock(mutex_);
  return observed_;
}

void LiveStack::clearObserved() {
  std::lock_guard lock(mutex_);
  observed_.clear();
}

}  // namespace forumsite
