/*
 * label() builds the styled number anew for measuring and for painting, so both work from the same
 * text, and the palette is applied only at painting.
 */
#include "Views/CountBadge.h"

#include "Look/FigureFont.h"
#include "Views/FigureText.h"
#include "Views/Ground.h"

#include <QLocale>
#include <QPainter>

CountBadge::CountBadge(qint64 count, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AttributedText CountBadge::label() const
{
    AttributedText text =
        FigureText::styled(QLocale().toString(m_count), AppFont::interface(11, QFont::DemiBold),
                           SystemColor::secondaryLabel());
    // The badge's digits are always even.
    for (TextRun &run : text.runs)
        run.evenDigits = true;
    text.alignment = Qt::AlignHCenter;
    return text;
}

QSize CountBadge::sizeHint() const
{
    return pillSize(label(), 7, 18);
}

void CountBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), -1,
               SystemColor::label().withAlpha(0.07).resolve(palette()));
    // The sides are inset by the same 7 that sizeHint() gives pillSize().
    drawCentred(&painter, label(), QRectF(rect()).adjusted(7, 0, -7, 0), palette());
}
