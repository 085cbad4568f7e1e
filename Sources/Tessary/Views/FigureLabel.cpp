#include "Views/FigureLabel.h"

#include "Views/FigureText.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

FigureLabel::FigureLabel(const QString &text, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FigureLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize FigureLabel::sizeHint() const
{
    const AttributedText shown = FigureText::styled(m_text, font(), m_color);
    return {qCeil(shown.width()) + 1, qCeil(QFontMetricsF(font()).height())};
}

QSize FigureLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FigureLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    AttributedText shown = FigureText::styled(m_text, font(), m_color);
    const qreal top = (height() - shown.height()) / 2;
    shown.draw(&painter, QRectF(0, top, width(), shown.height()), palette());
}

void FigureLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
