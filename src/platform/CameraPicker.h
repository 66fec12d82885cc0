#pragma once
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/ViewController.h"

namespace ui {

// One camera: frames for the viewfinder and a still shot, both answered on the main thread.
class CameraSource {
 public:
  virtual ~CameraSource() = default;
  // Each new viewfinder frame goes to the callback until stop.
  virtual void start(std::function<void(const Image&)> frame) = 0;
  virtual void stop() = 0;
  // The shot, or a null image when none could be taken.
  virtual void capture(std::function<void(const Image&)> done) = 0;

  // Called on the main thread when the camera stops working (unplugged, refused, busy).
  std::function<void()> didFail;
};

// A camera that shows and shoots one picture: what tests and the demo install where no camera is.
class ImageCameraSource : public CameraSource {
 public:
  explicit ImageCameraSource(Image picture) : picture_(std::move(picture)) {}
  void start(std::function<void(const Image&)> frame) override;
  void stop() override {}
  void capture(std::function<void(const Image&)> done) override;

 private:
  Image picture_;
};

// The camera screen: a viewfinder over black, a shutter and a cancel button. The shot or the cancel goes to
// its callbacks; whoever presented it dismisses it.
class CameraPicker : public ViewController {
 public:
  using SourceFactory = std::function<std::unique_ptr<CameraSource>()>;

  // Whether a camera can be had: the installed source, else the system's video inputs, asked once on first
  // use (the query is slow without a sound server).
  static bool isCameraAvailable();
  // Replaces the system's cameras (tests, the demo); an empty factory goes back to them.
  static void setSourceFactory(SourceFactory factory);
  // Where no camera can be had, the picker films a drawn scene instead of staying shut: the client asks for it
  // at launch. A scanner, which needs what lies in front of a lens, still finds no camera.
  static void setDrawnWhereNone(bool drawn);
  // Whether the picker can open: a camera can be had, or the drawn scene stands in for one.
  static bool canOpen();
  // The installed source, else the system's first camera, else the drawn scene when it stands in.
  static std::unique_ptr<CameraSource> makeSource();

  std::function<void(const Image&)> didFinishPicking;
  std::function<void()> didCancel;

  ~CameraPicker() override;
  void loadView() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void takePicture();
  void cancel();
  ImageView* viewfinder() const { return viewfinder_; }

 private:
  std::unique_ptr<CameraSource> source_;
  QPointer<ImageView> viewfinder_;
  bool shooting_ = false;
};

}  // namespace ui
