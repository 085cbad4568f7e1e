/*
 * Turns tables into worksheet XML and packs the sheets into a zip of uncompressed entries. Text
 * goes through put() into m_buffer, and flush() moves it to the temporary file of the last Part
 * while updating that part's CRC and size. begin() must come before add(), which otherwise drops
 * its rows, and finish() comes last: it ends the open sheet, then copies the parts behind headers
 * that need their final CRC and size. The helpers for names, numbers and dates decide how a cell
 * is written, and ZipOut keeps the offsets for the directory.
 */
#include "Workbook/WorkbookWriter.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Platform/Draft.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/TemporaryFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <unistd.h>

namespace {

constexpr qint64 rowLimit = 1048576; // header included
// The largest size or offset an entry may have here: zip fields are 32 bits wide, and 0xFFFFFFFF
// is the mark that sends readers to ZIP64 records, which aren't written.
constexpr qint64 zipLimit = 0xFFFFFFFE;
// The end record stores the number of entries in 16 bits.
constexpr qint64 entryLimit = 65535;
constexpr int nameLimit = 31; // UTF-16 units, as spreadsheet programs count

const char *const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char *const mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const relationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

EngineError tooLarge()
{
    //: An .xlsx export past the sizes a workbook file holds.
    return EngineError(QCoreApplication::translate(
        "WorkbookWriter",
        "This table is too large for an Excel workbook. Export it as CSV or Parquet."));
}

// Continues a running CRC-32, so feeding a file piece by piece gives the same value as feeding it
// at once. Start with 0.
quint32 crcOf(quint32 crc, const char *data, qint64 size)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef *>(data), size_t(size)));
}

