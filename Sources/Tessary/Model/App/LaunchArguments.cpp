/*
 * Sorts the words of a command line into automation settings and files, and turns a setting's text
 * into a Boolean or a number. read() makes one pass and keeps just the keys that launchOnly()
 * accepts; boolean() and number() work on one value's text and report no errors, giving false or 0
 * for text they can't use.
 */
#include "Model/App/LaunchArguments.h"

#include <charconv>

LaunchArguments LaunchArguments::read(const QStringList &arguments)
{
    LaunchArguments launch;
    bool keys = true;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &word = arguments.at(at);
        if (keys && word == QLatin1StringView("--")) {
            keys = false;
            continue;
        }
        // An empty word or a lone "-" is too short to be a key and counts as a file.
        if (!keys || word.size() < 2 || !word.startsWith(u'-')) {
            launch.files.append(word);
            continue;
        }
        // The value is passed over before the key is judged, so "-other x a.csv" leaves a.csv as
        // the one file. A key at the very end has no value and is dropped.
        ++at;
        const QString key = word.mid(1);
        if (at < arguments.size() && launchOnly(key))
            launch.settings.insert(key, arguments.at(at));
    }
    return launch;
}

bool LaunchArguments::launchOnly(const QString &key)
{
    return key.startsWith(QLatin1StringView("render")) || key == QLatin1StringView("logGrid");
}

bool LaunchArguments::rendering() const
{
    return settings.contains(QStringLiteral("renderWindow"));
}

namespace {

// Spaces, tabs and line breaks, as scripts leave them around a value.
bool blank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

qsizetype afterBlanks(const QString &word)
{
    qsizetype at = 0;
    while (at < word.size() && blank(word.at(at)))
        ++at;
    return at;
}

} // namespace

bool LaunchArguments::boolean(const QString &word)
{
    qsizetype at = afterBlanks(word);
    if (at < word.size() && (word.at(at) == u'+' || word.at(at) == u'-'))
        ++at;
    // Zeros decide nothing themselves: "007" goes on to 7 and is true, "00" runs out and is false.
    while (at < word.size() && word.at(at) == u'0')
        ++at;
    if (at == word.size())
        return false;
    const QChar c = word.at(at);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

double LaunchArguments::number(const QString &word)
{
    qsizetype at = afterBlanks(word);
    bool negative = false;
    if (at < word.size() && (word.at(at) == u'+' || word.at(at) == u'-'))
        negative = word.at(at++) == u'-';
    // Only digits, a point and an exponent make the number: "inf" and "nan" read as 0.
    if (at == word.size() || !((word.at(at) >= u'0' && word.at(at) <= u'9') || word.at(at) == u'.'))
        return 0;
    // from_chars takes no leading plus, so the sign is already off; it stops at the first
    // character that doesn't fit, so "-8s" gives 8 here and -8 at the end.
    const QByteArray bytes = word.mid(at).toLatin1();
    double value = 0;
    // Out of range too reads as 0, as no usable number.
    if (std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value).ec !=
        std::errc())
        return 0;
    return negative ? -value : value;
}
