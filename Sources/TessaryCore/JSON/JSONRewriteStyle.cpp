#include "JSON/JSONRewrite.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cstring>

namespace {

// A text as user-perceived characters.
QStringList graphemes(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to != -1; to = finder.toNextBoundary()) {
        result.append(text.mid(from, to - from));
        from = to;
    }
    return result;
}

// One indentation step: the leading spaces and tabs of the first indented line after the
// first, or two spaces. A CR LF pair is one character and not a line feed, so a text whose
// lines all end in CR LF is one line here.
QString detectIndent(const QStringList &characters)
{
    QList<QStringList> pieces;
    QStringList piece;
    for (const QString &character : characters) {
        if (character == u"\n") {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(character);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    const auto blank = [](const QString &c) { return c == u" " || c == u"\t"; };
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringList &line = pieces.at(i);
        if (!blank(line.first()))
            continue;
        QString indent;
        for (const QString &c : line) {
            if (!blank(c))
                break;
            indent += c;
        }
        return indent;
    }
    return QStringLiteral("  ");
}

qsizetype lineFeeds(QByteArrayView data)
{
    qsizetype count = 0;
    const char *p = data.data();
    const char *stop = p + data.size();
    while (p < stop) {
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(stop - p)));
        if (!p)
            break;
        ++count;
        ++p;
    }
    return count;
}

// The first character of a text that is no space nor byte-order mark; empty for none.
QString firstVisible(const QStringList &characters)
{
    for (const QString &character : characters) {
        const bool blank = std::all_of(character.begin(), character.end(), [](QChar c) {
            return c.isSpace() || c.unicode() == 0xFEFF;
        });
        if (!blank)
            return character;
    }
    return QString();
}

// How the head of a file escapes: all beyond ASCII or not, with capital hex digits or not, and
// its slashes.
JSONValue::Escapes escapesOf(const QString &head)
{
    static const QRegularExpression anyEscape(QStringLiteral("\\\\u[0-9a-fA-F]{4}"));
    static const QRegularExpression highEscape(
        QStringLiteral("\\\\u(00[89a-fA-F]|0[1-9a-fA-F]|[1-9a-fA-F])[0-9a-fA-F]"));
    static const QRegularExpression capitalEscape(
        QRegularExpression::anchoredPattern(QStringLiteral("\\\\u[0-9A-F]*[A-F][0-9A-F]*")));
    JSONValue::Escapes escapes;
    const QRegularExpressionMatch escape = anyEscape.match(head);
    if (escape.hasMatch()) {
        const bool plain =
            std::none_of(head.begin(), head.end(), [](QChar c) { return c.unicode() > 126; });
        escapes.ascii = plain && highEscape.match(head).hasMatch();
        escapes.capitals = capitalEscape.match(escape.captured()).hasMatch();
    }
    escapes.slashes = head.contains(QStringLiteral("\\/"));
    return escapes;
}

} // namespace

JSONRewrite::Style::Style(QByteArrayView data, qsizetype records, bool top)
{
    const QString head = QString::fromUtf8(data.first(std::min<qsizetype>(data.size(), 65536)));

    const QStringList characters = graphemes(head);
    const QString first = firstVisible(characters);

    if (head.contains(QStringLiteral("\": ")))
        colon = QStringLiteral(": ");
    if (head.contains(QStringLiteral(", \"")) || head.contains(QStringLiteral(", {")))
        comma = QStringLiteral(", ");
    escapes = escapesOf(head);

    const qsizetype feeds = lineFeeds(data);
    if (first == u"{" && top) {
        lines = true;
    } else if (feeds == 0) {
        // compact, with the defaults
    } else if (top && records + 2 >= feeds) {
        perLine = true;
    } else {
        pretty = true;
        indent = detectIndent(characters);
        static const QRegularExpression shortList(QStringLiteral("\\[[^\\[\\]{}\\n]+\\]"));
        inlined = shortList.match(head).hasMatch();
    }
    endsWithNewline = !data.isEmpty() && data.back() == '\n';
    const qsizetype feed = data.indexOf('\n');
    crlf = feed > 0 && data[feed - 1] == '\r';
}
