// The media, device and window icons. The lists are still empty: the glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::mediaIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::devicesIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::windowsIcons()
{
    static const QList<Glyph> list;
    return list;
}
