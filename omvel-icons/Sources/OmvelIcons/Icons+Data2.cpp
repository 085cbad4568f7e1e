// More file and data icons. The lists are still empty: the glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::filesMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::dataMore()
{
    static const QList<Glyph> list;
    return list;
}
