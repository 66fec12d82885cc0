/*
 * Decodes pictures into frames within a memory budget, and draws, alters and encodes them. The
 * decoding routes all end in decodeFrames, whose frames animated() wraps in shared, constant Data.
 * An alteration either edits a copy of that Data through modified() or builds a new picture from
 * new pixels, so existing copies never change. Size, drawing, encoding and cropping use the first
 * frame only, while darkened() and duration() go through them all. Questions about opacity and
 * single colour share one cache behind a mutex.
 */
#include "platform/Image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/ImageDecoders.h"
#include "platform/ImageLibrary.h"
#include "platform/RecentlyUsed.h"

namespace ui {

namespace {

// Tiny frames still cost their bookkeeping, so a GIF of a million 1-pixel frames is refused too.
constexpr std::size_t kMinimumFrameCost = 4096;

// Four bytes a pixel, with a floor that a 32 by 32 frame just reaches. The floor limits an
// animation to 16384 frames in the 64 MiB budget. An unknown size also costs the floor, which lets
// decoding start.
std::size_t frameCost(QSize size) {
  if (size.isEmpty()) return kMinimumFrameCost;
  const auto bytes = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
  return std::max(bytes, kMinimumFrameCost);
}

std::vector<Image::Frame> decodeFrames(QImageReader& reader, bool firstOnly = false) {
  std::vector<Image::Frame> frames;
  // Qt takes this limit in megabytes, hence the shift: 64 here. The setter is static, so it holds
  // for every QImageReader in the process.
  reader.setAllocationLimit(static_cast<int>(Image::kDecodeBudgetBytes >> 20));
  std::size_t left = Image::kDecodeBudgetBytes;
  QImage frame;
  // The header's size is checked before any pixel is allocated; the decoded frame once more after.
  while (frameCost(reader.size()) <= left && reader.read(&frame)) {
    const std::size_t cost = frameCost(frame.size());
    // Catches a frame whose header gave no size or a smaller one. The frames already kept are
    // still returned, so a long animation is cut short, not refused.
    if (cost > left) break;
    left -= cost;
    // A missing or zero delay becomes 100 ms, so a frame lasts 0.1 seconds; a delay of 40 gives
    // 0.04.
    const int delay = reader.nextImageDelay();
    // Converted in place where the formats allow: a copy would hold a large picture twice while decoding.
    frames.push_back(
        {std::move(frame).convertToFormat(QImage::Format_ARGB32_Premultiplied), (delay > 0 ? delay : 100) / 1000.0});
    // A format without animation stops after one picture even if it holds several. imageCount() is
    // 0 when the format cannot tell, so only a definite 1 stops here; otherwise the loop runs
    // until read() fails.
    if (firstOnly || !reader.supportsAnimation() || reader.imageCount() == 1) break;
  }
  return frames;
}

// The first frame, decoded no larger than maxPixels.
Image firstFrameFitting(QImageReader& reader, QSize maxPixels) {
  const QSize full = reader.size();
  // With no known size, no limit given or a picture that already fits, it is decoded as it is at
  // scale 1; nothing is ever enlarged.
  if (!full.isValid() || maxPixels.isEmpty() || (full.width() <= maxPixels.width() && full.height() <= maxPixels.height()))
    return Image::animated(decodeFrames(reader, true));
  // A 4000 by 3000 picture limited to 1000 by 1000 becomes 1000 by 750 at scale 0.25, so it still
  // measures 4000 by 3000 points. A very thin one, say 10000 by 1 limited to 100 by 100, would
  // round to no height, hence the minimum of 1.
  const QSize fitted = full.scaled(maxPixels, Qt::KeepAspectRatio).expandedTo({1, 1});
  reader.setScaledSize(fitted);
  return Image::animated(decodeFrames(reader, true), static_cast<double>(fitted.width()) / full.width());
}

}  // namespace

Image::Image(QImage pixels, double scale) {
  if (pixels.isNull()) return;
  auto d = std::make_shared<Data>();
  d->frames.push_back({std::move(pixels), 0});
  // size() divides by the scale, so zero and negative values are replaced by 1.
  d->scale = scale > 0 ? scale : 1.0;
  data_ = std::move(d);
}

// Decodes one tiny PNG and one tiny JPEG so that the decoders are loaded before a real picture
// needs them. The static makes this happen once; later calls cost almost nothing, and a concurrent
// first call waits for it to finish.
void prepareImageDecoders() {
  static const bool warm = [] {
    static const unsigned char kOnePixelPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // Photos are JPEG, whose decoder is a plugin of its own.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "JPEG");
    return !Image::fromData({reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng}).isNull() &&
           !Image::fromData({jpeg.constData(), static_cast<std::size_t>(jpeg.size())}).isNull();
  }();
  (void)warm;
}

Image Image::named(std::string_view name) { return ImageLibrary::shared().imageNamed(name); }

Image Image::fromData(std::string_view bytes, double scale) {
  QByteArray array(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&array);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return animated(decodeFrames(reader), scale);
}

Image Image::firstFrameFromData(std::string_view bytes, double scale) {
  // Wraps the caller's bytes without copying them; they need to live only until this returns, as
  // decoding is complete by then.
  QByteArray array = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&array);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return animated(decodeFrames(reader, true), scale);
}

