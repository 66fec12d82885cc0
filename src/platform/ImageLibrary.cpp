/*
 * Finds shipped pictures by name, reading a file on first use and answering from memory
 * afterwards. Public lookups reduce the name to its base, refuse paths, then go through
 * cachedOrLoaded under mutex_. The cache also holds placeholders, so the sets of missing and
 * absent names decide whether an entry is a real picture.
 */
#include "platform/ImageLibrary.h"

#include "core/HVResources.h"

#include <QPainter>
#include <QSvgRenderer>

namespace ui {

namespace {

constexpr double kScale = 2.0;

// The SVG's default size is taken as points: 24 by 24 is drawn into 48 by 48 pixels and still
// measures 24 by 24 points.
Image renderSvg(const std::filesystem::path& file) {
  QSvgRenderer renderer(QString::fromStdString(file.string()));
  if (!renderer.isValid()) return {};
  const QSize points = renderer.defaultSize();
  QImage pixels(points * kScale, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  QPainter painter(&pixels);
  renderer.render(&painter);
  painter.end();
  return Image(pixels, kScale);
}

}  // namespace

ImageLibrary& ImageLibrary::shared() {
  static ImageLibrary library(hv::HVResources::directory() / "images");
  return library;
}

ImageLibrary::ImageLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ImageLibrary::baseName(std::string_view name) {
  std::string base(name);
  for (const std::string_view ext : {".png", ".jpg", ".gif", ".svg"}) {
    while (base.size() > ext.size() && base.ends_with(ext)) base.erase(base.size() - ext.size());
  }
  if (base.ends_with("@2x")) base.erase(base.size() - 3);
  return base;
}

Image ImageLibrary::load(const std::string& base) const {
  // The first file that exists decides, with the sharper one tried first. A picture 48 pixels wide
  // counts as 24 points from "@2x.png" but 48 from the others.
  for (const char* ext : {"@2x.png", ".png", ".gif", ".jpg"}) {
    const auto file = folder_ / (base + ext);
    if (std::filesystem::exists(file)) {
      return Image::fromFile(file.string(), std::string_view(ext).starts_with("@2x") ? kScale : 1.0);
    }
  }
  const auto svg = folder_ / (base + ".svg");
  return std::filesystem::exists(svg) ? renderSvg(svg) : Image{};
}

bool ImageLibrary::isPlainName(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

Image ImageLibrary::imageNamed(std::string_view name) {
  const std::string base = baseName(name);
  // The raw name is checked, not the base, and before the folder is touched.
  if (base.empty() || !isPlainName(name)) return {};
  std::lock_guard lock(mutex_);
  if (const Image* image = cachedOrLoaded(base)) return *image;
  missing_.insert(base);
  // On a repeated request emplace keeps the existing entry, so the first placeholder is returned.
  return cache_.emplace(base, placeholder().withName(base)).first->second;
}

bool ImageLibrary::hasImageNamed(std::string_view name) {
  const std::string base = baseName(name);
  if (base.empty() || !isPlainName(name)) return false;
  std::lock_guard lock(mutex_);
  return cachedOrLoaded(base) != nullptr;
}

// Decoding a shipped picture (an SVG above all) costs far more than the lookup, so each name is read once; a
// name found absent stays absent, as the shipped folder does not change while the app runs.
const Image* ImageLibrary::cachedOrLoaded(const std::string& base) {
  // Must come before the cache lookup: imageNamed stores its placeholder there, and hasImageNamed
  // would otherwise report it as a real picture.
  if (missing_.contains(base) || absent_.contains(base)) return nullptr;
  if (auto it = cache_.find(base); it != cache_.end()) return &it->second;
  Image image = load(base);
  if (image.isNull()) {
    absent_.insert(base);
    return nullptr;
  }
  // The pointer outlives later insertions, since map entries do not move.
  return &cache_.emplace(base, image.withName(base)).first->second;
}

std::set<std::string> ImageLibrary::missingNames() const {
  std::lock_guard lock(mutex_);
  return missing_;
}

Image ImageLibrary::placeholder(Size size) {
  QImage pixels(QSize(static_cast<int>(size.width * kScale), static_cast<int>(size.height * kScale)),
                QImage::Format_ARGB32_Premultiplied);
  pixels.fill(QColor(255, 0, 255, 90));
  QPainter painter(&pixels);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(200, 0, 200), kScale));
  // Inset by half the pen so the outline is not clipped: 24 points are 48 pixels, the box runs
  // from 1 to 47, and its 2-pixel line covers 0 to 48.
  const QRectF box(kScale / 2, kScale / 2, pixels.width() - kScale, pixels.height() - kScale);
  painter.drawRect(box);
  painter.drawLine(box.topLeft(), box.bottomRight());
  painter.drawLine(box.topRight(), box.bottomLeft());
  painter.end();
  return Image(pixels, kScale);
}

}  // namespace ui
