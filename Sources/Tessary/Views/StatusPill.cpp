/*
 * Measures and paints a one-line text after a dot. sizeHint and paintEvent build the text with the
 * same font, so a change to one needs the same change in the other.
 */
#include "Views/StatusPill.h"

#include "Look/FigureFont.h"
#include "Views/Ground.h"

#include <QPainter>
#include <QPainterPath>

StatusPill::StatusPill(const QString &text, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusPill::sizeHint() const
{
    return pillSize(plainText(m_text, AppFont::interface(11.5, QFont::DemiBold), m_color), 9, 22,
                    6 + 5);
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_color.resolve(palette());
    drawGround(&painter, QRectF(rect()), -1, m_color.withAlpha(0.13).resolve(palette()));
    QPainterPath dot;
    dot.addEllipse(QRectF(9, height() / 2.0 - 3, 6, 6));
    painter.fillPath(dot, color);
    // The text starts at 9 + 6 + 5 = 20 and stops 9 before the right edge: 100 wide, it has 71.
    drawCentred(&painter, plainText(m_text, AppFont::interface(11.5, QFont::DemiBold), m_color),
                QRectF(9 + 6 + 5, 0, width() - 9 - 11 - 9, height()), palette());
}
