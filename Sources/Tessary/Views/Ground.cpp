/*
 * Paints and measures what small views draw: a filled, optionally bordered shape, a gradient for
 * it, and a line of text set on it. The helpers share no state; each works from its arguments
 * alone, and drawGround puts the painter back as it found it.
 */
#include "Views/Ground.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void drawGround(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill,
                const QColor &border, qreal borderWidth)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal corner = radius < 0 ? rect.height() / 2 : radius;
    QPainterPath ground;
    ground.addRoundedRect(rect, corner, corner);
    painter->fillPath(ground, fill);
    // A stroke straddles its path, so the path moves in by half the width and the corner shrinks
    // equally: with width 2 and corner 10, an inset of 1 and a corner of 9 keep the outer edge on
    // rect.
    if (border.isValid() && borderWidth > 0) {
        const qreal half = borderWidth / 2;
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

QLinearGradient standardGradient(const QColor &color, const QRectF &rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, color.lighter(118));
    gradient.setColorAt(1, color);
    return gradient;
}

QSize pillSize(const AttributedText &text, qreal padding, qreal height, qreal extra)
{
    // The width rounds up so a fractional text isn't cut: 30.2 with padding 6 gives 43. The height
    // is truncated.
    return QSize(int(std::ceil(text.width() + 2 * padding + extra)), int(height));
}

void drawCentred(QPainter *painter, const AttributedText &text, const QRectF &rect,
                 const QPalette &palette)
{
    const qreal line = text.height();
    text.draw(painter, QRectF(rect.left(), rect.center().y() - line / 2, rect.width(), line),
              palette);
}

AttributedText plainText(const QString &text, const QFont &font, const DynamicColor &color)
{
    AttributedText styled;
    styled.append({text, font, color, false});
    return styled;
}
