// The interface icons. The lists are still empty: the glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::interfaceIcons()
{
    static const QList<Glyph> list;
    return list;
}
