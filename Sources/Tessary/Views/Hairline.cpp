#include "Views/Hairline.h"

#include "Look/DynamicColor.h"

#include <QPainter>

Hairline::Hairline(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SystemColor::label().withAlpha(0.08).resolve(palette()));
}
