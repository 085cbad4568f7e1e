/*
 * Builds the short texts that automation results are made of and delivers them to standard error
 * or to a file. The helpers for absent texts and failures go through oneLine, so what they return
 * can be put straight into format, which joins the finished pieces. Nothing here keeps state
 * between calls.
 */
#include "Automation/Results.h"

#include <QFile>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Results {

void log(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void write(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The text goes to a temporary file, and only commit puts it in the place of path, so a reader
    // never meets half a result.
    file.write(text.toUtf8());
    file.commit();
}

QString format(QStringView pattern, const QStringList &values)
{
    QString text;
    qsizetype next = 0;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        const QChar c = pattern.at(at);
        if (c == u'%' && at + 1 < pattern.size() &&
            (pattern.at(at + 1) == u'd' || pattern.at(at + 1) == u'@')) {
            // "%d %d" with only "1" given becomes "1 ": a missing value is written as nothing, and
            // surplus values are ignored.
            text += next < values.size() ? values.at(next) : QString();
            ++next;
            ++at;
            continue;
        }
        text += c;
    }
    return text;
}

QString oneLine(const QString &text)
{
    QString line = text;
    // The pair goes first; otherwise "\r\n" would become two separators.
    line.replace(QLatin1StringView("\r\n"), QLatin1StringView(" / "));
    for (const QChar mark : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        line.replace(mark, QLatin1StringView(" / "));
    return line;
}

QString failure(const std::optional<QString> &text)
{
    return text ? oneLine(*text) : QStringLiteral("none");
}

QString orNil(const std::optional<QString> &text)
{
    return text ? oneLine(*text) : QStringLiteral("nil");
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString word(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString number(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    const double size = std::fabs(value);
    // Zero is kept out of the exponent form, so it reads "0.0".
    const bool exponent = size != 0 && (size < 1e-4 || size > 9007199254740992.0);
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value,
                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    // Fixed form writes 42 as "42", which gets its ".0" here.
    if (!exponent && !text.contains(u'.'))
        text += QLatin1StringView(".0");
    return text;
}

} // namespace Results
