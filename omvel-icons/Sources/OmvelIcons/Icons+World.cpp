// More time and text icons, and the nature and object icons. The lists are still empty: the glyphs
// are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::timeMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::textMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::natureIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::objectsIcons()
{
    static const QList<Glyph> list;
    return list;
}
