// The arrow, key and status icons. The lists are still empty: the glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::arrowsIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::keysIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::statusIcons()
{
    static const QList<Glyph> list;
    return list;
}
