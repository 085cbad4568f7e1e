/*
 * Lays out one content widget in each of two containers and paints a ground behind it. Both go
 * through hold for the layout; Card leaves its painting to drawGround, while Glass builds its own
 * path and adds a drop shadow effect. Fill and edge colours are resolved from the widget's palette
 * at each paint.
 */
#include "Views/Surfaces.h"

#include "Look/DynamicColor.h"
#include "Views/Ground.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Adding the content makes it a child of owner, which then deletes it. A null content leaves just
// the margins.
void hold(QWidget *owner, QWidget *content, qreal padding)
{
    auto *layout = new QVBoxLayout(owner);
    const int margin = qRound(padding);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
}

} // namespace

Card::Card(QWidget *content, qreal padding, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    hold(this, content, padding);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), 12,
               SystemColor::label().withAlpha(0.04).resolve(palette()),
               SystemColor::label().withAlpha(0.07).resolve(palette()), 0.5);
}

Glass::Glass(QWidget *content, Shape shape, bool, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_shape(shape)
{
    hold(this, content, 0);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(0.12 * 255)));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
}

QGraphicsDropShadowEffect *Glass::shadow() const
{
    // The cast gives null if an effect of another type has replaced the shadow.
    return qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect());
}

void Glass::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    // A capsule's corner is half the height: 20 for a surface 40 high.
    const qreal corner = m_shape.radius < 0 ? area.height() / 2 : m_shape.radius;
    QPainterPath shape;
    shape.addRoundedRect(area, corner, corner);
    // The regular material: the window ground, mostly opaque, lightened or darkened a little.
    QColor ground = palette().color(QPalette::Window);
    ground = isDark(palette()) ? ground.lighter(125) : ground.lighter(104);
    ground.setAlphaF(0.86f);
    painter.fillPath(shape, ground);
    QPen pen(SystemColor::separator().resolve(palette()), 0.5, Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(shape, pen);
}
