#pragma once
// A picture drawn the same way frame after frame. Scaled or stretched, the raster engine resamples it each
// frame and hands the rows to its threads; a copy kept at the shown pixels, drawn on the device's pixel grid (at
// most half a pixel off), is a plain copy of rows. The copy is made when the picture is drawn a second time at
// the same pixels, by this view or another, and is shared: the first drawing goes straight onto the same grid.
// Every drawing goes in bands the engine keeps to itself.
#include <QImage>
#include <QSizeF>
#include <cstddef>

#include "platform/Geometry.h"
#include "platform/Image.h"

class QPainter;

namespace ui {

class SizedPicture {
 public:
  // Stretchable pictures, and pictures shown smaller than their pixels, go through the copy; a picture shown at
  // its pixels or larger (zooming: the copy would grow with the zoom) is drawn straight.
  void draw(QPainter& painter, const Image& picture, const Rect& target);

  // On memory warnings: the copies no view holds go.
  static void forgetSharedCopies();
  // What the shared copies hold, bounded by kSharedCopiesLimitBytes.
  static std::size_t sharedCopiesBytes();
  static constexpr std::size_t kSharedCopiesLimitBytes = 16u << 20;

 private:
  QImage copy_;  // shared with every view showing the same picture at the same pixels
  Image copiedFrom_;
  QSize shownPixels_;
  QSizeF copyScale_;
  Image measured_;  // the picture whose painted part is known
  QRect painted_;
};

}  // namespace ui
