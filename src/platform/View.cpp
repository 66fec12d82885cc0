#include "platform/View.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTouchEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "platform/Animation.h"
#include "platform/AnimationClock.h"
#include "platform/PaintBands.h"
#include "platform/PinchGestureRecognizer.h"
#include "platform/TouchDispatcher.h"
#include "platform/TransformEffect.h"

namespace ui {

namespace {

int roundEdge(double v) { return static_cast<int>(std::lround(v)); }

QSize pixelsOf(QSize points, QSizeF scale) {
  return {static_cast<int>(std::ceil(points.width() * scale.width())),
          static_cast<int>(std::ceil(points.height() * scale.height()))};
}

constexpr QPainter::RenderHints kRenderHints =
    QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;

struct Span {
  int start;
  int length;
  double inset;  // where the frame starts inside a widget widened to hold it
};

// Rounded to whole points, except a frame thinner than a point (a hairline), which takes the point it touches and
// is drawn at its own offset inside it rather than vanishing.
Span spanOf(double start, double length) {
  const int l = roundEdge(start);
  const int rounded = roundEdge(start + length) - l;
  if (rounded > 0 || length <= 0) return {l, std::max(0, rounded), 0};
  const int floor = static_cast<int>(std::floor(start));
  return {floor, std::max(1, static_cast<int>(std::ceil(start + length)) - floor), start - floor};
}

QPainterPath roundedPath(const QRectF& rect, double radius, unsigned corners) {
  QPainterPath path;
  const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
  if (corners == RectCornerAllCorners) {
    path.addRoundedRect(rect, r, r);
    return path;
  }
  // Clockwise from the top-left, each corner an arc or a sharp point.
  const auto rounds = [corners, r](RectCorner c) { return (corners & c) != 0 && r > 0; };
  const double d = 2 * r;
  path.moveTo(rect.left() + (rounds(RectCornerTopLeft) ? r : 0), rect.top());
  if (rounds(RectCornerTopRight)) {
    path.arcTo(rect.right() - d, rect.top(), d, d, 90, -90);
  } else {
    path.lineTo(rect.topRight());
  }
  if (rounds(RectCornerBottomRight)) {
    path.arcTo(rect.right() - d, rect.bottom() - d, d, d, 0, -90);
  } else {
    path.lineTo(rect.bottomRight());
  }
  if (rounds(RectCornerBottomLeft)) {
    path.arcTo(rect.left(), rect.bottom() - d, d, d, 270, -90);
  } else {
    path.lineTo(rect.bottomLeft());
  }
  if (rounds(RectCornerTopLeft)) {
    path.arcTo(rect.left(), rect.top(), d, d, 180, -90);
  } else {
    path.lineTo(rect.topLeft());
  }
  path.closeSubpath();
  return path;
}

// What a rounded rectangle leaves out of `rect`: at each rounded corner, the square of the radius less its arc.
QPainterPath outsideCorners(const QRectF& rect, double radius, unsigned corners) {
  QPainterPath path;
  const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
  if (r <= 0) return path;
  const double d = 2 * r;
  const auto corner = [&](RectCorner which, QPointF tip, QPointF along, QRectF circle, double start) {
    if ((corners & which) == 0) return;
    path.moveTo(tip);
    path.lineTo(along);
    path.arcTo(circle, start, 90);
    path.closeSubpath();
  };
  corner(RectCornerTopLeft, rect.topLeft(), {rect.left() + r, rect.top()}, {rect.left(), rect.top(), d, d}, 90);
  corner(RectCornerTopRight, rect.topRight(), {rect.right(), rect.top() + r}, {rect.right() - d, rect.top(), d, d}, 0);
  corner(RectCornerBottomRight, rect.bottomRight(), {rect.right() - r, rect.bottom()},
         {rect.right() - d, rect.bottom() - d, d, d}, 270);
  corner(RectCornerBottomLeft, rect.bottomLeft(), {rect.left(), rect.bottom() - r},
         {rect.left(), rect.bottom() - d, d, d}, 180);
  return path;
}

// Shares a change of length among the flexible parts in proportion to their lengths.
std::array<double, 3> spread(std::array<double, 3> parts, std::array<bool, 3> flexible, double change) {
  double total = 0;
  int count = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (flexible[i]) {
      total += std::max(0.0, parts[i]);
      ++count;
    }
  }
  if (count == 0) return parts;
  for (std::size_t i = 0; i < 3; ++i) {
    if (flexible[i]) parts[i] += total > 0 ? change * std::max(0.0, parts[i]) / total : change / count;
  }
  return parts;
}

// An opaque colour the engine copies straight in; anything else goes in bands.
bool fillsThroughSpans(const QPainter& painter, const QBrush& brush) {
  return !(brush.style() == Qt::SolidPattern && brush.isOpaque() && painter.opacity() >= 1);
}

// A row holds at most three spans, two antialiased edges and the middle.
void fillBackground(QPainter& painter, const QRectF& rect, const QBrush& brush) {
  if (!fillsThroughSpans(painter, brush)) {
    painter.fillRect(rect, brush);
  } else {
    paintInBands(painter, rect, 24, [&](const QRectF& band) { painter.fillRect(band & rect, brush); });
  }
}

// The part of the superview a view's picture covers, turned or not.
QRect pictureArea(const QWidget& view) {
  const auto* effect = qobject_cast<const TransformEffect*>(view.graphicsEffect());
  const QRectF own(view.rect());
  return (effect ? effect->boundingRectFor(own) : own).toAlignedRect().translated(view.pos());
}

// A repaint of a view leaves out its subviews that paint all their pixels, as if nothing else ever drew over them.
// Where a picture over them has gone (a turned view's bounds, which the toolkit does not follow), they draw again.
void updateOpaqueViewsIn(QWidget& view, const QRect& area) {
  for (QObject* child : view.children()) {
    auto* v = qobject_cast<View*>(child);
    if (!v || v->QWidget::isHidden()) continue;
    const QRect part = (area & v->geometry()).translated(-v->pos());
    if (part.isEmpty()) continue;
    if (v->testAttribute(Qt::WA_OpaquePaintEvent)) v->update(part);
    updateOpaqueViewsIn(*v, part);
  }
}

// Whether a widget stacked above this one, or above one of its ancestors, covers part of what it shows.
bool liesUnderAnotherWidget(const QWidget& widget) {
  QRect shown = widget.rect();
  for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
    const QWidget& parent = *w->parentWidget();
    shown = shown.translated(w->pos()) & parent.rect();
    if (shown.isEmpty()) return false;
    const QObjectList& siblings = parent.children();
    for (auto it = siblings.begin() + siblings.indexOf(const_cast<QWidget*>(w)) + 1; it != siblings.end(); ++it) {
      const auto* above = qobject_cast<const QWidget*>(*it);
      if (above && above->isVisible() && !above->isWindow() && pictureArea(*above).intersects(shown)) return true;
    }
  }
  return false;
}

}  // namespace

