/*
 * Turns the record stream of an .xls file into one CSV file per worksheet. convert takes the
 * stream out of the compound file, and sheets then makes one pass over the globals before it reads
 * a worksheet, because cells name their strings and formats by index into tables gathered there.
 * eachCell decodes a worksheet's records and passes each cell on as finished bytes under one
 * number, its place, which orders cells by row and then column. A worksheet is first streamed to
 * its file; when its cells prove out of order, it is read again, sorted and written to the same
 * path. Shared strings are passed on as views, so the globals must outlive the cells.
 */
#include "Workbook/LegacyWorkbook.h"

#include "Base/EngineError.h"
#include "Platform/MappedFile.h"
#include "Platform/TextEncoding.h"
#include "Text/CSVWriter.h"
#include "Workbook/CompoundFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <iconv.h>
#include <utility>

namespace LegacyWorkbook {

namespace {

// Record ids as they stand in the stream, typed as qint64 like the ids walk passes on. Inside
// Cursor, the members number and string hide the enumerators of those names.
enum Record : qint64 {
    bof = 0x0809,
    eof = 0x000A,
    dateMode = 0x0022,
    filePass = 0x002F,
    codePage = 0x0042,
    boundSheet = 0x0085,
    xf = 0x00E0,
    sst = 0x00FC,
    format = 0x041E,
    continued = 0x003C,
    number = 0x0203,
    rk = 0x027E,
    mulRk = 0x00BD,
    label = 0x0204,
    rString = 0x00D6,
    labelSst = 0x00FD,
    boolErr = 0x0205,
    formula = 0x0006,
    string = 0x0207,
};

// Serves two cases: a FILEPASS record among the globals, and a compound file that holds an
// encrypted package instead of a workbook stream.
QString passwordSentence(const QString &name)
{
    //: An .xls file that is encrypted; %1 is its file name.
    return QCoreApplication::translate("LegacyWorkbook",
                                       "%1 is protected with a password. Save a copy without one "
                                       "in Excel to open it here.")
        .arg(name);
}

// A reading position in record data that runs on across CONTINUE records.
struct Cursor {
    const Bytes &stream;
    // Start and end, end excluded, of each record's data, as positions in the whole stream and in
    // reading order.
    std::vector<std::pair<qint64, qint64>> ranges;
    size_t rangeIndex = 0;
    qint64 position = 0;

    Cursor(const Bytes &stream, std::vector<std::pair<qint64, qint64>> ranges)
        : stream(stream)
        , ranges(std::move(ranges))
    {
        // The parameter has been moved from by now, so the member must be named through this.
        position = this->ranges.empty() ? 0 : this->ranges.front().first;
    }

    // Moves on to the next range when the current one is used up; false at the very end.
    bool settle()
    {
        // A loop, since a CONTINUE record may be empty and its range is then used up at once.
        while (rangeIndex < ranges.size() && position >= ranges[rangeIndex].second) {
            ++rangeIndex;
            if (rangeIndex < ranges.size())
                position = ranges[rangeIndex].first;
        }
        return rangeIndex < ranges.size();
    }

    std::optional<uchar> byte()
    {
        if (!settle())
            return std::nullopt;
        return stream.byte(position++);
    }

    // Reads a little-endian number byte by byte, so it may straddle two records: the bytes 34 12
    // (hex) give 0x1234. None when the data ends partway.
    std::optional<qint64> number(int width)
    {
        qint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const auto b = byte();
            if (!b)
                return std::nullopt;
            // Widened before the shift, so that a fourth byte of 0x80 or more doesn't turn the
            // value negative.
            value |= qint64(*b) << (8 * i);
        }
        return value;
    }

    // Goes range by range: skipping 10 bytes with 4 left in the current range takes 4, then 6 from
    // the next. Stops quietly at the end of the data.
    void skip(qint64 count)
    {
        while (count > 0 && settle()) {
            const qint64 step = std::min(count, ranges[rangeIndex].second - position);
            position += step;
            count -= step;
        }
    }

