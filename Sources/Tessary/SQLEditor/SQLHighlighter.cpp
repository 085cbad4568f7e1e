/*
 * Paints the five patterns into one tint per character, joins equal neighbours into runs and gives
 * each block the runs that cross it. Because the patterns see the whole text, a string or block
 * comment can span lines without any state passed from block to block. A change only marks the
 * runs stale; the next highlightBlock() measures them again through measure(). The formats stay
 * empty until colour() has been called.
 */
#include "SQLEditor/SQLHighlighter.h"

#include "Look/DynamicColor.h"
#include "SQLEditor/SQLLook.h"

#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Tint = SQLHighlighter::Tint;

// Word boundaries and digits are Unicode's, as the editor's users type names in any script.
constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;

// optimize() compiles the pattern at once instead of leaving that to its use in matching.
QRegularExpression compiled(const QString &pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression expression(pattern, options | unicode);
    expression.optimize();
    return expression;
}

void paint(std::vector<Tint> &tints, const QRegularExpression &pattern, const QString &text,
           Tint tint)
{
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Match offsets and tints both count UTF-16 units, so a captured start is directly an
        // index.
        const auto from = tints.begin() + match.capturedStart();
        std::fill(from, from + match.capturedLength(), tint);
    }
}

} // namespace

const QStringList &SQLHighlighter::keywordWords()
{
    static const QStringList words = {
        u"select"_s, u"from"_s,      u"where"_s,  u"group"_s,     u"order"_s,    u"by"_s,
        u"having"_s, u"limit"_s,     u"offset"_s, u"join"_s,      u"left"_s,     u"right"_s,
        u"inner"_s,  u"outer"_s,     u"full"_s,   u"cross"_s,     u"on"_s,       u"using"_s,
        u"as"_s,     u"and"_s,       u"or"_s,     u"not"_s,       u"in"_s,       u"is"_s,
        u"null"_s,   u"like"_s,      u"ilike"_s,  u"between"_s,   u"case"_s,     u"when"_s,
        u"then"_s,   u"else"_s,      u"end"_s,    u"distinct"_s,  u"union"_s,    u"all"_s,
        u"except"_s, u"intersect"_s, u"with"_s,   u"asc"_s,       u"desc"_s,     u"nulls"_s,
        u"first"_s,  u"last"_s,      u"over"_s,   u"partition"_s, u"describe"_s, u"summarize"_s,
        u"show"_s,   u"exclude"_s,   u"true"_s,   u"false"_s,     u"cast"_s,     u"qualify"_s,
        u"values"_s};
    return words;
}

const QRegularExpression &SQLHighlighter::functions()
{
    // The lookahead leaves the parenthesis out of the match: "count(" tints only "count", and
    // "count (" nothing. "in(" matches here too, but the keywords painted later take it back.
    static const QRegularExpression pattern = compiled(u"\\b[A-Za-z_][A-Za-z0-9_]*(?=\\()"_s, {});
    return pattern;
}

const QRegularExpression &SQLHighlighter::numbers()
{
    // A digit inside a name has no boundary before it, so "t1" gives no number, while "3.14" is
    // one run.
    static const QRegularExpression pattern = compiled(u"\\b\\d+(\\.\\d+)?\\b"_s, {});
    return pattern;
}

