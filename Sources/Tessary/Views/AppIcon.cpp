/*
 * Draws the application icon at whatever size is asked for. The icon engine paints straight onto a
 * given painter or hands back a pixmap from AppIcon::pixmap, and both ways end in draw, which
 * takes its proportions from the width of the area.
 */
#include "Views/AppIcon.h"

#include "Icons.h"
#include "Look/Brand.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

void draw(QPainter *painter, const QRectF &area)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // A margin as the desktop's icons keep, so the square sits like theirs.
    const qreal inset = area.width() * 0.06;
    // For an area 100 wide the inset is 6, the square 88, its corner radius 19.8 and the table
    // 52.8 on a side.
    const QRectF square = area.adjusted(inset, inset, -inset, -inset);
    const qreal radius = square.width() * 0.225;
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    const QColor blue = Brand::blue().resolve(false);
    QLinearGradient ground(square.topLeft(), square.bottomLeft());
    ground.setColorAt(0, blue.lighter(122));
    ground.setColorAt(1, blue.darker(112));
    painter->fillPath(shape, ground);
    // A faint light along the upper half gives the square some depth.
    QLinearGradient shine(square.topLeft(), square.bottomLeft());
    // The white starts at 46 of 255 and is gone by mid-height; the last stop carries on below it,
    // leaving the lower half as it was.
    shine.setColorAt(0, QColor(255, 255, 255, 46));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    painter->fillPath(shape, shine);
    const qreal side = square.width() * 0.6;
    const QRectF table(square.center().x() - side / 2, square.center().y() - side / 2, side, side);
    Icons::table().draw(table, Qt::white, painter);
}

class Engine final : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        draw(painter, QRectF(rect));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return AppIcon::pixmap(std::min(size.width(), size.height()));
    }
    // The engine holds no state, so a new one is as good as a copy.
    QIconEngine *clone() const override { return new Engine; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    }
};

} // namespace

QPixmap AppIcon::pixmap(int side, qreal ratio)
{
    // Rounded up so that a fractional ratio doesn't fall short: 15 at 1.5 makes 23 pixels.
    const int pixels = int(std::ceil(side * ratio));
    QPixmap image(pixels, pixels);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        draw(&painter, QRectF(0, 0, pixels, pixels));
    }
    // Set after painting, since draw was given the area in device pixels; set earlier, the painter
    // would scale that area again.
    image.setDevicePixelRatio(ratio);
    return image;
}

QIcon AppIcon::icon()
{
    // The QIcon takes ownership of the engine.
    return QIcon(new Engine);
}
