#pragma once

#include "Look/AttributedText.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <QSize>

class QPainter;

// The grounds the small views stand on: a capsule (radius below 0) or a rounded rectangle,
// filled, with an optional border drawn inside its edge.
void drawGround(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill,
                const QColor &border = {}, qreal borderWidth = 0);

// A colour's gradient over a shape, a little lighter at its top, as badges and tiles wear it.
QLinearGradient standardGradient(const QColor &color, const QRectF &rect);

// The size of a text on a ground: its width plus padding on both sides (and extra), a fixed
// height.
QSize pillSize(const AttributedText &text, qreal padding, qreal height, qreal extra = 0);
// Draws one line of text centred vertically in rect.
void drawCentred(QPainter *painter, const AttributedText &text, const QRectF &rect,
                 const QPalette &palette);
// A text in one font and colour, its digits as the font draws them.
AttributedText plainText(const QString &text, const QFont &font, const DynamicColor &color);
