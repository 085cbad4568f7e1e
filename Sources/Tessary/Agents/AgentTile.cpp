/*
 * Paints a rounded tile in the brand's tint with a white icon centred on it. The size is fixed, so
 * the icon is placed once by hand, without a layout.
 */
#include "Agents/AgentTile.h"

#include "Icon.h"
#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Views/TileGround.h"

#include <QPainter>

AgentTile::AgentTile(int side, int icon, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    setFixedSize(side, side);
    auto *mark = new Icon(Role::agent(), icon, this);
    // A side of 44 with an icon of 26 leaves (44 - 26) / 2 = 9 on each side.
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
    TileGround::fill(&painter, QRectF(rect()), m_radius, Brand::tint().resolve(palette()));
}
