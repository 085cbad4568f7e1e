/*
 * Draws a checkable button as a track with a knob. QAbstractButton holds the checked state and
 * flips it on a click; paintEvent reads that state, with enabled and focus, to pick the colours,
 * the knob's side and the ring.
 */
#include "Views/Switch.h"

#include "Look/Brand.h"
#include "Look/DynamicColor.h"

#include <QPainter>
#include <QPainterPath>

Switch::Switch(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    setToolTip(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Switch::sizeHint() const
{
    return {38, 22};
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track keeps its size and is centred in height: in a widget 30 high it starts at y = 4.
    const QRectF track = QRectF(0, 0, 38, 22).translated(0, (height() - 22) / 2.0);
    const QColor fill = isChecked() ? Brand::tint().resolve(palette())
                                    : SystemColor::label().withAlpha(0.16).resolve(palette());
    // A switch that can't be flipped fades its track and keeps its knob, so its state still
    // reads, off as on.
    QPainterPath shape;
    shape.addRoundedRect(track, 11, 11);
    painter.setOpacity(isEnabled() ? 1 : 0.5);
    painter.fillPath(shape, fill);
    painter.setOpacity(1);
    const qreal knob = 18;
    // Checked, the knob starts at 38 - 2 - 18 = 18; unchecked, at 2.
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    const QRectF circle(x, track.top() + 2, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    if (hasFocus()) {
        painter.setPen(QPen(Brand::tint().withAlpha(0.5).resolve(palette()), 2));
        painter.setBrush(Qt::NoBrush);
        // One outside the track, the ring needs radius 11 + 1 to stay parallel to it.
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), 12, 12);
    }
}
