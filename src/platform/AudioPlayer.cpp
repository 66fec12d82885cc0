/*
 * Chooses the player for a source and passes playback calls on to a media clip. An installed
 * factory comes first; otherwise the player wraps a clip from the media layer and forwards the
 * clip's callbacks to its own handlers.
 */
#include "platform/AudioPlayer.h"

#include <memory>

#include "platform/MediaLayer.h"

namespace ui {

namespace {

AudioPlayer::Factory& factory() {
  static AudioPlayer::Factory installed;
  return installed;
}

// A clip of the media layer; without the layer every play fails.
class LayerAudioPlayer : public AudioPlayer {
 public:
  explicit LayerAudioPlayer(const std::string& source) {
    const MediaLayer* layer = mediaLayer();
    if (!layer) return;
    clip_.reset(layer->makeClip(source));
    // The handler is looked up when the clip ends, not here, so it may be set or replaced after
    // construction.
    clip_->ended = [this] {
      if (ended) ended();
    };
    clip_->failed = [this](const std::string& error) {
      if (failed) failed(error);
    };
  }

  void play() override {
    if (clip_) return clip_->play();
    // Reported from inside play(), before it returns, so `failed` has to be set by then.
    if (failed) failed("no media layer");
  }
  void stop() override {
    if (clip_) clip_->stop();
  }
  void release() override {
    if (clip_) clip_->release();
  }
  bool isPlaying() const override { return clip_ && clip_->isPlaying(); }
  double currentTime() const override { return clip_ ? clip_->currentTime() : 0; }
  double duration() const override { return clip_ ? clip_->duration() : 0; }
  void setCurrentTime(double seconds) override {
    if (clip_) clip_->seek(seconds);
  }

 private:
  std::unique_ptr<MediaClip> clip_;
};

}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create(const std::string& source) {
  if (factory()) return factory()(source);
  return std::make_unique<LayerAudioPlayer>(source);
}

void AudioPlayer::setFactoryForTesting(Factory f) { factory() = std::move(f); }

}  // namespace ui
