// More interface, arrow, key and status icons. The lists are still empty: the glyphs are drawn in
// later.
#include "Glyph.h"

const QList<Glyph> &Glyph::interfaceMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::arrowsMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::keysMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::statusMore()
{
    static const QList<Glyph> list;
    return list;
}
