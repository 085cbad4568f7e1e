#pragma once

#include "Engine/Filter.h"

#include <QStringList>

#include <optional>

// Builds the SELECT of a sheet's shown rows: the base rowids to show, in shown order.
namespace ViewQuery {

// The rows of a table on show: those the filters keep and the search finds in the columns,
// in the sorts' order. keeping and hiding name row lists (one column r): origin ids when an
// origin table is given, base rowids otherwise.
struct Request {
    QString from;
    QList<Filter> filters = {};
    QList<Sort> sorts = {};
    QString search = {};
    QStringList columns = {};
    std::optional<QString> keeping = {};
    std::optional<QString> hiding = {};
    std::optional<QString> origin = {};
};

// How a table's rows stand: the order terms that put them in position order, whether a plain
// scan meets them in that order, and the columns that aren't data. The defaults hold for a table
// whose rowids are its positions.
struct Placing {
    QStringList order = {QStringLiteral("rowid")};
    bool scanned = true;
    QStringList hidden = {};
    // Where a scan doesn't meet every row in position order: a condition on rowid holding the
    // rows it still meets so; the others are few, and the order terms place them.
    std::optional<QString> inScanOrder = {};
};

// Absent when nothing narrows or orders the rows.
std::optional<QString> select(const Request &request, const Placing &placing = {});
// The first rows of the same order, at most limit: the base rowid as __tessary_ord, then every
// column of the base but the hidden ones. whole reads them outright; narrowed, given when rows are
// sorted, keeps only the rows whose first sort key comes at or before the one at the limit, and
// reads the same rows much faster whenever it finds limit of them (fewer: the key there was empty,
// or fewer rows are on show, and whole reads them). others, given when only a filter narrows a
// table whose scan meets most rows in position order: whole then reads just those, in a scan that
// stops at the limit, and others the first of the rest, which the caller places among them by
// position.
struct First {
    QString whole;
    std::optional<QString> narrowed;
    qint64 limit = 0;
    std::optional<QString> others = {};
};
// Absent when select is.
std::optional<First> first(const Request &request, qint64 limit, const Placing &placing = {});
// The count of the rows on show; absent when nothing narrows them (the base's count holds).
std::optional<QString> count(const Request &request);

// The statement to keep as a table when a typed statement yields rows; absent otherwise.
std::optional<QString> keepable(const QString &statement);

// The leading run of letters of a text, lower-cased.
QString firstWord(const QString &text);

} // namespace ViewQuery