QTransform makeRotation(double radians) {
  QTransform t;
  t.rotateRadians(radians);
  return t;
}

QTransform makeScale(double sx, double sy) { return QTransform::fromScale(sx, sy); }

namespace {
std::uint64_t& madeCount() {
  static std::uint64_t count = 0;
  return count;
}
}  // namespace

std::uint64_t View::viewsMade() { return madeCount(); }

View::View(const Rect& frame) : madeNumber_(++madeCount()), frame_(frame) {
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_AcceptTouchEvents);
  applyGeometry();
  setNeedsLayout();
}


// ---- geometry

void View::applyGeometry() {
  const Point o = superview() ? superview()->boundsOrigin_ : Point{};
  const double x = frame_.origin.x - o.x;
  const double y = frame_.origin.y - o.y;
  const auto [l, width, dx] = spanOf(x, frame_.size.width);
  const auto [t, height, dy] = spanOf(y, frame_.size.height);
  subPoint_ = {dx, dy};
  const QRect place(l, t, width, height);
  if (isWindow()) {
    // A window of the desktop goes where its window manager puts it, wholly on the screen with its title bar: a
    // place asked for here would be taken as the member's own choice, even one that hides the bar above the screen.
    resize(place.size());
    refreshOpaque();
    return;
  }
  const bool redrawn = place.size() == QWidget::size() && place.topLeft() != pos() && mustNotBeCopiedWhenMoved();
  // Moved as a view that shows what lies under it, it is drawn again together with whatever lies over it.
  if (redrawn) setAttribute(Qt::WA_OpaquePaintEvent, false);
  setGeometry(place);
  if (redrawn) setAttribute(Qt::WA_OpaquePaintEvent, true);
  refreshOpaque();
}

// Qt moves a widget that paints all its pixels by copying them, and then takes the widget it lies in as covered
// by nothing: an opaque superview is repainted straight over the views stacked above it (a list under its input
// bar), which stay hidden until they change. Elsewhere the copy stays, as it spares a sliding screen its repaint.
bool View::mustNotBeCopiedWhenMoved() const {
  const QWidget* parent = parentWidget();
  return parent && testAttribute(Qt::WA_OpaquePaintEvent) && parent->testAttribute(Qt::WA_OpaquePaintEvent) &&
         isVisible() && liesUnderAnotherWidget(*parent);
}

