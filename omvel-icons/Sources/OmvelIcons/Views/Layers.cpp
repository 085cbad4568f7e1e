/*
 * Turns a glyph into paths placed in a rectangle and paints them as three layers in one ink. The
 * shape structs share the same square, so the layers line up, and the layers differ only in path
 * and opacity.
 */
#include "Layers.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

qreal sideOf(const QRectF &rect)
{
    return std::min(rect.width(), rect.height());
}

// Top left of the centred square: a 30 by 20 rectangle at the origin has side 20 and offset (5,
// 0).
QPointF offsetOf(const QRectF &rect)
{
    const qreal side = sideOf(rect);
    return {rect.center().x() - side / 2, rect.center().y() - side / 2};
}

// Multiplies the alpha instead of replacing it, so an ink that is already translucent stays
// proportionally lighter: 0.5 at factor 0.4 gives 0.2.
QColor faded(const QColor &color, double factor)
{
    QColor result = color.toRgb();
    result.setAlphaF(float(result.alphaF() * factor));
    return result;
}

} // namespace

QPainterPath GlyphShape::path(const QRectF &rect) const
{
    return glyph.outline(sideOf(rect)).translated(offsetOf(rect));
}

QPainterPath SoftShape::path(const QRectF &rect) const
{
    return glyph.soft(sideOf(rect)).translated(offsetOf(rect));
}

QPainterPath ToneShape::path(const QRectF &rect) const
{
    return glyph.tone(sideOf(rect)).translated(offsetOf(rect));
}

void Layers::draw(QPainter *painter, const QRectF &frame, const QColor &ink) const
{
    // The negated comparison turns away a NaN side as well as zero and negative ones.
    if (!painter || !(sideOf(frame) > 0))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    const QPainterPath tone = ToneShape{glyph}.path(frame);
    if (!tone.isEmpty()) {
        // The fade runs over the frame it is applied to, from 1/12 to 11/12 of its height.
        const qreal x = frame.left() + frame.width() / 2;
        // In a frame 24 high with its top at 0 the fade runs from 2 to 22; beyond those points the
        // end colours hold.
        QLinearGradient fade(QPointF(x, frame.top() + frame.height() / 12),
                             QPointF(x, frame.top() + frame.height() * 11 / 12));
        fade.setColorAt(0, faded(ink, Glyph::toneTop));
        fade.setColorAt(1, faded(ink, Glyph::toneBottom));
        painter->fillPath(tone, fade);
    }
    const QPainterPath soft = SoftShape{glyph}.path(frame);
    if (!soft.isEmpty())
        painter->fillPath(soft, faded(ink, Glyph::softStrength));
    painter->fillPath(GlyphShape{glyph}.path(frame), ink);

    painter->restore();
}
