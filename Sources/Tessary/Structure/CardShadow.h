#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// The soft shadow under a rounded rectangle. Its offset and blur are in the painter's device
// points, not in the units a zoom scales, so a card casts the same shadow at every zoom. Drawn
// from a blurred corner piece made once for each colour, blur and radius and stretched along
// the sides, so a frame of many cards blurs nothing.
namespace CardShadow {

// shape and radius are in the painter's current units.
void draw(QPainter &painter, const QRectF &shape, qreal radius, const QColor &color,
          const QPointF &offset, qreal blur);

} // namespace CardShadow
