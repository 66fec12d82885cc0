#include "platform/AudioPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace ui {

namespace {

AudioPlayer::Factory& factory() {
  static AudioPlayer::Factory installed;
  return installed;
}

QUrl urlOf(const std::string& source) {
  const auto text = QString::fromStdString(source);
  if (text.startsWith("http://") || text.startsWith("https://")) return QUrl(text);
  return QUrl::fromLocalFile(text);
}

class QtAudioPlayer : public AudioPlayer {
 public:
  explicit QtAudioPlayer(const std::string& source) {
    player_.setAudioOutput(&output_);
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::EndOfMedia) finish(nullptr);
      if (status == QMediaPlayer::InvalidMedia) finish("invalid media");
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                     [this](QMediaPlayer::Error, const QString& text) { finish(text.toStdString().c_str()); });
    player_.setSource(urlOf(source));
  }

  void play() override {
    active_ = true;
    player_.play();
  }
  ~QtAudioPlayer() override { release(); }

  void stop() override {
    active_ = false;
    player_.stop();
  }
  void release() override {
    stop();
    player_.setSource(QUrl());
  }
  bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
  double currentTime() const override { return static_cast<double>(player_.position()) / 1000.0; }
  double duration() const override { return static_cast<double>(player_.duration()) / 1000.0; }

 private:
  // Reports once per play; a stopped player reports nothing.
  void finish(const char* error) {
    if (!active_) return;
    active_ = false;
    if (error) {
      if (failed) failed(*error ? error : "cannot play");
    } else if (ended) {
      ended();
    }
  }

  QAudioOutput output_;
  QMediaPlayer player_;
  bool active_ = false;
};

}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create(const std::string& source) {
  if (factory()) return factory()(source);
  return std::make_unique<QtAudioPlayer>(source);
}

void AudioPlayer::setFactoryForTesting(Factory f) { factory() = std::move(f); }

}  // namespace ui
