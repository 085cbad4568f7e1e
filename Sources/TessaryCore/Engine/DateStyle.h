#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

// A date pattern of the database's strptime and strftime.
struct DateStyle {
    QString pattern;

    QString id() const { return pattern; }
    // The pattern written out for 31 December 2026, 18:30:00.
    QString example() const;

    // The patterns offered for writing dates, in the order the tool lists them.
    static const QList<DateStyle> &offered();
    // The patterns tried for reading: every date form with every time form, date form first.
    static const QList<DateStyle> &read();

    friend bool operator==(const DateStyle &, const DateStyle &) = default;
};

inline size_t qHash(const DateStyle &style, size_t seed = 0)
{
    return qHash(style.pattern, seed);
}
