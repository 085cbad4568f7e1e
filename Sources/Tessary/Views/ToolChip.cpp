/*
 * Draws a name in a small monospaced font on a faint rounded ground of the tint, and asks the
 * layout for a pill sized from that same text.
 */
#include "Views/ToolChip.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Views/Ground.h"

#include <QPainter>

ToolChip::ToolChip(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToolChip::sizeHint() const
{
    // This must stay the font paintEvent draws with, or the room asked for no longer fits the
    // name.
    const QFont font = AppFont::interface(11.5, QFont::DemiBold, AppFont::Design::monospaced);
    return pillSize(plainText(m_name, font, SystemColor::label()), 6, 18);
}

void ToolChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), 5, Brand::tint().withAlpha(0.12).resolve(palette()));
    const QFont font = AppFont::interface(11.5, QFont::DemiBold, AppFont::Design::monospaced);
    drawCentred(&painter, plainText(m_name, font, SystemColor::label()),
                QRectF(rect()).adjusted(6, 0, -6, 0), palette());
}