    // Reads a string behind a count of lengthBytes bytes. The count means bytes in the given
    // encoding before BIFF8, and UTF-16 units in BIFF8, where an option byte follows it. None only
    // when the count or that byte is missing; characters cut short give the text read so far.
    std::optional<QString> string(int lengthBytes, bool biff8, const QByteArray &encoding)
    {
        const auto count = number(lengthBytes);
        if (!count)
            return std::nullopt;
        if (!biff8) {
            QByteArray bytes;
            for (qint64 i = 0; i < *count; ++i) {
                const auto b = byte();
                if (!b)
                    break;
                bytes.append(char(*b));
            }
            if (auto text = Platform::decode(bytes, encoding))
                return text;
            // Latin-1 has a character for each byte value, so text that the encoding can't decode
            // is still kept.
            return QString::fromLatin1(bytes);
        }
        const auto options = byte();
        if (!options)
            return std::nullopt;
        // Bit 0 of the options tells two-byte units from one-byte units. Bits 3 and 2 announce
        // data kept behind the characters, whose sizes stand here, ahead of them, and must be read
        // in this order.
        int width = (*options & 1) ? 2 : 1;
        qint64 runs = 0;
        qint64 extended = 0;
        if (*options & 8)
            runs = number(2).value_or(0);
        if (*options & 4)
            extended = number(4).value_or(0);
        // Units from all the records are gathered before decoding, so a surrogate pair divided
        // between two records still comes out whole.
        QByteArray units; // UTF-16 little-endian
        qint64 remaining = *count;
        units.reserve(qsizetype(std::min<qint64>(remaining, stream.size()) * 2));
        while (remaining > 0) {
            if (!settle())
                break;
            // Counted in whole units: with 5 bytes left and two-byte units, 2 units are taken here
            // and the odd byte is passed over.
            const qint64 room = (ranges[rangeIndex].second - position) / width;
            const qint64 take = std::min(room, remaining);
            for (qint64 i = 0; i < take; ++i) {
                units.append(char(stream.byte(position)));
                // A one-byte unit is the low half of a UTF-16 unit, so 0xE9 becomes 0x00E9.
                units.append(width == 2 ? char(stream.byte(position + 1)) : char(0));
                position += width;
            }
            remaining -= take;
            if (remaining == 0)
                break;
            // The characters run on in the next CONTINUE, which opens with its own option byte.
            ++rangeIndex;
            if (rangeIndex >= ranges.size())
                break;
            position = ranges[rangeIndex].first;
            const auto fresh = byte();
            if (!fresh)
                break;
            // The width may change in the middle of a string: one-byte units in one record,
            // two-byte units in the next.
            width = (*fresh & 1) ? 2 : 1;
        }
        // Formatting runs take 4 bytes each, so 2 runs and 20 further bytes skip 28. This leaves
        // the cursor at the next string, which reading the shared string table depends on.
        skip(4 * runs + extended);
        QStringDecoder utf16(QStringConverter::Utf16LE);
        return QString(utf16(units));
    }
};

// Walks records from position: calls visit(id, dataStart, length) until it returns false or a
// header or data would pass the end of the stream.
template <typename Visit> void walk(const Bytes &stream, qint64 position, Visit visit)
{
    // Each turn moves on by at least the 4 bytes of the header, so records of length 0 can't hold
    // the loop up.
    while (position >= 0 && position + 4 <= stream.size()) {
        const qint64 id = stream.u16(position);
        const qint64 length = stream.u16(position + 2);
        const qint64 start = position + 4;
        // A record cut off by the end of the stream isn't visited, so a visitor finds all the
        // length bytes it is told of.
        if (start + length > stream.size())
            return;
        if (!visit(id, start, length))
            return;
        position = start + length;
    }
}

// The data ranges of the record at start and the CONTINUE records right after it.
std::vector<std::pair<qint64, qint64>> withContinues(const Bytes &stream, qint64 start,
                                                     qint64 length)
{
    std::vector<std::pair<qint64, qint64>> ranges{{start, start + length}};
    // Stops at the first record of another kind: a CONTINUE after that one belongs to it, not to
    // the record at start.
    walk(stream, start + length, [&](qint64 id, qint64 data, qint64 size) {
        if (id != continued)
            return false;
        ranges.emplace_back(data, data + size);
        return true;
    });
    return ranges;
}

// The code of #N/A itself, 0x2A, takes the default branch together with unknown codes.
QByteArray errorText(int code)
{
    switch (code) {
    case 0x00: return QByteArrayLiteral("#NULL!");
    case 0x07: return QByteArrayLiteral("#DIV/0!");
    case 0x0F: return QByteArrayLiteral("#VALUE!");
    case 0x17: return QByteArrayLiteral("#REF!");
    case 0x1D: return QByteArrayLiteral("#NAME?");
    case 0x24: return QByteArrayLiteral("#NUM!");
    default: return QByteArrayLiteral("#N/A");
    }
}

// Unpacks a number held in 32 bits. Bit 1 marks a signed 30-bit integer, otherwise the upper 30
// bits are the top of a double; bit 0 asks for division by 100. So 0xC0E7 has both bits set, holds
// 12345 and gives 123.45.
double rkValue(quint32 r)
{
    double value = 0;
    // Made signed before the shift, so that the sign is kept: 0xFFFFFFFE gives -1.
    if (r & 2)
        value = double(qint32(r) >> 2);
    else
        value = std::bit_cast<double>(quint64(r & 0xFFFFFFFCu) << 32);
    if (r & 1)
        value /= 100;
    return value;
}

// The low half comes first in the stream. The shift binds tighter than the bar, so it applies to
// the second half only.
double doubleAt(const Bytes &stream, qint64 position)
{
    return std::bit_cast<double>(quint64(stream.u32(position)) | quint64(stream.u32(position + 4))
                                                                     << 32);
}

struct SheetEntry {
    // Where the sheet's own BOF record begins, counted from the start of the stream.
    qint64 position = 0;
    QString name;
};

// Calls cell(place, bytes) for each cell of the sheet in reading order, until it returns false.
void eachCell(const Worksheet &sheet, const std::function<bool(qint64, QByteArray &&)> &cell)
{
    // Named references, not a structured binding: the lambdas below capture them, which clang
    // takes only from version 16 on.
    const Bytes &stream = sheet.of;
    const qint64 from = sheet.from;
    const bool biff8 = sheet.biff8;
    const QByteArray &encoding = sheet.encoding;
    const Workbook::SharedTable &shared = sheet.shared;
    const std::vector<Workbook::DateKind> &kinds = sheet.kinds;
    const bool date1904 = sheet.date1904;
    if (from < 0)
        return;
    // The cell's XF index decides between a date and a plain number. An index beyond the table
    // gives a plain number; a date that isn't finite gives no bytes, which put drops.
    const auto numberText = [&](double value, qint64 xfIndex) {
        if (xfIndex < qint64(kinds.size()) && kinds[size_t(xfIndex)] != Workbook::DateKind::none) {
            if (!std::isfinite(value))
                return QByteArray();
            return Workbook::date(Workbook::shortest(value), kinds[size_t(xfIndex)], date1904);
        }
        return Workbook::plain(value);
    };
    // A sheet may hold further BOF to EOF blocks, such as embedded charts. Records count as the
    // sheet's cells at depth 1 only.
    int depth = 0;
    qint64 remembered = -1; // the place of a string formula whose STRING follows
    bool going = true;
    const auto put = [&](qint64 place, QByteArray &&bytes) {
        // An empty value makes no cell, so a sheet of nothing but empty texts ends up with no
        // rows.
        if (!bytes.isEmpty())
            going = cell(place, std::move(bytes));
    };
    walk(stream, from, [&](qint64 id, qint64 data, qint64 length) {
        if (id == bof) {
            ++depth;
            return true;
        }
        if (id == eof) {
            --depth;
            // The EOF of an inner block brings the depth from 2 to 1 and reading goes on; the
            // sheet's own brings it to 0 and ends the walk.
            return depth >= 1;
        }
        // Cell records open with 6 bytes: row, column and XF index. STRING has no such opening, so
        // it may be shorter; its case goes by remembered, not by place.
        if (depth != 1 || (length <= 5 && id != string))
            return true;
        const qint64 row = stream.u16(data);
        const qint64 column = stream.u16(data + 2);
        const qint64 xfIndex = stream.u16(data + 4);
        // The row sits above the lower 16 bits and the column in them, so comparing places
        // compares reading order. Row 2, column 3 is 131075; SheetOut takes it apart again.
        const qint64 place = row * 65536 + column;
        switch (id) {
        case number:
            if (length >= 14)
                put(place, numberText(doubleAt(stream, data + 6), xfIndex));
            break;
        case rk:
            if (length >= 10)
                put(place, numberText(rkValue(quint32(stream.u32(data + 6))), xfIndex));
            break;
        case mulRk:
            if (length >= 12) {
                qint64 col = column;
                // After row and first column come pairs of XF index and packed number, 6 bytes
                // each, and the last 2 bytes are the last column. A length of 18 gives pairs at 4
                // and 10, so two cells. Each has its own XF index, and going ends the loop once a
                // cell is refused.
                for (qint64 at = 4; at + 6 <= length - 2 && going; at += 6, ++col)
                    put(row * 65536 + col, numberText(rkValue(quint32(stream.u32(data + at + 2))),
                                                      stream.u16(data + at)));
            }
            break;
        case label:
        case rString:
            if (length >= 6) {
                Cursor cursor(stream, {{data + 6, data + length}});
                if (const auto text = cursor.string(2, biff8, encoding))
                    put(place, CSVWriter::escaped(QStringView(*text)));
            }
            break;
        case labelSst:
            if (length >= 10) {
                // An index beyond the table, as when the table itself was cut short, gives no
                // cell.
                const qint64 index = stream.u32(data + 6);
                // Without a copy: a small file may name one long string in many cells, and a
                // sheet gathered to be sorted holds them all. The table outlives the cells.
                if (index < shared.size()) {
                    const QByteArrayView text = shared.at(index);
                    put(place, QByteArray::fromRawData(text.data(), text.size()));
                }
            }
            break;
        case boolErr:
            if (length >= 8) {
                const int value = stream.byte(data + 6);
                const int flag = stream.byte(data + 7);
                // The flag tells what the value byte is: a Boolean for 0, an error code otherwise.
                if (flag == 0)
                    put(place, value != 0 ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
                else
                    put(place, errorText(value));
            }
            break;
        case formula:
            if (length >= 14) {
                // The result takes 8 bytes from data + 6. When its last two are 0xFFFF it isn't a
                // number: the first byte then gives the type and the third the value. Types other
                // than 0, 1 and 2 leave no cell.
                if (stream.u16(data + 12) == 0xFFFF) {
                    const int type = stream.byte(data + 6);
                    if (type == 0) {
                        remembered = place;
                        break;
                    }
                    // Forgets an earlier formula still waiting for its text, so a later STRING
                    // can't be put in that cell.
                    remembered = -1;
                    if (type == 1)
                        put(place, stream.byte(data + 8) != 0 ? QByteArrayLiteral("true")
                                                              : QByteArrayLiteral("false"));
                    else if (type == 2)
                        put(place, errorText(stream.byte(data + 8)));
                } else {
                    remembered = -1;
                    put(place, numberText(doubleAt(stream, data + 6), xfIndex));
                }
            }
            break;
        case string:
            if (remembered >= 0) {
                // A long text runs on in CONTINUE records. The walk also visits those afterwards,
                // where they fall to the default case.
                Cursor cursor(stream, withContinues(stream, data, length));
                if (const auto text = cursor.string(2, biff8, encoding))
                    put(remembered, CSVWriter::escaped(QStringView(*text)));
                remembered = -1;
            }
            break;
        default: break;
        }
        return going;
    });
}

} // namespace

// A name for the code page that text decoding can use; Windows-1252 when the page is unknown.
QByteArray encoding(qint64 codePage)
{
    switch (codePage) {
    case 0:
    // 1200 stands for UTF-16, which BIFF8 declares. BIFF8 strings are decoded without this name,
    // so the choice here doesn't touch them.
    case 1200:
    case 1252:
    case 32769: return QByteArrayLiteral("WINDOWS-1252");
    case 10000:
    case 32768: return QByteArrayLiteral("MACINTOSH");
    case 65001: return QByteArrayLiteral("UTF-8");
    default: break;
    }
    // Asks iconv itself which spelling it knows: for 1251, CP1251 first and then WINDOWS-1251.
    for (const QByteArray &name : {QByteArray("CP") + QByteArray::number(codePage),
                                   QByteArray("WINDOWS-") + QByteArray::number(codePage)}) {
        const iconv_t handle = iconv_open("UTF-8", name.constData());
        // iconv_open reports failure as -1, not as a null handle.
        if (handle != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(handle);
            return name;
        }
    }
    return QByteArrayLiteral("WINDOWS-1252");
}

// The sheet's cells sorted by place. Values from the shared string table are views into it, so the
// result mustn't outlive that table.
std::vector<Cell> cells(const Worksheet &sheet)
{
    std::vector<Cell> result;
    bool ordered = true;
    eachCell(sheet, [&](qint64 place, QByteArray &&bytes) {
        if (!result.empty() && place <= result.back().place)
            ordered = false;
        result.push_back(Cell{place, std::move(bytes)});
        return true;
    });
    // The sort is stable, so cells given for one place keep the order they have in the stream.
    if (!ordered)
        std::stable_sort(result.begin(), result.end(),
                         [](const Cell &a, const Cell &b) { return a.place < b.place; });
    return result;
}

namespace {

// What the globals pass gathers for the worksheets after it.
struct Globals {
    bool date1904 = false;
    // Windows-1252 until a CODEPAGE record names another; strings read before that record use this
    // one.
    QByteArray textEncoding = encoding(0);
    // The number format of each XF record, in their order.
    std::vector<qint64> formats;
    QHash<qint64, Workbook::DateKind> formatMap;
    Workbook::SharedTable shared;
    std::vector<SheetEntry> list;

