/*
 * Holds the fixed lists of date patterns and turns a pattern into a sample by plain text
 * substitution, with no date arithmetic or database call. Both lists are function-local statics,
 * built on first use and then shared, so the references handed out stay valid while the program
 * runs.
 */
#include "Engine/DateStyle.h"

#include <array>
#include <utility>

QString DateStyle::example() const
{
    // Longest tokens first, so that "%-d" is not read as "%" followed by "-d".
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 13> tokens{{
        {QLatin1StringView("%-d"), QLatin1StringView("31")},
        {QLatin1StringView("%d"), QLatin1StringView("31")},
        {QLatin1StringView("%m"), QLatin1StringView("12")},
        {QLatin1StringView("%Y"), QLatin1StringView("2026")},
        {QLatin1StringView("%y"), QLatin1StringView("26")},
        {QLatin1StringView("%b"), QLatin1StringView("Dec")},
        {QLatin1StringView("%B"), QLatin1StringView("December")},
        {QLatin1StringView("%H"), QLatin1StringView("18")},
        {QLatin1StringView("%I"), QLatin1StringView("06")},
        {QLatin1StringView("%M"), QLatin1StringView("30")},
        {QLatin1StringView("%S"), QLatin1StringView("00")},
        {QLatin1StringView("%f"), QLatin1StringView("000")},
        {QLatin1StringView("%p"), QLatin1StringView("PM")},
    }};
    // Matching is case-sensitive, which keeps %m (12) apart from %M (30). No inserted value
    // contains a percent sign, so a later token can't match inside an earlier one's output: "%b
    // %-d, %Y" becomes "Dec 31, 2026".
    QString text = pattern;
    for (const auto &[token, value] : tokens)
        text.replace(token, value);
    return text;
}

// Styles compare by exact pattern, so the four written with %-d here equal none in read(), which
// spells the day %d.
const QList<DateStyle> &DateStyle::offered()
{
    static const QList<DateStyle> styles{
        {QStringLiteral("%Y-%m-%d")},  {QStringLiteral("%d/%m/%Y")},
        {QStringLiteral("%m/%d/%Y")},  {QStringLiteral("%d.%m.%Y")},
        {QStringLiteral("%-d %b %Y")}, {QStringLiteral("%b %-d, %Y")},
        {QStringLiteral("%-d %B %Y")}, {QStringLiteral("%B %-d, %Y")},
    };
    return styles;
}

const QList<DateStyle> &DateStyle::read()
{
    static const QList<DateStyle> styles = [] {
        // Order matters to a caller that takes the first match: 03/04/2026 fits both %d/%m/%Y and
        // %m/%d/%Y, and the day-first form comes earlier.
        const char *days[] = {"%Y-%m-%d", "%Y/%m/%d",  "%d/%m/%Y", "%m/%d/%Y",  "%d.%m.%Y",
                              "%d-%m-%Y", "%m-%d-%Y",  "%d/%m/%y", "%m/%d/%y",  "%d.%m.%y",
                              "%d %b %Y", "%b %d, %Y", "%d %B %Y", "%B %d, %Y", "%d-%b-%Y",
                              "%d-%b-%y", "%Y%m%d"};
        // The empty form keeps each date pattern usable without a time.
        const char *times[] = {"",           " %H:%M:%S",     " %H:%M",    "T%H:%M:%S",
                               "T%H:%M:%SZ", "T%H:%M:%S.%fZ", " %I:%M %p", " %I:%M:%S %p"};
        QList<DateStyle> list;
        // 17 date forms by 8 time forms give 136 patterns; %Y/%m/%d alone sits at index 8, after
        // every %Y-%m-%d variant.
        for (const char *day : days)
            for (const char *time : times)
                list.append({QLatin1StringView(day) + QLatin1StringView(time)});
        return list;
    }();
    return styles;
}