Image Image::firstFrameFittingFromData(std::string_view bytes, QSize maxPixels) {
  QByteArray array = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&array);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return firstFrameFitting(reader, maxPixels);
}

Image firstFrameFittingFromFile(const std::filesystem::path& path, QSize maxPixels) {
  // Given the file itself: given its name, the reader would try other names with image suffixes when it is missing.
  QFile file(QString::fromStdString(path.string()));
  // A file that does not open gives a null image, like one that does not decode.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&file);
  return firstFrameFitting(reader, maxPixels);
}

Image Image::fromFile(const std::string& path, double scale) {
  QImageReader reader(QString::fromStdString(path));
  return animated(decodeFrames(reader), scale);
}

Image Image::animated(std::vector<Frame> frames, double scale) {
  // No frames means no Data at all, so a picture with Data has a front frame for pixels() to
  // return.
  if (frames.empty()) return {};
  auto d = std::make_shared<Data>();
  d->frames = std::move(frames);
  d->scale = scale > 0 ? scale : 1.0;
  return Image(std::shared_ptr<const Data>(std::move(d)));
}

Size Image::size() const {
  if (isNull()) return {};
  return {pixels().width() / scale(), pixels().height() / scale()};
}

const QImage& Image::pixels() const {
  // The result is a reference, so a null picture needs an empty one that outlives the call.
  static const QImage none;
  return isNull() ? none : data_->frames.front().pixels;
}

const std::vector<Image::Frame>& Image::frames() const {
  static const std::vector<Frame> none;
  return data_ ? data_->frames : none;
}

// Not a test for animation: a decoded still carries its one frame's delay too, while one built
// from pixels gives 0.
double Image::duration() const {
  double total = 0;
  for (const auto& f : frames()) total += f.duration;
  return total;
}

const std::string& Image::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

// Copying Data is cheap, because QImage shares its pixels until they are written. The result has
// Data of its own, so it compares unequal to the original even if nothing changed.
Image Image::modified(const std::function<void(Data&)>& change) const {
  if (isNull()) return *this;
  auto d = std::make_shared<Data>(*data_);
  change(*d);
  return Image(std::shared_ptr<const Data>(std::move(d)));
}

Image Image::withScale(double scale) const {
  return modified([scale](Data& d) { d.scale = scale > 0 ? scale : 1.0; });
}

Image Image::resizable(const EdgeInsets& caps) const {
  return modified([caps](Data& d) { d.caps = caps; });
}

