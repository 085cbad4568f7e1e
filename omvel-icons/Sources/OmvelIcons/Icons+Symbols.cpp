// The symbol, design and off icons. The lists are still empty: the glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::symbolsIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::designIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::offIcons()
{
    static const QList<Glyph> list;
    return list;
}
