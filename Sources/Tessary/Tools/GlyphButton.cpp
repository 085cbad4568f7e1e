/*
 * Draws one glyph in the middle of a fixed-size button and dims it while the button is held down.
 */
#include "Tools/GlyphButton.h"

#include <QFontMetricsF>
#include <QPainter>

GlyphButton::GlyphButton(const Glyph &glyph, const QFont &font, QSize area, const DynamicColor &ink,
                         QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_font(font)
    , m_area(area)
    , m_ink(ink)
{
    setFixedSize(area);
    setCursor(Qt::ArrowCursor);
    // A click leaves the focus where it was, so a text field being edited keeps it.
    setFocusPolicy(Qt::NoFocus);
}

void GlyphButton::setGlyph(const Glyph &glyph)
{
    m_glyph = glyph;
    update();
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = QFontMetricsF(m_font).height();
    const QRectF frame(QPointF(width() - side, height() - side) / 2, QSizeF(side, side));
    QColor ink = m_ink.resolve(this);
    // The ink's own alpha is scaled, so an ink at 0.5 is drawn at 0.3.
    if (isDown())
        ink.setAlphaF(ink.alphaF() * 0.6);
    m_glyph.draw(frame, ink, &painter);
}
