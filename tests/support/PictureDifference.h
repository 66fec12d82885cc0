#pragma once
// How far two pictures of one size stray from each other.
#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cstdlib>

namespace hvtest {

// The largest step of any channel between the pictures' pixels as they are stored, over the pixels of `area`.
inline int largestDifference(const QImage& a, const QImage& b, const QRegion& area) {
  const QRegion pixels = area & a.rect();
  int largest = 0;
  for (const QRect& part : pixels) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      for (int x = part.left(); x <= part.right(); ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                            std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
      }
    }
  }
  return largest;
}

inline int largestDifference(const QImage& a, const QImage& b) { return largestDifference(a, b, a.rect()); }

}  // namespace hvtest