// Whether the background or the contents alone paint every pixel of `paintedWhole()`.
bool View::fillsItsWidget() const {
  const bool covers = (!background_.pattern() && background_.alpha() >= 1) || contents_.isOpaque();
  return covers && cornerRadius_ <= 0 && subPoint_ == Point{};
}

// The whole points the background fills, in the superview's widget coordinates: a fractional edge is left out,
// as its last pixels blend with what lies under them.
QRect View::paintedWhole() const {
  return {geometry().topLeft(), QSize(std::min(QWidget::width(), static_cast<int>(std::floor(frame_.size.width))),
                                      std::min(QWidget::height(), static_cast<int>(std::floor(frame_.size.height))))};
}

// Drawn at full strength and untransformed: no ancestor fades or turns it.
bool View::drawsAsItself() const {
  for (const View* v = this; v; v = v->superview()) {
    if (!v->passesItsSubviewsStraight()) return false;
  }
  return true;
}

void View::refreshOpaque() {
  opaque_ = fillsItsWidget() && drawsAsItself();
  // Told so, the toolkit leaves out what such a view hides: its superview's parts and the siblings under it.
  const bool paintsAll = opaque_ && paintedWhole().size() == QWidget::size();
  if (paintsAll == testAttribute(Qt::WA_OpaquePaintEvent)) return;
  setAttribute(Qt::WA_OpaquePaintEvent, paintsAll);
  // Its pixels were drawn with what lay under it, faded or turned with an ancestor: a repaint of an ancestor
  // leaves it out from now on, so it draws itself once at full strength.
  if (paintsAll) update();
}

void View::refreshOpaqueTree() {
  refreshOpaque();
  for (View* s : subviews()) s->refreshOpaqueTree();
}

void View::setFrame(const Rect& frame) {
  if (frame == frame_) return;
  Animation::willChange(*this);
  const Size old = frame_.size;
  frame_ = frame;
  applyGeometry();
  dropRasters(superview());
  if (old != frame.size) {
    resizeSubviews(old);
    setNeedsLayout();
  }
}

void View::setBounds(const Rect& bounds) {
  if (bounds.origin != boundsOrigin_) {
    Animation::willChange(*this);
    boundsOrigin_ = bounds.origin;
    for (View* s : subviews()) s->applyGeometry();
    setNeedsDisplay();
  }
  if (bounds.size != frame_.size) {
    const Point c = center();
    setFrame({c.x - bounds.size.width / 2, c.y - bounds.size.height / 2, bounds.size.width, bounds.size.height});
  }
}

void View::setCenter(Point c) { setOrigin({c.x - w() / 2, c.y - h() / 2}); }
void View::setX(double v) { setOrigin({v, y()}); }
void View::setY(double v) { setOrigin({x(), v}); }
void View::setW(double v) { setSize({v, h()}); }
void View::setH(double v) { setSize({w(), v}); }

Point View::offset() const {
  Point sum = frame_.origin;
  for (const View* v = superview(); v; v = v->superview()) sum = sum + v->frame_.origin;
  return sum;
}

void View::setOffset(Point p) { setOrigin(p - (superview() ? superview()->offset() : Point{})); }

void View::resizeSubviews(Size oldSize) {
  if (!autoresizesSubviews_) return;
  const double dw = frame_.size.width - oldSize.width;
  const double dh = frame_.size.height - oldSize.height;
  for (View* s : subviews()) {
    const unsigned m = s->autoresizing_;
    if (m == AutoresizingNone) continue;
    const Rect f = s->frame_;
    const auto hx =
        spread({f.x(), f.width(), oldSize.width - f.maxX()},
               {(m & FlexibleLeftMargin) != 0, (m & FlexibleWidth) != 0, (m & FlexibleRightMargin) != 0}, dw);
    const auto vy =
        spread({f.y(), f.height(), oldSize.height - f.maxY()},
               {(m & FlexibleTopMargin) != 0, (m & FlexibleHeight) != 0, (m & FlexibleBottomMargin) != 0}, dh);
    s->setFrame({hx[0], vy[0], hx[1], vy[1]});
  }
}

// ---- tree

View* View::superview() const { return qobject_cast<View*>(parentWidget()); }

std::vector<View*> View::subviews() const {
  std::vector<View*> views;
  for (QObject* child : children()) {
    if (auto* v = qobject_cast<View*>(child)) views.push_back(v);
  }
  return views;
}

