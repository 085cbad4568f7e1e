#pragma once

#include "Base/Cell.h"
#include "Base/ColumnInfo.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Whole rows of a table written as text: tab-separated, CSV, JSON, a Markdown table or an SQL
// INSERT statement. What "Copy Selected Rows As" puts on the clipboard.
class RowText final {
public:
    RowText() = delete;

    enum class Format { tsv, csv, json, markdown, sql };
    static constexpr std::array<Format, 5> allCases = {Format::tsv, Format::csv, Format::json,
                                                       Format::markdown, Format::sql};
    // The menu title of a format.
    static QString title(Format format);
    static QString rawValue(Format format);
    // The format with a raw value ("tsv", "csv", ...), or none.
    static std::optional<Format> format(QStringView rawValue);

    // The rows in a format. header asks for a line of column names in the tab-separated and
    // CSV formats (Markdown always has one); table is the target of the SQL statement.
    static QString write(const Rows &rows, const QList<ColumnInfo> &columns, Format as, bool header,
                         const QString &table);

private:
    static QString quoted(QStringView text);
    static bool isPlainNumber(QStringView text);
    static QString json(const Cell &cell, const ColumnInfo &column);
    static QString sql(const Cell &cell, const ColumnInfo &column);
    // The rows as a JSON array of objects, and as one SQL insert into table.
    static QString jsonArray(const Rows &rows, const QList<ColumnInfo> &columns);
    static QString insert(const Rows &rows, const QList<ColumnInfo> &columns, const QString &table);
};
