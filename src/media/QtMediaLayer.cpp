// The media layer on Qt Multimedia, loaded by the platform on first use (see platform/MediaLayer.h).
#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSource>
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>
#include <utility>

#include "platform/MediaLayer.h"

namespace {

QUrl urlOf(const std::string& source) {
  const auto text = QString::fromStdString(source);
  if (text.startsWith("http://") || text.startsWith("https://")) return QUrl(text);
  return QUrl::fromLocalFile(text);
}

// One clip on a QMediaPlayer. The player's signals all lead to finish(), and active_ decides
// whether an event still belongs to a running play() and may reach the callbacks.
class QtClip : public ui::MediaClip {
 public:
  explicit QtClip(const std::string& source) {
    player_.setAudioOutput(&output_);
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::EndOfMedia) finish(nullptr);
      if (status == QMediaPlayer::InvalidMedia) finish("invalid media");
      // Applies a seek made before the clip was open. The exchange sets startAt_ back to 0, so a
      // later load does not jump there again.
      if (status == QMediaPlayer::LoadedMedia && startAt_ > 0) player_.setPosition(std::exchange(startAt_, 0));
    });
    // A broken source can raise this signal as well as the InvalidMedia status; whichever comes
    // first clears active_, and the second is dropped.
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                     [this](QMediaPlayer::Error, const QString& text) { finish(text.toStdString().c_str()); });
    // Set after the signals are connected, so a status or error raised while the source is being
    // set is not missed.
    player_.setSource(urlOf(source));
  }

  void play() override {
    // Set before the player starts, since an error raised inside player_.play() would otherwise be
    // ignored.
    active_ = true;
    player_.play();
  }
  ~QtClip() override { release(); }

  void stop() override {
    // Cleared first, so that nothing the player signals while stopping is reported as an end or a
    // failure.
    active_ = false;
    player_.stop();
  }
  void release() override {
    stop();
    // An empty source makes the player let go of the file or stream.
    player_.setSource(QUrl());
  }
  bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
  double currentTime() const override { return static_cast<double>(player_.position()) / 1000.0; }
  double duration() const override { return static_cast<double>(player_.duration()) / 1000.0; }
  void seek(double seconds) override {
    const auto at = static_cast<qint64>(seconds * 1000);
    // A position set before the media has loaded would not hold, so it waits in startAt_:
    // seek(2.5) stores 2500 and the LoadedMedia handler applies it.
    if (player_.mediaStatus() == QMediaPlayer::LoadingMedia || player_.mediaStatus() == QMediaPlayer::NoMedia) {
      startAt_ = at;
    } else {
      player_.setPosition(at);
    }
  }

 private:
  // Reports once per play; a stopped player reports nothing.
  void finish(const char* error) {
    if (!active_) return;
    // Cleared before the callback runs, so a callback that calls play() again starts a new play
    // with its own report.
    active_ = false;
    if (error) {
      // A null error means the clip played to its end; an empty text is still a failure and gets a
      // general message. The pointer is good only during the call.
      if (failed) failed(*error ? error : "cannot play");
    } else if (ended) {
      ended();
    }
  }

  // Declared before player_ and so destroyed after it, because the player holds a pointer to this
  // output.
  QAudioOutput output_;
  QMediaPlayer player_;
  bool active_ = false;
  qint64 startAt_ = 0;  // milliseconds, once the clip is open
};

// Records from the default microphone as 16-bit samples and hands over each block as it arrives.
class QtAudioInput : public ui::AudioInput {
 public:
  ~QtAudioInput() override { stop(); }

