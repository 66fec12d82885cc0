/*
 * Runs an nginx RTMP server as a child process and feeds it with ffmpeg processes, one for each
 * published name. The constructor writes the configuration and returns once the port accepts
 * connections, so base is usable from then on. startPublishing loops the shared clip into a stream
 * and keeps the process id in publishers_, by which stopPublishing and the destructor end it.
 */
#include "LiveStream.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "LiveProcess.h"

namespace forumsite {

LiveStream::LiveStream(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
  port_ = liveprocess::freePort();
  writeConfiguration();
  server_ = liveprocess::spawn({"nginx", "-p", folder_.string(), "-c", (folder_ / "nginx.conf").string(), "-e",
                                (folder_ / "error.log").string()});
  if (!liveprocess::waitUntilAccepting(server_, port_)) {
    // The destructor does not run for a constructor that throws, so the server is ended here.
    liveprocess::end(server_);
    throw std::runtime_error("the stream server did not start");
  }
}

LiveStream::~LiveStream() {
  // Publishers end before the server they send to.
  for (auto& [name, publisher] : publishers_) liveprocess::end(publisher);
  liveprocess::end(server_);
}

// One process without a master, so ending it ends the server; only this machine may publish or play.
void LiveStream::writeConfiguration() const {
  std::ofstream config(folder_ / "nginx.conf");
  config << "load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;\n"
         << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
         << "pid " << (folder_ / "nginx.pid").string() << ";\n"
         << "error_log " << (folder_ / "error.log").string() << " warn;\n"
         << "events { worker_connections 256; }\n"
         << "rtmp { server { listen 127.0.0.1:" << port_ << ";\n"
         << "  application live { live on; record off; allow publish 127.0.0.1; deny publish all;\n"
         << "    allow play 127.0.0.1; deny play all; } } }\n";
}

std::string LiveStream::base() const { return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live"; }

std::filesystem::path LiveStream::clip() {
  const auto made = std::filesystem::temp_directory_path() / "hv-live-testsrc-3s.flv";
  // A finished clip from an earlier run or another process is reused without encoding.
  if (std::filesystem::exists(made)) return made;
  // Made under a name of this process and then renamed, so parallel tests never read half a clip.
  const auto part = made.string() + "." + std::to_string(::getpid());
  // A group of 12 frames at 24 a second puts a key frame every half second, and the zero scene
  // threshold keeps the encoder from adding others.
  pid_t maker = liveprocess::spawn(
      {"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=24:duration=3", "-f", "lavfi",
       "-i", "sine=frequency=440:sample_rate=44100:duration=3", "-c:v", "libx264", "-preset", "ultrafast",
       "-pix_fmt", "yuv420p", "-g", "12", "-keyint_min", "12", "-sc_threshold", "0", "-c:a", "aac", "-b:a", "64k",
       "-shortest", "-f", "flv", part});
  int status = 0;
  // Tests the pid first, since waitpid with -1 would wait for any child. A failed run removes its
  // partial file.
  if (maker < 0 || ::waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(part);
    throw std::runtime_error("the test clip could not be made");
  }
  // Both names lie in one directory, so the rename swaps the whole file in at once, even if
  // another process finished first.
  std::filesystem::rename(part, made);
  return made;
}

void LiveStream::startPublishing(const std::string& name) {
  if (publishers_.count(name)) return;
  const auto source = clip();
  // Reads at the clip's own pace and copies the streams without encoding again, so a publisher
  // costs little.
  const pid_t publisher = liveprocess::spawn({"ffmpeg", "-nostdin", "-re", "-stream_loop", "-1", "-i",
                                              source.string(), "-c", "copy", "-f", "flv", base() + "/" + name});
  if (publisher < 0) throw std::runtime_error("the publisher did not start");
  publishers_[name] = publisher;
}

void LiveStream::stopPublishing(const std::string& name) {
  const auto found = publishers_.find(name);
  if (found == publishers_.end()) return;
  liveprocess::end(found->second);
  // Erased so that a later startPublishing with this name starts a new process; an unknown name
  // was already ignored above.
  publishers_.erase(found);
}

}  // namespace forumsite