// Appends the low 16 bits, lowest byte first, as zip fields are laid out: 0x0800 becomes the bytes
// 00 08. Higher bits are dropped, so callers check ranges beforehand.
void le16(QByteArray &out, qint64 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void le32(QByteArray &out, qint64 value)
{
    le16(out, value & 0xFFFF);
    le16(out, (value >> 16) & 0xFFFF);
}

bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// The longest start of a text within limit UTF-16 units that ends on a character boundary.
QString cut(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    // Cutting at a plain unit count could split a surrogate pair or part a letter from its
    // combining mark. With a limit of 3, "ab" followed by an emoji of two units is cut back to
    // "ab".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(limit);
    if (finder.isAtBoundary())
        return text.left(limit);
    const qsizetype boundary = finder.toPreviousBoundary();
    return text.left(boundary < 0 ? 0 : boundary);
}

// Ignores case because spreadsheet programs treat "Data" and "data" as the same sheet name.
bool sameName(const QString &a, const QStringList &taken)
{
    for (const QString &name : taken) {
        if (name.compare(a, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether a UTF-16 unit may stand in an XML 1.0 document, surrogates aside.
bool isXMLCharacter(char16_t u)
{
    return u >= 0x20 ? u != 0xFFFE && u != 0xFFFF : u == u'\t' || u == u'\n' || u == u'\r';
}

// A text without the characters XML can't hold at all (control characters, lone
// surrogates, U+FFFE and U+FFFF): a sheet name holding one makes a file nothing opens.
QString heldName(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A proper pair is copied whole and i steps over its second half; a surrogate that reaches
        // the next branch is alone and gets dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && isXMLCharacter(c.unicode())) {
            out += c;
        }
    }
    return out;
}

// Whether "_xHHHH_" starts at i: readers take it for an escaped character.
bool isEscapeAt(QStringView text, qsizetype i)
{
    // The pattern is seven units long, so i + 6 has to be a valid index before the fixed
    // characters are looked at.
    if (i + 6 >= text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const char16_t u = text[k].unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

// Writes the unit as four upper-case hex digits, highest first: a carriage return becomes _x000D_.
void appendEscape(QString &out, char16_t u)
{
    static const char digits[] = "0123456789ABCDEF";
    out += QLatin1StringView("_x");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(u >> shift) & 0xF]);
    out += u'_';
}

QString escapedAttribute(const QString &text)
{
    QString out = heldName(text);
    // The ampersand goes first, otherwise the ones brought in by the later replacements would be
    // escaped again. "R&D <1>" becomes "R&amp;D &lt;1&gt;".
    out.replace(u'&', QLatin1StringView("&amp;"));
    out.replace(u'<', QLatin1StringView("&lt;"));
    out.replace(u'>', QLatin1StringView("&gt;"));
    out.replace(u'"', QLatin1StringView("&quot;"));
    // Raw, these would read back as spaces.
    out.replace(u'\t', QLatin1StringView("&#9;"));
    out.replace(u'\n', QLatin1StringView("&#10;"));
    out.replace(u'\r', QLatin1StringView("&#13;"));
    return out;
}

// Reads count ASCII digits as a number, or gives -1 if one of them is something else. The caller
// makes sure that at + count lies within the text.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Days from 1970-01-01 to a Gregorian date, negative before it. Years are counted from March,
// which puts the leap day at the end of the year and makes month lengths follow one formula.
qint64 daysFromCivil(qint64 year, qint64 month, qint64 day)
{
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. For 1970-01-01 the year becomes 1969, the era 4, the
    // year of the era 369 and the day of the year 306, so the sum is 584388 + 135080 - 719468 = 0.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Succeeds only if the whole text is one number in range, whatever the locale. Letters such as
// "inf" and "nan" pass here, so isNumber() screens them out first.
bool parseDouble(QStringView text, double &value)
{
    const QByteArray bytes = text.toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // Characters outside ASCII refuse the text, since the Latin-1 copy may hold a substitute for
    // them.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    // from_chars doesn't take a leading plus, so it is skipped, but not before another sign: "+5"
    // reads as 5 while "+-5" stays refused.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin;
    const auto read = std::from_chars(begin, end, value);
    return read.ec == std::errc() && read.ptr == end;
}

} // namespace

WorkbookWriter::Part::Part(QString name, std::vector<ColumnInfo> columns)
    : name(std::move(name))
    , columns(std::move(columns))
{
    // The random UUID keeps sheets, and writers running at the same time, from sharing a file
    // name.
    file = Platform::temporaryDirectory() + QStringLiteral("/tessary-sheet-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".xml");
    handle = Platform::createPrivateFile(file);
}

WorkbookWriter::Part::~Part()
{
    // Assigning an empty descriptor lets go of the open one before the file is removed.
    handle = Platform::FileDescriptor();
    if (!QFile::remove(file))
        qCWarning(lcFormats) << "couldn't remove the sheet part" << file;
}

void WorkbookWriter::put(QStringView text)
{
    m_buffer.append(text.toUtf8());
}

void WorkbookWriter::flush()
{
    if (m_buffer.isEmpty() || m_parts.empty())
        return;
    // Writes go to the last part, which is why begin() closes the old sheet before adding a new
    // one.
    Part &part = *m_parts.back();
    // The CRC and size take in the same bytes, in the same order, as the file; finish() puts both
    // in the zip headers without reading the file first.
    part.crc = crcOf(part.crc, m_buffer.constData(), m_buffer.size());
    part.size += m_buffer.size();
    Platform::writeAll(part.handle.get(), m_buffer.constData(), m_buffer.size(), part.file);
    m_buffer.clear();
}

void WorkbookWriter::close()
{
    if (m_parts.empty())
        return;
    Part &part = *m_parts.back();
    // A row of 0 means the closing tags are already written, so begin() and finish() can both call
    // this without ending a sheet twice.
    if (part.row <= 0)
        return;
    put("</sheetData></worksheet>");
    flush();
    part.handle.close(part.file);
    part.row = 0;
}

void WorkbookWriter::begin(const QString &name, const std::vector<ColumnInfo> &columns)
{
    close();
    QStringList taken;
    for (const auto &part : m_parts)
        taken.append(part->name);
    // The part is built before it joins m_parts, so a temporary file that can't be created leaves
    // no half-made sheet in the list.
    auto part = std::make_unique<Part>(sheetName(name, taken), columns);
    const bool first = m_parts.empty();
    m_parts.push_back(std::move(part));
    m_buffer.clear();
    put(declaration);
    put("<worksheet xmlns=\"");
    put(mainNamespace);
    put("\"><sheetViews><sheetView workbookViewId=\"0\"");
    // Just the first sheet is marked as selected; with several marked, spreadsheet programs open
    // them as a group and edits go to all of them.
    if (first)
        put(" tabSelected=\"1\"");
    // Freezes the header row, so scrolling starts at A2.
    put("><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
        "state=\"frozen\"/></sheetView></sheetViews><sheetData>");
    Part &current = *m_parts.back();
    // The header is row 1, so the first row from add() gets number 2. A value above 0 also tells
    // close() that the sheet is open.
    current.row = 1;
    put("<row r=\"1\">");
    for (const ColumnInfo &column : columns)
        put(text(column.name, 1));
    put("</row>");
    flush();
}

void WorkbookWriter::add(const Rows &rows)
{
    if (m_parts.empty())
        return;
    Part &part = *m_parts.back();
    // Worked out once per call rather than per cell. The type names are upper-cased because
    // putCell() and serial() compare them exactly.
    std::vector<bool> numeric;
    std::vector<QString> types;
    for (const ColumnInfo &column : part.columns) {
        numeric.push_back(column.isNumeric());
        types.push_back(column.type.toUpper());
    }
    char number[24];
    for (const Row &row : rows) {
        // With the header in row 1, the limit leaves 1048575 rows of data. The rows accepted so
        // far are flushed before the error is thrown.
        if (part.row + 1 > rowLimit) {
            flush();
            //: An .xlsx export of a table with more rows than a sheet holds; %1 is that count.
            throw EngineError(QCoreApplication::translate(
                                  "WorkbookWriter",
                                  "An Excel sheet holds %1 rows, and this table has more. Export "
                                  "it as CSV or Parquet.")
                                  .arg(QLocale().toString(rowLimit - 1)));
        }
        ++part.row;
        put("<row r=\"");
        const auto end = std::to_chars(number, number + sizeof number, part.row).ptr;
        m_buffer.append(number, end - number);
        put("\">");
        // Cells beyond the known columns are dropped, and a row that is too short ends early.
        const size_t count = std::min(row.size(), part.columns.size());
        for (size_t i = 0; i < count; ++i)
            putCell(row[i], numeric[i], types[i]);
        put("</row>");
    }
    flush();
}

// The order of the tests matters: a value that doesn't fit its column's type falls through to
// text, so "NaN" in a numeric column is kept as the word instead of making an invalid number cell.
void WorkbookWriter::putCell(const Cell &cell, bool numeric, const QString &type)
{
    if (!cell) {
        // Cells carry no reference of their own and are placed by their order in the row, so a
        // null still needs an empty cell or the later ones would move left.
        put("<c/>");
    } else if (numeric && isNumber(*cell)) {
        put("<c><v>");
        put(*cell);
        put("</v></c>");
    } else if (const auto date = serial(*cell, type)) {
        put("<c s=\"");
        m_buffer.append(QByteArray::number(date->second));
        put("\"><v>");
        put(date->first);
        put("</v></c>");
    } else if (type == u"BOOLEAN" && (*cell == u"true" || *cell == u"false")) {
        // Other spellings, such as "TRUE", are written as text.
        put(*cell == u"true" ? "<c t=\"b\"><v>1</v></c>" : "<c t=\"b\"><v>0</v></c>");
    } else {
        put(text(*cell, 0));
    }
}

namespace {

// The text without the run of characters that pred holds at either end.
template <typename Holds> QString trimmedBy(const QString &text, Holds pred)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // The start < end test stops at the end of a text made up of matching characters, which comes
    // back empty.
    while (start < end && pred(text[start]))
        ++start;
    while (end > start && pred(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The name with the characters a sheet's name can't hold as spaces, and no spaces, tabs or
// quotes around it.
QString cleanSheetName(QString name)
{
    // The replacement comes before the trimming, so brackets at the ends vanish too: "[a]" turns
    // into " a " and then "a".
    for (QChar &c : name) {
        if (c == u':' || c == u'\\' || c == u'/' || c == u'?' || c == u'*' || c == u'[' ||
            c == u']')
            c = u' ';
    }
    name = trimmedBy(name, isSpaceOrTab);
    // An apostrophe is refused by spreadsheet programs only at the ends of a name; one inside, as
    // in "it's", stays.
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        name = trimmedBy(name, [](QChar c) { return c == u'\''; });
    return name;
}

} // namespace

QString WorkbookWriter::sheetName(const QString &proposed, const QStringList &taken)
{
    QString name = cleanSheetName(heldName(proposed));
    // Excel reserves the name "History". It and an empty name are replaced by a numbered one: with
    // two names taken, the result is "Sheet3".
    if (name.isEmpty() || name.compare(QLatin1StringView("history"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("Sheet") + QString::number(taken.size() + 1);
    name = cut(name, nameLimit);
    if (!sameName(name, taken))
        return name;
    for (qint64 n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (") + QString::number(n) + u')';
        // The name is shortened to make room for the suffix. A taken name of 31 units is cut to at
        // most 27 before " (2)" is added, which keeps the whole within 31. The loop ends because
        // the taken names are finite and each n gives a new suffix.
        const QString candidate = cut(name, nameLimit - int(suffix.size())) + suffix;
        if (!sameName(candidate, taken))
            return candidate;
    }
}

QString WorkbookWriter::text(QStringView value, int style)
{
    QString out;
    out.reserve(value.size() + 64);
    out += QLatin1StringView("<c t=\"inlineStr\"");
    // Style 0 is the default of a cell, so it is left out to keep the sheets small.
    if (style != 0)
        out += QLatin1StringView(" s=\"") + QString::number(style) + u'"';
    // Without xml:space, readers may drop spaces at the start and end of the text.
    out += QLatin1StringView("><is><t xml:space=\"preserve\">");
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const char16_t u = c.unicode();
        if (u == u'&')
            out += QLatin1StringView("&amp;");
        else if (u == u'<')
            out += QLatin1StringView("&lt;");
        else if (u == u'>')
            out += QLatin1StringView("&gt;");
        // Readers decode "_xHHHH_": text that holds one keeps it by escaping its "_".
        else if (u == u'_' && isEscapeAt(value, i))
            out += QLatin1StringView("_x005F_");
        // A carriage return written raw reads back as a line feed, and control characters
        // can't stand in XML at all: both go as escapes the readers decode.
        else if (u == u'\r' || !isXMLCharacter(u))
            appendEscape(out, u);
        else
            out += c;
    }
    out += QLatin1StringView("</t></is></c>");
    return out;
}

bool WorkbookWriter::isNumber(QStringView text)
{
    // Shuts out "inf" and "nan", which parseDouble() would take. isDigit() also accepts digits of
    // other scripts, but parseDouble() then refuses them.
    for (const QChar c : text) {
        if (!c.isDigit() && c != u'+' && c != u'-' && c != u'.' && c != u'e' && c != u'E')
            return false;
    }
    double value = 0;
    return parseDouble(text, value) && std::isfinite(value);
}

namespace {

// The day serial of "yyyy-mm-dd" at the start of the text, counted from 1899-12-30; none for
// a date not told so or before March 1900, where the serials of the 1900 date system are off
// by the day it has that never was.
std::optional<qint64> daySerial(QStringView value)
{
    // The length is checked first because the fixed positions below are read without further
    // tests. Anything after the tenth character is left to the caller.
    if (value.size() < 10 || value[4] != u'-' || value[7] != u'-')
        return std::nullopt;
    const int year = digitsAt(value, 0, 4);
    const int month = digitsAt(value, 5, 2);
    const int day = digitsAt(value, 8, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // A day past the month's end runs on into the next month, as the arithmetic does.
    const qint64 dayNumber =
        daysFromCivil(year, month, 1) + (day - 1) - daysFromCivil(1899, 12, 30);
    // 1900-02-28 counts as 60 here and 1900-03-01 as 61, the first day on which this count and the
    // 1900 date system agree. Earlier dates end up as text.
    if (dayNumber <= 60)
        return std::nullopt;
    return dayNumber;
}

// The seconds into the day of " hh:mm:ss" with an optional fraction, after the date.
std::optional<double> secondsOfDay(QStringView value)
{
    // Expects the whole value, date included, so the positions count from its start: the hours are
    // at 11, the minutes at 14 and the seconds at 17.
    if (value.size() < 19 || value[10] != u' ' || value[13] != u':' || value[16] != u':')
        return std::nullopt;
    const int hours = digitsAt(value, 11, 2);
    const int minutes = digitsAt(value, 14, 2);
    const int secondsPart = digitsAt(value, 17, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || secondsPart < 0 ||
        secondsPart > 59)
        return std::nullopt;
    // For "12:30:45.25" this is 43200 + 1800 + 45 = 45045, and the fraction below makes it
    // 45045.25.
    double seconds = hours * 3600 + minutes * 60 + secondsPart;
    if (value.size() > 19) {
        // Something other than a point after the seconds, such as a zone offset, or a point with
        // nothing behind it gives no time, and the cell is kept as text.
        if (value[19] != u'.' || value.size() == 20)
            return std::nullopt;
        double fraction = 0;
        if (!parseDouble(QString(QStringLiteral("0.") + value.mid(20).toString()), fraction))
            return std::nullopt;
        seconds += fraction;
    }
    return seconds;
}

} // namespace

std::optional<std::pair<QString, int>> WorkbookWriter::serial(QStringView value,
                                                              const QString &type)
{
    const bool isDate = type == u"DATE";
    // Types with a time zone aren't in this list, so their values are written as text.
    if (!isDate && type != u"TIMESTAMP" && type != u"TIMESTAMP_S" && type != u"TIMESTAMP_MS" &&
        type != u"TIMESTAMP_NS")
        return std::nullopt;
    const std::optional<qint64> dayNumber = daySerial(value);
    if (!dayNumber)
        return std::nullopt;
    // A value of just a date gets the date style, even in a timestamp column.
    if (value.size() == 10)
        return std::pair{QString::number(*dayNumber), 2};
    // A DATE value longer than ten characters gives nothing here, rather than losing its tail.
    const std::optional<double> seconds = isDate ? std::nullopt : secondsOfDay(value);
    if (!seconds)
        return std::nullopt;
    char text[64];
    // The time is the fraction of the day: "2024-01-01 12:00:00" gives 45292 + 43200 / 86400,
    // written as 45292.5000000000. Ten decimals resolve about 9 microseconds, and the fixed format
    // avoids exponents.
    const auto end = std::to_chars(text, text + sizeof text, double(*dayNumber) + *seconds / 86400,
                                   std::chars_format::fixed, 10)
                         .ptr;
    return std::pair{QString::fromLatin1(text, end - text), 3};
}

// The header in front of an entry's bytes: 30 bytes and then the name. The size is written twice,
// as compressed and plain length, because stored entries aren't compressed.
QByteArray WorkbookWriter::local(const QByteArray &name, quint32 crc, qint64 size)
{
    QByteArray out;
    le32(out, 0x04034B50);
    le16(out, 20);
    // This flag says that the name is UTF-8. The method after it is 0, for stored.
    le16(out, 0x0800);
    le16(out, 0);
    le16(out, 0);
    // Zip dates pack day, month and years since 1980, so this is 1980-01-01, a valid date that
    // doesn't depend on the clock.
    le16(out, 0x0021);
    le32(out, crc);
    le32(out, size);
    le32(out, size);
    le16(out, name.size());
    le16(out, 0);
    out.append(name);
    return out;
}

// The directory's record of the same entry, 46 bytes and the name. The flags, method, date, CRC
// and sizes have to match local(), and offset is where that local header starts in the file.
QByteArray WorkbookWriter::central(const QByteArray &name, quint32 crc, qint64 size, qint64 offset)
{
    QByteArray out;
    le32(out, 0x02014B50);
    le16(out, 20);
    le16(out, 20);
    le16(out, 0x0800);
    le16(out, 0);
    le16(out, 0);
    le16(out, 0x0021);
    le32(out, crc);
    le32(out, size);
    le32(out, size);
    le16(out, name.size());
    le16(out, 0);
    le16(out, 0);
    le16(out, 0);
    le16(out, 0);
    le32(out, 0);
    le32(out, offset);
    out.append(name);
    return out;
}

namespace {

// Gives the type of each part by its path. The sheet paths count from 1 and must match the entry
// names that finish() uses.
QByteArray contentTypes(qsizetype sheets)
{
    QByteArray types = declaration;
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (qsizetype i = 1; i <= sheets; ++i)
        types += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(i) +
                 ".xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    types +=
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "</Types>";
    return types;
}

// The way into the package: readers follow this relationship to find the workbook part.
QByteArray packageRelationships()
{
    QByteArray rels = declaration;
    rels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" "
            "Target=\"xl/workbook.xml\"/></Relationships>";
    return rels;
}

// The list of sheets by name, each pointing through its relationship at its part.
QByteArray workbookPart(const std::vector<std::unique_ptr<WorkbookWriter::Part>> &parts)
{
    QByteArray workbook = declaration;
    workbook += QByteArray("<workbook xmlns=\"") + mainNamespace + "\" xmlns:r=\"" +
                relationshipsNamespace + "\"><sheets>";
    // The number i ties three places together: this r:id, the relationship of the same id, and the
    // file sheet<i>.xml.
    for (size_t i = 1; i <= parts.size(); ++i)
        workbook += "<sheet name=\"" + escapedAttribute(parts[i - 1]->name).toUtf8() +
                    "\" sheetId=\"" + QByteArray::number(qsizetype(i)) + "\" r:id=\"rId" +
                    QByteArray::number(qsizetype(i)) + "\"/>";
    workbook += "</sheets></workbook>";
    return workbook;
}

QByteArray workbookRelationships(qsizetype sheets)
{
    QByteArray workbookRels = declaration;
    workbookRels +=
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (qsizetype i = 1; i <= sheets; ++i)
        workbookRels += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Type=\"" +
                        relationshipsNamespace + "/worksheet\" Target=\"worksheets/sheet" +
                        QByteArray::number(i) + ".xml\"/>";
    // The styles take the id after the last sheet, so they can't clash: three sheets use rId1 to
    // rId3 and the styles rId4.
    workbookRels += "<Relationship Id=\"rId" + QByteArray::number(sheets + 1) + "\" Type=\"" +
                    relationshipsNamespace + "/styles\" Target=\"styles.xml\"/></Relationships>";
    return workbookRels;
}

// The cell styles the sheets use: 0 plain, 1 the bold header, 2 a date, 3 a date and time.
QByteArray stylesPart()
{
    QByteArray styles = declaration;
    // A cell's s attribute is a position in cellXfs, so reordering those entries would restyle the
    // cells written by begin() and putCell(). The two fills are the ones spreadsheet programs
    // expect in the first two places.
    styles +=
        QByteArray("<styleSheet xmlns=\"") + mainNamespace +
        "\">"
        "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/></numFmts>"
        "<fonts count=\"2\"><font><sz val=\"12\"/><name val=\"Calibri\"/></font>"
        "<font><b/><sz val=\"12\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"4\">"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>"
        "</cellXfs></styleSheet>";
    return styles;
}

// A zip of stored entries written in order: each entry's local header before its bytes, then
// the central directory of them all.
class ZipOut final {
public:
    explicit ZipOut(Platform::Draft &draft)
        : m_draft(draft)
    {
    }

    // The local header of an entry whose bytes are written next.
    void entry(const QByteArray &name, quint32 crc, qint64 size)
    {
        // Both values go into 32-bit fields, so they are checked before any of this entry is
        // written.
        if (size > zipLimit || m_offset > zipLimit)
            throw tooLarge();
        const QByteArray header = WorkbookWriter::local(name, crc, size);
        m_draft.write(header);
        m_written.push_back(Written{name, crc, size, m_offset});
        // Counts the entry's bytes before they are written, so the caller must write exactly size
        // bytes next or the later offsets point to the wrong places.
        m_offset += header.size() + size;
    }

    // Call it once, after the last entry's bytes: m_offset is then the place where the directory
    // starts.
    void directory()
    {
        if (m_offset > zipLimit)
            throw tooLarge();
        QByteArray directory;
        for (const Written &w : m_written)
            directory += WorkbookWriter::central(w.name, w.crc, w.size, w.offset);
        QByteArray end;
        le32(end, 0x06054B50);
        le16(end, 0);
        le16(end, 0);
        // The count is written twice, for this disk and for the whole archive, which are the same
        // in a single file.
        le16(end, qint64(m_written.size()));
        le16(end, qint64(m_written.size()));
        // The directory's size is taken before the end record is appended to it, since that record
        // doesn't count.
        le32(end, directory.size());
        le32(end, m_offset);
        le16(end, 0);
        directory += end;
        m_draft.write(directory);
    }

private:
    struct Written {
        QByteArray name;
        quint32 crc;
        qint64 size;
        qint64 offset;
    };
    Platform::Draft &m_draft;
    std::vector<Written> m_written;
    qint64 m_offset = 0;
};

// A sheet's XML from its temporary file, as many bytes as it was written with.
void copyPart(Platform::Draft &draft, const WorkbookWriter::Part &part, QByteArray &chunk)
{
    const auto in = Platform::FileDescriptor::openForReading(part.file);
    qint64 copied = 0;
    while (copied < part.size) {
        const ssize_t got = ::read(in.get(), chunk.data(), size_t(chunk.size()));
        // A read interrupted by a signal is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        // A file that ends early is an error too: its header with the full size is already
        // written, so stopping short would shift the entries after it.
        if (got <= 0)
            throw Platform::fileError(Platform::FileAction::read, part.file, got < 0 ? errno : EIO);
        // Bytes beyond the recorded size are left out, as neither the CRC nor the header covers
        // them.
        const qint64 take = std::min<qint64>(got, part.size - copied);
        draft.write(QByteArrayView(chunk.constData(), take));
        copied += take;
    }
}

} // namespace

void WorkbookWriter::finish(const QString &destination)
{
    // A workbook needs at least one sheet, so one without columns stands in when nothing was
    // begun.
    if (m_parts.empty())
        begin(QStringLiteral("Sheet1"), {});
    // Must come before the parts are packed: it writes the last bytes of the open sheet and so
    // settles its CRC and size.
    close();
    const qsizetype n = qsizetype(m_parts.size());
    if (n + 5 > entryLimit)
        throw tooLarge();
    const QByteArray types = contentTypes(n);
    const QByteArray rels = packageRelationships();
    const QByteArray workbook = workbookPart(m_parts);
    const QByteArray workbookRels = workbookRelationships(n);
    const QByteArray styles = stylesPart();
    // An export is an ordinary file of the user's; a replaced file lends the draft its bits.
    Platform::Draft draft(destination);
    ZipOut zip(draft);
    const std::pair<const char *, const QByteArray *> fixed[] = {
        {"[Content_Types].xml", &types}, {"_rels/.rels", &rels},
        {"xl/workbook.xml", &workbook},  {"xl/_rels/workbook.xml.rels", &workbookRels},
        {"xl/styles.xml", &styles},
    };
    for (const auto &[name, bytes] : fixed) {
        zip.entry(name, crcOf(0, bytes->constData(), bytes->size()), bytes->size());
        draft.write(*bytes);
    }
    // One buffer of 1 MiB serves all the sheets, so memory doesn't grow with their size.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 1; i <= n; ++i) {
        const Part &part = *m_parts[size_t(i - 1)];
        zip.entry("xl/worksheets/sheet" + QByteArray::number(i) + ".xml", part.crc, part.size);
        copyPart(draft, part, chunk);
    }
    zip.directory();
    // Comes last, so an error thrown while packing leaves the draft uncommitted. The temporary
    // files stay until the writer itself is destroyed.
    draft.commit();
}
