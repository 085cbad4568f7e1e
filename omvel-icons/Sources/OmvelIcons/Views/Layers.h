#pragma once

#include "Glyph.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The paths a view shows for a glyph in a rectangle: the glyph's square at the shorter
// side, centred.
struct GlyphShape {
    Glyph glyph;
    // The outline.
    QPainterPath path(const QRectF &rect) const;
};

struct SoftShape {
    Glyph glyph;
    // The soft strokes; empty when the glyph has none.
    QPainterPath path(const QRectF &rect) const;
};

struct ToneShape {
    Glyph glyph;
    // The tone area.
    QPainterPath path(const QRectF &rect) const;
};

// The three layers of a glyph stacked in a frame, back to front: the tone faded from top to
// bottom of the frame, the soft strokes, the outline.
struct Layers {
    Glyph glyph;
    void draw(QPainter *painter, const QRectF &frame, const QColor &ink) const;
};
