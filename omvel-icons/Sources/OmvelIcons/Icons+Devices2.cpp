// More media, device and window icons. The lists are still empty: the glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::mediaMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::devicesMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::windowsMore()
{
    static const QList<Glyph> list;
    return list;
}
