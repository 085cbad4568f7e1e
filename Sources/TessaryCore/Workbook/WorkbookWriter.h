#pragma once

#include "Base/Cell.h"
#include "Base/ColumnInfo.h"
#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Streams tables into one .xlsx workbook: each sheet's XML goes to a temporary file of its
// own, with its CRC-32 and length kept along, and finish() packs them with five fixed parts
// into a zip of stored entries. Only one add() call's rows are held in memory.
class WorkbookWriter final {
public:
    // One sheet: its XML file, written so far.
    class Part final {
    public:
        // Creates the sheet's temporary file, readable by its owner only. Throws file errors.
        Part(QString name, std::vector<ColumnInfo> columns);
        // Closes the file and removes it; failures are logged.
        ~Part();
        Part(const Part &) = delete;
        Part &operator=(const Part &) = delete;

        QString name;
        std::vector<ColumnInfo> columns;
        QString file;
        Platform::FileDescriptor handle;
        quint32 crc = 0;
        qint64 size = 0;
        qint64 row = 0; // the last row written; 0 before the header and once closed
    };

    WorkbookWriter() = default;

    // Closes the current sheet and starts a new one with its header row of column names.
    void begin(const QString &name, const std::vector<ColumnInfo> &columns);
    // Appends rows to the current sheet, cells typed by their columns. Throws EngineError past
    // the rows a sheet holds.
    void add(const Rows &rows);
    // Writes the whole workbook at destination, through a hidden draft beside it. Throws
    // EngineError past the sizes a zip of this kind holds, and file errors.
    void finish(const QString &destination);

    // A valid sheet name unlike every taken one, ignoring letter case.
    static QString sheetName(const QString &proposed, const QStringList &taken);
    // An inline string cell.
    static QString text(QStringView value, int style);
    static bool isNumber(QStringView text);
    // A date or timestamp as a day serial with its style (2 date, 3 date and time).
    static std::optional<std::pair<QString, int>> serial(QStringView value, const QString &type);
    static QByteArray local(const QByteArray &name, quint32 crc, qint64 size);
    static QByteArray central(const QByteArray &name, quint32 crc, qint64 size, qint64 offset);

private:
    void close();
    void put(QStringView text);
    void put(const char *text) { m_buffer.append(text); }
    void flush();
    // One cell of a row, as a number, a date, a boolean or a text by what it holds.
    void putCell(const Cell &cell, bool numeric, const QString &type);

    std::vector<std::unique_ptr<Part>> m_parts;
    QByteArray m_buffer;
};
