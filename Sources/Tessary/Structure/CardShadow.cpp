#include "Structure/CardShadow.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One pass of a box blur of the given radius along rows (step 1) or columns (step width).
void box(std::vector<float> &values, int width, int height, int radius, bool rows)
{
    if (radius < 1)
        return;
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const int stride = rows ? 1 : width;
    std::vector<float> line(static_cast<size_t>(length));
    const float share = 1.0f / float(2 * radius + 1);
    for (int at = 0; at < lines; ++at) {
        float *start = values.data() + (rows ? at * width : at);
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = start[i * stride];
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            start[i * stride] = sum * share;
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
        }
    }
}

// A square piece: the rounded rectangle's four corners around a one-pixel middle, blurred,
// in device pixels. pad is the room the blur spreads into on every side.
QPixmap piece(const QColor &color, qreal blur, int radius, int pad)
{
    const int side = 2 * (pad + radius) + 1;
    QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(pad, pad, 2 * radius + 1, 2 * radius + 1), radius, radius);
        painter.fillPath(outline, Qt::black);
    }
    std::vector<float> alpha(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
        for (int x = 0; x < side; ++x)
            alpha[size_t(y * side + x)] = float(qAlpha(line[x])) / 255.0f;
    }
    // Three box passes stand for a Gaussian of half the blur as its deviation.
    const double sigma = blur / 2;
    const int radiusOfBox =
        std::max(0, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        box(alpha, side, side, radiusOfBox, true);
        box(alpha, side, side, radiusOfBox, false);
    }
    QImage blurred(side, side, QImage::Format_ARGB32_Premultiplied);
    const float strength = float(color.alphaF());
    for (int y = 0; y < side; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(blurred.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const float a = std::clamp(alpha[size_t(y * side + x)] * strength, 0.0f, 1.0f);
            line[x] = qRgba(int(std::lround(color.red() * a)), int(std::lround(color.green() * a)),
                            int(std::lround(color.blue() * a)), int(std::lround(a * 255)));
        }
    }
    return QPixmap::fromImage(blurred);
}

} // namespace

namespace CardShadow {

void draw(QPainter &painter, const QRectF &shape, qreal radius, const QColor &color,
          const QPointF &offset, qreal blur)
{
    if (shape.isEmpty() || color.alpha() == 0)
        return;
    const QTransform world = painter.worldTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // In device pixels from here on.
    const QRectF placed = world.mapRect(shape);
    const qreal zoom = std::sqrt(std::abs(world.determinant()));
    const int corner = std::max(1, int(std::lround(radius * zoom * ratio)));
    const int pad = int(std::ceil(blur * ratio * 1.5)) + 1;
    // Keyed by what the piece looks like; a few dozen pieces cover every zoom.
    static QCache<QString, QPixmap> pieces(64);
    const QString key =
        QStringLiteral("%1/%2/%3/%4").arg(color.rgba()).arg(blur).arg(corner).arg(ratio);
    QPixmap *made = pieces.object(key);
    if (!made) {
        made = new QPixmap(piece(color, blur * ratio, corner, pad));
        pieces.insert(key, made);
    }
    const QPixmap stencil = *made;
    const int edge = pad + corner;
    // A card smaller than two corners takes the piece whole rather than stretched backwards.
    QRectF target = QRectF(placed.topLeft() * ratio, placed.size() * ratio)
                        .adjusted(-pad, -pad, pad, pad)
                        .translated(offset * ratio);
    target.setWidth(std::max(target.width(), qreal(2 * edge + 1)));
    target.setHeight(std::max(target.height(), qreal(2 * edge + 1)));
    painter.save();
    painter.resetTransform();
    painter.scale(1 / ratio, 1 / ratio);
    const QMargins margins(edge, edge, edge, edge);
    qDrawBorderPixmap(&painter, target.toAlignedRect(), margins, stencil);
    painter.restore();
}

} // namespace CardShadow
