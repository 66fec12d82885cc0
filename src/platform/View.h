#pragma once
#include <QImage>
#include <QTransform>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/RoundedBackground.h"
#include "platform/SizedPicture.h"
#include "platform/Touch.h"

namespace ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right };

// Corners a corner radius rounds.
enum RectCorner : unsigned {
  RectCornerTopLeft = 1 << 0,
  RectCornerTopRight = 1 << 1,
  RectCornerBottomLeft = 1 << 2,
  RectCornerBottomRight = 1 << 3,
  RectCornerAllCorners = 15,
};

enum AutoresizingMask : unsigned {
  AutoresizingNone = 0,
  FlexibleLeftMargin = 1 << 0,
  FlexibleWidth = 1 << 1,
  FlexibleRightMargin = 1 << 2,
  FlexibleTopMargin = 1 << 3,
  FlexibleHeight = 1 << 4,
  FlexibleBottomMargin = 1 << 5,
};

// The base of every visible thing: a QWidget placed by its frame in points within its superview.
// A superview owns its subviews (Qt parent); a view taken out with removeFromSuperview belongs to the caller
// until it is added again. Subviews clip to their superview's rectangle (Qt widgets always do); a corner
// radius clips the view's own drawing, and a transform turns the view with its subviews (hit testing ignores it).
class View : public QWidget {
  Q_OBJECT

 public:
  explicit View(const Rect& frame = {});
  ~View() override;

  // Views are numbered in the order they were made, so an animation block can leave out the ones made inside it.
  std::uint64_t madeNumber() const { return madeNumber_; }
  static std::uint64_t viewsMade();

  // Geometry, in the superview's coordinates (frame, center) or the view's own (bounds).
  Rect frame() const { return frame_; }
  void setFrame(const Rect& frame);
  Rect bounds() const { return {boundsOrigin_, frame_.size}; }
  // The bounds origin is the point of the view's own coordinates shown at its top-left (scrolling moves it).
  void setBounds(const Rect& bounds);
  Point center() const { return frame_.center(); }
  void setCenter(Point center);

  // Short accessors: each setter changes only the named part and keeps the rest.
  double x() const { return frame_.origin.x; }
  double y() const { return frame_.origin.y; }
  double w() const { return frame_.size.width; }
  double h() const { return frame_.size.height; }
  double left() const { return x(); }
  double top() const { return y(); }
  double width() const { return w(); }
  double height() const { return h(); }
  double right() const { return frame_.maxX(); }
  double bottom() const { return frame_.maxY(); }
  double centerX() const { return frame_.midX(); }
  double centerY() const { return frame_.midY(); }
  Point origin() const { return frame_.origin; }
  Point position() const { return origin(); }
  Size size() const { return frame_.size; }
  Point boundsCenter() const { return bounds().center(); }
  Point offset() const;  // the sum of the frame origins of this view and every ancestor
  void setX(double v);
  void setY(double v);
  void setW(double v);
  void setH(double v);
  void setLeft(double v) { setX(v); }
  void setTop(double v) { setY(v); }
  void setWidth(double v) { setW(v); }
  void setHeight(double v) { setH(v); }
  void setRight(double v) { setX(v - w()); }
  void setBottom(double v) { setY(v - h()); }
  void setCenterX(double v) { setX(v - w() / 2); }
  void setCenterY(double v) { setY(v - h() / 2); }
  void setOrigin(Point p) { setFrame({p, size()}); }
  void setPosition(Point p) { setOrigin(p); }
  void setSize(Size s) { setFrame({origin(), s}); }
  void setOffset(Point p);

  // The tree.
  View* superview() const;
  std::vector<View*> subviews() const;  // back to front
  View* rootView();
  void addSubview(View* view);
  void insertSubview(View* view, int index);
  void insertSubviewBelow(View* view, View* sibling);
  void insertSubviewAbove(View* view, View* sibling);
  void bringSubviewToFront(View* view);
  void sendSubviewToBack(View* view);
  void removeFromSuperview();
  bool isDescendantOf(const View* view) const;
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  View* viewWithTag(int tag);                         // this view or the first descendant, depth first in subview order
  Point convertPoint(Point p, const View* to) const;  // nullptr: the root's coordinates
  Point convertPointFrom(Point p, const View* from) const;
  Rect convertRect(const Rect& r, const View* to) const;
  // The text the view shows (labels, buttons, fields), for finding views in tests.
  virtual std::string displayedText() const { return {}; }

