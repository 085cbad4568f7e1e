#pragma once

#include "Base/ColumnInfo.h"
#include "Glyph.h"

// The application's icons named by their role; each is one icon of the catalog and equal to
// it. Role::summary() is the table-sigma icon, never the catalog's own Icons::summary().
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
