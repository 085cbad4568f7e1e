// The hardware and technology icons. The lists are still empty: the glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::hardwareIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::techIcons()
{
    static const QList<Glyph> list;
    return list;
}
