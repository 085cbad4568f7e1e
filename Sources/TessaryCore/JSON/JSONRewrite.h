#pragma once

#include "JSON/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Writes a JSON sheet's edits back into its JSON or JSON Lines file, keeping the file as it
// was wherever it can: every byte around the records, every record that didn't change, the
// separators between records, and for the records written anew the file's own layout.
class JSONRewrite final {
public:
    JSONRewrite() = delete;

    // One edit. The file's records have the ids 0 to rows - 1 in file order; records the
    // table gained later carry the ids their add and copy steps give them.
    struct Step {
        enum class Kind { set, add, copy, renameKey, removeKey };

        Kind kind = Kind::set;
        qint64 id = 0;   // set, add, copy: the record
        qint64 of = 0;   // copy: the record copied, as it stands at this step
        QString key;     // set, removeKey
        QString from;    // renameKey
        QString to;      // renameKey
        JSONValue value; // set

        static Step set(qint64 id, QString key, JSONValue value);
        static Step add(qint64 id);
        static Step copy(qint64 id, qint64 of);
        static Step renameKey(QString from, QString to);
        static Step removeKey(QString key);
    };

    // The text style of a file, as records written anew should follow it.
    struct Style {
        bool lines = false;   // JSON Lines
        bool perLine = false; // a top-level list with one record per line
        bool pretty = false;  // indented, one member per line
        QString indent = QStringLiteral("  ");
        QString colon = QStringLiteral(":");
        QString comma = QStringLiteral(",");
        bool endsWithNewline = false;
        bool crlf = false;    // lines end in CR LF, and records written anew follow
        bool inlined = false; // short lists of scalars kept on one line
        JSONValue::Escapes escapes;

        // Detected from the first 64 KiB (and the line feeds of the whole), given the number
        // of records and whether their list is at the top (a top-level list or JSON Lines).
        Style(QByteArrayView data, qsizetype records, bool top);
    };

    // Rewrites the file in place through a hidden draft beside it that takes the file's
    // permission bits. rows is the number of records the table was read with; order lists the
    // ids to write, in order (a record not listed is dropped); keys are the table's columns in
    // their order; reorder writes every record anew with its keys in that order. Throws
    // EngineError; the file is then as it was.
    static void rewrite(const QString &file, qsizetype rows, const QList<Step> &steps,
                        const QList<qint64> &order, const QStringList &keys, bool reorder);
    // The same on bytes, giving the new bytes.
    static QByteArray rewrite(const QByteArray &data, qsizetype rows, const QList<Step> &steps,
                              const QList<qint64> &order, const QStringList &keys, bool reorder);

    // The value to store for a cell's text (absent for NULL) in a column of a database type.
    static JSONValue value(const std::optional<QString> &text, const QString &type);
};
