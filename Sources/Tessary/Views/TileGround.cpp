/*
 * Fills a rounded rectangle with a vertical gradient, from a lighter shade of the given colour at
 * the top to the colour itself at the bottom.
 */
#include "Views/TileGround.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace TileGround {

void fill(QPainter *painter, const QRectF &rect, qreal radius, const QColor &colour)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, colour.lighter(118));
    gradient.setColorAt(1, colour);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter->fillPath(shape, gradient);
}

} // namespace TileGround
