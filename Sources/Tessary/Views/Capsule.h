#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The grounds the small views stand on: a capsule (radius below 0) or a rounded rectangle,
// filled, with an optional border drawn inside its edge.
void drawGround(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill,
                const QColor &border = {}, qreal borderWidth = 0);
