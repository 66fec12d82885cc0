#pragma once
#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/Geometry.h"
#include "platform/Image.h"

namespace ui {

// Draws into a new transparent picture of a size in points at the main screen's scale; the painter works
// in points.
Image drawImage(Size size, const std::function<void(QPainter&)>& draw);

}  // namespace ui
