#include "Base/SQLText.h"

#include "Base/TextRules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace SQLText {

namespace {

QString quoted(QStringView text, QChar mark)
{
    QString result;
    result.reserve(text.size() + 2);
    result += mark;
    for (QChar c : text) {
        result += c;
        if (c == mark)
            result += mark;
    }
    result += mark;
    return result;
}

} // namespace

QString quote(QStringView name)
{
    return quoted(name, u'"');
}

QString literal(QStringView text)
{
    return quoted(text, u'\'');
}

QString visible(QStringView table)
{
    return QStringLiteral("SELECT COLUMNS(c -> c <> '__tessary_row') FROM ") + quote(table);
}

QString trimSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

std::optional<double> number(const QString &text)
{
    const std::optional<double> value = TextRules::readDouble(trimSpaces(text));
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    char buffer[64];
    // The decimal exponent of the shortest form decides between fixed and exponent notation.
    auto [stop, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    Q_UNUSED(error);
    const std::string scientific(buffer, stop);
    const auto mark = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + mark + 1);
    if (exponent < -4 || exponent >= 16) {
        // to_chars writes at least two exponent digits, as wanted (1e+16, 1e-05).
        return QString::fromStdString(scientific);
    }
    auto [fixedStop, fixedError] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    Q_UNUSED(fixedError);
    std::string text(buffer, fixedStop);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

std::optional<qint64> integer(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QByteArray bytes = text->toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (*begin == '+')
        ++begin;
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace SQLText
