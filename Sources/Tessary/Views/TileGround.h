#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The ground of an icon's tile: a rounded rectangle of one colour, lighter toward its top.
namespace TileGround {
void fill(QPainter *painter, const QRectF &rect, qreal radius, const QColor &colour);
} // namespace TileGround
