/*
 * Builds the coloured one-line preview of a JSON value, along with its size, icon, tint and
 * clipboard text. A preview starts in line, which settles scalars, empty containers and closed
 * ones itself and hands a container to be shown deep to opened. That calls addMember for each
 * member, which calls line again, so the three recurse together. Width is estimated while the
 * pieces are added, and the check comes before a member, not after it. No state is kept between
 * calls apart from the colours, each made on first use.
 */
#include "Structure/JSONLook.h"

#include "Icons.h"
#include "Look/FigureFont.h"
#include "Look/ValueLook.h"
#include "JSON/JSONNode.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

void add(AttributedText &into, const AttributedText &more)
{
    for (const TextRun &piece : more.runs)
        into.append(piece);
}

// The first count characters of a text, in whole grapheme clusters; none when it has no more.
std::optional<QString> head(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype seen = 0; seen < count; ++seen) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return std::nullopt;
        end = next;
    }
    if (end >= text.size())
        return std::nullopt;
    return text.left(end);
}

// The string on one line: a Windows line ending and each other line feed as one ⏎, a tab as
// a space; a carriage return alone stays.
QString flattened(QString text)
{
    // The pair has to go first: replacing the line feeds before it would leave a stray carriage
    // return in front of each ⏎.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"));
    text.replace(u'\n', u'⏎');
    text.replace(u'\t', u' ');
    return text;
}

} // namespace

