#pragma once
// A pixel check of pictures drawn stretched: their ends keep the picture's own pixels.
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "platform/ImageView.h"

namespace hvtest {

// How far a view drawing `picture` stretched strays from the picture's own pixels in its top-left and
// bottom-right corners (each a little less than half the picture): 0 when the picture's ends are drawn as they
// are, large when the whole picture was scaled.
inline int cornerDifference(ui::View& drawn, const ui::Image& picture) {
  const QImage shown = drawn.renderImage(2);
  ui::ImageView own(ui::Rect{0, 0, picture.size().width, picture.size().height});
  own.setImage(picture);
  const QImage expected = own.renderImage(2);
  int worst = 0;
  const auto compare = [&](int sx, int sy, int ex, int ey) {
    const QColor a = shown.pixelColor(sx, sy);
    const QColor b = expected.pixelColor(ex, ey);
    worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                      std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
  };
  for (int y = 0; y < expected.height() / 2 - 1; ++y) {
    for (int x = 0; x < expected.width() / 2 - 1; ++x) {
      compare(x, y, x, y);
      compare(shown.width() - 1 - x, shown.height() - 1 - y, expected.width() - 1 - x, expected.height() - 1 - y);
    }
  }
  return worst;
}

}  // namespace hvtest
