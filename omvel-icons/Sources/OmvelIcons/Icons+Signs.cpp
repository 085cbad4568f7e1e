// The icons made of a base drawing and a sign. The lists are still empty: the glyphs are drawn in
// later.
#include "Glyph.h"

const QList<Glyph> &Glyph::filesSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::statusSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::timeSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::interfaceSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::arrowsSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::dataSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::windowsSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::devicesSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::peopleSigns()
{
    static const QList<Glyph> list;
    return list;
}

const QList<Glyph> &Glyph::commerceSigns()
{
    static const QList<Glyph> list;
    return list;
}
