/*
 * Turns the raw numbers of worksheet cells into text, as dates and times or as decimals. A number
 * format is first sorted into a DateKind by its id or its code, and date then lays out a serial
 * number by that kind. Other numbers go through plain, which rounds to 15 significant digits and
 * leaves all but moderate whole numbers to shortest. Nothing is kept between calls.
 */
#include "Workbook/Workbook.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Workbook {

namespace {

// Days since 1970-01-01 to a proleptic Gregorian date, in 400-year eras from 0000-03-01.
void civil(qint64 days, qint64 &year, int &month, int &day)
{
    days += 719468;
    // Division truncates toward zero, so negative days are moved down first to keep dayOfEra
    // within 0 to 146096.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365. For 1970-01-01 dayOfEra is 135080, so this
    // gives (135080 - 92 + 3 - 0) / 365 = 369.
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March, in runs of five that hold 153 days, so February's varying length
    // falls at the end. Day 306 gives 10, which is January.
    const qint64 shifted = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February end a year that began in March, so they belong to the next calendar
    // year: 369 + 4 * 400 + 1 = 1970.
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

void digits(QByteArray &out, qint64 value, int width)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    for (qsizetype pad = width - (end - text); pad > 0; --pad)
        out.append('0');
    out.append(text, end - text);
}

void clock(QByteArray &out, qint64 seconds)
{
    digits(out, seconds / 3600, 2);
    out.append(':');
    digits(out, seconds / 60 % 60, 2);
    out.append(':');
    digits(out, seconds % 60, 2);
}

} // namespace

DateKind builtInKind(qint64 id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return DateKind::date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return DateKind::time;
    if (id == 22)
        return DateKind::dateTime;
    return DateKind::none;
}

namespace {

// The codes of a number format that say what it shows: quoted text, escaped characters and
// bracketed tags left out, but for elapsed-time fields such as [h] and [mm]; colours,
// conditions and locale tags don't count.
QString formatCodes(const QString &code)
{
    QString plain;
    QString bracket;
    bool escaped = false;
    bool quoted = false;
    bool inBrackets = false;
    for (const QChar c : code) {
        // Tested first, so that an escaped quote or bracket can't open or close anything.
        if (escaped) {
            escaped = false;
        } else if (c == u'\\') {
            escaped = true;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'[' && !quoted) {
            bracket.clear();
            inBrackets = true;
        } else if (c == u']' && !quoted) {
            // Empty brackets add nothing; [h]:mm becomes h:mm, while [red] is dropped.
            bool elapsed = !bracket.isEmpty();
            for (const QChar b : bracket)
                elapsed = elapsed && (b == u'h' || b == u'm' || b == u's');
            if (elapsed)
                plain += bracket;
            inBrackets = false;
        } else if (inBrackets) {
            bracket += c;
        } else if (!quoted) {
            plain += c;
        }
    }
    return plain;
}

} // namespace

DateKind kind(QStringView format)
{
    const QString plain = formatCodes(format.toString().toLower());
    if (plain.contains(QLatin1StringView("general")) || plain.contains(QLatin1StringView("e+")) ||
        plain.contains(QLatin1StringView("e-")))
        return DateKind::none;
    const bool hasDate = plain.contains(u'd') || plain.contains(u'y');
    const bool hasTime = plain.contains(u'h') || plain.contains(u's');
    if (hasDate && hasTime)
        return DateKind::dateTime;
    if (hasDate)
        return DateKind::date;
    if (hasTime)
        return DateKind::time;
    // Minutes never stand alone: an m without hours or seconds is a month.
    return plain.contains(u'm') ? DateKind::date : DateKind::none;
}

