#include "platform/SizedPicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/PaintBands.h"
#include "platform/RecentlyUsed.h"

namespace ui {
namespace {

// Device rows a band: a picture's row goes to the engine as up to three spans (antialiased edges).
constexpr int kRows = 16;

// Device pixels a point, across and down: the painter's scale, which a widget's painter does not report as its
// device's pixel ratio when it draws into a picture of another ratio.
QSizeF pixelScale(const QPainter& painter) {
  const QTransform device = painter.deviceTransform();
  if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) return {device.m11(), device.m22()};
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  return {ratio, ratio};
}

// Points map to pixels by a scale and a shift: a picture at the device's pixels can go on their grid.
bool onGrid(const QPainter& painter) {
  const QTransform device = painter.deviceTransform();
  return device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
}

// The corner on the device's pixel grid, where a copy drawn there is a copy of rows and not a resampling.
QPointF onPixels(const QPainter& painter, QPointF corner) {
  if (!onGrid(painter)) return corner;
  const QTransform device = painter.deviceTransform();
  const QPointF pixel = device.map(corner);
  return {(std::round(pixel.x()) - device.dx()) / device.m11(), (std::round(pixel.y()) - device.dy()) / device.m22()};
}

// `part` of `image`, at the device's pixels, with the image's corner on the pixel nearest to `corner`: the
// painter's scale is set aside, so the engine copies rows and does not resample, however far between pixels the
// corner moved.
void copyRows(QPainter& painter, const QImage& image, QPointF corner, const QRect& part) {
  const QPointF pixel = painter.deviceTransform().map(corner);
  const QPoint at(static_cast<int>(std::lround(pixel.x())), static_cast<int>(std::lround(pixel.y())));
  painter.save();
  drawInDevicePixels(painter);
  for (int y = part.top(); y <= part.bottom(); y += kGridCopyRows) {
    const QRect band(part.left(), y, part.width(), std::min(kGridCopyRows, part.bottom() + 1 - y));
    painter.drawImage(at + band.topLeft(), image, band);
  }
  painter.restore();
}

// The smallest rectangle holding every pixel that is not fully transparent; the whole image when it has no alpha.
QRect paintedPart(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.rect();
  const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int width = pixels.width();
  const int height = pixels.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(row[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Measured once per picture for every view: a screen opened again, with new views showing the same icons, reads
// none of their pixels again.
QRect sharedPaintedPart(const QImage& image) {
  static RecentlyUsed<qint64, QRect> parts{{.bytes = SIZE_MAX, .entries = 2048},
                                           [](const QRect&) { return std::size_t{0}; }};
  if (const QRect* found = parts.find(image.cacheKey())) return *found;
  const QRect part = paintedPart(image);
  parts.put(image.cacheKey(), part);
  return part;
}

QImage copyOf(const QPainter& painter, const Image& picture, Size shown, QSize pixels) {
  QImage copy(pixels, QImage::Format_ARGB32_Premultiplied);
  copy.fill(Qt::transparent);
  QPainter drawing(&copy);
  drawing.setRenderHints(painter.renderHints());
  const QSizeF scale = pixelScale(painter);
  drawing.scale(scale.width(), scale.height());
  const Rect whole{{0, 0}, shown};
  paintClippedInBands(drawing, whole.toQt(), kRows, [&] { picture.draw(drawing, whole); });
  return copy;
}

// Copies by picture and shown pixels, for every view: a page opened again, or a reused row showing a picture it
// showed before, copies rows at once instead of resampling the picture. A picture drawn once is only noted;
// its second drawing, by any view, makes the copy. The least recently used go first past the byte limit.
class SharedCopies {
 public:
  struct Key {
    qint64 pixels;  // the picture's pixel data, as Qt names it
    EdgeInsets insets;
    QSize shown;
    QSizeF scale;
    bool operator==(const Key&) const = default;
  };
  static Key keyOf(const Image& picture, QSize shown, QSizeF scale) {
    return {picture.pixels().cacheKey(), picture.capInsets(), shown, scale};
  }

  static SharedCopies& shared() {
    static SharedCopies copies;
    return copies;
  }

  // The copy made for the key, or a null image; `seen` tells whether the key was drawn before, and notes it.
  QImage find(const Key& key, bool& seen) {
    const QImage* found = copies_.find(key);
    seen = found != nullptr;
    if (!seen) copies_.put(key, QImage());
    return found ? *found : QImage();
  }

  void store(const Key& key, const QImage& copy) { copies_.put(key, copy); }
  void clear() { copies_.clear(); }
  std::size_t bytes() const { return copies_.bytes(); }

 private:
  static constexpr std::size_t kLimitEntries = 512;

  struct Hash {
    std::size_t operator()(const Key& key) const {
      return qHashMulti(0, key.pixels, key.shown.width(), key.shown.height(), key.scale.width(), key.scale.height());
    }
  };

  RecentlyUsed<Key, QImage, Hash> copies_{
      {.bytes = SizedPicture::kSharedCopiesLimitBytes, .entries = kLimitEntries},
      [](const QImage& copy) { return static_cast<std::size_t>(copy.sizeInBytes()); }};
};

}  // namespace

void SizedPicture::forgetSharedCopies() { SharedCopies::shared().clear(); }

std::size_t SizedPicture::sharedCopiesBytes() { return SharedCopies::shared().bytes(); }

void SizedPicture::draw(QPainter& painter, const Image& picture, const Rect& target) {
  if (picture.isNull() || target.isEmpty()) return;
  const QSizeF scale = pixelScale(painter);
  const QSize pixels(static_cast<int>(std::ceil(target.width() * scale.width())),
                     static_cast<int>(std::ceil(target.height() * scale.height())));
  const QSize own = picture.pixels().size();
  // A tile of one opaque colour stretched goes straight in as a background fill does: no bands, no copy.
  if (pixels.width() > own.width() || pixels.height() > own.height()) {
    if (const auto colour = picture.oneColour(); colour && colour->alpha() == 255) {
      painter.fillRect(target.toQt(), *colour);
      return;
    }
  }
  const bool stretched = picture.capInsets() != EdgeInsets{};
  if (!stretched && (own == pixels || pixels.width() > own.width() || pixels.height() > own.height())) {
    copy_ = QImage();
    copiedFrom_ = Image();
    // At its own pixels it is copied on the grid, where a moving picture between pixels is resampled.
    if (own == pixels && onGrid(painter)) {
      // Only the painted part: a heart's transparent margin would be blended for nothing, frame after frame.
      if (!(measured_ == picture)) {
        measured_ = picture;
        painted_ = sharedPaintedPart(picture.pixels());
      }
      copyRows(painter, picture.pixels(), target.origin.toQt(), painted_);
    } else {
      paintClippedInBands(painter, target.toQt(), kRows, [&] { picture.draw(painter, target); });
    }
    return;
  }
  if (!(copiedFrom_ == picture) || shownPixels_ != pixels || copyScale_ != scale) {
    copiedFrom_ = picture;
    shownPixels_ = pixels;
    copyScale_ = scale;
    bool seen = false;
    copy_ = SharedCopies::shared().find(SharedCopies::keyOf(picture, pixels, scale), seen);
    if (copy_.isNull() && !seen) {
      // Drawn once (a row flung past) it is not worth a copy: straight, onto the grid the copy would take.
      const Rect placed{Point::fromQt(onPixels(painter, target.origin.toQt())), target.size};
      paintClippedInBands(painter, placed.toQt(), kRows, [&] { picture.draw(painter, placed); });
      return;
    }
  }
  if (copy_.isNull()) {
    copy_ = copyOf(painter, picture, target.size, pixels);
    SharedCopies::shared().store(SharedCopies::keyOf(picture, pixels, scale), copy_);
  }
  if (onGrid(painter)) {
    copyRows(painter, copy_, target.origin.toQt(), copy_.rect());
    return;
  }
  for (int y = 0; y < pixels.height(); y += kRows) {
    const int h = std::min(kRows, pixels.height() - y);
    painter.drawImage(
        QRectF(target.x(), target.y() + y / scale.height(), pixels.width() / scale.width(), h / scale.height()), copy_,
        QRectF(0, y, pixels.width(), h));
  }
}

}  // namespace ui
