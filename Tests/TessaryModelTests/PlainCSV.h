/*
 * Reads CSV bytes in one pass, a character at a time, so that a test can check a saved file
 * without the engine's reader. Fields gather into a record and records into a list, whose first
 * entry becomes the header. Bytes without a record give a problem text instead.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

inline const QString none = QStringLiteral("∅");

// The rows of a saved file read from its bytes alone, sharing nothing with the engine: the
// header's names, then each record's fields ("∅" for an empty one, as the grid reads it).
struct Read {
    QStringList columns;
    QList<QStringList> rows;
    QString problem;

    static Read fault(const QString &problem) { return {{}, {}, problem}; }
};

inline Read readCSV(const QByteArray &bytes)
{
    Read read;
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Stays set until the field ends, so "" reads as an empty text while nothing at all reads as
    // the sign for none.
    bool wasQuoted = false;
    const QString text = QString::fromUtf8(bytes);
    const auto endField = [&] {
        record.append(field.isEmpty() && !wasQuoted ? none : field);
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Two quotes inside a quoted field are one quote of its text; the second is skipped.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n') {
            endField();
            records.append(record);
            record.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // Takes in a last record that no line feed ends; after a final line feed both are empty and
    // nothing is added.
    if (!field.isEmpty() || !record.isEmpty()) {
        endField();
        records.append(record);
    }
    if (records.isEmpty())
        return Read::fault(QStringLiteral("no header"));
    read.columns = records.takeFirst();
    read.rows = records;
    return read;
}
