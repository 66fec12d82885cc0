// A live stream from the watch screen's player view asked to play to its first frame shown, against the bare
// library with video callbacks opening the same stream, in the same run. The local stream server loops the test
// clip; the first frame waits for a key frame (each half second) on both sides.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "LiveStream.h"
#include "RatioReporter.h"
#include "live/ZVRtmpPlayView.h"
#include "platform/QtMainThread.h"
#include "platform/testing/Testing.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Both statics are built once, on the first call from either benchmark, so both sides play the
// same stream. The order of the two matters, since publishing needs the server constructed first.
forumsite::LiveStream& stream() {
  static forumsite::LiveStream server = [] {
    // The process id in the directory name keeps runs going on at the same time out of each
    // other's files.
    return forumsite::LiveStream(std::filesystem::temp_directory_path() /
                                 ("hv-bench-live-play-" + std::to_string(::getpid())));
  }();
  static const bool publishing = (server.startPublishing("cam"), true);
  (void)publishing;
  return server;
}

std::string address() { return stream().base() + "/cam"; }

// Runs the event loop while it waits, up to 30 seconds. The view gets its frames through that
// loop, so a plain sleep here would never see one.
bool pumpFor(const std::function<bool()>& done) { return ui::testing::pumpUntil(done, std::chrono::seconds(30)); }

bool firstFrameShown() {
  auto view = std::make_unique<hv::ZVRtmpPlayView>(ui::Rect{0, 0, kWidth, kHeight});
  view->doPlayRtmp(address());
  return pumpFor([&] { return !view->image().isNull(); });
}

// Until the publisher is on the air, a player finds nothing to play.
void waitForTheAir() {
  // Static, so only the first benchmark waits and the second finds the stream already up. Ten
  // attempts of 30 seconds bound the wait at five minutes. The result is not passed on: if nothing
  // plays, each benchmark's own time limit reports it.
  static const bool onAir = [] {
    stream();
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (firstFrameShown()) return true;
    }
    return false;
  }();
  (void)onAir;
}

void BM_PlayViewToFirstFrame(benchmark::State& state) {
  waitForTheAir();
  for (auto _ : state) {
    // A new view each time, so its construction is part of the measured time.
    auto view = std::make_unique<hv::ZVRtmpPlayView>(ui::Rect{0, 0, kWidth, kHeight});
    view->doPlayRtmp(address());
    if (!pumpFor([&] { return !view->image().isNull(); })) {
      state.SkipWithError("no frame came");
      break;
    }
    // Taking the view down and running the events it leaves behind stay out of the figure.
    state.PauseTiming();
    view.reset();
    ui::testing::pumpEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayViewToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library alone: the same instance arguments and media option, frames into a buffer, the first one copied.
class BarePlayer {
 public:
  BarePlayer() {
    const char* arguments[] = {"--quiet", "--no-video-title-show", "--no-stats", "--aout=dummy"};
    library_ = libvlc_new(4, arguments);
    player_ = libvlc_media_player_new(library_);
    // The last argument is what lock and display receive as their opaque pointer, and format
    // receives its address.
    libvlc_video_set_callbacks(player_, &BarePlayer::lock, nullptr, &BarePlayer::display, this);
    libvlc_video_set_format_callbacks(player_, &BarePlayer::format, nullptr);
  }
  ~BarePlayer() {
    // Stopped before anything is released, so no callback can write to the buffer while the
    // members are being destroyed.
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    libvlc_release(library_);
  }
  BarePlayer(const BarePlayer&) = delete;
  BarePlayer& operator=(const BarePlayer&) = delete;

  // Expects a stopped player: the flag is cleared first, and a stream still running could set it
  // again with an old frame.
  void play(const std::string& url) {
    shown_ = false;
    auto* media = libvlc_media_new_location(library_, url.c_str());
    libvlc_media_add_option(media, ":avio-options={rtmp_live=live}");
    libvlc_media_player_set_media(player_, media);
    // The player holds its own reference to the media, so this one can go at once.
    libvlc_media_release(media);
    libvlc_media_player_play(player_);
  }
  void stop() { libvlc_media_player_stop(player_); }
  bool shown() const { return shown_; }

 private:
  static unsigned format(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                         unsigned* lines) {
    auto& self = *static_cast<BarePlayer*>(*opaque);
    // RV32 takes four bytes a pixel, as Format_RGB32 does, so the library writes straight into the
    // image. A picture 320 pixels wide gets a pitch of 1280 bytes.
    std::copy_n("RV32", 4, chroma);
    self.buffer_ = QImage(static_cast<int>(*width), static_cast<int>(*height), QImage::Format_RGB32);
    pitches[0] = static_cast<unsigned>(self.buffer_.bytesPerLine());
    lines[0] = *height;
    return 1;
  }
  static void* lock(void* opaque, void** planes) {
    planes[0] = static_cast<BarePlayer*>(opaque)->buffer_.bits();
    return nullptr;
  }
  static void display(void* opaque, void*) {
    auto& self = *static_cast<BarePlayer*>(opaque);
    if (self.shown_) return;
    // A deep copy, because the next frame overwrites the same buffer. The atomic flag is set after
    // it, so a thread that sees the flag also sees the finished copy.
    self.frame_ = self.buffer_.copy();
    self.shown_ = true;
  }

  libvlc_instance_t* library_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  QImage buffer_, frame_;
  std::atomic<bool> shown_{false};
};

void BM_BareLibraryToFirstFrame(benchmark::State& state) {
  waitForTheAir();
  // One library instance and player serve all iterations, created outside the timed loop.
  BarePlayer player;
  for (auto _ : state) {
    player.play(address());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!player.shown() && std::chrono::steady_clock::now() < giveUp) {
      // Callbacks come on the library's own threads, so no event loop is needed. The sleep adds
      // about 0.2 ms at most, plus the scheduler's delay.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!player.shown()) {
      state.SkipWithError("no frame came");
      break;
    }
    state.PauseTiming();
    player.stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareLibraryToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ui::testing::ensureApplication();
  ui::QtMainThread mainThread;  // the player hands its frames to the main loop
  hv::MainThread::setInstance(&mainThread);
  const int code = hvbench::runWithRatios(
      argc, argv, {{"BM_PlayViewToFirstFrame/real_time", "BM_BareLibraryToFirstFrame/real_time"}});
  // Cleared before mainThread goes out of scope, so the global pointer never outlives it.
  hv::MainThread::setInstance(nullptr);
  return code;
}