    // The date kind of each XF record, through its number format.
    std::vector<Workbook::DateKind> kinds() const
    {
        std::vector<Workbook::DateKind> found;
        found.reserve(formats.size());
        // Done after the whole pass, so FORMAT and XF records may come in either order. A format
        // the file defines wins over the built-in one of the same number.
        for (const qint64 f : formats)
            found.push_back(formatMap.value(f, Workbook::builtInKind(f)));
        return found;
    }
};

// Reads the records from the start of the stream to the first EOF. Throws at a FILEPASS record,
// since the contents are then encrypted.
Globals readGlobals(const Bytes &stream, const QString &fileName, bool biff8)
{
    Globals globals;
    bool first = true;
    walk(stream, 0, [&](qint64 id, qint64 data, qint64 length) {
        // The first record is the BOF that sheets has already checked.
        if (first) {
            first = false;
            return true;
        }
        switch (id) {
        case dateMode: globals.date1904 = stream.u16(data) == 1; break;
        case filePass: throw EngineError(passwordSentence(fileName));
        case codePage: globals.textEncoding = encoding(stream.u16(data)); break;
        case boundSheet: {
            // The low four bits of byte 5 give the kind of sheet, and 0 is a worksheet; charts and
            // macro sheets are left out. Byte 4, the visibility, isn't looked at, so hidden sheets
            // are listed too.
            if (length < 7 || (stream.byte(data + 5) & 0x0F) != 0)
                break;
            Cursor cursor(stream, {{data + 6, data + length}});
            QString name = cursor.string(1, biff8, globals.textEncoding).value_or(QString());
            // Numbered by its place among the listed worksheets: the first one would be Sheet1.
            if (name.isEmpty())
                name = QStringLiteral("Sheet") + QString::number(globals.list.size() + 1);
            globals.list.push_back(SheetEntry{stream.u32(data), name});
            break;
        }
        // Each XF record is kept, whether cells use it or not, because cells refer to them by
        // position.
        case xf: globals.formats.push_back(stream.u16(data + 2)); break;
        case sst: {
            Cursor cursor(stream, withContinues(stream, data, length));
            const qint64 declared = stream.u32(data + 4);
            // Past the two counts that open the table: all uses of strings, then the strings
            // themselves, read above as declared.
            cursor.skip(8);
            for (qint64 i = 0; i < declared; ++i) {
                const auto text = cursor.string(2, true, globals.textEncoding);
                // A declared count larger than the data ends here, at the first string that isn't
                // there.
                if (!text)
                    break;
                // Added even when empty, since a string's index is its position in the table.
                // Escaping happens once here, however many cells share the string.
                globals.shared.add(CSVWriter::escaped(QStringView(*text)));
            }
            break;
        }
        case format: {
            Cursor cursor(stream, {{data + 2, data + length}});
            // The length of a format's text takes two bytes in BIFF8 and one before it.
            if (const auto text = cursor.string(biff8 ? 2 : 1, biff8, globals.textEncoding))
                globals.formatMap.insert(stream.u16(data), Workbook::kind(*text));
            break;
        }
        // The worksheets' records come after this one and mustn't be taken for globals.
        case eof: return false;
        default: break;
        }
        return true;
    });
    return globals;
}

// Cells in row order into a CSV file, a row begun at each new row number; counts the rows
// written that hold something. Left unfinished, what was pending is lost.
class SheetOut final {
public:
    explicit SheetOut(const QString &path)
        : m_writer(path)
    {
    }