View* View::rootView() {
  View* v = this;
  while (View* s = v->superview()) v = s;
  return v;
}

void View::attach(View* view) {
  if (!view || view == this || isDescendantOf(view)) return;
  View* old = view->superview();
  if (old == this) {
    view->raise();
    dropRasters(this);
    return;
  }
  if (old) old->willRemoveSubview(view);
  const bool wasStraight = !old || old->drawsAsItself();
  view->setParent(this);
  if (wasStraight != drawsAsItself()) view->refreshOpaqueTree();
  view->applyGeometry();
  // A rasterized view draws its subviews into its picture: the widgets themselves are not painted.
  view->QWidget::setVisible(!view->hidden_ && !rasterizes_);
  dropRasters(this);
  view->didMoveToSuperview();
  didAddSubview(view);
  setNeedsLayout();
}

void View::addSubview(View* view) {
  attach(view);
  if (view && view->superview() == this) view->raise();
}

void View::insertSubview(View* view, int index) {
  attach(view);
  if (!view || view->superview() != this) return;
  std::vector<View*> others = subviews();
  std::erase(others, view);
  if (index < 0) index = 0;
  if (static_cast<std::size_t>(index) < others.size()) {
    view->stackUnder(others[static_cast<std::size_t>(index)]);
  } else {
    view->raise();
  }
}

void View::insertSubviewBelow(View* view, View* sibling) {
  if (!sibling || sibling->superview() != this) return addSubview(view);
  attach(view);
  if (view && view->superview() == this) view->stackUnder(sibling);
}

void View::insertSubviewAbove(View* view, View* sibling) {
  if (!sibling || sibling->superview() != this) return addSubview(view);
  std::vector<View*> others = subviews();
  std::erase(others, view);
  const auto at = std::find(others.begin(), others.end(), sibling) - others.begin();
  insertSubview(view, static_cast<int>(at) + 1);
}

void View::bringSubviewToFront(View* view) {
  if (view && view->superview() == this) view->raise();
  dropRasters(this);
}

void View::sendSubviewToBack(View* view) {
  if (view && view->superview() == this) view->lower();
  dropRasters(this);
}

void View::removeFromSuperview() {
  View* old = superview();
  if (!old) return;
  old->willRemoveSubview(this);
  const bool wasStraight = old->drawsAsItself();
  setParent(nullptr);
  dropRasters(old);
  if (!wasStraight) refreshOpaqueTree();
  didMoveToSuperview();
  old->setNeedsLayout();
}

bool View::isDescendantOf(const View* view) const {
  for (const View* v = this; v; v = v->superview()) {
    if (v == view) return true;
  }
  return false;
}

View* View::viewWithTag(int tag) {
  if (tag_ == tag) return this;
  for (View* s : subviews()) {
    if (View* found = s->viewWithTag(tag)) return found;
  }
  return nullptr;
}

Point View::convertPoint(Point p, const View* to) const {
  for (const View* v = this; v->superview(); v = v->superview()) p = p - v->boundsOrigin_ + v->frame_.origin;
  return to ? to->convertPointFrom(p, nullptr) : p;
}

Point View::convertPointFrom(Point p, const View* from) const {
  if (from) p = from->convertPoint(p, nullptr);
  std::vector<const View*> chain;
  for (const View* v = this; v->superview(); v = v->superview()) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = p - (*it)->frame_.origin + (*it)->boundsOrigin_;
  return p;
}

Rect View::convertRect(const Rect& r, const View* to) const { return {convertPoint(r.origin, to), r.size}; }

// ---- appearance

void View::setHidden(bool hidden) {
  hidden_ = hidden;
  if (View* s = superview()) {
    QWidget::setVisible(!hidden && !s->rasterizes_);
    dropRasters(s);
  } else if (hidden && isWindow()) {
    QWidget::hide();  // a window leaves the screen; it is shown again as a window is
  }
}

void View::setAlpha(double alpha) {
  const bool wasStraight = passesItsSubviewsStraight();
  Animation::willChange(*this);
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  if (wasStraight != passesItsSubviewsStraight()) refreshOpaqueTree();
  update();
  dropRasters(superview());
}

double View::effectiveAlpha() const {
  double a = alpha_;
  for (const View* v = superview(); v; v = v->superview()) a *= v->alpha_;
  return a;
}

void View::setBackgroundColor(const Color& color) {
  background_ = color;
  refreshOpaque();
  setNeedsDisplay();
}

void View::setClipsToBounds(bool clips) {
  clips_ = clips;
  setNeedsDisplay();
}

