#include "Views/FigureLine.h"

#include "Views/FigureText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

FigureLine::FigureLine(const QFont &font, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FigureLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FigureLine::setColor(const DynamicColor &color)
{
    m_color = color;
    update();
}

AttributedText FigureLine::styled() const
{
    return FigureText::styled(m_text, m_font, m_color);
}

QSize FigureLine::sizeHint() const
{
    // As tall as a line of its font even while empty, so nothing moves when a text comes.
    const QFontMetricsF metrics(m_font);
    const AttributedText text = styled();
    return {int(std::ceil(text.width())),
            int(std::ceil(std::max(text.height(), metrics.ascent() + metrics.descent())))};
}

QSize FigureLine::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FigureLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AttributedText text = styled();
    const qreal top = (height() - text.height()) / 2;
    text.draw(&painter, QRectF(0, top, width(), text.height()), palette());
}
