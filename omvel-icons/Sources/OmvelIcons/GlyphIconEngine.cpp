/*
 * Draws a glyph afresh from its outlines whenever Qt asks an icon for pixels, so one engine serves
 * any size, pixel ratio and mode. Painting and pixmap requests both end in the glyph's draw with a
 * colour from ink; plain pixmap requests go through the scaled path at ratio 1.
 */
#include "GlyphIconEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <cmath>

GlyphIconEngine::GlyphIconEngine(const Glyph &glyph, qreal side)
    : m_glyph(glyph)
    , m_side(side)
{
}

QColor GlyphIconEngine::ink(QIcon::Mode mode)
{
    // Read on each call, so the next drawing after a palette change uses the new colours.
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Normal:
    case QIcon::Active: break;
    }
    return palette.color(QPalette::Active, QPalette::WindowText);
}

void GlyphIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    m_glyph.draw(rect, ink(mode), painter);
}

QPixmap GlyphIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1);
}

// The size is in device pixels, as QIcon asks for it; the drawing is in points.
QPixmap GlyphIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State,
                                      qreal scale)
{
    // The negated test also turns away a NaN scale.
    if (size.isEmpty() || !(scale > 0))
        return QPixmap();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // With 32 by 32 pixels at scale 2 the glyph gets 16 by 16 points.
        m_glyph.draw(QRectF(QPointF(0, 0), QSizeF(size) / scale), ink(mode), &painter);
    }
    return QPixmap::fromImage(image);
}

QSize GlyphIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QList<QSize> GlyphIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    // Rounds up: a side of 16.5 offers 17.
    const int side = int(std::ceil(m_side));
    return {QSize(side, side)};
}

QString GlyphIconEngine::key() const
{
    return QStringLiteral("OmvelGlyph");
}

QIconEngine *GlyphIconEngine::clone() const
{
    return new GlyphIconEngine(m_glyph, m_side);
}
