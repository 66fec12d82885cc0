#pragma once
// The live videos' ingest for tests and the demo: an RTMP server on a free loopback port with its own
// configuration in a folder of its own (never a system service), and publishers that loop a 3-second test
// picture with a tone into it, as an anchor's camera would. Stopping a publisher stalls its stream.
#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace forumsite {

class LiveStream {
 public:
  // Throws std::runtime_error when the server does not come up.
  explicit LiveStream(std::filesystem::path folder);
  ~LiveStream();
  LiveStream(const LiveStream&) = delete;
  LiveStream& operator=(const LiveStream&) = delete;

  int port() const { return port_; }
  // "rtmp://127.0.0.1:<port>/live": a stream's address is this, "/" and its name.
  std::string base() const;
  // Loops the clip into the named stream until stopPublishing; a second call while it runs does nothing.
  void startPublishing(const std::string& name);
  void stopPublishing(const std::string& name);

  // The clip: 320x240 at 24 frames a second, a key frame each half second, H.264 with AAC, made once for
  // the machine and shared.
  static std::filesystem::path clip();

 private:
  void writeConfiguration() const;

  std::filesystem::path folder_;
  int port_ = 0;
  pid_t server_ = -1;
  std::map<std::string, pid_t> publishers_;
};

}  // namespace forumsite
