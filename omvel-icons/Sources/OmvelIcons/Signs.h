#pragma once

#include "Glyph.h"

// Small marks drawn over a base glyph: a folder with a cross, a file with a lock. Each takes
// the mark's centre (x, y) in design units and its unit u (at 1 a mark spans 5 to 8 units) and
// returns the parts to append after the base's parts.
namespace Sign {

QList<Glyph::Part> plus(qreal x, qreal y, qreal u);
QList<Glyph::Part> minus(qreal x, qreal y, qreal u);
QList<Glyph::Part> question(qreal x, qreal y, qreal u);
QList<Glyph::Part> bolt(qreal x, qreal y, qreal u);
QList<Glyph::Part> user(qreal x, qreal y, qreal u);
QList<Glyph::Part> star(qreal x, qreal y, qreal u);
QList<Glyph::Part> heart(qreal x, qreal y, qreal u);
QList<Glyph::Part> search(qreal x, qreal y, qreal u);
QList<Glyph::Part> check(qreal x, qreal y, qreal u);
QList<Glyph::Part> x(qreal x, qreal y, qreal u);
QList<Glyph::Part> lock(qreal x, qreal y, qreal u);
QList<Glyph::Part> code(qreal x, qreal y, qreal u);
QList<Glyph::Part> pause(qreal x, qreal y, qreal u);
QList<Glyph::Part> alert(qreal x, qreal y, qreal u);
QList<Glyph::Part> up(qreal x, qreal y, qreal u);
QList<Glyph::Part> down(qreal x, qreal y, qreal u);
QList<Glyph::Part> left(qreal x, qreal y, qreal u);
QList<Glyph::Part> right(qreal x, qreal y, qreal u);
QList<Glyph::Part> clock(qreal x, qreal y, qreal u);
QList<Glyph::Part> play(qreal x, qreal y, qreal u);

} // namespace Sign