void View::setCornerRadius(double radius) {
  cornerRadius_ = std::max(0.0, radius);
  refreshOpaque();
  setNeedsDisplay();
}

void View::setCornerMask(unsigned corners, double radius) {
  roundedCorners_ = corners & RectCornerAllCorners;
  clips_ = true;
  setCornerRadius(radius);
}

void View::setBorderWidth(double width) {
  borderWidth_ = std::max(0.0, width);
  setNeedsDisplay();
}

void View::setBorderColor(const Color& color) {
  borderColor_ = color;
  setNeedsDisplay();
}

void View::setContentsImage(const Image& image) {
  contents_ = image;
  refreshOpaque();
  setNeedsDisplay();
}

void View::setTransform(const QTransform& transform) {
  const bool wasStraight = passesItsSubviewsStraight();
  Animation::willChange(*this);
  const QRect shown = pictureArea(*this);
  transform_ = transform;
  if (wasStraight != passesItsSubviewsStraight()) refreshOpaqueTree();
  auto* effect = qobject_cast<TransformEffect*>(graphicsEffect());
  if (transform.isIdentity()) {
    if (effect) setGraphicsEffect(nullptr);
  } else {
    if (!effect) {
      effect = new TransformEffect;
      setGraphicsEffect(effect);  // the widget takes ownership
    }
    effect->setTransform(transform);
  }
  update();
  if (View* s = superview(); s && isVisible()) updateOpaqueViewsIn(*s, shown);
}

void View::setContentMode(ContentMode mode) {
  contentMode_ = mode;
  setNeedsDisplay();
}

void View::drawRect(QPainter&, const Rect&) { drawsNothing_ = true; }

// A view with no background, contents or border whose drawRect is the plain one draws nothing, and its subviews
// are painted apart: making a painter for it costs more than most drawing does.
bool View::drawsNothing() const {
  return (drawsNothing_ || typeid(*this) == typeid(View)) && background_.isClear() && contents_.isNull() &&
         (borderWidth_ <= 0 || borderColor_.isClear());
}

void View::paintEvent(QPaintEvent*) {
  if (!rasterizes_ && drawsNothing()) return;
  const double a = effectiveAlpha();
  if (a <= 0) return;
  QPainter p(this);
  p.setRenderHints(kRenderHints);
  p.setOpacity(a);
  if (rasterizes_) return drawRaster(p);
  paintOwn(p, false);
}

// `once`: drawn into a rasterized view's picture, where keeping corner strips for later frames would not pay.
void View::paintOwn(QPainter& p, bool once) {
  p.translate(subPoint_.x, subPoint_.y);
  const QRectF local(0, 0, w(), h());
  const bool rounded = cornerRadius_ > 0;
  const QPainterPath shape = rounded ? roundedPath(local, cornerRadius_, roundedCorners_) : QPainterPath();
  const Image* pattern = background_.pattern();
  // Opaque contents hide the background whole, rounded or not.
  if ((pattern || !background_.isClear()) && !contents_.isOpaque()) {
    QBrush brush = pattern ? QBrush(pattern->pixels()) : QBrush(background_.toQColor());
    if (pattern) brush.setTransform(QTransform::fromScale(1 / pattern->scale(), 1 / pattern->scale()));
    if (rounded && once) {
      p.fillPath(shape, brush);
    } else if (rounded) {
      roundedFill_.fill(p, local, shape, std::min({cornerRadius_, local.width() / 2, local.height() / 2}), brush);
    } else {
      fillUncovered(p, local, brush);
    }
  }
  p.save();
  // A plain view draws nothing of its own, and its subviews are painted apart: the clip would hold nothing.
  const bool plain = drawsNothing_ || typeid(*this) == typeid(View);
  if (clips_ && rounded && (!contents_.isNull() || !plain)) p.setClipPath(shape, Qt::IntersectClip);
  contentsShown_.draw(p, contents_, Rect::fromQt(local));
  p.translate(-boundsOrigin_.x, -boundsOrigin_.y);
  drawRect(p, bounds());
  p.restore();
  if (borderWidth_ > 0 && !borderColor_.isClear()) {
    p.setPen(QPen(borderColor_.toQColor(), borderWidth_));
    p.setBrush(Qt::NoBrush);
    const double half = borderWidth_ / 2;
    p.drawPath(
        roundedPath(local.adjusted(half, half, -half, -half), std::max(0.0, cornerRadius_ - half), roundedCorners_));
  }
}

// ---- rasterizing

void View::setNeedsDisplay() {
  update();
  dropRasters(this);
}