QByteArray date(QByteArrayView number, DateKind kind, bool date1904)
{
    // Returned for text that isn't wholly a number and for values out of range.
    const QByteArray unchanged = number.toByteArray();
    const char *begin = number.data();
    const char *end = begin + number.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto read = std::from_chars(begin, end, value);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value) || value < 0 ||
        value >= 2958466)
        return unchanged;
    qint64 days = qint64(std::floor(value));
    qint64 seconds = qint64(std::round((value - double(days)) * 86400));
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which carries to day 2 at
    // 00:00:00 instead of printing 24:00:00.
    if (seconds >= 86400) {
        seconds = 0;
        days += 1;
    }
    QByteArray out;
    out.reserve(19);
    // Less than a day is a bare time, 0.5 being 12:00:00; from one day on the date goes in front.
    if (kind == DateKind::time && days == 0) {
        clock(out, seconds);
        return out;
    }
    qint64 year = 0;
    int month = 0;
    int day = 0;
    // The offset is the serial number of 1970-01-01 in the date system in use: without date1904,
    // 45292 - 25569 = 19723 days, which is 2024-01-01.
    civil(days - (date1904 ? 24107 : 25569), year, month, day);
    digits(out, year, 4);
    out.append('-');
    digits(out, month, 2);
    out.append('-');
    digits(out, day, 2);
    if (kind == DateKind::time || kind == DateKind::dateTime) {
        out.append(' ');
        clock(out, seconds);
    }
    return out;
}

namespace {

// A number's shortest digits that read back, without sign or point, with its sign and decimal
// exponent.
struct Digits {
    QByteArray mantissa;
    bool negative = false;
    // The power of ten of the first digit: 0.00123 is mantissa 123 with exponent -3.
    int exponent = 0;
};

// Needs a finite value: the text of an infinity or NaN has no e to find, so shortest deals with
// those first.
Digits shortestDigits(double value)
{
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char *e = static_cast<const char *>(std::memchr(text, 'e', size_t(end - text)));
    Digits found;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, found.exponent);
    for (const char *p = text; p < e; ++p) {
        if (*p == '-')
            found.negative = true;
        else if (*p != '.')
            found.mantissa.append(*p);
    }
    return found;
}

void appendScientific(QByteArray &out, const Digits &number)
{
    out.append(number.mantissa[0]);
    if (number.mantissa.size() > 1) {
        out.append('.');
        out.append(number.mantissa.mid(1));
    }
    out.append('e');
    out.append(number.exponent < 0 ? '-' : '+');
    digits(out, std::abs(number.exponent), 2);
}

void appendPositional(QByteArray &out, const Digits &number)
{
    const QByteArray &mantissa = number.mantissa;
    if (number.exponent < 0) {
        out.append("0.");
        out.append(QByteArray(-number.exponent - 1, '0'));
        out.append(mantissa);
        return;
    }
    // Digits ahead of the point: 1200 has mantissa 12 and exponent 3, so two zeros fill up to four
    // digits and .0 follows.
    const qsizetype whole = number.exponent + 1;
    if (mantissa.size() <= whole) {
        out.append(mantissa);
        out.append(QByteArray(whole - mantissa.size(), '0'));
        out.append(".0");
    } else {
        out.append(mantissa.left(whole));
        out.append('.');
        out.append(mantissa.mid(whole));
    }
}

} // namespace

QByteArray shortest(double value)
{
    if (std::isnan(value))
        return QByteArrayLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QByteArrayLiteral("-inf") : QByteArrayLiteral("inf");
    // The shortest digits that read back, then laid out positionally for everyday magnitudes.
    const Digits number = shortestDigits(value);
    QByteArray out;
    if (number.negative)
        out.append('-');
    if (number.exponent < -4 || number.exponent >= 16)
        appendScientific(out, number);
    else
        appendPositional(out, number);
    return out;
}

QByteArray plain(double value)
{
    if (!std::isfinite(value))
        return {};
    // Below 1e15 the cast to qint64 is exact, and whole numbers come out without the .0 that
    // shortest would add.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, qint64(value)).ptr;
        return QByteArray(text, end - text);
    }
    // Fifteen digits drop binary noise: 0.30000000000000004 becomes 0.3.
    char text[40];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    double rounded = 0;
    const auto read = std::from_chars(text, end, rounded);
    // Rounding up can pass the largest double, as it does for 1.7976931348623157e308; the
    // unrounded value is then written.
    if (read.ec != std::errc())
        return shortest(value);
    return shortest(rounded);
}

} // namespace Workbook
