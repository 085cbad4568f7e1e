#pragma once

#include "Base/ColumnInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Completions for the word being typed in SQL text: open tables, their columns, keywords and
// functions. Pure; any thread.
class SQLComplete final {
public:
    SQLComplete() = delete;

    // A table that may be offered.
    struct Table {
        QString name;
        QList<ColumnInfo> columns;
    };

    struct Item {
        enum class Kind { table, column, keyword, function };
        Kind kind = Kind::keyword;
        QString name;   // what the list shows
        QString text;   // what replaces the typed word
        QString detail; // a short note beside the name, may be empty
        friend bool operator==(const Item &, const Item &) = default;
    };

    struct Result {
        qsizetype start = 0; // where the typed word begins, in UTF-16 units
        QList<Item> items;   // best first
        friend bool operator==(const Result &, const Result &) = default;
    };

    static const QStringList &keywords();
    static const QStringList &functions();

    // The proposals for the word that ends at cursor (in UTF-16 units), at most limit of them;
    // none when there is nothing to propose there.
    static std::optional<Result> complete(const QString &text, qsizetype cursor,
                                          const QList<Table> &tables, int limit);
    // A table or column name as it must be written in SQL: bare, or double-quoted.
    static QString written(const QString &name);
};