void View::dropRasters(View* view) {
  for (; view; view = view->superview()) view->raster_ = QImage();
}

void View::setShouldRasterize(bool on) {
  if (on == rasterizes_) return;
  rasterizes_ = on;
  raster_ = QImage();
  for (View* s : subviews()) s->QWidget::setVisible(!s->hidden_ && !on);
  update();
}

// The view and its subviews as Qt would paint them, each clipped to its widget, at `alpha` of their own alphas.
void View::paintTree(QPainter& painter, double alpha) {
  if (!drawsNothing()) {
    painter.save();
    painter.setOpacity(alpha);
    paintOwn(painter, true);
    painter.restore();
  }
  for (View* s : subviews()) {
    const double a = alpha * s->alpha_;
    if (s->hidden_ || a <= 0) continue;
    painter.save();
    painter.translate(s->geometry().topLeft());
    painter.setClipRect(QRect(QPoint(), s->geometry().size()), Qt::IntersectClip);
    s->paintTree(painter, a);
    painter.restore();
  }
}

QImage View::makeRaster(QSizeF scale) {
  QImage image(pixelsOf(QWidget::size(), scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHints(kRenderHints);
  painter.scale(scale.width(), scale.height());
  paintTree(painter, 1);
  if (clips_ && cornerRadius_ > 0) {
    // The mask clears what lies outside the rounded corners, antialiased, whoever drew it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outsideCorners(QRectF(subPoint_.x, subPoint_.y, w(), h()), cornerRadius_, roundedCorners_),
                     Qt::black);
  }
  return image;
}

// On the device's pixel grid the picture is copied in rows, in bands the engine keeps to itself.
void View::drawRaster(QPainter& painter) {
  const QTransform device = painter.deviceTransform();
  const bool onGrid = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QSizeF scale = onGrid ? QSizeF(device.m11(), device.m22()) : QSizeF(ratio, ratio);
  if (raster_.isNull() || rasterScale_ != scale || raster_.size() != pixelsOf(QWidget::size(), scale)) {
    raster_ = makeRaster(scale);
    rasterScale_ = scale;
  }
  if (!onGrid) {
    painter.drawImage(QRectF(rect()), raster_);
    return;
  }
  const QPointF corner = device.map(QPointF(0, 0));
  const QPoint at(static_cast<int>(std::lround(corner.x())), static_cast<int>(std::lround(corner.y())));
  painter.save();
  drawInDevicePixels(painter);
  for (int y = 0; y < raster_.height(); y += kGridCopyRows) {
    painter.drawImage(at + QPoint(0, y), raster_,
                      QRect(0, y, raster_.width(), std::min(kGridCopyRows, raster_.height() - y)));
  }
  painter.restore();
}

// Where subviews that paint all their pixels themselves cover `within` (in this widget's coordinates).
void View::addOpaqueSubviews(QRegion& covered, const QRect& within) const {
  for (QObject* child : children()) {
    const auto* v = qobject_cast<const View*>(child);
    if (!v || v->hidden_ || v->QWidget::isHidden() || !v->passesItsSubviewsStraight()) continue;
    const QRect place = v->geometry() & within;
    if (place.isEmpty()) continue;
    if (v->opaque_) {
      covered += v->paintedWhole() & within;
    } else {
      QRegion inner;
      v->addOpaqueSubviews(inner, place.translated(-v->geometry().topLeft()));
      covered += inner.translated(v->geometry().topLeft());
    }
    if (QRegion(within).subtracted(covered).isEmpty()) return;
  }
}

// A fill left out where opaque subviews paint over it anyway. Only on whole device pixels: elsewhere the
// subview's antialiased edge would blend with what lies under the parent.
void View::fillUncovered(QPainter& painter, const QRectF& local, const QBrush& brush) const {
  const QTransform device = painter.deviceTransform();
  const auto whole = [](double v) { return v == std::round(v); };
  if (subPoint_ != Point{} || device.type() > QTransform::TxScale || !whole(device.m11()) || !whole(device.m22()) ||
      !whole(device.dx()) || !whole(device.dy())) {
    return fillBackground(painter, local, brush);
  }
  const QRect area = rect();
  QRegion covered;
  addOpaqueSubviews(covered, area);
  if (covered.isEmpty()) return fillBackground(painter, local, brush);
  for (const QRect& part : QRegion(area) - covered) fillBackground(painter, QRectF(part) & local, brush);
}

// ---- touches

View* View::hitTest(Point point) {
  if (hidden_ || !interaction_ || alpha_ < 0.01 || !pointInside(point)) return nullptr;
  const auto subs = subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    View* s = *it;
    if (View* hit = s->hitTest(point - s->frame_.origin + s->boundsOrigin_)) return hit;
  }
  return this;
}

