#include "Engine/QueryReads.h"

#include "Engine/Connection.h"
#include "Engine/Engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <cctype>

namespace {

QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1StringView(key)).toString();
}

// Aggregates whose result doesn't depend on the order of their rows (up to the rounding of
// a float sum, which DuckDB's parallel scan leaves open anyway).
bool orderFreeAggregate(const QString &name)
{
    static const QStringList names =
        QStringLiteral(
            "count_star count sum avg mean min max median stddev stddev_samp stddev_pop variance "
            "var_samp var_pop bool_and bool_or product bit_and bit_or bit_xor histogram "
            "approx_count_distinct")
            .split(u' ');
    return names.contains(name);
}

// Scalar functions that give each row's value from that row alone.
bool rowFunction(const QString &name)
{
    static const QStringList names =
        QStringLiteral(
            "lower upper length abs round floor ceil ceiling coalesce ifnull nullif year month day "
            "date_trunc date_part strftime substr substring concat left right trim replace "
            "contains starts_with ends_with regexp_matches greatest least")
            .split(u' ');
    return names.contains(name);
}

// What the expressions of one part of a query call, its subqueries left out (each is a part of
// its own).
struct Calls {
    int aggregates = 0;
    bool other = false; // a window, or a function that may depend on the order of rows
};

void calls(const QJsonValue &value, Calls &found)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            calls(item, found);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QString kind = text(object, "class");
    if (kind == QLatin1StringView("SUBQUERY"))
        return;
    if (kind == QLatin1StringView("WINDOW")) {
        found.other = true;
        return;
    }
    if (kind == QLatin1StringView("FUNCTION")) {
        const QString name = text(object, "function_name").toLower();
        const bool plain = text(object, "schema").isEmpty() && text(object, "catalog").isEmpty();
        if (plain && orderFreeAggregate(name))
            ++found.aggregates;
        else if (!plain ||
                 !(object.value(QLatin1StringView("is_operator")).toBool() || rowFunction(name)))
            found.other = true;
    }
    for (const QJsonValue &child : object)
        calls(child, found);
}

// Whether a SELECT's result is the same whatever order the rows of its own FROM come in: it
// groups them, with aggregates that don't depend on their order and no window.
bool orderFree(const QJsonObject &node)
{
    if (!node.value(QLatin1StringView("sample")).isNull())
        return false;
    Calls found;
    for (const char *part :
         {"select_list", "where_clause", "group_expressions", "having", "qualify"})
        calls(node.value(QLatin1StringView(part)), found);
    const bool grouped = !node.value(QLatin1StringView("group_expressions")).toArray().isEmpty();
    return !found.other && (grouped || found.aggregates > 0);
}

// The tables a FROM reads directly, through its joins, by lower-case name; a sampled one is
// left out, as it may be read in order.
void joined(const QJsonValue &from, QHash<QString, int> &names)
{
    const QJsonObject ref = from.toObject();
    const QString type = text(ref, "type");
    if (type == QLatin1StringView("JOIN")) {
        joined(ref.value(QLatin1StringView("left")), names);
        joined(ref.value(QLatin1StringView("right")), names);
    } else if (type == QLatin1StringView("BASE_TABLE") &&
               ref.value(QLatin1StringView("sample")).isNull()) {
        ++names[text(ref, "table_name").toLower()];
    }
}

// Table functions that read no table of the database by a name given as text: a query calling
// them reads its tables by the names the parse shows, as any other. Others (query_table(),
// query(), a macro's body) may name one the read can't see.
bool namesNoTable(const QJsonObject &function)
{
    static const QSet<QString> names = {
        QStringLiteral("range"),          QStringLiteral("generate_series"),
        QStringLiteral("unnest"),         QStringLiteral("json_each"),
        QStringLiteral("json_tree"),      QStringLiteral("read_csv"),
        QStringLiteral("read_csv_auto"),  QStringLiteral("read_parquet"),
        QStringLiteral("parquet_scan"),   QStringLiteral("read_json"),
        QStringLiteral("read_json_auto"), QStringLiteral("read_ndjson"),
        QStringLiteral("read_text"),      QStringLiteral("read_blob"),
        QStringLiteral("glob"),
    };
    return text(function, "schema").isEmpty() && text(function, "catalog").isEmpty() &&
           names.contains(text(function, "function_name").toLower());
}

// seen counts each table's references; free, those read by a part that is order-free.
struct Walk {
    QueryReads &reads;
    QHash<QString, int> seen;
    QHash<QString, int> free;

    void visit(const QJsonValue &value)
    {
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                visit(item);
            return;
        }
        if (!value.isObject())
            return;
        const QJsonObject object = value.toObject();
        const QString type = text(object, "type");
        if (type == QLatin1StringView("BASE_TABLE")) {
            const QString name = text(object, "table_name").toLower();
            const bool qualified =
                !text(object, "schema_name").isEmpty() || !text(object, "catalog_name").isEmpty();
            reads.tables[name] = reads.tables.value(name) || qualified;
            ++seen[name];
        }
        if (type == QLatin1StringView("TABLE_FUNCTION") &&
            !namesNoTable(object.value(QLatin1StringView("function")).toObject()))
            reads.functions = true;
        if (text(object, "class") == QLatin1StringView("STAR"))
            reads.star = true;
        if (type == QLatin1StringView("SELECT_NODE") && orderFree(object))
            joined(object.value(QLatin1StringView("from_table")), free);
        const QJsonValue ctes = object.value(QLatin1StringView("cte_map"));
        if (ctes.isObject())
            for (const QJsonValue &entry :
                 ctes.toObject().value(QLatin1StringView("map")).toArray())
                reads.named.insert(text(entry.toObject(), "key").toLower());
        for (const QJsonValue &child : object)
            visit(child);
    }
};

