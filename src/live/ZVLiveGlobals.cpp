/*
 * Gives the live screens their shared helpers: skin colours from a cached JSON table, sizes that
 * follow the screen width, share links, local time texts and a blurred copy of an image. The blur
 * pads the picture with a transparent border and runs three box passes in each direction over
 * float channels. Two buffers change places after every pass, so the newest result is always in
 * the first.
 */
#include "live/ZVLiveGlobals.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <vector>
#include <filesystem>
#include <optional>

#include "api/live/ZVGlobal.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"
#include "platform/Screen.h"

namespace hv {

namespace {

// Read once a resource folder: every bubble, row and heart asks for its colours.
const std::optional<boost::json::value>& zvSkinTable() {
  // The table is read again when the resource folder changes, and also while no table has been
  // obtained, so a failed read is tried again on the next call.
  static std::filesystem::path readFrom;
  static std::optional<boost::json::value> table;
  if (const auto folder = HVResources::directory(); folder != readFrom || !table) {
    table = HVResources::readJson("ZVSkinColor.json");
    readFrom = folder;
  }
  return table;
}

// Box widths whose three passes together blur as a Gaussian of that deviation does.
std::array<int, 3> zvBoxWidths(double sigma) {
  const int n = 3;
  // Widths are kept odd so that each box has a middle pixel. For a deviation of 2 the root is
  // about 4.1, cut to 4 and lowered to 3; the next value rounds to 2, which gives widths 3, 3 and
  // 5.
  int lower = static_cast<int>(std::floor(std::sqrt(12 * sigma * sigma / n + 1)));
  if (lower % 2 == 0) --lower;
  const double wider = std::round((12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4));
  std::array<int, 3> widths{};
  for (int i = 0; i < n; ++i) widths[i] = i < wider ? lower : lower + 2;
  return widths;
}

// One box pass along rows (step 1) or columns (step the row length) of premultiplied channels; beyond the
// canvas is transparent.
void zvBoxPass(std::vector<float>& channels, std::vector<float>& out, int lines, int length, std::size_t lineStep,
               std::size_t step, int radius) {
  const float scale = 1.0F / static_cast<float>(2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    const std::size_t base = static_cast<std::size_t>(line) * lineStep;
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      // Fills the window for the first pixel. After that each step adds the pixel entering and
      // drops the one leaving, so the cost does not grow with the radius. The divisor stays the
      // full box width at the edges, which makes them fade out.
      for (int at = 0; at <= std::min(radius, length - 1); ++at) sum += channels[(base + at * step) * 4 + c];
      for (int at = 0; at < length; ++at) {
        out[(base + at * step) * 4 + c] = sum * scale;
        if (at + radius + 1 < length) sum += channels[(base + (at + radius + 1) * step) * 4 + c];
        if (at - radius >= 0) sum -= channels[(base + (at - radius) * step) * 4 + c];
      }
    }
  }
  // Leaves the result in channels for the next pass; both buffers must therefore have the same
  // size.
  channels.swap(out);
}

}  // namespace

ui::Image blurryImage(const ui::Image& image, double radius) {
  if (image.isNull()) return {};
  // Goes through a low-quality JPEG first and falls back to the given image if that cannot be
  // decoded.
  const auto coarse = ui::Image::fromData(image.jpegData(0.3), image.scale());
  const QImage source = (coarse.isNull() ? image : coarse).pixels().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  // Room for the blur to spread past the old edges: a radius of 2 adds 6 pixels on each side, so
  // 100 by 100 becomes 112 by 112. A negative radius adds none.
  const int spread = static_cast<int>(std::ceil(3 * std::max(radius, 0.0)));
  const int width = source.width() + 2 * spread, height = source.height() + 2 * spread;
  std::vector<float> channels(static_cast<std::size_t>(width) * height * 4, 0.0F), spare(channels.size());
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = source.constScanLine(y);
    auto* into = &channels[(static_cast<std::size_t>(y + spread) * width + spread) * 4];
    for (int x = 0; x < source.width() * 4; ++x) into[x] = row[x];
  }
  if (radius > 0) {
    for (const int box : zvBoxWidths(radius)) {
      // The first call runs along rows, the second down columns with the two steps exchanged.
      zvBoxPass(channels, spare, height, width, width, 1, box / 2);
      zvBoxPass(channels, spare, width, height, 1, width, box / 2);
    }
  }
  QImage blurred(width, height, QImage::Format_RGBA8888_Premultiplied);
  for (int y = 0; y < height; ++y) {
    auto* row = blurred.scanLine(y);
    const auto* from = &channels[static_cast<std::size_t>(y) * width * 4];
    // Rounds and clamps, since the running float sums can drift slightly outside the byte range.
    for (int x = 0; x < width * 4; ++x) row[x] = static_cast<uchar>(std::clamp(std::lround(from[x]), 0L, 255L));
  }
  return ui::Image(blurred.convertToFormat(QImage::Format_ARGB32_Premultiplied), image.scale());
}

ui::Color ZVSkinColorWithKeyWord(std::string_view key) {
  const auto& table = zvSkinTable();
  const auto* value = table ? hv_getObjectForKey(*table, key) : nullptr;
  // A missing table, a missing key and a value that is not a string all end in the same fallback
  // colour, not an error.
  if (!value || !value->is_string()) return ui::Color::fromHVColor(colorWithHexString(""));
  return ui::Color::fromHVColor(colorWithHexString(value->get_string()));
}

double ZVScreenWidth() { return ui::Screen::main().bounds().width(); }

// Only a width of exactly 320 counts as narrow: ZVFontSize(12, 14) gives 12 there and 14 on a 375
// wide screen.
double ZVFontSize(double narrow, double wide) { return ZVScreenWidth() == 320 ? narrow : wide; }

// Joins with "&" when the page already has a query, so "p?a=1" becomes "p?a=1&forumKey=...". The
// key is URL-encoded to keep its characters from breaking the query, and a missing key leaves the
// value empty.
std::string ZVShareUrlWithForumKey(const std::string& page) {
  const auto key = ZVForumKey().value_or("");
  return page + (page.find('?') == std::string::npos ? "?" : "&") + "forumKey=" +
         stringByURLEncodingStringParameter(key);
}

std::string ZVLocalTimeText(std::int64_t seconds, const char* format) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  char text[64];
  // strftime returns 0 when the text does not fit the buffer, so the result is then empty, as it
  // is for a time that cannot be converted.
  const auto length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace hv
