/*
 * Fills a rounded rectangle and, given a valid colour and a positive width, strokes a border
 * inside its edge.
 */
#include "Views/Capsule.h"

#include <QPainter>
#include <QPainterPath>

void drawGround(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill,
                const QColor &border, qreal borderWidth)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A negative radius asks for a capsule: a height of 24 gives corners of 12.
    const qreal corner = radius < 0 ? rect.height() / 2 : radius;
    QPainterPath ground;
    ground.addRoundedRect(rect, corner, corner);
    painter->fillPath(ground, fill);
    if (border.isValid() && borderWidth > 0) {
        const qreal half = borderWidth / 2;
        // A stroke is centred on its path, so the path moves in by half the width: a border of 2
        // on corners of 10 follows corners of 9.
        const QRectF inner = rect.adjusted(half, half, -half, -half);
        QPainterPath edge;
        edge.addRoundedRect(inner, std::max<qreal>(corner - half, 0),
                            std::max<qreal>(corner - half, 0));
        QPen pen(border, borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->strokePath(edge, pen);
    }
    painter->restore();
}
