/*
 * Draws a separator by fixing one dimension at 1 and letting the other expand; the fill is
 * resolved from the palette at each paint, so it follows appearance changes.
 */
#include "Views/Hairline.h"

#include "Look/DynamicColor.h"

#include <QPainter>

Hairline::Hairline(QWidget *parent, Qt::Orientation orientation)
    : QWidget(parent)
{
    if (orientation == Qt::Vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SystemColor::label().withAlpha(0.08).resolve(palette()));
}