Image Image::stretchable(double leftCap, double topCap) const {
  // The phone platform's rule: the right cap is the width less the left cap and one point.
  const Size s = size();
  // A picture 21 points wide with a left cap of 10 gets a right cap of 10, leaving one point to
  // stretch. A cap of 0 leaves both sides of that axis at 0, so the whole of it stretches.
  return resizable({topCap, leftCap, topCap > 0 ? s.height - topCap - 1 : 0, leftCap > 0 ? s.width - leftCap - 1 : 0});
}

Image Image::withName(std::string name) const {
  return modified([&name](Data& d) { d.name = std::move(name); });
}

Image Image::darkened(double fraction) const {
  return modified([fraction](Data& d) {
    for (Frame& f : d.frames) {
      // This may still share pixels with the original; painting detaches it, so the source picture
      // stays as it was.
      QImage pixels = f.pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&pixels);
      // SourceAtop keeps the alpha already there, so black lands only where there is paint. A
      // fraction of 0.5 gives it an alpha of 128.
      painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      painter.fillRect(pixels.rect(), QColor(0, 0, 0, static_cast<int>(std::lround(fraction * 255))));
      painter.end();
      f.pixels = std::move(pixels);
    }
  });
}

Image Image::frameImage(std::size_t index) const {
  if (index >= frames().size()) return {};
  // Scale and name carry over; the caps do not.
  return Image(frames()[index].pixels, scale()).withName(name());
}

namespace {

// What a picture's pixels are as a whole: read once per pixel data, for every view drawing it.
struct PixelsRead {
  bool opaque = false;
  std::optional<QColor> oneColour;
};

// Only small pictures (tiles, stretched backgrounds, icons) are read: a larger one with an alpha channel is taken
// as see-through, and none is of one colour.
constexpr qsizetype kScanPixels = 64 * 64;

// Needs at least one pixel, since row 0 is read before the loop.
PixelsRead readPixels(const QImage& px) {
  // Read by rows in one 32-bit format: a call a pixel cost a solid tile's every drawing tens of microseconds.
  const QImage rows = px.depth() == 32 ? px : px.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool alpha = px.hasAlphaChannel();
  const QRgb first = reinterpret_cast<const QRgb*>(rows.constScanLine(0))[0];
  bool same = true;
  bool opaque = true;
  // Stops after the row in which both answers have become no.
  for (int y = 0; y < rows.height() && (same || opaque); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
    for (int x = 0; x < rows.width(); ++x) {
      same = same && row[x] == first;
      // Without an alpha channel the top byte means nothing, so it is not looked at.
      opaque = opaque && (!alpha || qAlpha(row[x]) == 255);
    }
  }
  // The colour comes from pixelColor, not from the raw value, which may be premultiplied by its
  // alpha.
  return {.opaque = opaque, .oneColour = same ? std::optional<QColor>(px.pixelColor(0, 0)) : std::nullopt};
}

PixelsRead pixelsRead(const QImage& px) {
  // A 64 by 64 picture is still read; anything larger is answered here, without the lock.
  if (qsizetype(px.width()) * px.height() > kScanPixels) return {.opaque = !px.hasAlphaChannel(), .oneColour = {}};
  static std::mutex mutex;
  static RecentlyUsed<qint64, PixelsRead> read{{.bytes = SIZE_MAX, .entries = 2048},
                                               [](const PixelsRead&) { return std::size_t{0}; }};
  const std::lock_guard lock(mutex);
  // Qt changes the cache key when an image's pixels change, so an entry cannot go stale.
  if (const PixelsRead* found = read.find(px.cacheKey())) return *found;
  const PixelsRead measured = readPixels(px);
  read.put(px.cacheKey(), measured);
  return measured;
}

}  // namespace

bool Image::isOpaque() const { return !isNull() && !isAnimated() && pixelsRead(pixels()).opaque; }

std::optional<QColor> Image::oneColour() const {
  return isNull() || isAnimated() ? std::nullopt : pixelsRead(pixels()).oneColour;
}

