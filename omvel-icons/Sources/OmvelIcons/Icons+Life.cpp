// The travel, food, health and home icons. The lists are still empty: the glyphs are drawn in
// later.
#include "Glyph.h"

const QList<Glyph> &Glyph::travelIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::foodIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::healthIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::homeIcons()
{
    static const QList<Glyph> list;
    return list;
}
