#include "Icons/RoleGlyphs.h"

namespace {

Glyph catalogIcon(const char *name)
{
    const QString key = QString::fromLatin1(name);
    return Glyph::named(key).value_or(Glyph(key));
}

} // namespace

#define TESSARY_ROLE(role, name)                                                                   \
    const Glyph &Role::role()                                                                      \
    {                                                                                              \
        static const Glyph icon = catalogIcon(name);                                               \
        return icon;                                                                               \
    }

TESSARY_ROLE(query, "prompt")
TESSARY_ROLE(summary, "table-sigma")
TESSARY_ROLE(chart, "chart-bar")
TESSARY_ROLE(agent, "robot")
TESSARY_ROLE(recent, "history")
TESSARY_ROLE(text, "type-text")
TESSARY_ROLE(number, "hash")
TESSARY_ROLE(boolean, "toggle")
TESSARY_ROLE(date, "calendar")
TESSARY_ROLE(time, "clock")
TESSARY_ROLE(nested, "braces")
TESSARY_ROLE(exported, "upload")
TESSARY_ROLE(inspector, "panel-right")
TESSARY_ROLE(run, "play")
TESSARY_ROLE(addRow, "row-plus")
TESSARY_ROLE(addColumn, "column-plus")
TESSARY_ROLE(readingOptions, "file-sliders")
TESSARY_ROLE(drop, "file-down")
TESSARY_ROLE(clear, "close-circle")
TESSARY_ROLE(tools, "wrench")

#undef TESSARY_ROLE

const Glyph &glyph(const ColumnInfo &column)
{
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
    return Role::text();
}
