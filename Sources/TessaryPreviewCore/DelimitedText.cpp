#include "DelimitedText.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

constexpr char quote = '"';
constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';

// A UTF-8 sequence a lead byte begins: its length (0 for a byte no sequence begins with) and
// the range its second byte must lie in.
struct Sequence {
    int length = 0;
    int low = 0x80;
    int high = 0xBF;
};

Sequence sequenceOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    // Past U+07FF, and no surrogates.
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF};
    // Past U+FFFF, and nothing above U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF};
    return {};
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Sequence sequence = sequenceOf(*p);
        if (sequence.length == 0 || end - p < sequence.length)
            return false;
        if (p[1] < sequence.low || p[1] > sequence.high)
            return false;
        for (int i = 2; i < sequence.length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += sequence.length;
    }
    return true;
}

// Windows-1252 where it differs from ISO 8859-1: the bytes 0x80 to 0x9F. The five it leaves
// undefined keep their ISO 8859-1 control characters.
constexpr std::array<char16_t, 32> windows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(windows1252[byte - 0x80]) : QChar(byte);
    }
    return text;
}

constexpr std::array<std::uint8_t, 4> candidates{',', '\t', ';', '|'};
using Counts = std::array<int, candidates.size()>;

// How often each candidate delimiter stands outside quotes on each of the first 20 lines with
// content; one line of counts at least.
QList<Counts> candidateCounts(QByteArrayView bytes)
{
    constexpr int lineLimit = 20;
    QList<Counts> lines;
    Counts counts{};
    bool inQuotes = false;
    bool hasContent = false;
    for (const char byte : bytes) {
        if (byte == quote) {
            inQuotes = !inQuotes;
            continue;
        }
        if (byte == carriageReturn)
            continue;
        if (inQuotes) {
            hasContent = true;
            continue;
        }
        if (byte == lineFeed) {
            if (hasContent) {
                lines.append(counts);
                if (lines.size() == lineLimit)
                    break;
            }
            counts = {};
            hasContent = false;
            continue;
        }
        const auto found = std::find(candidates.begin(), candidates.end(), std::uint8_t(byte));
        if (found != candidates.end())
            ++counts[std::size_t(found - candidates.begin())];
        hasContent = true;
    }
    if (lines.isEmpty())
        lines.append(counts);
    return lines;
}

} // namespace

std::optional<QStringConverter::Encoding> DelimitedText::utf16(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xFF\xFE")))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith(QByteArrayView("\xFE\xFF")))
        return QStringConverter::Utf16BE;
    // Without a mark, as Windows writes it: no NUL character among the first 32, and a NUL
    // after most of them, as Latin letters, digits and punctuation have.
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 64) / 2;
    if (pairs < 4)
        return std::nullopt;
    qsizetype latin = 0;
    for (qsizetype at = 0; at < pairs; ++at) {
        if (bytes[2 * at + 1] != '\0')
            continue;
        if (bytes[2 * at] == '\0')
            return std::nullopt;
        ++latin;
    }
    if (latin * 4 >= pairs * 3)
        return QStringConverter::Utf16LE;
    return std::nullopt;
}

DelimitedText DelimitedText::parse(QByteArrayView bytes, bool cut, int rowLimit,
                                   std::optional<std::uint8_t> delimiter)
{
    rowLimit = std::max(rowLimit, 0);
    // UTF-16 is read as the UTF-8 it decodes to; a unit cut in half at the end is dropped.
    QByteArray decoded;
    if (const std::optional<QStringConverter::Encoding> wide = utf16(bytes)) {
        QStringDecoder decoder(*wide, QStringConverter::Flag::Stateless);
        decoded = QString(decoder.decode(bytes)).toUtf8();
        bytes = decoded;
    }
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        bytes = bytes.sliced(3);
    const std::uint8_t chosen = delimiter ? *delimiter : sniff(bytes);
    const char separator = char(chosen);

    const qsizetype firstZero = bytes.indexOf('\0');
    const bool utf8 = cut || !decoded.isEmpty() ||
                      isWellFormedUtf8(firstZero < 0 ? bytes : bytes.first(firstZero));

    QList<QStringList> rows;
    QStringList row;
    QByteArray field;
    bool quoted = false;
    bool inQuotes = false;
    // True at the start, so that empty data is no row at all.
    bool endedLine = true;
    bool stoppedEarly = false;

    auto endField = [&] {
        row.append(utf8 ? QString::fromUtf8(field) : fromWindows1252(field));
        field.clear();
        quoted = false;
    };

    const qsizetype size = bytes.size();
    const char *data = bytes.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char byte = data[i];
        endedLine = false;
        if (inQuotes) {
            if (byte == quote) {
                if (i + 1 < size && data[i + 1] == quote) {
                    field.append(quote);
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(byte);
            }
            continue;
        }
        if (byte == quote && field.isEmpty() && !quoted) {
            quoted = true;
            inQuotes = true;
        } else if (byte == separator) {
            endField();
        } else if (byte == lineFeed || byte == carriageReturn) {
            if (byte == carriageReturn && i + 1 < size && data[i + 1] == lineFeed)
                ++i;
            endedLine = true;
            if (!row.isEmpty() || !field.isEmpty() || quoted) {
                endField();
                rows.append(row);
                row.clear();
                if (rows.size() > rowLimit + 1) {
                    stoppedEarly = true;
                    break;
                }
            }
        } else {
            field.append(byte);
        }
    }
    if (!cut && !endedLine) {
        endField();
        rows.append(row);
    }

    DelimitedText text;
    text.delimiter = chosen;
    if (rows.size() > rowLimit + 1) {
        rows.resize(rowLimit + 1);
        text.truncated = true;
    } else {
        text.truncated = cut || stoppedEarly;
    }
    if (rows.isEmpty())
        return text;

    text.header = rows.takeFirst();
    qsizetype columns = text.header.size();
    for (const QStringList &fields : std::as_const(rows))
        columns = std::max(columns, fields.size());
    for (qsizetype column = text.header.size(); column < columns; ++column) {
        //: Quick Look: the heading of a column the file's first line doesn't name
        text.header.append(
            QCoreApplication::translate("DelimitedText", "Column %1").arg(qlonglong(column + 1)));
    }
    for (QStringList &fields : rows) {
        while (fields.size() < columns)
            fields.append(QString());
    }
    text.rows = std::move(rows);
    return text;
}

std::uint8_t DelimitedText::sniff(QByteArrayView bytes)
{
    const QList<Counts> lines = candidateCounts(bytes);
    std::uint8_t best = ',';
    qint64 bestScore = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        const int first = lines.first()[c];
        if (first == 0)
            continue;
        const auto same = std::count_if(lines.cbegin(), lines.cend(),
                                        [&](const Counts &line) { return line[c] == first; });
        const qint64 score = 1000 * qint64(same) + first;
        if (score > bestScore) {
            bestScore = score;
            best = candidates[c];
        }
    }
    return best;
}
