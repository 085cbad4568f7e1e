/*
 * Pairs role names with catalog icons through one macro, so a role's whole definition is a single
 * line, and picks the role icon that stands for a column. A role's glyph is a function-local
 * static: it is built on the first call rather than at program start, and callers may keep the
 * reference. The column lookup returns these same role glyphs, so changing a pairing in the list
 * changes the column icons with it.
 */
#include "Icons/RoleGlyphs.h"

#include "Icons.h"

// Each role is a copy of its catalog icon, made on first use.
#define TESSARY_ROLE(role, icon)                                                                   \
    const Glyph &Role::role()                                                                      \
    {                                                                                              \
        static const Glyph glyph = Icons::icon();                                                  \
        return glyph;                                                                              \
    }

TESSARY_ROLE(query, prompt)
TESSARY_ROLE(summary, tableSigma)
TESSARY_ROLE(chart, chartBar)
TESSARY_ROLE(agent, robot)
TESSARY_ROLE(recent, history)
TESSARY_ROLE(text, typeText)
TESSARY_ROLE(number, hash)
TESSARY_ROLE(boolean, toggle)
TESSARY_ROLE(date, calendar)
TESSARY_ROLE(time, clock)
TESSARY_ROLE(nested, braces)
TESSARY_ROLE(exported, upload)
TESSARY_ROLE(inspector, panelRight)
TESSARY_ROLE(run, play)
TESSARY_ROLE(addRow, rowPlus)
TESSARY_ROLE(addColumn, columnPlus)
TESSARY_ROLE(readingOptions, fileSliders)
TESSARY_ROLE(drop, fileDown)
TESSARY_ROLE(clear, closeCircle)
TESSARY_ROLE(tools, wrench)

#undef TESSARY_ROLE

const Glyph &glyph(const ColumnInfo &column)
{
    // Compared as plain strings, exactly and with case.
    const QString symbol = column.symbol();
    if (symbol == QLatin1StringView("number"))
        return Role::number();
    if (symbol == QLatin1StringView("curlybraces"))
        return Role::nested();
    if (symbol == QLatin1StringView("calendar"))
        return Role::date();
    if (symbol == QLatin1StringView("clock"))
        return Role::time();
    if (symbol == QLatin1StringView("checkmark.circle"))
        return Role::boolean();
    // A symbol matched by none of the tests above gets the text icon, so every column has one.
    return Role::text();
}
