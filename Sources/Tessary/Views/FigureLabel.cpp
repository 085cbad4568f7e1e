/*
 * Text and colour change through set(), and the styled text is built again at each measuring and
 * painting, so no styled copy has to be kept in step with the font or palette. The action is given
 * at construction only; without one, mouse releases go on to QWidget.
 */
#include "Views/FigureLabel.h"

#include "Views/FigureText.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

FigureLabel::FigureLabel(const QString &text, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

FigureLabel::FigureLabel(const QString &text, const QFont &font, const DynamicColor &color,
                         QWidget *parent, std::function<void()> pressed)
    : FigureLabel(text, color, parent)
{
    setFont(font);
    m_pressed = std::move(pressed);
    if (m_pressed)
        setCursor(Qt::PointingHandCursor);
}

void FigureLabel::setText(const QString &text)
{
    set(text, m_color);
}

void FigureLabel::set(const QString &text, const DynamicColor &color)
{
    // Setting the same text and colour again costs neither a layout pass nor a repaint.
    if (text == m_text && color == m_color)
        return;
    m_text = text;
    m_color = color;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FigureLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize FigureLabel::sizeHint() const
{
    const AttributedText shown = FigureText::styled(m_text, font(), m_color);
    // A width of 40.2 becomes 41, then 42 with a pixel to spare. The height is the font's, so an
    // empty label still keeps a line's height.
    return {qCeil(shown.width()) + 1, qCeil(QFontMetricsF(font()).height())};
}

QSize FigureLabel::minimumSizeHint() const
{
    // No least width: a layout may narrow the label to nothing, but not lower it.
    return {0, sizeHint().height()};
}

void FigureLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    AttributedText shown = FigureText::styled(m_text, font(), m_color);
    shown.alignment = m_alignment;
    // Centres the line: a text 14 high in a label 20 high starts at 3.
    const qreal top = (height() - shown.height()) / 2;
    shown.draw(&painter, QRectF(0, top, width(), shown.height()), palette());
}

void FigureLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void FigureLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the label runs nothing, so a press can be called off by dragging away.
    if (m_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        m_pressed();
    else
        QWidget::mouseReleaseEvent(event);
}
