#pragma once

#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Streams the cells of one sheet into a CSV file: UTF-8, commas, a line feed after each row.
// Cells come with their column numbers; skipped columns become empty fields, a cell at or left
// of one already written in the row is dropped, and a row with no cell leaves no line.
class CSVWriter final {
public:
    // Creates the file (emptying one that exists), readable by its owner only. Throws the
    // system's error.
    explicit CSVWriter(const QString &path);
    // Closes a writer that wasn't closed; what was pending is lost.
    ~CSVWriter();
    CSVWriter(const CSVWriter &) = delete;
    CSVWriter &operator=(const CSVWriter &) = delete;

    void beginRow();
    void field(qint64 column, QByteArrayView bytes);
    // Whether a line was written. Throws the system's error when a full buffer can't be
    // written out.
    bool endRow();
    // Writes what is pending and closes the file. Throws the system's error.
    void close();

    // The CSV form of a text value: quoted, inner quotes doubled, when it holds a line feed,
    // carriage return, double quote or comma; its UTF-8 bytes otherwise.
    static QByteArray escaped(QStringView text);
    static QByteArray escaped(QByteArrayView utf8);

private:
    void write();

    QString m_path;
    Platform::FileDescriptor m_handle;
    QByteArray m_pending;
    qsizetype m_rowStart = 0;
    qint64 m_commas = 0;
    qint64 m_last = -1;
};
