/*
 * Shows one styled line of text, keeping text, font and colour so that it can style the line anew
 * when the text changes. The styled text gives both the size the layout asks for and what is
 * painted, so the two agree.
 */
#include "Structure/FigureLine.h"

#include "Views/FigureText.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

FigureLine::FigureLine(const QString &text, const QFont &font, const DynamicColor &color,
                       QWidget *parent, std::function<void()> pressed)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_color(color)
    , m_styled(FigureText::styled(text, font, color))
    , m_pressed(std::move(pressed))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_pressed)
        setCursor(Qt::PointingHandCursor);
}

void FigureLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Styling anew makes a fresh object, so the alignment set earlier is carried over by hand.
    const Qt::Alignment alignment = m_styled.alignment;
    m_text = text;
    m_styled = FigureText::styled(text, m_font, m_color);
    m_styled.alignment = alignment;
    updateGeometry();
    update();
}

void FigureLine::setAlignment(Qt::Alignment alignment)
{
    m_styled.alignment = alignment;
    update();
}

QSize FigureLine::sizeHint() const
{
    return {int(std::ceil(m_styled.width())), int(std::ceil(m_styled.height()))};
}

QSize FigureLine::minimumSizeHint() const
{
    // A layout may squeeze the line to 20 points, but not its height.
    return {20, sizeHint().height()};
}

void FigureLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal top = (height() - m_styled.height()) / 2;
    m_styled.draw(&painter, QRectF(0, top, width(), m_styled.height()), palette());
}

void FigureLine::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the line cancels the press.
    if (m_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        m_pressed();
}
