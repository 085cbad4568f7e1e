#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ByteSource;
class CSVWriter;
struct Elements;

// Excel workbooks (.xlsx, .xlsm, .xls) turned into one CSV file per worksheet, and the date and
// number-format rules that both workbook readers share.
namespace Workbook {

// One converted worksheet.
struct Sheet {
    QString name;
    QString csv;     // path of its CSV file
    qint64 rows = 0; // CSV lines written, the first included
};

// What a cell style's number format shows.
enum class DateKind { none, date, time, dateTime };

// Converts every worksheet with values into a CSV file of its own in folder (which exists),
// in workbook order. Throws EngineError with the readers' sentences, and file errors.
QList<Sheet> convert(const QString &path, const QString &folder);

// A fresh CSV file path in folder: "sheet-", eight hexadecimal digits of a new UUID, ".csv".
QString sheetFile(const QString &folder);

// Whether the file name says workbook: .xlsx, .xlsm or .xls in any letter case.
bool isExcel(const QString &path);

// The kind of a number format code, and of a built-in number format id.
DateKind kind(QStringView format);
DateKind builtInKind(qint64 id);

// The CSV text of a date or time cell's number (given as text) in a kind other than none.
QByteArray date(QByteArrayView number, DateKind kind, bool date1904);

// A cell value's number text: short ones unchanged, others at 15 significant digits.
QByteArray number(QByteArrayView value);
// The shortest text that reads back as value, with a fraction or an exponent (3.0, 1e+20).
QByteArray shortest(double value);
// The text of a number cell without a date kind: whole numbers below 1e15 as integers, others at
// 15 significant digits, as spreadsheet programs show them; empty for one that isn't finite.
QByteArray plain(double value);

// Undoes XML character references and the _xHHHH_ escapes of spreadsheet text.
QString unescape(QByteArrayView bytes);

// The texts of a shared strings part, rich-text runs joined, phonetic runs left out.
QStringList sharedStrings(QByteArrayView part);
// The same, item by item as the part streams in.
void sharedStrings(ByteSource &part, const std::function<void(const QString &)> &item);

// A shared string table in CSV form, held in one buffer (a workbook may have millions).
class SharedTable final {
public:
    void add(QByteArrayView csv)
    {
        m_pool.append(csv.data(), csv.size());
        m_ends.push_back(m_pool.size());
    }
    qint64 size() const { return qint64(m_ends.size()); }
    QByteArrayView at(qint64 index) const
    {
        const qint64 start = index == 0 ? 0 : m_ends[size_t(index - 1)];
        return QByteArrayView(m_pool).sliced(start, m_ends[size_t(index)] - start);
    }

private:
    QByteArray m_pool;
    std::vector<qint64> m_ends;
};

// The date kind of each cell style, by style index, from the styles part.
std::vector<DateKind> dateKinds(const Elements &styles);

// Scans a worksheet part into the writer, streaming. Returns the lines written.
qint64 scan(ByteSource &part, const SharedTable &shared, const std::vector<DateKind> &kinds,
            bool date1904, CSVWriter &writer);
qint64 scan(QByteArrayView part, const SharedTable &shared, const std::vector<DateKind> &kinds,
            bool date1904, CSVWriter &writer);

} // namespace Workbook
