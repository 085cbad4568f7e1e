#include "Tools/Well.h"

#include "Look/DynamicColor.h"
#include "Views/Ground.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

Well::Well(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    // The border stays outside the scrolling area, which is clipped to the rounded shape.
    layout->setContentsMargins(1, 1, 1, 1);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    // A click on the strip's chrome leaves the keys with the name being typed.
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->setWidget(content);
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    m_area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    layout->addWidget(m_area);
}

void Well::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), radius, SystemColor::textBackground().resolve(this),
               SystemColor::label().withAlpha(0.10).resolve(this), 0.75);
}

void Well::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size() - QSize(2, 2))), radius - 1,
                         radius - 1);
    m_area->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}