// DuckDB's parse of a text, serialized; none where it doesn't parse.
std::optional<QJsonObject> parseOf(const QString &sql, const Connection &on)
{
    const QJsonDocument tree = QJsonDocument::fromJson(
        on.scalar(QStringLiteral("SELECT json_serialize_sql(%1)").arg(Engine::literal(sql)))
            .value_or(QString())
            .toUtf8());
    if (!tree.isObject() || tree.object().value(QLatin1StringView("error")).toBool(true))
        return std::nullopt;
    return tree.object();
}

// Where an expression's parse refers to the row's rowid: bytes into the text parsed, with
// the names each reference is spelt with.
struct RowidReferences {
    QString table; // lower-case
    QMap<qint64, QStringList> at;
    bool sure = true;

    void visit(const QJsonValue &value)
    {
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                visit(item);
            return;
        }
        if (!value.isObject() || !sure)
            return;
        const QJsonObject object = value.toObject();
        const QString kind = text(object, "class");
        if (kind == QLatin1StringView("SUBQUERY") || kind == QLatin1StringView("LAMBDA") ||
            kind == QLatin1StringView("STAR")) {
            sure = false;
            return;
        }
        if (kind == QLatin1StringView("COLUMN_REF")) {
            QStringList names;
            for (const QJsonValue &name : object.value(QLatin1StringView("column_names")).toArray())
                names.append(name.toString());
            if (names.isEmpty() || names.back().toLower() != QLatin1StringView("rowid"))
                return;
            const double location = object.value(QLatin1StringView("query_location")).toDouble(-1);
            if (names.size() > 2 || (names.size() == 2 && names.front().toLower() != table) ||
                location < 0 || location > 1e15)
                sure = false;
            else
                at.insert(qint64(location), names);
            return;
        }
        for (const QJsonValue &child : object)
            visit(child);
    }
};

bool identifierByte(char b)
{
    return std::isalnum(static_cast<unsigned char>(b)) || b == '_' || b == '$' ||
           static_cast<unsigned char>(b) >= 0x80;
}

// Where the reference spelt with names ends in text, from its start; none if the text there
// doesn't spell them.
std::optional<qsizetype> referenceEnd(const QByteArray &text, qsizetype from,
                                      const QStringList &names)
{
    qsizetype at = from;
    const auto blanks = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    };
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) {
            blanks();
            if (at >= text.size() || text[at] != '.')
                return std::nullopt;
            ++at;
            blanks();
        }
        QByteArray name;
        if (at < text.size() && text[at] == '"') {
            for (++at;; ++at) {
                if (at >= text.size())
                    return std::nullopt;
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        name += '"';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                name += text[at];
            }
        } else {
            while (at < text.size() && identifierByte(text[at]))
                name += text[at++];
        }
        if (QString::fromUtf8(name).toLower() != names.at(i).toLower())
            return std::nullopt;
    }
    return at;
}

} // namespace

std::optional<QString> rowidReplaced(const QString &expression, const QString &table,
                                     const QString &replacement, const Connection &on)
{
    static const QByteArray lead = QByteArrayLiteral("SELECT ");
    const QByteArray parsed = lead + expression.toUtf8();
    const std::optional<QJsonObject> tree = parseOf(QString::fromUtf8(parsed), on);
    if (!tree)
        return std::nullopt;
    RowidReferences found{table.toLower(), {}, true};
    found.visit(*tree);
    if (!found.sure)
        return std::nullopt;
    // From the last, so that the places before stay where they are; a reference the parse
    // repeats (a simple CASE's operand) is one place.
    QByteArray text = parsed;
    const QByteArray instead = '(' + replacement.toUtf8() + ')';
    for (auto it = found.at.constEnd(); it != found.at.constBegin();) {
        --it;
        const std::optional<qsizetype> end =
            it.key() >= lead.size() ? referenceEnd(parsed, it.key(), it.value()) : std::nullopt;
        if (!end)
            return std::nullopt;
        text.replace(it.key(), *end - it.key(), instead);
    }
    return QString::fromUtf8(text.mid(lead.size()));
}

std::optional<QueryReads> QueryReads::of(const QString &sql, const Connection &on)
{
    const std::optional<QJsonObject> tree = parseOf(sql, on);
    if (!tree)
        return std::nullopt;
    QueryReads reads;
    Walk walk{reads, {}, {}};
    walk.visit(*tree);
    for (auto it = walk.seen.constBegin(); it != walk.seen.constEnd(); ++it)
        if (walk.free.value(it.key()) < it.value())
            reads.inOrder.insert(it.key());
    return reads;
}
