#include "Base/SQLText.h"

#include "Base/TextRules.h"

#include <QStringList>

#include <algorithm>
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
// quote going on; with backslashes, a backslash takes the next character as it is. None when it
// never closes.
std::optional<qsizetype> quotedEnd(QStringView text, qsizetype at, bool backslashes)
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
    return std::nullopt;
}

qsizetype pastQuoted(QStringView text, qsizetype at, bool backslashes)
{
    return quotedEnd(text, at, backslashes).value_or(text.size());
}

// Past a block comment that starts at `at`; they nest. None when it never closes.
std::optional<qsizetype> commentEnd(QStringView text, qsizetype at)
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
    return std::nullopt;
}

qsizetype pastComment(QStringView text, qsizetype at)
{
    return commentEnd(text, at).value_or(text.size());
}

bool startsLineComment(QStringView text, qsizetype at)
{
    return text[at] == u'-' && at + 1 < text.size() && text[at + 1] == u'-';
}

bool startsBlockComment(QStringView text, qsizetype at)
{
    return text[at] == u'/' && at + 1 < text.size() && text[at + 1] == u'*';
}

// The line break ending a line comment that starts at `at`, or the end of the text.
qsizetype lineEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at] != u'\n' && text[at] != u'\r')
        ++at;
    return at;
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

qsizetype pastWord(QStringView text, qsizetype at)
{
    while (at < text.size() && isWordCharacter(text[at]))
        ++at;
    return at;
}

// Past the text quoted by dollar tag that starts at `at`; none when it never closes.
std::optional<qsizetype> dollarQuoteEnd(QStringView text, qsizetype at, QStringView tag)
{
    const qsizetype close = text.indexOf(tag, at + tag.size());
    if (close < 0)
        return std::nullopt;
    return close + tag.size();
}

// Past a bracket c at `at`, keeping in open the closing marks awaited; none for one that closes
// what isn't open.
std::optional<qsizetype> pastBracket(QChar c, qsizetype at, QString &open)
{
    if (c == u'(' || c == u'[' || c == u'{') {
        open += c == u'(' ? u')' : c == u'[' ? u']' : u'}';
        return at + 1;
    }
    if (open.isEmpty() || open.back() != c)
        return std::nullopt;
    open.chop(1);
    return at + 1;
}

// Past the token at `at` that is no space nor comment, keeping in open the closing marks
// awaited; none when what it makes can't be one expression.
std::optional<qsizetype> pastExpressionToken(QStringView sql, qsizetype at, QString &open)
{
    const QChar c = sql[at];
    if (isWordCharacter(c)) {
        const qsizetype start = at;
        at = pastWord(sql, at);
        // E'…' is a string with backslash escapes.
        if (at < sql.size() && sql[at] == u'\'' && at - start == 1 &&
            (sql[start] == u'e' || sql[start] == u'E'))
            return quotedEnd(sql, at, true);
        return at;
    }
    if (c == u'\'' || c == u'"')
        return quotedEnd(sql, at, false);
    if (const std::optional<QStringView> tag = c == u'$' ? dollarTag(sql, at) : std::nullopt)
        return dollarQuoteEnd(sql, at, *tag);
    if (QStringView(u"([{)]}").contains(c))
        return pastBracket(c, at, open);
    if (c == u';' || (c == u',' && open.isEmpty()))
        return std::nullopt;
    return at + 1;
}

// Past the white space or comment at at; absent where none starts.
std::optional<qsizetype> pastGap(QStringView sql, qsizetype at)
{
    if (sql[at].isSpace())
        return at + 1;
    if (startsLineComment(sql, at))
        return lineEnd(sql, at);
    if (startsBlockComment(sql, at))
        return pastComment(sql, at);
    return std::nullopt;
}

