/*
 * An icon engine that draws a glyph whenever QIcon asks, straight onto a painter or into a fresh
 * image for a pixmap. Its colour is resolved at that moment, so a later drawing follows a changed
 * palette while a pixmap already taken keeps its colour.
 */
#include "Views/GlyphIcon.h"

#include "Look/Brand.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

class TintedGlyph final : public QIconEngine {
public:
    TintedGlyph(const Glyph &glyph, qreal side, const DynamicColor &ink, bool tintWhenOn)
        : m_glyph(glyph)
        , m_side(side)
        , m_ink(ink)
        , m_tintWhenOn(tintWhenOn)
    {
    }

    QColor ink(QIcon::Mode mode, QIcon::State state) const
    {
        const DynamicColor base = m_tintWhenOn && state == QIcon::On ? Brand::tint() : m_ink;
        // Fading comes after the choice of tint, so a disabled icon that is on shows a faded tint.
        // The active and selected modes look like the normal one.
        const DynamicColor shade = mode == QIcon::Disabled ? base.withAlpha(0.35) : base;
        // An engine isn't told which widget it draws for, so the application's palette serves.
        return shade.resolve(QGuiApplication::palette());
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_glyph.draw(rect, ink(mode, state), painter);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // Written this way round, the test also turns away a scale that is not a number, before
        // the division below.
        if (size.isEmpty() || !(scale > 0))
            return QPixmap();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            // The size counts device pixels, the painter logical ones: 32 by 32 at scale 2 is
            // drawn as 16 by 16.
            m_glyph.draw(QRectF(QPointF(0, 0), QSizeF(size) / scale), ink(mode, state), &painter);
        }
        // The painter's block has ended here, so the drawing is finished before the image is read.
        return QPixmap::fromImage(image);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // The side is only what the icon reports as its size; drawing fills whatever size is asked
        // for.
        const int side = int(std::ceil(m_side));
        return {QSize(side, side)};
    }

    QString key() const override { return QStringLiteral("TintedGlyph"); }
    // The glyph's name, which QIcon::name() reports.
    QString iconName() override { return m_glyph.name; }
    bool isNull() override { return false; }

    QIconEngine *clone() const override
    {
        // QIcon clones the engine when a shared icon is about to change, so a new field has to be
        // passed on here too.
        return new TintedGlyph(m_glyph, m_side, m_ink, m_tintWhenOn);
    }

private:
    Glyph m_glyph;
    qreal m_side;
    DynamicColor m_ink;
    bool m_tintWhenOn;
};

} // namespace

QIcon glyphIcon(const Glyph &glyph, qreal side, const DynamicColor &ink, bool tintWhenOn)
{
    // The QIcon owns the engine and deletes it.
    return QIcon(new TintedGlyph(glyph, side, ink, tintWhenOn));
}
