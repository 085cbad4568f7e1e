#pragma once

#include "Workbook/Bytes.h"
#include "Workbook/Workbook.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// An .xls workbook (BIFF8, or BIFF5) turned into one CSV file per worksheet, like the .xlsx
// reader: cached values of formulas, numbers, texts, booleans and errors; nothing evaluated,
// nothing decrypted.
namespace LegacyWorkbook {

// One cell: row << 16 | column, and its text as it goes into the CSV file.
struct Cell {
    qint64 place = 0;
    QByteArray value;
};

// Converts the workbook at path into CSV files in folder. Throws EngineError with the readers'
// sentences, and file errors.
QList<Workbook::Sheet> convert(const QString &path, const QString &folder);

// The globals pass over a workbook stream, then each worksheet into a CSV file.
QList<Workbook::Sheet> sheets(const Bytes &stream, const QString &fileName, const QString &folder);

// A worksheet of a workbook stream: its BOF record starts at `from`; its texts are read in the
// globals' encoding and shared strings, its numbers through the date kinds of their formats in
// the workbook's date system.
struct Worksheet {
    const Bytes &of;
    qint64 from = 0;
    bool biff8 = false;
    const QByteArray &encoding;
    const Workbook::SharedTable &shared;
    const std::vector<Workbook::DateKind> &kinds;
    bool date1904 = false;
};

// The cells of a sheet, in row-major order.
std::vector<Cell> cells(const Worksheet &sheet);

// The text encoding (an iconv name) of a CODEPAGE record's code page.
QByteArray encoding(qint64 codePage);

} // namespace LegacyWorkbook
