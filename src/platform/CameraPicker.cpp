/*
 * Runs a camera screen on an exchangeable CameraSource. loadView builds the viewfinder and
 * buttons, viewDidAppear gets a source from makeSource and feeds its frames to the viewfinder, and
 * takePicture asks that same source for a still. The choice of source rests on process-wide state:
 * an installed factory, a flag for the drawn scene and a remembered answer about the system's
 * cameras. Set the factory and the flag before a picker appears, since it keeps the source it got.
 */
#include "platform/CameraPicker.h"

#include <QLinearGradient>
#include <QPainter>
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

bool& drawnWhereNone() {
  static bool drawn = false;
  return drawn;
}

bool systemCamera() {
  // The first answer stays for the life of the process, so the media layer must be in place before
  // anything asks.
  static const bool present = mediaLayer() && mediaLayer()->hasCamera();
  return present;
}

// A sunny hillside at a phone camera's 3:4, drawn once: nobody takes it for a real shot.
const Image& drawnScene() {
  static const Image scene = [] {
    QImage pixels(720, 960, QImage::Format_RGB32);
    QPainter painter(&pixels);
    QLinearGradient sky(0, 0, 0, 640);
    sky.setColorAt(0, QColor(86, 156, 228));
    sky.setColorAt(1, QColor(204, 232, 250));
    // A new image's pixels start undefined, so this first fill has to cover them all. Below y 640
    // the gradient keeps its last colour.
    painter.fillRect(pixels.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 212, 76));
    painter.drawEllipse(QPointF(540, 210), 84, 84);
    painter.setBrush(QColor(104, 178, 92));
    painter.drawEllipse(QRectF(-320, 560, 940, 760));
    painter.setBrush(QColor(62, 142, 72));
    painter.drawEllipse(QRectF(240, 650, 820, 640));
    return Image(std::move(pixels));
  }();
  return scene;
}

// The system's first camera through the media layer.
class LayerCameraSource : public CameraSource {
 public:
  // Takes ownership of the input. The outer didFail is looked up when the failure comes, so a
  // handler set after construction is still called.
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

bool CameraPicker::isCameraAvailable() { return installedFactory() || systemCamera(); }

void CameraPicker::setSourceFactory(SourceFactory factory) { installedFactory() = std::move(factory); }

void CameraPicker::setDrawnWhereNone(bool drawn) { drawnWhereNone() = drawn; }

bool CameraPicker::canOpen() { return isCameraAvailable() || drawnWhereNone(); }

std::unique_ptr<CameraSource> CameraPicker::makeSource() {
  if (installedFactory()) return installedFactory()();
  if (drawnWhereNone() && !systemCamera()) return std::make_unique<ImageCameraSource>(drawnScene());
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
  // On a 320 by 480 screen the viewfinder covers y 20 to 380 and leaves 100 points for the
  // buttons, whose centres both lie 50 above the bottom edge.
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
  // The callback holds a QPointer to the viewfinder, so a frame that comes after the view is gone
  // is dropped.
  source_->start([finder = viewfinder_](const Image& frame) {
    if (finder) finder->setImage(frame);
  });
}

void CameraPicker::viewWillDisappear(bool) {
  if (source_) source_->stop();
}

void CameraPicker::takePicture() {
  if (!source_ || shooting_) return;
  // Set before capture because a source such as ImageCameraSource answers inside the call; set
  // afterwards, the flag would stay true and block later shots.
  shooting_ = true;
  std::weak_ptr<ViewController> self = weak_from_this();
  source_->capture([this, self](const Image& shot) {
    // Checked before any member is touched, as the shot may come after the picker is gone. The
    // picker must be held by a shared_ptr, or self counts as expired from the start.
    if (self.expired()) return;
    // Cleared before the handler runs, so the handler may shoot again. A null shot clears it too
    // and leaves the screen ready for another try.
    shooting_ = false;
    if (!shot.isNull() && didFinishPicking) didFinishPicking(shot);
  });
}

void CameraPicker::cancel() {
  if (didCancel) didCancel();
}

}  // namespace ui
