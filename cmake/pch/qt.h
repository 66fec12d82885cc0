// The common headers of the toolkit's layers, on top of the core ones.
#pragma once

#include "core.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTransform>
#include <QUrl>
#include <QWidget>
