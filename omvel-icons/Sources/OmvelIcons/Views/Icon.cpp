/*
 * Paints one glyph in a fixed square widget whose side is the requested size rounded up, with the
 * exact fractional frame centred inside.
 */
#include "Icon.h"

#include "Decoration.h"
#include "Layers.h"

#include <QPainter>

#include <cmath>

Icon::Icon(const Glyph &glyph, qreal size, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_size(size)
{
    Decoration::install();
    const int side = int(std::ceil(std::max<qreal>(size, 0)));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QSize Icon::sizeHint() const
{
    const int side = int(std::ceil(std::max<qreal>(m_size, 0)));
    return {side, side};
}

void Icon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // QRectF keeps the centre exact, where QRect would round it: size 16.5 gives side 17, centre
    // 8.5 and a frame starting at 0.25.
    const QRectF area = rect();
    const QRectF frame(area.center().x() - m_size / 2, area.center().y() - m_size / 2, m_size,
                       m_size);
    Layers{m_glyph}.draw(&painter, frame, palette().color(foregroundRole()));
}
