// The people, commerce, development, chart, time and text icons. The lists are still empty: the
// glyphs are drawn in later.
#include "Glyph.h"

const QList<Glyph> &Glyph::peopleIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::commerceIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::developmentIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::chartsIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::timeIcons()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::textIcons()
{
    static const QList<Glyph> list;
    return list;
}
