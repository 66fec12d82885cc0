#include "platform/CameraPicker.h"

#include <QPointer>

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/MediaLayer.h"
#include "platform/Screen.h"

namespace ui {

namespace {

CameraPicker::SourceFactory& installedFactory() {
  static CameraPicker::SourceFactory factory;
  return factory;
}

// The system's first camera through the media layer.
class LayerCameraSource : public CameraSource {
 public:
  explicit LayerCameraSource(CameraInput* input) : input_(input) {
    input_->didFail = [this] {
      if (didFail) didFail();
    };
  }
  void start(std::function<void(const Image&)> frame) override {
    input_->start([frame](const QImage& image) {
      if (frame) frame(Image(image));
    });
  }
  void stop() override { input_->stop(); }
  void capture(std::function<void(const Image&)> done) override {
    input_->capture([done](const QImage& image) {
      if (done) done(Image(image));
    });
  }

 private:
  std::unique_ptr<CameraInput> input_;
};

// Where the media layer is missing: no frames, and every shot answers none.
class NoCameraSource : public CameraSource {
 public:
  void start(std::function<void(const Image&)>) override {}
  void stop() override {}
  void capture(std::function<void(const Image&)> done) override {
    if (done) done(Image());
  }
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
  static const bool systemCamera = mediaLayer() && mediaLayer()->hasCamera();
  return systemCamera;
}

void CameraPicker::setSourceFactory(SourceFactory factory) { installedFactory() = std::move(factory); }

std::unique_ptr<CameraSource> CameraPicker::makeSource() {
  if (installedFactory()) return installedFactory()();
  if (const MediaLayer* layer = mediaLayer()) return std::make_unique<LayerCameraSource>(layer->makeCamera());
  return std::make_unique<NoCameraSource>();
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
