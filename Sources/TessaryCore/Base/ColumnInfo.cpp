/*
 * Sorts columns by the spelling of their type name, ignoring case. isNumericType holds the rule
 * for numbers, and symbol asks it first, then tries the other families in turn and falls back to
 * the text icon.
 */
#include "Base/ColumnInfo.h"

#include <array>

bool ColumnInfo::isNumericType(const QString &type)
{
    static const std::array<QLatin1StringView, 12> names = {
        QLatin1StringView("TINYINT"),   QLatin1StringView("SMALLINT"),
        QLatin1StringView("INTEGER"),   QLatin1StringView("BIGINT"),
        QLatin1StringView("HUGEINT"),   QLatin1StringView("UTINYINT"),
        QLatin1StringView("USMALLINT"), QLatin1StringView("UINTEGER"),
        QLatin1StringView("UBIGINT"),   QLatin1StringView("UHUGEINT"),
        QLatin1StringView("FLOAT"),     QLatin1StringView("DOUBLE"),
    };
    const QString upper = type.toUpper();
    // Matched by its beginning because precision and scale follow the name, as in DECIMAL(18,3).
    // The other names must match whole, so INTEGER[] is not a number.
    if (upper.startsWith(QLatin1StringView("DECIMAL")))
        return true;
    for (const auto &name : names)
        if (upper == name)
            return true;
    return false;
}

bool ColumnInfo::isNumeric() const
{
    return isNumericType(type);
}

QString ColumnInfo::symbol() const
{
    const QString upper = type.toUpper();
    if (isNumeric())
        return QStringLiteral("number");
    // Comes before the date and time tests, so a list such as TIMESTAMP[] gets the braces and not
    // the calendar.
    if (upper.contains(QLatin1StringView("STRUCT")) || upper.contains(QLatin1StringView("MAP")) ||
        upper.endsWith(QLatin1StringView("[]")))
        return QStringLiteral("curlybraces");
    if (upper.startsWith(QLatin1StringView("TIMESTAMP")) || upper == QLatin1StringView("DATE"))
        return QStringLiteral("calendar");
    // TIMESTAMP begins with TIME too, so it has to be caught by the test above first.
    if (upper.startsWith(QLatin1StringView("TIME")) || upper == QLatin1StringView("INTERVAL"))
        return QStringLiteral("clock");
    if (upper == QLatin1StringView("BOOLEAN"))
        return QStringLiteral("checkmark.circle");
    return QStringLiteral("textformat");
}