bool View::pointInside(Point point) { return bounds().contains(point); }

void View::touchesBegan(const Touch& touch) {
  if (View* s = superview()) s->touchesBegan(touch);
}

void View::touchesMoved(const Touch& touch) {
  if (View* s = superview()) s->touchesMoved(touch);
}

void View::touchesEnded(const Touch& touch) {
  if (View* s = superview()) s->touchesEnded(touch);
}

void View::touchesCancelled(const Touch& touch) {
  if (View* s = superview()) s->touchesCancelled(touch);
}

Point View::windowPointOf(QMouseEvent* event) {
  View* root = rootView();
  return Point::fromQt(mapTo(root, event->position())) + root->boundsOrigin_;
}

void View::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  auto& touches = TouchDispatcher::shared();
  touches.begin(*rootView(), windowPointOf(event), touches.ageOf(event->timestamp()),
                touches.stampOf(event->timestamp()));
  event->accept();
}

void View::mouseMoveEvent(QMouseEvent* event) {
  TouchDispatcher::shared().move(windowPointOf(event));
  event->accept();
}

void View::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  auto& touches = TouchDispatcher::shared();
  touches.end(windowPointOf(event), touches.ageOf(event->timestamp()), touches.stampOf(event->timestamp()));
  event->accept();
}

// ---- first responder

namespace {
QPointer<View>& currentResponder() {
  static QPointer<View> responder;
  return responder;
}
}  // namespace

View* View::firstResponder() { return currentResponder(); }

void View::setFirstResponder(View* view) { currentResponder() = view; }

bool View::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (View* current = firstResponder(); current && !current->resignFirstResponder()) return false;
  setFirstResponder(this);
  return true;
}

bool View::resignFirstResponder() {
  if (isFirstResponder()) setFirstResponder(nullptr);
  return true;
}

bool View::endEditing(bool force) {
  QPointer<View> current = firstResponder();
  if (!current || !current->isDescendantOf(this)) return true;
  current->forcedResign_ = force;
  current->resignFirstResponder();
  if (!current) return true;
  current->forcedResign_ = false;
  if (force && current->isFirstResponder()) setFirstResponder(nullptr);
  return !current->isFirstResponder();
}

// ---- layout

// Views asking for layout wait here until the event loop comes round, in the order they asked: one posted event
// for them all, not one each (a post wakes the loop and each widget's pending posts are searched when it goes).
class LayoutQueue : public QObject {
 public:
  static void add(View* view) {
    if (view->layoutSlot_ >= 0) return;
    LayoutQueue& queue = shared();
    view->layoutSlot_ = static_cast<std::ptrdiff_t>(queue.views_.size());
    queue.views_.push_back(view);
    if (!queue.posted_) {
      queue.posted_ = true;
      QCoreApplication::postEvent(&queue, new QEvent(QEvent::User));
    }
  }

  static void forget(View* view) {
    if (view->layoutSlot_ < 0) return;
    auto& views = shared().views_;
    const auto slot = static_cast<std::size_t>(view->layoutSlot_);
    if (slot < views.size() && views[slot] == view) views[slot] = nullptr;
    view->layoutSlot_ = -1;
  }

 protected:
  // Views that ask while the queue is laid out are laid out in the same pass, as their posts would have been.
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    posted_ = false;
    for (std::size_t i = 0; i < views_.size(); ++i) {
      View* view = std::exchange(views_[i], nullptr);
      if (!view) continue;
      view->layoutSlot_ = -1;
      if (view->needsLayout_) {
        view->needsLayout_ = false;
        view->layoutSubviews();
      }
    }
    views_.clear();
    return true;
  }

 private:
  // Lives with the application, on its thread.
  static LayoutQueue& shared() {
    static QPointer<LayoutQueue> queue;
    if (!queue) queue = new LayoutQueue(QCoreApplication::instance());
    return *queue;
  }
  explicit LayoutQueue(QObject* parent) : QObject(parent) {}

  std::vector<View*> views_;
  bool posted_ = false;
};

View::~View() {
  LayoutQueue::forget(this);
  if (View* s = superview()) dropRasters(s);
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  LayoutQueue::add(this);
}

void View::layoutIfNeeded() {
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  for (View* s : subviews()) s->layoutIfNeeded();
}

