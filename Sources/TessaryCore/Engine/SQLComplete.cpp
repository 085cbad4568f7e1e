#include "Engine/SQLComplete.h"

#include "Base/SQLText.h"
#include "Base/TextRules.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using Item = SQLComplete::Item;

bool isWordUnit(QChar unit)
{
    const char16_t u = unit.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_' || u >= 128;
}

qsizetype wordStart(const QString &text, qsizetype end)
{
    qsizetype start = end;
    while (start > 0 && isWordUnit(text[start - 1]))
        --start;
    return start;
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

// Whether the caret sits inside a string literal or a line comment.
bool insideStringOrComment(const QString &text, qsizetype cursor)
{
    bool inString = false;
    bool inComment = false;
    for (qsizetype k = 0; k < cursor; ++k) {
        const QChar unit = text[k];
        const bool last = k == cursor - 1;
        if (inComment) {
            if (unit == u'\n')
                inComment = false;
        } else if (inString) {
            if (unit == u'\'')
                inString = false;
        } else if (unit == u'-') {
            if (!last && text[k + 1] == u'-')
                inComment = true;
        } else if (unit == u'\'') {
            if (last)
                return true; // just inside a new string
            if (text[k + 1] == u'\'')
                ++k; // an empty string
            else
                inString = true;
        }
    }
    return inString || inComment;
}

// The whole-word test around an escaped, lower-cased name.
QString wordPattern(const QString &inner)
{
    return "(^|[^a-z0-9_])"_L1 + inner + "($|[^a-z0-9_])"_L1;
}

bool search(const QString &pattern, const QString &lowered)
{
    const QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    return expression.match(lowered).hasMatch();
}

QString columnsDetail(qsizetype count)
{
    if (count == 1)
        //: Beside a table's name in the SQL editor's suggestions
        return QCoreApplication::translate("SQLComplete", "1 column");
    //: Beside a table's name in the SQL editor's suggestions
    return QCoreApplication::translate("SQLComplete", "%1 columns").arg(count);
}

} // namespace

const QStringList &SQLComplete::keywords()
{
    static const QStringList list = {
        u"SELECT"_s,       u"FROM"_s,        u"WHERE"_s,      u"GROUP BY"_s,   u"ORDER BY"_s,
        u"HAVING"_s,       u"LIMIT"_s,       u"OFFSET"_s,     u"JOIN"_s,       u"LEFT JOIN"_s,
        u"INNER JOIN"_s,   u"FULL JOIN"_s,   u"CROSS JOIN"_s, u"ON"_s,         u"USING"_s,
        u"AS"_s,           u"AND"_s,         u"OR"_s,         u"NOT"_s,        u"IN"_s,
        u"IS NULL"_s,      u"IS NOT NULL"_s, u"LIKE"_s,       u"ILIKE"_s,      u"BETWEEN"_s,
        u"CASE"_s,         u"WHEN"_s,        u"THEN"_s,       u"ELSE"_s,       u"END"_s,
        u"DISTINCT"_s,     u"UNION ALL"_s,   u"UNION"_s,      u"EXCEPT"_s,     u"INTERSECT"_s,
        u"WITH"_s,         u"ASC"_s,         u"DESC"_s,       u"NULLS LAST"_s, u"OVER"_s,
        u"PARTITION BY"_s, u"DESCRIBE"_s,    u"SUMMARIZE"_s,  u"EXCLUDE"_s,    u"QUALIFY"_s,
        u"TRUE"_s,         u"FALSE"_s,       u"NULL"_s,
    };
    return list;
}