// Past the quoted name, string or dollar-quoted string at at; absent where none starts.
std::optional<qsizetype> pastQuotedText(QStringView sql, qsizetype at)
{
    const QChar c = sql[at];
    if (c == u'\'' || c == u'"')
        return pastQuoted(sql, at, false);
    if (const std::optional<QStringView> tag = c == u'$' ? dollarTag(sql, at) : std::nullopt)
        return dollarQuoteEnd(sql, at, *tag).value_or(sql.size());
    return std::nullopt;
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

// A statement's token outside brackets: a word, a quoted name (its quotes taken off), a dot, a
// comma, or anything else.
struct Token {
    enum class Kind { word, name, dot, comma, other } kind;
    QString text;
};

// The text's statements, each as the tokens it holds outside brackets.
QList<QList<Token>> outerTokens(QStringView sql)
{
    QList<QList<Token>> statements(1);
    int depth = 0;
    qsizetype at = 0;
    while (at < sql.size()) {
        const QChar c = sql[at];
        if (const std::optional<qsizetype> gap = pastGap(sql, at)) {
            at = *gap;
            continue;
        }
        if (c == u';') {
            statements.append(QList<Token>());
            depth = 0;
            ++at;
            continue;
        }
        Token token{Token::Kind::other, {}};
        qsizetype next = at + 1;
        if (isWordCharacter(c)) {
            next = pastWord(sql, at);
            if (next < sql.size() && sql[next] == u'\'' && next - at == 1 &&
                (c == u'e' || c == u'E'))
                next = pastQuoted(sql, next, true);
            else if (depth == 0)
                token = {Token::Kind::word, sql.mid(at, next - at).toString()};
        } else if (c == u'"') {
            const std::optional<qsizetype> end = quotedEnd(sql, at, false);
            next = end.value_or(sql.size());
            if (depth == 0)
                token = {Token::Kind::name, sql.mid(at + 1, next - at - (end ? 2 : 1))
                                                .toString()
                                                .replace(u"\"\""_s, u"\""_s)};
        } else if (const std::optional<qsizetype> quoted = pastQuotedText(sql, at)) {
            next = *quoted;
        } else if (c == u'.' || c == u',') {
            token.kind = c == u'.' ? Token::Kind::dot : Token::Kind::comma;
        }
        if (depth == 0)
            statements.back().append(token);
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
            --depth;
        at = next;
    }
    return statements;
}

// The tables one statement changes, read from the head of its tokens.
class ChangedTables {
public:
    explicit ChangedTables(const QList<Token> &tokens)
        : m_tokens(tokens)
    {
    }

    QStringList read()
    {
        // A statement that runs another, or keeps it to run: the other's table.
        if (take("explain"_L1))
            take("analyze"_L1);
        if (take("prepare"_L1) &&
            !((take(Token::Kind::word) || take(Token::Kind::name)) && take("as"_L1)))
            return {};
        if (take("with"_L1))
            // Past the common table expressions, whose bodies are in brackets.
            while (m_at < m_tokens.size() &&
                   !isAnyOf({"insert"_L1, "update"_L1, "delete"_L1, "merge"_L1, "select"_L1,
                             "from"_L1, "values"_L1, "table"_L1}))
                ++m_at;
        if (take("update"_L1)) {
            take("only"_L1);
            return name();
        }
        if (take("delete"_L1)) {
            take("from"_L1);
            return name();
        }
        if (take("insert"_L1)) {
            if (take("or"_L1) && !take("replace"_L1))
                take("ignore"_L1);
            return take("into"_L1) ? name() : QStringList();
        }
        if (take("merge"_L1))
            return take("into"_L1) ? name() : QStringList();
        if (take("truncate"_L1)) {
            take("table"_L1);
            return name();
        }
        if (take("alter"_L1)) {
            if (!take("table"_L1))
                return {};
            takeIfExists();
            return name();
        }
        if (take("drop"_L1)) {
            if (!take("table"_L1))
                return {};
            takeIfExists();
            QStringList names = name();
            while (!names.isEmpty() && take(Token::Kind::comma))
                names += name();
            return names;
        }
        if (take("create"_L1)) {
            // An index ties the table's columns to it: the window could no longer alter them.
            if (take("unique"_L1) || isAnyOf({"index"_L1})) {
                if (!take("index"_L1))
                    return {};
                while (m_at < m_tokens.size() && !isAnyOf({"on"_L1}))
                    ++m_at;
                return take("on"_L1) ? name() : QStringList();
            }
            if (!take("or"_L1) || !take("replace"_L1))
                return {};
            if (!take("temp"_L1) && !take("temporary"_L1))
                take("persistent"_L1);
            return take("table"_L1) ? name() : QStringList();
        }
        if (take("copy"_L1)) {
            const QStringList table = name();
            // A list of columns may come between, in brackets.
            while (take(Token::Kind::other)) {
            }
            return take("from"_L1) ? table : QStringList();
        }
        return {};
    }

private:
    bool isAnyOf(std::initializer_list<QLatin1StringView> words) const
    {
        return m_at < m_tokens.size() && m_tokens[m_at].kind == Token::Kind::word &&
               std::any_of(words.begin(), words.end(), [&](QLatin1StringView word) {
                   return m_tokens[m_at].text.compare(word, Qt::CaseInsensitive) == 0;
               });
    }
    bool take(QLatin1StringView word)
    {
        if (!isAnyOf({word}))
            return false;
        ++m_at;
        return true;
    }
    bool take(Token::Kind kind)
    {
        if (m_at >= m_tokens.size() || m_tokens[m_at].kind != kind)
            return false;
        ++m_at;
        return true;
    }
    void takeIfExists()
    {
        if (isAnyOf({"if"_L1}) && m_at + 1 < m_tokens.size() &&
            m_tokens[m_at + 1].text.compare("exists"_L1, Qt::CaseInsensitive) == 0)
            m_at += 2;
    }
    // A table's name, qualified or not, as its last part.
    QStringList name()
    {
        std::optional<QString> last;
        while (m_at < m_tokens.size() && (m_tokens[m_at].kind == Token::Kind::word ||
                                          m_tokens[m_at].kind == Token::Kind::name)) {
            last = m_tokens[m_at++].text;
            if (!take(Token::Kind::dot))
                break;
        }
        return last ? QStringList{*last} : QStringList();
    }

    const QList<Token> &m_tokens;
    qsizetype m_at = 0;
};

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
    for (const QList<Token> &statement : outerTokens(sql)) {
        // The statement's first words, until something else than a word comes.
        QStringList head;
        for (const Token &token : statement) {
            if (token.kind != Token::Kind::word)
                break;
            head.append(token.text);
        }
        if (isSecretHead(head))
            return true;
    }
    return false;
}

bool isOneExpression(QStringView sql)
{
    QString open; // the closing marks awaited, innermost last
    bool any = false;
    qsizetype at = 0;
    while (at < sql.size()) {
        std::optional<qsizetype> past;
        if (sql[at].isSpace()) {
            past = at + 1;
        } else if (startsLineComment(sql, at)) {
            past = lineEnd(sql, at);
        } else if (startsBlockComment(sql, at)) {
            // Block comments nest; one left open swallows what SQL puts after the text.
            past = commentEnd(sql, at);
        } else {
            any = true;
            past = pastExpressionToken(sql, at, open);
        }
        if (!past)
            return false;
        at = *past;
    }
    return any && open.isEmpty();
}

QStringList changedTables(QStringView sql)
{
    QStringList tables;
    for (const QList<Token> &statement : outerTokens(sql))
        tables += ChangedTables(statement).read();
    return tables;
}

} // namespace SQLText
