#include "platform/CameraPicker.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

namespace ui {

namespace {

CameraPicker::SourceFactory& installedFactory() {
  static CameraPicker::SourceFactory factory;
  return factory;
}

// The system's first camera through Qt Multimedia.
class QtCameraSource : public CameraSource {
 public:
  QtCameraSource() {
    session_.setCamera(&camera_);
    session_.setImageCapture(&capture_);
    session_.setVideoSink(&sink_);
    QObject::connect(&camera_, &QCamera::errorOccurred, &camera_, [this](QCamera::Error error, const QString&) {
      if (error != QCamera::NoError && didFail) didFail();
    });
  }
  void start(std::function<void(const Image&)> frame) override {
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [frame](const QVideoFrame& video) {
      if (frame) frame(Image(video.toImage()));
    });
    camera_.start();
  }
  void stop() override {
    QObject::disconnect(&sink_, nullptr, nullptr, nullptr);
    camera_.stop();
  }
  void capture(std::function<void(const Image&)> done) override {
    auto answered = std::make_shared<bool>(false);
    const auto answer = [done, answered](const Image& image) {
      if (*answered) return;
      *answered = true;
      if (done) done(image);
    };
    QObject::connect(&capture_, &QImageCapture::imageCaptured, &capture_,
                     [answer](int, const QImage& image) { answer(Image(image)); });
    QObject::connect(&capture_, &QImageCapture::errorOccurred, &capture_,
                     [answer](int, QImageCapture::Error, const QString&) { answer(Image()); });
    if (!capture_.isReadyForCapture() || capture_.capture() < 0) answer(Image());
  }

 private:
  QCamera camera_;
  QImageCapture capture_;
  QVideoSink sink_;
  QMediaCaptureSession session_;
};

}  // namespace

void ImageCameraSource::start(std::function<void(const Image&)> frame) {
  if (frame) frame(picture_);
}

void ImageCameraSource::capture(std::function<void(const Image&)> done) {
  if (done) done(picture_);
}

bool CameraPicker::isCameraAvailable() {
  if (installedFactory()) return true;
  static const bool systemCamera = !QMediaDevices::videoInputs().isEmpty();
  return systemCamera;
}

void CameraPicker::setSourceFactory(SourceFactory factory) { installedFactory() = std::move(factory); }

std::unique_ptr<CameraSource> CameraPicker::makeSource() {
  if (installedFactory()) return installedFactory()();
  return std::make_unique<QtCameraSource>();
}

CameraPicker::~CameraPicker() {
  if (source_) source_->stop();
}

void CameraPicker::loadView() {
  const Rect screen = Screen::main().bounds();
  auto* root = new View(screen);
  root->setBackgroundColor(Color::black());
  viewfinder_ = new ImageView(Rect{0, 20, screen.width(), screen.height() - 120});
  viewfinder_->setContentMode(ContentMode::ScaleAspectFit);
  root->addSubview(viewfinder_);
  auto* shutter = new Button(Rect{screen.width() / 2 - 33, screen.height() - 83, 66, 66});
  shutter->setImage(Image::named("fr_forum_camera_shutter"));
  shutter->addTarget(nullptr, [this](Control&) { takePicture(); }, TouchUpInside);
  root->addSubview(shutter);
  auto* cancelButton = new Button(Rect{10, screen.height() - 65, 60, 30});
  cancelButton->setTitle(hv::HVLocalizedString("photo_album_bottombar_cancel"));
  cancelButton->setTitleColor(Color::white());
  cancelButton->addTarget(nullptr, [this](Control&) { cancel(); }, TouchUpInside);
  root->addSubview(cancelButton);
  setView(root);
}

void CameraPicker::viewDidAppear(bool) {
  if (source_) return;
  source_ = makeSource();
  source_->start([finder = viewfinder_](const Image& frame) {
    if (finder) finder->setImage(frame);
  });
}

void CameraPicker::viewWillDisappear(bool) {
  if (source_) source_->stop();
}

void CameraPicker::takePicture() {
  if (!source_ || shooting_) return;
  shooting_ = true;
  std::weak_ptr<ViewController> self = weak_from_this();
  source_->capture([this, self](const Image& shot) {
    if (self.expired()) return;
    shooting_ = false;
    if (!shot.isNull() && didFinishPicking) didFinishPicking(shot);
  });
}

void CameraPicker::cancel() {
  if (didCancel) didCancel();
}

}  // namespace ui