const QStringList &SQLComplete::functions()
{
    static const QStringList list = {
        u"count"_s,
        u"sum"_s,
        u"avg"_s,
        u"min"_s,
        u"max"_s,
        u"median"_s,
        u"round"_s,
        u"abs"_s,
        u"coalesce"_s,
        u"nullif"_s,
        u"cast"_s,
        u"try_cast"_s,
        u"lower"_s,
        u"upper"_s,
        u"trim"_s,
        u"length"_s,
        u"replace"_s,
        u"substring"_s,
        u"contains"_s,
        u"starts_with"_s,
        u"concat"_s,
        u"regexp_matches"_s,
        u"regexp_replace"_s,
        u"strftime"_s,
        u"strptime"_s,
        u"date_trunc"_s,
        u"date_part"_s,
        u"date_diff"_s,
        u"year"_s,
        u"month"_s,
        u"day"_s,
        u"now"_s,
        u"today"_s,
        u"row_number"_s,
        u"rank"_s,
        u"lag"_s,
        u"lead"_s,
        u"first"_s,
        u"last"_s,
        u"list"_s,
        u"string_agg"_s,
        u"unnest"_s,
        u"count_if"_s,
        u"approx_count_distinct"_s,
        u"stddev"_s,
        u"quantile"_s,
        u"greatest"_s,
        u"least"_s,
    };
    return list;
}

