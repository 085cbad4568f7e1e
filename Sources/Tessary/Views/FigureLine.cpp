/*
 * set() keeps the text and colour, and sizeHint() and paintEvent() both style them afresh in the
 * widget's font, so what is measured is what is drawn.
 */
#include "Views/FigureLine.h"

#include "Views/FigureText.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

FigureLine::FigureLine(QWidget *parent)
    : QWidget(parent)
    , m_color(SystemColor::label())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FigureLine::set(const QString &text, const DynamicColor &color)
{
    if (text == m_text && color == m_color)
        return;
    m_text = text;
    m_color = color;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize FigureLine::sizeHint() const
{
    const AttributedText styled = FigureText::styled(m_text, font(), m_color);
    // Rounded up, as 50.3 cut to 50 would leave the text short of room.
    return {int(std::ceil(styled.width())), fontMetrics().height()};
}

QSize FigureLine::minimumSizeHint() const
{
    // The line may shrink to no width, but keeps the font's height even when empty.
    return {0, fontMetrics().height()};
}

void FigureLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AttributedText styled = FigureText::styled(m_text, font(), m_color);
    const qreal top = (height() - styled.height()) / 2;
    styled.draw(&painter, QRectF(0, top, width(), styled.height()), palette());
}

void FigureLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The hints are measured in the font, so a layout has to ask for them again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