namespace {

Point windowPointOf(View& view, QPointF local) {
  View* root = view.rootView();
  return Point::fromQt(view.mapTo(root, local)) + root->bounds().origin;
}

// Two fingers pinch; one finger stays with the mouse events Qt makes from it. A trackpad's zoom adds up.
bool handlePinch(View& view, QEvent* event) {
  auto& pinch = PinchDispatcher::shared();
  static double trackpadScale = 1;
  static double fingersApart = 0;
  switch (event->type()) {
    case QEvent::NativeGesture: {
      auto* gesture = static_cast<QNativeGestureEvent*>(event);
      if (gesture->gestureType() == Qt::BeginNativeGesture) {
        trackpadScale = 1;
        pinch.begin(*view.rootView(), windowPointOf(view, gesture->position()));
      } else if (gesture->gestureType() == Qt::ZoomNativeGesture) {
        trackpadScale *= 1 + gesture->value();
        pinch.change(trackpadScale);
      } else if (gesture->gestureType() == Qt::EndNativeGesture) {
        pinch.end();
      }
      return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto* touch = static_cast<QTouchEvent*>(event);
      if (touch->points().size() < 2) {
        if (pinch.isPinching()) pinch.end();
        return false;
      }
      const QPointF a = touch->points()[0].position(), b = touch->points()[1].position();
      const double apart = std::hypot(a.x() - b.x(), a.y() - b.y());
      if (!pinch.isPinching() && apart > 0) {
        fingersApart = apart;
        pinch.begin(*view.rootView(), windowPointOf(view, (a + b) / 2));
      } else if (event->type() == QEvent::TouchEnd) {
        pinch.end();
      } else if (fingersApart > 0) {
        pinch.change(apart / fingersApart);
      }
      event->accept();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool View::event(QEvent* event) {
  if (handlePinch(*this, event)) return true;
  // A view draws itself: the widget style has nothing to set on it, and asking it costs every new view.
  if (event->type() == QEvent::Polish) {
    setAttribute(Qt::WA_WState_Polished);
    return true;
  }
  return QWidget::event(event);
}

namespace {
// With one screen, the screen Qt would look up by the window's place for a view not in a shown window.
QScreen* loneScreen() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  return screens.size() == 1 ? screens.front() : nullptr;
}
}  // namespace

// Each painter asks its view's size, and each painter and font made for a view outside a shown window its pixel
// ratio and resolution: Qt finds the screen first every time, by the window's place. With one screen there is
// nothing to look for, and the size needs no screen.
int View::metric(PaintDeviceMetric metric) const {
  if (metric == PdmWidth) return QWidget::width();
  if (metric == PdmHeight) return QWidget::height();
  const bool ofScreen = metric == PdmDpiX || metric == PdmDpiY || metric == PdmDevicePixelRatio ||
                        metric == PdmDevicePixelRatioScaled;
  QScreen* screen = ofScreen && !window()->windowHandle() ? loneScreen() : nullptr;
  if (!screen) return QWidget::metric(metric);
  switch (metric) {
    case PdmDpiX:
      return qRound(screen->logicalDotsPerInchX());
    case PdmDpiY:
      return qRound(screen->logicalDotsPerInchY());
    case PdmDevicePixelRatio:
      return static_cast<int>(screen->devicePixelRatio());
    default:
      return static_cast<int>(devicePixelRatioFScale() * screen->devicePixelRatio());
  }
}

Size View::sizeThatFits(Size) const { return size(); }

void View::sizeToFit() { setSize(sizeThatFits(size())); }

// ---- pictures

namespace {
QImage renderArea(View& view, double scale, const Rect& area, QImage::Format format, Qt::GlobalColor background) {
  view.layoutIfNeeded();
  const QRectF inside = area.toQt().intersected(QRectF(0, 0, view.w(), view.h()));
  if (inside.isEmpty()) return {};
  QImage image(QSize(static_cast<int>(std::ceil(inside.width() * scale)), static_cast<int>(std::ceil(inside.height() * scale))),
               format);
  image.setDevicePixelRatio(scale);
  image.fill(background);
  view.render(&image, QPoint(), QRegion(inside.toAlignedRect()), QWidget::DrawChildren);
  return image;
}
}  // namespace

QImage View::renderImage(double scale) {
  return renderArea(*this, scale, {0, 0, w(), h()}, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
}

QImage View::renderOpaqueImage(double scale, const Rect& area) {
  return renderArea(*this, scale, area, QImage::Format_RGB32, Qt::white);
}

bool View::writePng(const std::string& path, double scale) {
  return renderImage(scale).save(QString::fromStdString(path), "PNG");
}

}  // namespace ui
