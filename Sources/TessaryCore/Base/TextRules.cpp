/*
 * Sorts out line breaks and blanks by UTF-16 unit, splits text at grapheme boundaries, and reads
 * numbers from text. The trimming and splitting functions return views into the caller's text, so
 * that text must outlive their results. Number reading goes in stages: the text is narrowed to
 * ASCII, sign and hexadecimal prefix are taken off by hand, std::from_chars reads the rest, and
 * the sign is put back last. No state is kept between calls.
 */
#include "Base/TextRules.h"

#include <QTextBoundaryFinder>

#include <charconv>
#include <cmath>
#include <limits>

namespace TextRules {

bool isLineBreak(char16_t unit)
{
    return (unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}

bool hasLineBreak(QStringView text)
{
    for (const QChar unit : text)
        if (isLineBreak(unit.unicode()))
            return true;
    return false;
}

bool isBlank(char32_t character)
{
    return character == U'\t' || QChar::category(character) == QChar::Separator_Space;
}

QStringView trimmed(QStringView text)
{
    // Every space separator lies in the basic plane, so unit by unit is enough.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

bool isBlankText(QStringView text)
{
    return trimmed(text).isEmpty();
}

QString foldLineEnds(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    // Pairs go first: were lone CRs replaced before them, "a\r\nb" would become "a\n\nb", one
    // break turned into two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::vector<QStringView> characters(QStringView text)
{
    std::vector<QStringView> result;
    if (text.isEmpty())
        return result;
    result.reserve(size_t(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    // The finder starts at position 0, so its first boundary is already the end of the first
    // character; -1 comes once the end has been passed.
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        result.push_back(text.sliced(start, next - start));
        start = next;
    }
    return result;
}

qsizetype characterCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QStringView leadingCharacters(QStringView text, qsizetype count)
{
    // Fewer units than count means fewer characters too.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (qsizetype seen = 0; seen < count; ++seen) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        end = next;
    }
    return text.first(end);
}

namespace {

// The text's bytes when it is all printable ASCII with no spaces.
std::optional<std::string> printableAscii(QStringView text)
{
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    for (const QChar unit : text) {
        if (unit.unicode() > 0x7E || unit.unicode() < 0x21)
            return std::nullopt;
        ascii.push_back(char(unit.unicode()));
    }
    return ascii;
}

// What a number too large or too small for a double reads as: infinity, or zero for a negative
// exponent, as a plain reading would.
double outOfRange(std::string_view number, std::chars_format format)
{
    // In hexadecimal, e is a digit, so the exponent is marked by p. "1e-400" has '-' after its
    // mark and gives 0, "1e400" gives infinity.
    const auto exponent = number.find_last_of(format == std::chars_format::hex ? "pP" : "eE");
    const bool tiny = exponent != std::string_view::npos && number[exponent + 1] == '-';
    return tiny ? 0.0 : std::numeric_limits<double>::infinity();
}

} // namespace

std::optional<double> readDouble(QStringView text)
{
    if (text.isEmpty() || text.size() > 512)
        return std::nullopt;
    const std::optional<std::string> printable = printableAscii(text);
    if (!printable)
        return std::nullopt;
    const std::string &ascii = *printable;
    bool negative = false;
    size_t at = 0;
    if (ascii[0] == '+' || ascii[0] == '-') {
        negative = ascii[0] == '-';
        at = 1;
    }
    // The one sign allowed is already taken; from_chars accepts a minus itself, so "+-5" would
    // otherwise read as -5.
    if (at == ascii.size() || ascii[at] == '+' || ascii[at] == '-')
        return std::nullopt;
    auto format = std::chars_format::general;
    // from_chars takes no 0x prefix, so it is skipped here. A bare "0x" stays in the general
    // format, where reading stops at the x and the text is refused.
    if (ascii.size() - at > 2 && ascii[at] == '0' &&
        (ascii[at + 1] == 'x' || ascii[at + 1] == 'X')) {
        format = std::chars_format::hex;
        at += 2;
        if (ascii[at] == '+' || ascii[at] == '-')
            return std::nullopt;
    }
    const char *first = ascii.data() + at;
    const char *last = ascii.data() + ascii.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, format);
    // Tested before the error, since an out-of-range number is still consumed whole, while "12abc"
    // stops early and text that is no number stops at its start.
    if (end != last)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        value = outOfRange(std::string_view(first, last), format);
    else if (error != std::errc())
        return std::nullopt;
    // Negating last also signs the substituted values: "-1e400" gives minus infinity.
    return negative ? -value : value;
}

} // namespace TextRules
