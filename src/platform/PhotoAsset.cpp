/*
 * Decodes picture files into upright, premultiplied images at roughly the size they are shown.
 * decode() does the work for both public sizes: it checks the dimensions against the limits, works
 * out one scale, lets the reader scale and turn, then crops if a square is wanted. Each refusal or
 * failed read gives a null image.
 */
#include "platform/PhotoAsset.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "platform/PhotoLibrary.h"

namespace ui {

namespace {

bool onMainThread() {
  const auto* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Pixels the decoder holds at once: a JPEG decodes scaled down by up to 8 inside the decoder, every other
// format whole before it is scaled.
std::size_t decodeCost(QSize stored, bool jpeg) {
  // Sides round up. A JPEG of 4000 by 3000 counts as 500 * 375 * 4 = 750,000 bytes, any other
  // format of that size as 48,000,000.
  const int divisor = jpeg ? 8 : 1;
  const auto w = static_cast<std::size_t>((stored.width() + divisor - 1) / divisor);
  const auto h = static_cast<std::size_t>((stored.height() + divisor - 1) / divisor);
  return w * h * 4;
}

}  // namespace

PhotoAsset::PhotoAsset(std::filesystem::path file, std::string url) : file_(std::move(file)), url_(std::move(url)) {}

Image PhotoAsset::thumbnail() const { return decode(file_, {kThumbnailPixels, kThumbnailPixels}, true); }

Image PhotoAsset::fullScreenImage() const { return decode(file_, {kFullScreenPixels, kFullScreenPixels}, false); }

Image PhotoAsset::decode(const std::filesystem::path& file, QSize box, bool fillSquare) {
  if (onMainThread()) PhotoLibrary::countMainThreadDecode();
  QImageReader reader(QString::fromStdString(file.string()));
  // The format comes from the file's bytes, so a wrong extension does not matter.
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  const QSize stored = reader.size();
  if (!stored.isValid() || stored.isEmpty()) return {};
  if (stored.width() > kMaxSide || stored.height() > kMaxSide) return {};
  if (decodeCost(stored, reader.format() == "jpeg") > Image::kDecodeBudgetBytes) return {};
  // This bit is set for quarter turns both ways, mirrored or not; those swap width and height on
  // screen.
  const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
  const QSize shown = turned ? stored.transposed() : stored;
  const double fit = std::min(double(box.width()) / shown.width(), double(box.height()) / shown.height());
  const double fill = std::max(double(box.width()) / shown.width(), double(box.height()) / shown.height());
  // For 4000 by 3000, filling 256 gives 341 by 256 and fitting 1280 gives 1280 by 960. The cap at
  // 1 keeps small pictures at their own size.
  const double scale = std::min(1.0, fillSquare ? fill : fit);
  // The reader scales the picture as stored, before it turns it.
  const QSize scaledStored(std::max(1, int(std::lround(stored.width() * scale))),
                           std::max(1, int(std::lround(stored.height() * scale))));
  if (scale < 1.0) reader.setScaledSize(scaledStored);
  QImage pixels = reader.read();
  if (pixels.isNull()) return {};
  if (fillSquare) {
    // The box may be larger than an unenlarged picture: 200 by 100 yields a centred square of 100.
    const int side = std::min({pixels.width(), pixels.height(), box.width()});
    pixels = pixels.copy((pixels.width() - side) / 2, (pixels.height() - side) / 2, side, side);
  }
  return Image(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace ui
