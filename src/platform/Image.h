#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace ui {

// How much of a remote picture a load keeps: no wider than the screen's pixels, or all of it (to zoom or save).
enum class ImageDetail { Screen, Full };

// An immutable picture in points: pixels, a scale (pixels per point), optional stretch caps and, for an
// animated picture, its frames with their durations. Copies share the pixels.
class Image {
 public:
  struct Frame {
    QImage pixels;
    double duration = 0;  // seconds
  };

  // Decoded pixels one picture may take over all its frames: an animation keeps the frames that fit, a
  // single frame larger than this does not decode.
  static constexpr std::size_t kDecodeBudgetBytes = 64u << 20;

  Image() = default;
  explicit Image(QImage pixels, double scale = 1.0);
  // A picture from the app's resources by file name, with or without its extension; a visible placeholder
  // when there is none (see ImageLibrary).
  static Image named(std::string_view name);
  // Still or animated (GIF) picture from encoded bytes, within the decode budget; a null image when they do not
  // decode.
  static Image fromData(std::string_view bytes, double scale = 1.0);
  // The first frame only, still: the other frames of an animation are never decoded.
  static Image firstFrameFromData(std::string_view bytes, double scale = 1.0);
  // The first frame, decoded no larger than maxPixels: a larger picture keeps its proportions and its size in
  // points, with fewer pixels to each point.
  static Image firstFrameFittingFromData(std::string_view bytes, QSize maxPixels);
  static Image fromFile(const std::string& path, double scale = 1.0);
  static Image animated(std::vector<Frame> frames, double scale = 1.0);

  bool isNull() const { return !data_ || data_->frames.empty(); }
  Size size() const;
  double scale() const { return data_ ? data_->scale : 1.0; }
  const QImage& pixels() const;  // the first frame
  const std::vector<Frame>& frames() const;
  bool isAnimated() const { return frames().size() > 1; }
  double duration() const;
  EdgeInsets capInsets() const { return data_ ? data_->caps : EdgeInsets{}; }
  const std::string& name() const;

  Image withScale(double scale) const;
  // Stretches only the middle between the caps when drawn larger than its size.
  Image resizable(const EdgeInsets& caps) const;
  Image stretchable(double leftCap, double topCap) const;
  Image withName(std::string name) const;
  // Each frame darkened by the fraction given where it has paint; where it is see-through it stays so.
  Image darkened(double fraction) const;
  // Frame i of an animated picture as a still picture with the same scale.
  Image frameImage(std::size_t index) const;

  // Every pixel of a still picture fully opaque; a picture larger than an icon with an alpha channel is not read
  // and counts as see-through.
  bool isOpaque() const;
  // The colour of every pixel of a small still picture, when they are all one.
  std::optional<QColor> oneColour() const;

  void draw(QPainter& painter, const Rect& rect) const;
  std::string pngData() const;
  // JPEG bytes at a quality from 0 to 1; empty for a null image.
  std::string jpegData(double quality) const;
  Size pixelSize() const;
  // Redrawn at scale 1 no wider than maxWidth (keeping the proportions); a narrower picture keeps its width.
  Image redrawnToMaxWidth(double maxWidth) const;
  // The pixels inside a rectangle of pixels, clamped to the picture; null when nothing is left.
  Image cropped(const Rect& pixels) const;

  friend bool operator==(const Image& a, const Image& b) { return a.data_ == b.data_; }

 private:
  struct Data {
    std::vector<Frame> frames;
    double scale = 1.0;
    EdgeInsets caps;
    std::string name;
  };
  explicit Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  Image modified(const std::function<void(Data&)>& change) const;
  std::shared_ptr<const Data> data_;
};

}  // namespace ui
