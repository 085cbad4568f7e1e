#pragma once

#include "Text/PastedTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The draft of a new table while the New Table window is open: its format, where its rows come
// from, its columns and the number of empty rows.
struct NewTableDraft {
    enum class Format { csv, tsv, json };
    enum class Source { empty, clipboard };
    enum class Kind { text, number, boolean, date };
    struct Column {
        QUuid id = QUuid::createUuid();
        QString name;
        Kind kind = Kind::text;
        friend bool operator==(const Column &, const Column &) = default;
    };

    QUuid id = QUuid::createUuid();
    Format format = Format::csv;
    Source source = Source::empty;
    QList<Column> columns;
    int rows = 3;
    std::optional<PastedTable> pasted;

    static QString title(Kind kind);
    static QString fileExtension(Format format);
    // The column type a kind gives a JSON table made from empty rows.
    static QString type(Kind kind);

    // The final column names: trimmed of blanks (not of line breaks), a blank one "column_" +
    // position, repeats (ignoring case) numbered "_2", "_3", ...
    QStringList names() const;
    // The text of the new file in the draft's format.
    QString emptyFile() const;

    friend bool operator==(const NewTableDraft &, const NewTableDraft &) = default;
};
