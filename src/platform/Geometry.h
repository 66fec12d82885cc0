/*
 * Gives the views small value types for points, sizes, insets and rectangles, with conversions to
 * and from Qt's own. A Rect is an origin at its left and top plus a size; its right and bottom
 * edges are computed when asked for. Nothing clamps a size, so a negative width or height can
 * occur and counts as empty.
 */
#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Plain geometry in points (one point is one logical pixel of the Qt window).
namespace ui {

struct Point {
  double x = 0;
  double y = 0;
  // Compares the doubles exactly, here and in the types below, so values reached by different
  // arithmetic may differ in the last bit.
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  QPointF toQt() const { return {x, y}; }
  static Point fromQt(const QPointF& p) { return {p.x(), p.y()}; }
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
  QSizeF toQt() const { return {width, height}; }
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}
  friend bool operator==(const Rect&, const Rect&) = default;

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  Point center() const { return {midX(), midY()}; }
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // Half-open like the phone platform: the right and bottom edges are outside.
  bool contains(Point p) const { return p.x >= origin.x && p.x < maxX() && p.y >= origin.y && p.y < maxY(); }
  // The comparisons are strict, so rectangles that only share an edge, such as x 0 to 10 and x 10
  // to 20, do not intersect; an empty one meets nothing.
  bool intersects(const Rect& r) const {
    return !isEmpty() && !r.isEmpty() && r.origin.x < maxX() && origin.x < r.maxX() && r.origin.y < maxY() &&
           origin.y < r.maxY();
  }
  Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  // Grows by negative insets, shrinks by positive ones.
  Rect inset(const EdgeInsets& e) const {
    // A 100 by 50 rectangle at 0, 0 with insets of 10 top and bottom and 5 left and right becomes
    // 90 by 30 at 5, 10. Insets larger than the rectangle leave a negative size.
    return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
  }
  // EdgeInsets runs top, left, bottom, right, hence dy first. Both sides move, so the width
  // changes by twice dx.
  Rect insetBy(double dx, double dy) const { return inset({dy, dx, dy, dx}); }
  QRectF toQt() const { return {origin.x, origin.y, size.width, size.height}; }
  static Rect fromQt(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
};

}  // namespace ui
