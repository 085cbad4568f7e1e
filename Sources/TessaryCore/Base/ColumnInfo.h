#pragma once

#include <QHashFunctions>
#include <QString>

// One column of a table: its name and its type name as DESCRIBE prints it.
struct ColumnInfo {
    QString name;
    QString type;

    // The icon name of the column's type ("number", "calendar", ...).
    QString symbol() const;
    // Whether the column holds numbers; the one rule shared by display, copy and writers.
    bool isNumeric() const;

    static bool isNumericType(const QString &type);

    friend bool operator==(const ColumnInfo &, const ColumnInfo &) = default;
};

inline size_t qHash(const ColumnInfo &column, size_t seed = 0)
{
    return qHashMulti(seed, column.name, column.type);
}