QString SQLComplete::written(const QString &name)
{
    static const QRegularExpression bare(u"^[a-z_][a-z0-9_]*$"_s);
    if (bare.match(name).hasMatch()) {
        const bool keyword =
            std::any_of(keywords().begin(), keywords().end(), [&](const QString &k) {
                return k.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (!keyword)
            return name;
    }
    return SQLText::quote(name);
}

namespace {

using Table = SQLComplete::Table;

// The word being typed: where it starts, its text so far, and the table name before a dot
// ahead of it.
struct Typed {
    qsizetype start = 0;
    QString prefix;
    std::optional<QString> qualifier;
};

// The table name written before the dot ahead of start, quoted or bare: none without a dot, an
// empty text when the dot follows no name.
std::optional<QString> qualifierBefore(const QString &text, qsizetype start)
{
    if (start < 1 || text[start - 1] != u'.')
        return std::nullopt;
    if (start < 2)
        return QString();
    const qsizetype dot = start - 1;
    if (text[dot - 1] == u'"') {
        const qsizetype open = dot >= 2 ? text.lastIndexOf(u'"', dot - 2) : -1;
        const qsizetype from = open + 1;
        return text.sliced(from, dot - 1 - from);
    }
    const qsizetype from = wordStart(text, dot);
    return text.sliced(from, dot - from);
}

// The word that ends at cursor; none where nothing is proposed: in a string or comment, at a
// number, after a dot with no name, or with nothing typed and no dot.
std::optional<Typed> typedAt(const QString &text, qsizetype cursor)
{
    if (cursor < 0 || cursor > text.size() || insideStringOrComment(text, cursor))
        return std::nullopt;
    Typed typed;
    typed.start = wordStart(text, cursor);
    typed.prefix = text.sliced(typed.start, cursor - typed.start);
    if (!typed.prefix.isEmpty() && QChar::isDigit(codePointAt(typed.prefix, 0)))
        return std::nullopt;
    typed.qualifier = qualifierBefore(text, typed.start);
    if (typed.qualifier ? typed.qualifier->isEmpty() : typed.prefix.isEmpty())
        return std::nullopt;
    return typed;
}

// The table a qualifier names: by its name, else by an alias the text gives it.
const Table *qualified(const QString &qualifier, const QList<Table> &tables, const QString &lowered)
{
    for (const Table &table : tables)
        if (table.name.compare(qualifier, Qt::CaseInsensitive) == 0)
            return &table;
    const QString alias = QRegularExpression::escape(qualifier.toLower());
    for (const Table &table : tables) {
        const QString name = QRegularExpression::escape(table.name.toLower());
        if (search(wordPattern("\"?"_L1 + name + "\"?\\s+(as\\s+)?"_L1 + alias), lowered))
            return &table;
    }
    return nullptr;
}

// Whether the word before start asks for a table name.
bool wantsTable(const QString &text, qsizetype start)
{
    qsizetype back = start;
    while (back > 0 &&
           (text[back - 1] == u' ' || text[back - 1] == u'\t' || text[back - 1] == u'\n'))
        --back;
    const QString previous =
        text.sliced(wordStart(text, back), back - wordStart(text, back)).toLower();
    static const QSet<QString> tableWords = {u"from"_s,  u"join"_s, u"describe"_s, u"summarize"_s,
                                             u"table"_s, u"into"_s, u"update"_s};
    return tableWords.contains(previous);
}

QList<Item> tableItems(const QList<Table> &tables)
{
    QList<Item> items;
    for (const Table &table : tables)
        items.append({Item::Kind::table, table.name, SQLComplete::written(table.name),
                      columnsDetail(table.columns.size())});
    return items;
}

// The columns of every table once by name, those of the tables the text names first.
QList<Item> columnItems(const QList<Table> &tables, const QString &lowered)
{
    QList<const Table *> ordered;
    QList<const Table *> others;
    for (const Table &table : tables) {
        const QString name = QRegularExpression::escape(table.name.toLower());
        (search(wordPattern(name), lowered) ? ordered : others).append(&table);
    }
    ordered.append(others);
    QList<Item> items;
    QSet<QString> seen;
    for (const Table *table : ordered) {
        for (const ColumnInfo &column : table->columns) {
            const QString key = column.name.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            items.append({Item::Kind::column, column.name, SQLComplete::written(column.name),
                          column.type.toLower() + u" \u00B7 "_s + table->name});
        }
    }
    return items;
}

// The keywords, in capitals when the word typed starts with one.
QList<Item> keywordItems(bool capitals)
{
    QList<Item> items;
    for (const QString &keyword : SQLComplete::keywords()) {
        const QString shown = capitals ? keyword : keyword.toLower();
        items.append({Item::Kind::keyword, shown, shown, QString()});
    }
    return items;
}

QList<Item> functionItems()
{
    //: Beside an SQL function's name in the SQL editor's suggestions
    const QString function = QCoreApplication::translate("SQLComplete", "function");
    QList<Item> items;
    for (const QString &name : SQLComplete::functions())
        items.append({Item::Kind::function, name + u"()"_s, name + u'(', function});
    return items;
}

// What may be proposed for a word with no qualifier, best first: after a word that asks for a
// table the tables lead, else the columns, and functions only outside such a place.
QList<Item> unqualified(const QString &text, const Typed &typed, const QList<Table> &tables,
                        const QString &lowered)
{
    const QList<Item> columns = columnItems(tables, lowered);
    const QList<Item> keywords = keywordItems(QChar::isUpper(codePointAt(typed.prefix, 0)));
    if (wantsTable(text, typed.start))
        return tableItems(tables) + columns + keywords;
    return columns + tableItems(tables) + keywords + functionItems();
}

// The candidates the typed prefix starts, then, from two characters on, the tables and columns
// holding it; never one the word already is.
QList<Item> matching(const QList<Item> &candidates, const QString &prefix)
{
    const QString p = prefix.toLower();
    const bool searchesInside = TextRules::characterCount(p) >= 2;
    QList<Item> leading;
    QList<Item> inner;
    for (const Item &item : candidates) {
        const QString name = item.name.toLower();
        if (name == p || item.text.toLower() == p)
            continue;
        if (p.isEmpty() || name.startsWith(p))
            leading.append(item);
        else if (searchesInside &&
                 (item.kind == Item::Kind::table || item.kind == Item::Kind::column) &&
                 name.contains(p))
            inner.append(item);
    }
    return leading + inner;
}

} // namespace

std::optional<SQLComplete::Result> SQLComplete::complete(const QString &text, qsizetype cursor,
                                                         const QList<Table> &tables, int limit)
{
    const std::optional<Typed> typed = typedAt(text, cursor);
    if (!typed)
        return std::nullopt;
    const QString lowered = text.toLower();
    QList<Item> candidates;
    if (typed->qualifier) {
        const Table *found = qualified(*typed->qualifier, tables, lowered);
        if (!found)
            return std::nullopt;
        for (const ColumnInfo &column : found->columns)
            candidates.append(
                {Item::Kind::column, column.name, written(column.name), column.type.toLower()});
    } else {
        candidates = unqualified(text, *typed, tables, lowered);
    }
    QList<Item> items = matching(candidates, typed->prefix);
    if (items.size() > limit)
        items.resize(std::max(limit, 0));
    if (items.isEmpty())
        return std::nullopt;
    return Result{typed->start, items};
}