const QRegularExpression &SQLHighlighter::keywords()
{
    // The closing \b makes the order of the words harmless: in "asc" the alternative "as" fails at
    // the boundary and the matcher goes on to "asc".
    static const QRegularExpression pattern =
        compiled("\\b("_L1 + keywordWords().join(u'|') + ")\\b"_L1,
                 QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// In 'it''s' the first run takes "it", the group takes the doubled quote and "s", and the last
// quote closes. A quote without a partner matches nothing and keeps the tints painted before.
const QRegularExpression &SQLHighlighter::strings()
{
    // A quoted text in which the quote is written doubled. Runs between quotes are taken whole
    // (the "(?:[^']|'')*" of the plain form, unrolled), so a literal of any length matches
    // where one repetition per character would run out of the matcher's stack.
    static const QRegularExpression pattern =
        compiled(u"'[^']*+(?:''[^']*+)*'|\"[^\"]*+(?:\"\"[^\"]*+)*\""_s, {});
    return pattern;
}

// A line comment stops before the newline. A block comment ends at the first closing mark, and one
// that is never closed doesn't match.
const QRegularExpression &SQLHighlighter::comments()
{
    static const QRegularExpression pattern = compiled(u"--[^\\n]*|/\\*[\\s\\S]*?\\*/"_s, {});
    return pattern;
}

// "SELECT 1" becomes three runs: keyword 0 to 6, plain 6 to 7, number 7 to 8. The runs are sorted
// and leave no gap, which the search in highlightBlock() depends on; an empty text gives none.
QList<SQLHighlighter::Span> SQLHighlighter::spans(const QString &text)
{
    std::vector<Tint> tints(static_cast<size_t>(text.size()), Tint::plain);
    paint(tints, functions(), text, Tint::function);
    paint(tints, numbers(), text, Tint::number);
    paint(tints, keywords(), text, Tint::keyword);
    paint(tints, strings(), text, Tint::string);
    paint(tints, comments(), text, Tint::comment);

    QList<Span> runs;
    for (qsizetype at = 0; at < text.size();) {
        const Tint tint = tints[static_cast<size_t>(at)];
        qsizetype end = at + 1;
        while (end < text.size() && tints[static_cast<size_t>(end)] == tint)
            ++end;
        runs.append({at, end - at, tint});
        at = end;
    }
    return runs;
}

// The cast picks the base constructor that only takes a parent. The one for documents would attach
// at once, and its reaction to a change would then run before m_stale is set.
SQLHighlighter::SQLHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(static_cast<QObject *>(document))
{
    // Connected ahead of the highlighter's own reaction to a change, so that the blocks it
    // colours at once are measured on the new text.
    connect(document, &QTextDocument::contentsChange, this, [this] { m_stale = true; });
    setDocument(document);
}

// Colours are fixed against this palette here, so a new palette or font needs another call. The
// formats are filled before rehighlight(), since highlightBlock() reads them.
void SQLHighlighter::colour(const QFont &base, const QFont &keyword, const QPalette &palette)
{
    const auto make = [&](const DynamicColor &color, const QFont *font) {
        QTextCharFormat format;
        format.setForeground(color.resolve(palette));
        if (font)
            format.setFont(*font);
        return format;
    };
    // Functions and numbers lie on the base font, since no pattern before them sets another.
    m_formats[size_t(Tint::plain)] = make(SystemColor::label(), &base);
    m_formats[size_t(Tint::function)] = make(SystemColor::teal(), &base);
    m_formats[size_t(Tint::number)] = make(SystemColor::orange(), &base);
    m_formats[size_t(Tint::keyword)] = make(SQLLook::pink(), &keyword);
    m_formats[size_t(Tint::string)] = make(SystemColor::green(), &base);
    m_formats[size_t(Tint::comment)] = make(SystemColor::tertiaryLabel(), &base);
    rehighlight();
}

void SQLHighlighter::measure()
{
    if (!m_stale)
        return;
    // Each block break is one character in the plain text, so offsets in the runs equal document
    // positions.
    m_spans = spans(document()->toPlainText());
    m_stale = false;
}

void SQLHighlighter::highlightBlock(const QString &text)
{
    measure();
    const qsizetype from = currentBlock().position();
    const qsizetype to = from + text.size();
    // Finds the first run starting after the block's start, then steps back to the one holding it.
    // With runs at 0, 10 and 30 and a block at 20, the search gives 30 and the step back 10.
    auto span = std::upper_bound(m_spans.cbegin(), m_spans.cend(), from,
                                 [](qsizetype at, const Span &run) { return at < run.start; });
    if (span != m_spans.cbegin())
        --span;
    for (; span != m_spans.cend() && span->start < to; ++span) {
        // Cut to the block and counted from its start: a run from 10 to 50 over a block from 20 to
        // 35 formats 0 to 15.
        const qsizetype start = std::max(span->start, from);
        const qsizetype end = std::min(span->start + span->length, to);
        if (end > start)
            setFormat(int(start - from), int(end - start), format(span->tint));
    }
}
