/*
 * Makes colours from numbers, hex text, names, images and skin keys, with the channels given as
 * numbers clamped on the way in. Skin keys go through SkinColours, a cache on the application's
 * thread that an event posted to itself empties on the next turn of the event loop. Other threads
 * go past the cache and read the table directly.
 */
#include "platform/Color.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

#include "core/HVGlobal.h"
#include "core/HVResources.h"
#include "platform/Image.h"

namespace ui {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

// Each channel is brought into 0 to 1 first: fromRGB255(300, 0, 0) arrives with a red of about
// 1.18 and is stored as 1.
Color::Color(double red, double green, double blue, double alpha)
    : color_(QColor::fromRgbF(static_cast<float>(clamp01(red)), static_cast<float>(clamp01(green)),
                              static_cast<float>(clamp01(blue)), static_cast<float>(clamp01(alpha)))) {}

Color Color::fromRGB255(int red, int green, int blue, double alpha) {
  return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

Color Color::fromWhite(double white, double alpha) { return {white, white, white, alpha}; }

Color Color::fromQColor(const QColor& color) {
  Color c;
  // QColor's equality also compares the colour model, so everything is kept as RGB; an HSV red
  // would otherwise differ from red().
  c.color_ = color.toRgb();
  return c;
}

Color Color::fromHVColor(const hv::HVColor& color) { return {color.red, color.green, color.blue, color.alpha}; }

Color Color::fromHexString(std::string_view text) { return fromHVColor(hv::colorWithHexString(text)); }

namespace {

// Every skinned view asks for its colours as it is made: within one turn of the event loop a key's colour is
// read from the table once. The next turn, or another resource folder, reads the table again.
class SkinColours : public QObject {
 public:
  static Color lookup(std::string_view key) {
    auto* app = QCoreApplication::instance();
    // The cache has no lock and lives by the application's event loop, so without an application,
    // or on another thread, the key is read afresh.
    if (!app || QThread::currentThread() != app->thread()) return read(key);
    // The application owns the cache as its child; the QPointer turns null when it is destroyed,
    // and a later application gets a new one.
    static QPointer<SkinColours> shared;
    if (!shared) shared = new SkinColours(app);
    return shared->remembered(key);
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    colours_.clear();
    posted_ = false;
    return true;
  }

 private:
  explicit SkinColours(QObject* parent) : QObject(parent) {}
  static Color read(std::string_view key) { return Color::fromHVColor(hv::HVSkinColorWithKeyWord(key)); }

  Color remembered(std::string_view key) {
    if (const unsigned folder = hv::HVResources::directoryGeneration(); folder != folder_) {
      colours_.clear();
      folder_ = folder;
    }
    if (const auto found = colours_.find(key); found != colours_.end()) return found->second;
    // One event a turn is enough. It is posted before the first colour is stored, so a filled
    // cache has its clearing on the way.
    if (!posted_) {
      posted_ = true;
      QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    return colours_.emplace(std::string(key), read(key)).first->second;
  }

  // With the transparent equal_to below, this lets find take a string_view; a std::string is built
  // only when a key is stored.
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::unordered_map<std::string, Color, Hash, std::equal_to<>> colours_;
  unsigned folder_ = hv::HVResources::directoryGeneration();
  bool posted_ = false;
};

}  // namespace

Color Color::skin(std::string_view key) { return SkinColours::lookup(key); }

std::optional<Color> Color::named(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "clear") return clear();
  const auto qname = QString::fromStdString(lower);
  // Qt would also accept "#ff0000" as a colour name, so hex forms are turned away here and give no
  // colour.
  if (lower.empty() || lower.starts_with('#') || !QColor::isValidColorName(qname)) return std::nullopt;
  return fromQColor(QColor::fromString(qname));
}

Color Color::patternImage(const Image& image) {
  Color c = white();
  c.pattern_ = std::make_shared<const Image>(image);
  return c;
}

Color Color::withAlpha(double alpha) const {
  Color c = *this;
  c.color_.setAlphaF(static_cast<float>(clamp01(alpha)));
  return c;
}

// Patterns compare by pointer: copies of one pattern colour are equal, two made separately from
// the same image are not.
bool operator==(const Color& a, const Color& b) { return a.color_ == b.color_ && a.pattern_ == b.pattern_; }

}  // namespace ui
