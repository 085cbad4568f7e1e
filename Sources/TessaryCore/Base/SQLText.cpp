#include "Base/SQLText.h"

#include "Base/TextRules.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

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

// Where quoted text that starts at `at` (on its quote) ends: past its closing quote, a doubled
// quote going on; with backslashes, a backslash takes the next character as it is.
qsizetype pastQuoted(QStringView text, qsizetype at, bool backslashes)
{
    const QChar mark = text[at];
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (backslashes && text[i] == u'\\') {
            ++i;
        } else if (text[i] == mark) {
            if (i + 1 < text.size() && text[i + 1] == mark)
                ++i;
            else
                return i + 1;
        }
    }
    return text.size();
}

// Past a block comment that starts at `at`; they nest.
qsizetype pastComment(QStringView text, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at; i + 1 < text.size(); ++i) {
        if (text[i] == u'/' && text[i + 1] == u'*') {
            ++depth;
            ++i;
        } else if (text[i] == u'*' && text[i + 1] == u'/') {
            ++i;
            if (--depth == 0)
                return i + 1;
        }
    }
    return text.size();
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The tag of a dollar quote starting at `at` ("$$", "$body$"), or none.
std::optional<QStringView> dollarTag(QStringView text, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < text.size() && isWordCharacter(text[end]) && text[end] != u'$')
        ++end;
    if (end >= text.size() || text[end] != u'$' || (end > at + 1 && text[at + 1].isDigit()))
        return std::nullopt;
    return text.mid(at, end + 1 - at);
}

bool isSecretHead(const QStringList &words)
{
    qsizetype at = 0;
    const auto is = [&](QLatin1StringView word) {
        return at < words.size() && words[at].compare(word, Qt::CaseInsensitive) == 0;
    };
    if (!is("create"_L1))
        return false;
    ++at;
    if (is("or"_L1)) {
        ++at;
        if (!is("replace"_L1))
            return false;
        ++at;
    }
    if (is("persistent"_L1) || is("temporary"_L1))
        ++at;
    return is("secret"_L1);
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

bool createsSecret(QStringView sql)
{
    // The first words of the statement being read, until something else than a word comes.
    QStringList head;
    bool atHead = true;
    qsizetype at = 0;
    while (at < sql.size()) {
        const QChar c = sql[at];
        if (c.isSpace()) {
            ++at;
        } else if (c == u'-' && at + 1 < sql.size() && sql[at + 1] == u'-') {
            while (at < sql.size() && sql[at] != u'\n' && sql[at] != u'\r')
                ++at;
        } else if (c == u'/' && at + 1 < sql.size() && sql[at + 1] == u'*') {
            at = pastComment(sql, at);
        } else if (c == u';') {
            if (isSecretHead(head))
                return true;
            head.clear();
            atHead = true;
            ++at;
        } else if (isWordCharacter(c)) {
            const qsizetype start = at;
            while (at < sql.size() && isWordCharacter(sql[at]))
                ++at;
            const QStringView word = sql.mid(start, at - start);
            // E'…' is a string with backslash escapes.
            if (at < sql.size() && sql[at] == u'\'' &&
                word.compare(u"e", Qt::CaseInsensitive) == 0) {
                at = pastQuoted(sql, at, true);
                atHead = false;
            } else if (atHead && head.size() < 5) {
                head.append(word.toString());
            }
        } else if (c == u'\'' || c == u'"') {
            at = pastQuoted(sql, at, false);
            atHead = false;
        } else if (const std::optional<QStringView> tag =
                       c == u'$' ? dollarTag(sql, at) : std::nullopt) {
            const qsizetype close = sql.indexOf(*tag, at + tag->size());
            at = close < 0 ? sql.size() : close + tag->size();
            atHead = false;
        } else {
            ++at;
            atHead = false;
        }
    }
    return isSecretHead(head);
}

bool isOneExpression(QStringView sql)
{
    QString open; // the closing marks awaited, innermost last
    bool any = false;
    qsizetype at = 0;
    // Past quoted text that starts at `at`; false when it never closes.
    const auto quoted = [&](bool backslashes) {
        const QChar mark = sql[at];
        for (qsizetype i = at + 1; i < sql.size(); ++i) {
            if (backslashes && sql[i] == u'\\') {
                ++i;
            } else if (sql[i] == mark) {
                if (i + 1 < sql.size() && sql[i + 1] == mark) {
                    ++i;
                } else {
                    at = i + 1;
                    return true;
                }
            }
        }
        return false;
    };
    while (at < sql.size()) {
        const QChar c = sql[at];
        if (c.isSpace()) {
            ++at;
            continue;
        }
        if (c == u'-' && at + 1 < sql.size() && sql[at + 1] == u'-') {
            while (at < sql.size() && sql[at] != u'\n' && sql[at] != u'\r')
                ++at;
            continue;
        }
        if (c == u'/' && at + 1 < sql.size() && sql[at + 1] == u'*') {
            // Block comments nest; one left open swallows what SQL puts after the text.
            int depth = 0;
            do {
                if (at + 1 >= sql.size())
                    return false;
                if (sql[at] == u'/' && sql[at + 1] == u'*') {
                    ++depth;
                    at += 2;
                } else if (sql[at] == u'*' && sql[at + 1] == u'/') {
                    --depth;
                    at += 2;
                } else {
                    ++at;
                }
            } while (depth > 0);
            continue;
        }
        any = true;
        if (isWordCharacter(c)) {
            const qsizetype start = at;
            while (at < sql.size() && isWordCharacter(sql[at]))
                ++at;
            // E'…' is a string with backslash escapes.
            if (at < sql.size() && sql[at] == u'\'' && at - start == 1 &&
                (sql[start] == u'e' || sql[start] == u'E') && !quoted(true))
                return false;
        } else if (c == u'\'' || c == u'"') {
            if (!quoted(false))
                return false;
        } else if (const std::optional<QStringView> tag =
                       c == u'$' ? dollarTag(sql, at) : std::nullopt) {
            const qsizetype close = sql.indexOf(*tag, at + tag->size());
            if (close < 0)
                return false;
            at = close + tag->size();
        } else if (c == u'(' || c == u'[' || c == u'{') {
            open += c == u'(' ? u')' : c == u'[' ? u']' : u'}';
            ++at;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (open.isEmpty() || open.back() != c)
                return false;
            open.chop(1);
            ++at;
        } else if (c == u';' || (c == u',' && open.isEmpty())) {
            return false;
        } else {
            ++at;
        }
    }
    return any && open.isEmpty();
}

} // namespace SQLText