namespace JSONLook {

DynamicColor key()
{
    return ValueLook::names();
}

DynamicColor number()
{
    static const DynamicColor color = DynamicColor::pair(QColor::fromRgbF(0.05f, 0.38f, 0.80f),
                                                         QColor::fromRgbF(0.45f, 0.72f, 1.00f));
    return color;
}

DynamicColor flag()
{
    static const DynamicColor color = DynamicColor::pair(QColor::fromRgbF(0.72f, 0.36f, 0.00f),
                                                         QColor::fromRgbF(1.00f, 0.68f, 0.35f));
    return color;
}

DynamicColor text()
{
    static const DynamicColor color = DynamicColor::pair(QColor::fromRgbF(0.10f, 0.46f, 0.20f),
                                                         QColor::fromRgbF(0.56f, 0.86f, 0.60f));
    return color;
}

DynamicColor faint()
{
    static const DynamicColor color = SystemColor::tertiaryLabel();
    return color;
}

QFont valueFont()
{
    return AppFont::interface(12, QFont::Normal, AppFont::Design::monospaced);
}

// Makes a text of a single run. Previews are assembled by adding such pieces together, so that
// each can have its own colour.
AttributedText run(const QString &text, const DynamicColor &color, const std::optional<QFont> &font)
{
    AttributedText styled;
    styled.append({text, font.value_or(valueFont()), color});
    return styled;
}

// Counts boundaries until the finder returns -1. A letter followed by a combining accent counts as
// one, where QString::size() would say two.
qsizetype characters(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    // The finder also stops at the end; an empty text has none.
    return text.isEmpty() ? 0 : count;
}

namespace {

// A string in its quotes, cut after the limit, tinted as a link when it is one.
AttributedText quoted(const QString &whole, qsizetype limit, const QFont &font)
{
    QString shown = whole;
    // The quotes and the ellipsis don't count towards the limit: at 5, "abcdefg" shows as "abcde…"
    // in its quotes. Cutting comes before flattening, and as a Windows line ending is a single
    // cluster, it counts as one character either way.
    if (const std::optional<QString> cut = head(whole, limit))
        shown = *cut + QStringLiteral("…");
    AttributedText styled = run(QStringLiteral("\""), faint(), font);
    // The link test takes the whole string, so the ellipsis of a shortened address can't affect
    // it.
    add(styled, run(flattened(shown), ValueLook::url(whole) ? SystemColor::link() : text(), font));
    add(styled, run(QStringLiteral("\""), faint(), font));
    return styled;
}

// One member of an opened list or object, added after its comma; the characters it took.
qsizetype addMember(AttributedText &styled, const JSONNode::Child &child, bool list, bool first,
                    qsizetype limit, const QFont &font)
{
    if (list) {
        const bool nested = child.node->kind() == JSONNode::Kind::array ||
                            child.node->kind() == JSONNode::Kind::object;
        // Only a list's first item may be opened in turn, which shows the shape of a list of
        // objects without repeating it. It gets 30 less than the limit but at least 24: a limit of
        // 100 leaves 70, and one of 40 leaves 24. Later items stay closed, with strings cut at 24.
        const AttributedText item =
            first && nested ? line(*child.node, std::max<qsizetype>(limit - 30, 24), true)
                            : line(*child.node, 24, false);
        add(styled, item);
        // The 2 stands for the comma and space between items.
        return item.length() + 2;
    }
    const QString name = child.key.value_or(QString());
    add(styled, run(name, key(), font));
    add(styled, run(QStringLiteral(": "), faint(), font));
    const AttributedText value = line(*child.node, 24, false);
    add(styled, value);
    // The 4 covers the colon and the comma, each with its space. A member id with the value 7 adds
    // 2 + 1 + 4 = 7.
    return characters(name) + value.length() + 4;
}

// A list or an object opened on one line, its members until the limit.
AttributedText opened(const JSONNode &node, qsizetype count, qsizetype limit, const QFont &font)
{
    const bool list = node.kind() == JSONNode::Kind::array;
    AttributedText styled = run(list ? QStringLiteral("[ ") : QStringLiteral("{ "), faint(), font);
    qsizetype width = 2;
    for (qsizetype at = 0; at < count; ++at) {
        // Tested before the comma, so the ellipsis directly follows the last member. At a limit of
        // 24, one-digit items take the width from 2 in steps of 3; it reaches 26 after the eighth,
        // and a ninth becomes the ellipsis. A list of exactly eight ends without one.
        if (limit < width) {
            add(styled, run(QStringLiteral("…"), faint(), font));
            break;
        }
        if (at > 0)
            add(styled, run(QStringLiteral(", "), faint(), font));
        const JSONNode::Child child = node.child(at);
        // A child that can't be had ends the list early, but the closing bracket is still added.
        if (!child.node)
            break;
        width += addMember(styled, child, list, at == 0, limit, font);
    }
    add(styled, run(list ? QStringLiteral(" ]") : QStringLiteral(" }"), faint(), font));
    return styled;
}

} // namespace

// The limit matters only for strings and for containers shown deep. Numbers appear as their stored
// text, uncut.
AttributedText line(const JSONNode &node, qsizetype limit, bool deep)
{
    const QFont font = valueFont();
    switch (node.kind()) {
    case JSONNode::Kind::null: return run(QStringLiteral("null"), faint(), font);
    case JSONNode::Kind::boolean:
        return run(node.shallow().flag ? QStringLiteral("true") : QStringLiteral("false"), flag(),
                   font);
    case JSONNode::Kind::number: return run(node.shallow().text, number(), font);
    case JSONNode::Kind::string: return quoted(node.shallow().text, limit, font);
    case JSONNode::Kind::array:
    case JSONNode::Kind::object: break;
    }
    const bool list = node.kind() == JSONNode::Kind::array;
    const qsizetype count = node.count().value_or(0);
    // Comes before the test of deep, so an empty container shows its bare brackets and never an
    // ellipsis that would promise content.
    if (count == 0)
        return run(list ? QStringLiteral("[]") : QStringLiteral("{}"), faint(), font);
    if (!deep)
        return run(list ? QStringLiteral("[…]") : QStringLiteral("{…}"), faint(), font);
    return opened(node, count, limit, font);
}

QString size(const JSONNode &node)
{
    const std::optional<qsizetype> count = node.count();
    // A node without a count gives an empty text, whereas an empty list has a count of zero and
    // gives "[0]".
    if (!count)
        return {};
    const QString figure = QLocale().toString(qint64(*count));
    return node.kind() == JSONNode::Kind::array ? u'[' + figure + u']' : u'{' + figure + u'}';
}

// Unlike the preview, this never shortens or flattens: a string keeps its line breaks and has no
// quotes around it.
QString copied(const JSONNode &node)
{
    switch (node.kind()) {
    case JSONNode::Kind::string:
    case JSONNode::Kind::number: return node.shallow().text;
    case JSONNode::Kind::boolean:
        return node.shallow().flag ? QStringLiteral("true") : QStringLiteral("false");
    case JSONNode::Kind::null: return QStringLiteral("null");
    case JSONNode::Kind::object:
    case JSONNode::Kind::array: break;
    }
    return node.text(true);
}

const Glyph &glyph(const JSONNode &node)
{
    switch (node.kind()) {
    case JSONNode::Kind::object: return Icons::braces();
    case JSONNode::Kind::array: return Icons::brackets();
    case JSONNode::Kind::string:
        // A string holding a link gets its own icon, though tint below gives it the same colour as
        // other strings.
        return ValueLook::url(node.shallow().text) ? Icons::link() : Icons::typeText();
    case JSONNode::Kind::number: return Icons::hash();
    case JSONNode::Kind::boolean: return Icons::toggle();
    case JSONNode::Kind::null: return Icons::circleDashed();
    }
    return Icons::circleDashed();
}

DynamicColor tint(const JSONNode &node)
{
    switch (node.kind()) {
    case JSONNode::Kind::object: return key();
    case JSONNode::Kind::array: return SystemColor::teal();
    case JSONNode::Kind::string: return text();
    case JSONNode::Kind::number: return number();
    case JSONNode::Kind::boolean: return flag();
    case JSONNode::Kind::null: return faint();
    }
    // Reached only by a kind outside the cases above, which then looks like null, as it does in
    // glyph.
    return faint();
}

} // namespace JSONLook
