#pragma once

#include "Engine/Filter.h"

#include <QStringList>

#include <optional>

// Builds the SELECT of a sheet's shown rows: the base rowids to show, in shown order.
namespace ViewQuery {

// Absent when nothing narrows or orders the rows. keeping and hiding name row lists (one
// column r): origin ids when an origin table is given, base rowids otherwise.
std::optional<QString> select(const QString &from, const QList<Filter> &filters,
                              const QList<Sort> &sorts, const QString &search,
                              const QStringList &columns,
                              const std::optional<QString> &keeping = std::nullopt,
                              const std::optional<QString> &hiding = std::nullopt,
                              const std::optional<QString> &origin = std::nullopt);
std::optional<QString> select(const QString &from, const QList<Filter> &filters,
                              const std::optional<Sort> &sort, const QString &search,
                              const QStringList &columns,
                              const std::optional<QString> &keeping = std::nullopt,
                              const std::optional<QString> &hiding = std::nullopt,
                              const std::optional<QString> &origin = std::nullopt);

// The statement to keep as a table when a typed statement yields rows; absent otherwise.
std::optional<QString> keepable(const QString &statement);

// The leading run of letters of a text, lower-cased.
QString firstWord(const QString &text);

} // namespace ViewQuery
