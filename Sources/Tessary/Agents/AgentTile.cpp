#include "Agents/AgentTile.h"

#include "Icon.h"
#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

AgentTile::AgentTile(int side, int icon, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    setFixedSize(side, side);
    auto *mark = new Icon(Role::agent(), icon, this);
    const int inset = (side - icon) / 2;
    mark->setGeometry(inset, inset, icon, icon);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    mark->setPalette(palette);
}

void AgentTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = Brand::tint().resolve(palette());
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, tint.lighter(118));
    gradient.setColorAt(1, tint);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, gradient);
}