  // Returns false with a text in error when recording cannot begin, and then frames is never
  // called. The size given to frames is in bytes, not samples: 100 mono samples are 200 bytes.
  bool start(int sampleRate, int channels, std::function<void(const char*, std::size_t)> frames,
             std::string& error) override {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // No microphone and a microphone that cannot deliver this rate and channel count give the same
    // error.
    if (device.isNull() || !device.isFormatSupported(format)) {
      error = ui::kNoAudioInput;
      return false;
    }
    source_ = std::make_unique<QAudioSource>(device, format);
    device_ = source_->start();
    if (!device_ || source_->error() != QAudio::NoError) {
      error = "the audio input could not start (" + std::to_string(static_cast<int>(source_->error())) + ")";
      // Dropped at once, so a later stop() finds nothing to stop.
      source_.reset();
      return false;
    }
    // The device is also the connection's context, so the connection ends with it. The block is
    // local to the handler: frames must copy whatever it wants to keep.
    QObject::connect(device_, &QIODevice::readyRead, device_, [this, frames = std::move(frames)] {
      const QByteArray block = device_->readAll();
      frames(block.constData(), static_cast<std::size_t>(block.size()));
    });
    return true;
  }
  void stop() override {
    if (!source_) return;
    source_->stop();
    source_.reset();
    // The device belongs to the source and has just gone with it.
    device_ = nullptr;
  }

 private:
  std::unique_ptr<QAudioSource> source_;
  QIODevice* device_ = nullptr;
};

// Camera preview and still pictures. The capture session feeds one camera to both the video sink,
// for live frames, and the image capture.
class QtCameraInput : public ui::CameraInput {
 public:
  QtCameraInput() {
    session_.setCamera(&camera_);
    session_.setImageCapture(&capture_);
    session_.setVideoSink(&sink_);
    QObject::connect(&camera_, &QCamera::errorOccurred, &camera_, [this](QCamera::Error error, const QString&) {
      if (error != QCamera::NoError && didFail) didFail();
    });
  }
  void start(std::function<void(const QImage&)> frame) override {
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [frame](const QVideoFrame& video) {
      if (frame) frame(video.toImage());
    });
    camera_.start();
  }
  void stop() override {
    // Cuts the frame callback before the camera stops, so no further frame reaches the caller; the
    // next start() connects its own callback.
    QObject::disconnect(&sink_, nullptr, nullptr, nullptr);
    camera_.stop();
  }
  void capture(std::function<void(const QImage&)> done) override {
    // Shared by the copies of answer in both connections and in the direct call below, so done
    // runs at most once, whether an image, an error or a refusal comes first. The connections stay
    // after the call, and this flag keeps them quiet for later pictures.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [done, answered](const QImage& image) {
      if (*answered) return;
      *answered = true;
      if (done) done(image);
    };
    QObject::connect(&capture_, &QImageCapture::imageCaptured, &capture_,
                     [answer](int, const QImage& image) { answer(image); });
    QObject::connect(&capture_, &QImageCapture::errorOccurred, &capture_,
                     [answer](int, QImageCapture::Error, const QString&) { answer(QImage()); });
    // A camera that is not ready, or a negative id from capture(), means no picture will follow,
    // so the caller gets an empty image right away.
    if (!capture_.isReadyForCapture() || capture_.capture() < 0) answer(QImage());
  }

 private:
  QCamera camera_;
  QImageCapture capture_;
  QVideoSink sink_;
  // Declared last and so destroyed first, while the camera, capture and sink it points to still
  // exist.
  QMediaCaptureSession session_;
};

// The parent owns the effect and deletes it. The plain QObject type keeps Qt Multimedia out of the
// caller's code.
QObject* makeSoundEffect(QObject* parent, const std::string& path) {
  auto* effect = new QSoundEffect(parent);
  effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  return effect;
}

void playSoundEffect(QObject* effect) {
  // A null pointer or an object of another class fails the cast, and nothing plays.
  if (auto* sound = qobject_cast<QSoundEffect*>(effect)) sound->play();
}

// The entries are matched to the fields of ui::MediaLayer by position, so their order must follow
// that struct. Clips and inputs are created with new and not kept here; whoever asks for one has
// to delete it.
const ui::MediaLayer kLayer{
    [](const std::string& source) -> ui::MediaClip* { return new QtClip(source); },
    makeSoundEffect,
    playSoundEffect,
    []() -> ui::AudioInput* { return new QtAudioInput(); },
    []() -> ui::CameraInput* { return new QtCameraInput(); },
    [] { return !QMediaDevices::videoInputs().isEmpty(); },
};

}  // namespace

// C linkage keeps the symbol's name unmangled, so it can be found by name in the loaded library.
// The table is static and lasts as long as the library does.
extern "C" const ui::MediaLayer* hv_media_layer() { return &kLayer; }