  // Appearance.
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  double effectiveAlpha() const;  // the product of the alphas up the tree
  const Color& backgroundColor() const { return background_; }
  void setBackgroundColor(const Color& color);
  bool clipsToBounds() const { return clips_; }
  void setClipsToBounds(bool clips);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  // Which corners the radius rounds; all by default.
  unsigned roundedCorners() const { return roundedCorners_; }
  // A shape mask of the bounds: the chosen corners rounded by the radius, the view's drawing clipped to it.
  void setCornerMask(unsigned corners, double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  const Color& borderColor() const { return borderColor_; }
  void setBorderColor(const Color& color);
  // A picture filling the view under its drawing (the layer's contents), stretched by its caps.
  const Image& contentsImage() const { return contents_; }
  void setContentsImage(const Image& image);
  const QTransform& transform() const { return transform_; }
  void setTransform(const QTransform& transform);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);
  unsigned autoresizingMask() const { return autoresizing_; }
  void setAutoresizingMask(unsigned mask) { autoresizing_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  // Redraws the view; a rasterized view holding it (or it itself) draws its picture again.
  void setNeedsDisplay();
  // Kept as one picture of its own drawing and its subviews' at the device's pixels, drawn with the view's alpha
  // as one layer, its rounded mask clipping the subviews too: a view whose content stays while it moves or fades
  // is then one copy a frame. A change inside shows once the changed view calls setNeedsDisplay (the platform's
  // views do for what they show; a subclass drawing state of its own must too). Left out of the picture: the
  // transforms of subviews, widgets that are not views, and the later frames of animated pictures. Text belongs on
  // an opaque background inside it: over the picture's transparent pixels its edges blend once more.
  bool shouldRasterize() const { return rasterizes_; }
  // No background, contents, border or drawing of its own: only its subviews show.
  bool drawsNothing() const;
  void setShouldRasterize(bool on);

  // Touches.
  bool isUserInteractionEnabled() const { return interaction_; }
  void setUserInteractionEnabled(bool enabled) { interaction_ = enabled; }
  // point is in this view's bounds coordinates.
  virtual View* hitTest(Point point);
  virtual bool pointInside(Point point);
  // By default a view passes touches on to its superview.
  virtual void touchesBegan(const Touch& touch);
  virtual void touchesMoved(const Touch& touch);
  virtual void touchesEnded(const Touch& touch);
  virtual void touchesCancelled(const Touch& touch);

  // A front layer over a screen (a sheet, card, bar, alert or menu) answers true while it is open. The back keys
  // (Escape, Alt+Left) close the front-most open layer, as its own way out would, before they go back; a widget
  // under it never sees them.
  virtual bool isOpenFrontLayer() const { return false; }
  virtual void closeForBack() {}

  // The first responder: the one view that takes typed text (a text field or text view) at a time.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const { return firstResponder() == this; }
  static View* firstResponder();
  // Resigns the first responder when it is this view or inside it; force ignores the delegate's refusal.
  bool endEditing(bool force);
  // Inside resignFirstResponder: whether endEditing(true) asked, so a delegate's refusal does not count.
  bool isResignForced() const { return forcedResign_; }

  // Layout.
  virtual void layoutSubviews() {}
  void setNeedsLayout();
  void layoutIfNeeded();  // this view and its subtree
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();

  // The view tree drawn into a picture at the given scale (pixels per point).
  QImage renderImage(double scale = 2.0);
  // Only `area` (in the view's points) of it, on white and without alpha, as a screen shot is: drawn straight
  // into its final size, so nothing is copied or flattened after.
  QImage renderOpaqueImage(double scale, const Rect& area);
  bool writePng(const std::string& path, double scale = 2.0);

 protected:
  // Custom drawing in the view's bounds coordinates, over the background and contents, under the border.
  virtual void drawRect(QPainter& painter, const Rect& rect);
  virtual void didMoveToSuperview() {}
  virtual void didAddSubview(View*) {}
  virtual void willRemoveSubview(View*) {}
  // A subview's natural size may have changed (a label's text or font); containers that size it re-lay out.
  virtual void subviewContentDidChange(View*) {}
  void notifyContentChange() {
    if (View* s = superview()) s->subviewContentDidChange(this);
  }

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  int metric(PaintDeviceMetric metric) const override;

 private:
  static void setFirstResponder(View* view);
  void applyGeometry();
  bool mustNotBeCopiedWhenMoved() const;
  bool fillsItsWidget() const;
  QRect paintedWhole() const;
  bool drawsAsItself() const;
  bool passesItsSubviewsStraight() const { return alpha_ >= 1 && transform_.isIdentity(); }
  void refreshOpaque();
  void refreshOpaqueTree();
  void addOpaqueSubviews(QRegion& covered, const QRect& within) const;
  void fillUncovered(QPainter& painter, const QRectF& local, const QBrush& brush) const;
  void paintOwn(QPainter& painter, bool once);
  void paintTree(QPainter& painter, double alpha);
  void drawRaster(QPainter& painter);
  QImage makeRaster(QSizeF scale);
  // Drops the pictures of rasterized views from `view` up: what they hold changed.
  static void dropRasters(View* view);
  void attach(View* view);
  void resizeSubviews(Size oldSize);
  Point windowPointOf(QMouseEvent* event);

  std::uint64_t madeNumber_;
  Rect frame_;
  Point boundsOrigin_;
  Point subPoint_;  // a hairline's offset inside the whole point it is given
  int tag_ = 0;
  bool hidden_ = false;
  double alpha_ = 1.0;
  Color background_;
  bool clips_ = false;
  bool drawsNothing_ = false;  // drawRect is the plain view's: nothing inside the rounded clip
  double cornerRadius_ = 0;
  unsigned roundedCorners_ = RectCornerAllCorners;
  double borderWidth_ = 0;
  Color borderColor_ = Color::black();
  Image contents_;
  SizedPicture contentsShown_;
  RoundedBackground roundedFill_;
  QTransform transform_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  unsigned autoresizing_ = AutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool interaction_ = true;
  bool forcedResign_ = false;
  bool needsLayout_ = false;
  std::ptrdiff_t layoutSlot_ = -1;  // its place in the queue of views to lay out this turn, -1 when not queued
  friend class LayoutQueue;
  bool opaque_ = false;  // its background or contents paint every pixel of paintedWhole()
  bool rasterizes_ = false;
  QImage raster_;
  QSizeF rasterScale_;
};

QTransform makeRotation(double radians);
QTransform makeScale(double sx, double sy);

}  // namespace ui
