#pragma once
// The "scan" screen: the camera's picture with a dimmed overlay around a square scanning window and a line
// sweeping through it. The first code read inside the window closes the screen and either goes back to the
// web page that asked for it or opens as a web page.
#include <memory>
#include <string>

#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/CameraPicker.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class HVOperationQueue;
class HVQRScanner;

class HVQRCodeComponentView : public HVBaseComponentView {
 public:
  // The scanning window, from the screen: x 40, side W − 80, top T over a reader W wide and H high.
  struct Geometry {
    double width = 0;
    double height = 0;
    double top = 0;
    double side = 0;
  };
  static Geometry geometry();

  explicit HVQRCodeComponentView(const ui::Rect& frame);
  ~HVQRCodeComponentView() override;

  // A screen that hands its result back takes the asking page's id now, before another page can ask.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;

  ui::ImageView* readerView() const { return readerView_; }
  ui::ImageView* scanLine() const { return scanLine_; }
  ui::Label* hintLabel() const { return hintLabel_; }
  // Shown over the window when there is no camera or it failed; hidden otherwise.
  ui::Label* cameraMessage() const { return cameraMessage_; }

 private:
  void loadContentView();
  void setOverlayPickerView(ui::View* reader);
  void startCamera();
  void showCameraMessage();
  void frameArrived(const ui::Image& frame);
  void readerViewDidReadSymbols(const std::string& text);

  std::string asker_;
  ui::ImageView* readerView_ = nullptr;
  ui::ImageView* scanLine_ = nullptr;
  ui::Label* hintLabel_ = nullptr;
  ui::Label* cameraMessage_ = nullptr;
  std::unique_ptr<ui::CameraSource> camera_;
  std::shared_ptr<HVQRScanner> scanner_;
  std::unique_ptr<HVOperationQueue> decoder_;
  bool decoding_ = false;
  bool finished_ = false;
  HVOwner owner_;
};

}  // namespace hv
