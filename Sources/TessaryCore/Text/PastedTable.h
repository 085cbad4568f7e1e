#pragma once

#include <QChar>
#include <QString>

#include <optional>

// Text from the clipboard read as a table, ready to be written out and opened: line ends
// settled, a Markdown pipe table turned into tab-separated lines, the delimiter found.
struct PastedTable {
    QString text;    // lines joined by line feeds, ending with one
    QChar delimiter; // tab, ",", ";" or "|"
    qsizetype lines = 0;
    qsizetype columns = 0; // fields of the first line

    // The largest pasted text examined, in UTF-8 bytes (200 MiB).
    static constexpr qint64 limit = 209'715'200;

    // The table in a pasted text, or none when the text is too large or holds no table.
    static std::optional<PastedTable> from(const QString &pasted);

    friend bool operator==(const PastedTable &, const PastedTable &) = default;

private:
    // Delimiters of a line outside double quotes.
    static qsizetype count(QStringView line, QChar delimiter);
};
