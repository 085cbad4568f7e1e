// More people, commerce, development and chart icons. The lists are still empty: the glyphs are
// drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::peopleMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::commerceMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::developmentMore()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::chartsMore()
{
    static const QList<Glyph> list;
    return list;
}
