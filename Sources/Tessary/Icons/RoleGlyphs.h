#pragma once

#include "Base/ColumnInfo.h"
#include "Glyph.h"

// The application's icons named by their role; each is one icon of the catalog, under the
// catalog's name. Role::summary() is the table-sigma icon, never the catalog's own "summary".
// An icon the catalog does not hold yet is an empty glyph of its name, which draws nothing.
namespace Role {

const Glyph &query();
const Glyph &summary();
const Glyph &chart();
const Glyph &agent();
const Glyph &recent();
const Glyph &text();
const Glyph &number();
const Glyph &boolean();
const Glyph &date();
const Glyph &time();
const Glyph &nested();
const Glyph &exported();
const Glyph &inspector();
const Glyph &run();
const Glyph &addRow();
const Glyph &addColumn();
const Glyph &readingOptions();
const Glyph &drop();
const Glyph &clear();
const Glyph &tools();

} // namespace Role

// The icon of a column's kind of value, by its type symbol.
const Glyph &glyph(const ColumnInfo &column);
