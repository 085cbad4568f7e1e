#pragma once

#include "IconsShared.h"

// What the icon sets hold, written out once more for the tests to hold the code against.
namespace IconSetData {

using Icon = const Glyph &(*)();
using Base = const QList<Glyph::Part> &(*)();
using Mark = QList<Glyph::Part> (*)(qreal, qreal, qreal);

// One catalog list: its icons in order, and their names.
struct List {
    const char *name;
    const QList<Glyph> &(*glyphs)();
    QList<Icon> icons;
    QStringList names;
};

// Icons that are a base drawing followed by one sign, all at the family's placement.
struct Family {
    const char *base;
    Base parts;
    qreal x;
    qreal y;
    qreal unit;
    QList<std::pair<Icon, Mark>> members;
};

// An off icon and the icon it strikes through.
struct Struck {
    Icon off;
    Icon base;
};

const QList<List> &lists();
const QList<Family> &families();
const QList<Struck> &struck();

} // namespace IconSetData
