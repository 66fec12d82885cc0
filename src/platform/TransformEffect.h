#pragma once
#include <QGraphicsEffect>
#include <QTransform>

namespace ui {

// Draws a view together with its subviews through an affine transform about the view's centre, so a rotated
// or scaled view turns or shrinks as a whole, as a layer transform does.
class TransformEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  explicit TransformEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}
  void setTransform(const QTransform& transform);
  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  QTransform aboutCentre(const QRectF& rect) const;
  QTransform transform_;
};

}  // namespace ui