    // Cells must come in row order: a row that was left can't be taken up again, and its number
    // would begin a second one. Rows without cells are never begun.
    void add(qint64 place, QByteArrayView bytes)
    {
        if (place >> 16 != m_row) {
            // Before the first cell m_row is -1, and there is no row to end.
            if (m_row >= 0 && m_writer.endRow())
                ++m_rows;
            m_writer.beginRow();
            m_row = place >> 16;
        }
        m_writer.field(place & 0xFFFF, bytes);
    }

    // Ends the last row, which add leaves open, so it must be called once, after the last cell.
    qint64 finish()
    {
        if (m_row >= 0 && m_writer.endRow())
            ++m_rows;
        m_writer.close();
        return m_rows;
    }

private:
    CSVWriter m_writer;
    qint64 m_row = -1;
    qint64 m_rows = 0;
};

// Cells come in row order in files Excel writes: they are streamed straight into the file.
// None when one comes out of order.
std::optional<qint64> streamedRows(const Worksheet &sheet, const QString &path)
{
    SheetOut out(path);
    bool ordered = true;
    qint64 lastPlace = -1;
    eachCell(sheet, [&](qint64 place, QByteArray &&bytes) {
        // A place given twice counts as out of order too. Returning false ends the reading at
        // once, as the sheet will be read again from its start.
        if (place <= lastPlace) {
            ordered = false;
            return false;
        }
        lastPlace = place;
        out.add(place, bytes);
        return true;
    });
    if (!ordered)
        return std::nullopt;
    return out.finish();
}

// The whole sheet gathered and sorted, then written.
qint64 sortedRows(const Worksheet &sheet, const QString &path)
{
    SheetOut out(path);
    // Holds all cells of the sheet in memory, which is why streaming is tried first.
    for (const Cell &cell : cells(sheet))
        out.add(cell.place, cell.value);
    return out.finish();
}

} // namespace

QList<Workbook::Sheet> sheets(const Bytes &stream, const QString &fileName, const QString &folder)
{
    QList<Workbook::Sheet> result;
    // Too short for even one record header: no sheets, and no error.
    if (stream.size() < 4)
        return result;
    if (stream.u16(0) != bof)
        //: An .xls file in a BIFF version before 5; %1 is its file name.
        throw EngineError(QCoreApplication::translate("LegacyWorkbook",
                                                      "%1 is from a version of Excel older than "
                                                      "Tessary reads. Save it as .xlsx first.")
                              .arg(fileName));
    // The high byte of the version in the BOF data, which starts after the 4-byte header: 6 for
    // BIFF8, 5 for the format before it.
    const bool biff8 = stream.byte(4 + 1) > 5;
    const Globals globals = readGlobals(stream, fileName, biff8);
    const std::vector<Workbook::DateKind> kinds = globals.kinds();
    QSet<qint64> converted; // sheets listed at one position are one sheet, converted once
    for (const SheetEntry &entry : globals.list) {
        if (converted.contains(entry.position))
            continue;
        converted.insert(entry.position);
        const Worksheet sheet{.of = stream,
                              .from = entry.position,
                              .biff8 = biff8,
                              .encoding = globals.textEncoding,
                              .shared = globals.shared,
                              .kinds = kinds,
                              .date1904 = globals.date1904};
        const QString path = Workbook::sheetFile(folder);
        const std::optional<qint64> streamed = streamedRows(sheet, path);
        const qint64 rows = streamed ? *streamed : sortedRows(sheet, path);
        // A sheet without rows isn't listed, and the file made for it is removed.
        if (rows == 0) {
            QFile::remove(path);
            continue;
        }
        result.append(Workbook::Sheet{entry.name, path, rows});
    }
    return result;
}

QList<Workbook::Sheet> convert(const QString &path, const QString &folder)
{
    const QString fileName = QFileInfo(path).fileName();
    const auto mapped = Platform::MappedFile::open(path);
    const CompoundFile compound(Bytes{mapped->bytes()});
    // Excel 97 and later name the stream Workbook, Excel 5 and 95 name it Book. A file saved for
    // both holds both, and the newer one is preferred.
    std::optional<QByteArray> stream = compound.read(QStringLiteral("Workbook"));
    if (!stream)
        stream = compound.read(QStringLiteral("Book"));
    if (!stream) {
        // Excel wraps an encrypted .xlsx in a compound file with this stream. The directory's keys
        // are lower-cased, so the name must be written that way here.
        if (compound.entries.contains(QStringLiteral("encryptedpackage")))
            throw EngineError(passwordSentence(fileName));
        //: A file that is no workbook this program reads; %1 is its file name.
        throw EngineError(
            QCoreApplication::translate("Workbook", "%1 isn't an Excel workbook Tessary can read.")
                .arg(fileName));
    }
    return sheets(Bytes{*stream}, fileName, folder);
}

} // namespace LegacyWorkbook