void Image::draw(QPainter& painter, const Rect& rect) const {
  if (isNull() || rect.isEmpty()) return;
  const QImage& px = pixels();
  const EdgeInsets c = capInsets();
  // The colour is looked up only when the picture is enlarged: a solid 8 by 8 tile in a 100 by 100
  // rectangle is filled, in an 8 by 8 one it is drawn as an image.
  if (c == EdgeInsets{}) {
    // Filling costs a fraction of smoothly stretching a tile over a screen-sized background.
    const auto colour = rect.width() * rect.height() > px.width() * px.height() ? oneColour() : std::nullopt;
    if (colour) {
      painter.fillRect(rect.toQt(), *colour);
    } else {
      painter.drawImage(rect.toQt(), px);
    }
    return;
  }
  // Nine patches: corners keep their size, edges stretch along one axis, the middle along both.
  const double s = scale();
  // Source edges are in pixels, so caps are multiplied by the scale; destination edges are in
  // points. At scale 2, a picture 42 pixels wide with side caps of 10 is cut at 0, 20, 22 and 42;
  // drawn 100 points wide from 0, those land on 0, 10, 90 and 100.
  const double srcX[4] = {0, c.left * s, px.width() - c.right * s, static_cast<double>(px.width())};
  const double srcY[4] = {0, c.top * s, px.height() - c.bottom * s, static_cast<double>(px.height())};
  const double dstX[4] = {rect.x(), rect.x() + c.left, rect.maxX() - c.right, rect.maxX()};
  const double dstY[4] = {rect.y(), rect.y() + c.top, rect.maxY() - c.bottom, rect.maxY()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const QRectF src(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
      const QRectF dst(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
      // A rectangle smaller than its caps gives a middle of negative size, which is skipped; the
      // corners then overlap.
      if (src.width() > 0 && src.height() > 0 && dst.width() > 0 && dst.height() > 0) painter.drawImage(dst, px, src);
    }
  }
}

namespace {
std::string encode(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes.toStdString();
}
}  // namespace

std::string Image::pngData() const { return isNull() ? std::string() : encode(pixels(), "PNG", -1); }

std::string Image::jpegData(double quality) const {
  if (isNull()) return {};
  // Adding a half rounds to the nearest percent: 0.856 gives 86. Values outside 0 to 1 are clamped
  // first.
  const int percent = static_cast<int>(std::clamp(quality, 0.0, 1.0) * 100 + 0.5);
  if (!pixels().hasAlphaChannel()) return encode(pixels(), "JPEG", percent);
  // JPEG has no alpha: transparent parts become white, as on the phone. Drawn pixel for pixel, whatever the
  // picture's scale.
  QImage flat(pixels().size(), QImage::Format_RGB32);
  // With differing ratios, a picture at ratio 2 would cover only a quarter of the white image.
  flat.setDevicePixelRatio(pixels().devicePixelRatio());
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, pixels());
  painter.end();
  return encode(flat, "JPEG", percent);
}

Size Image::pixelSize() const { return {static_cast<double>(pixels().width()), static_cast<double>(pixels().height())}; }

Image Image::redrawnToMaxWidth(double maxWidth) const {
  if (isNull() || maxWidth <= 0) return {};
  const Size points = size();
  // Widths are compared in points: 400 by 200 with a limit of 300 becomes 300 by 150 pixels. As
  // the result has scale 1, a picture 400 pixels wide at scale 2 comes out 200 pixels wide under
  // the same limit.
  const double factor = std::min(1.0, maxWidth / points.width);
  const QSize target(std::max(1, static_cast<int>(std::lround(points.width * factor))),
                     std::max(1, static_cast<int>(std::lround(points.height * factor))));
  return Image(pixels().scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 1.0).withName(name());
}

Image Image::cropped(const Rect& area) const {
  if (isNull()) return {};
  // Clamped because QImage::copy would pad the part outside the picture. An area of 50 by 50 at
  // (80, 80) in a 100 by 100 picture leaves 20 by 20.
  const QRect clamped = area.toQt().toRect().intersected(pixels().rect());
  if (clamped.isEmpty()) return {};
  return Image(pixels().copy(clamped), scale());
}

}  // namespace ui
