#include "Engine/AgentSQL.h"

#include "Base/EngineError.h"
#include "Engine/Engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// The table functions an agent may call: none of them reads or lists a file or runs a statement.
const QSet<QString> &allowedFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("range"),           QStringLiteral("generate_series"),
        QStringLiteral("unnest"),          QStringLiteral("json_each"),
        QStringLiteral("json_tree"),       QStringLiteral("duckdb_tables"),
        QStringLiteral("duckdb_columns"),  QStringLiteral("duckdb_views"),
        QStringLiteral("duckdb_types"),    QStringLiteral("duckdb_functions"),
        QStringLiteral("duckdb_keywords"), QStringLiteral("duckdb_constraints"),
        QStringLiteral("duckdb_schemas"),  QStringLiteral("pragma_table_info"),
        QStringLiteral("pragma_show"),
    };
    return names;
}

// Scalar functions that open files: a plan binds the statement it is given, and binding reads
// what its table functions name.
const QSet<QString> &fileReaders()
{
    static const QSet<QString> names = {QStringLiteral("json_serialize_plan")};
    return names;
}

// A table as a statement names it: catalog and schema empty where it gives none.
struct TableName {
    QString catalog;
    QString schema;
    QString table;
};

struct Reached {
    QStringList tableFunctions;
    QStringList functions;
    QList<TableName> tables;
    QSet<QString> named; // common table expressions
};

QString lowerName(const QJsonObject &object)
{
    return object.value(QLatin1StringView("function_name")).toString().toLower();
}

void walk(const QJsonValue &value, Reached &reached)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            walk(item, reached);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QString type = object.value(QLatin1StringView("type")).toString();
    if (type == QLatin1StringView("TABLE_FUNCTION"))
        reached.tableFunctions.append(
            lowerName(object.value(QLatin1StringView("function")).toObject()));
    if (type == QLatin1StringView("FUNCTION"))
        reached.functions.append(lowerName(object));
    if (type == QLatin1StringView("BASE_TABLE"))
        reached.tables.append({object.value(QLatin1StringView("catalog_name")).toString(),
                               object.value(QLatin1StringView("schema_name")).toString(),
                               object.value(QLatin1StringView("table_name")).toString()});
    const QJsonValue ctes = object.value(QLatin1StringView("cte_map"));
    if (ctes.isObject())
        for (const QJsonValue &entry : ctes.toObject().value(QLatin1StringView("map")).toArray())
            reached.named.insert(entry.toObject().value(QLatin1StringView("key")).toString());
    for (const QJsonValue &child : object)
        walk(child, reached);
}

// The functions a statement calls, each among those it may call.
void checkFunctions(const Reached &reached)
{
    for (const QString &function : std::as_const(reached.tableFunctions))
        if (!allowedFunctions().contains(function))
            throw EngineError(
                QStringLiteral("query reads only the database's tables: the table function %1 "
                               "isn't among those it may call.")
                    .arg(function));
    for (const QString &function : std::as_const(reached.functions))
        if (fileReaders().contains(function))
            throw EngineError(QStringLiteral("query reads only the database's tables: the "
                                             "function %1 isn't among those it may call.")
                                  .arg(function));
}

// The tables a statement names: one whose name could be a file's must be a table there is. A
// qualified name is such a name too: where no table has it, DuckDB reads the file its parts
// spell joined by dots (FROM notes.csv reads notes.csv).
void checkTables(const Reached &reached, const Connection &on)
{
    for (const TableName &name : std::as_const(reached.tables)) {
        const bool qualified = !name.catalog.isEmpty() || !name.schema.isEmpty();
        const bool pathLike =
            qualified || std::any_of(name.table.begin(), name.table.end(), [](QChar c) {
                return c == u'.' || c == u'/' || c == u'\\' || c == u'*' || c == u'?' || c == u':';
            });
        if (!pathLike || (!qualified && reached.named.contains(name.table)))
            continue;
        QString where = QStringLiteral("lower(t) = lower(%1)").arg(Engine::literal(name.table));
        if (!name.catalog.isEmpty())
            where += QStringLiteral(" AND lower(c) = lower(%1) AND lower(s) = lower(%2)")
                         .arg(Engine::literal(name.catalog), Engine::literal(name.schema));
        else if (!name.schema.isEmpty())
            // One qualifier names a schema or a database.
            where += QStringLiteral(" AND (lower(s) = lower(%1) OR lower(c) = lower(%1))")
                         .arg(Engine::literal(name.schema));
        const bool exists =
            !on.rows(QStringLiteral("SELECT 1 FROM (SELECT database_name AS c, schema_name AS s, "
                                    "table_name AS t FROM duckdb_tables() UNION ALL SELECT "
                                    "database_name, schema_name, view_name FROM duckdb_views()) "
                                    "WHERE %1")
                         .arg(where))
                 .empty();
        if (!exists) {
            QStringList parts{name.catalog, name.schema, name.table};
            parts.removeAll(QString());
            throw EngineError(
                QStringLiteral("query reads only the database's tables: %1 names a file.")
                    .arg(parts.join(u'.')));
        }
    }
}

} // namespace

void AgentSQL::checkReach(const QString &statement, const Connection &on, const QString &unreadable)
{
    // DuckDB takes a statement's text up to its first NUL: the parse checked must be of the
    // text that runs.
    if (statement.contains(QChar(0)))
        throw EngineError(unreadable);
    const QJsonDocument tree = QJsonDocument::fromJson(
        on.scalar(QStringLiteral("SELECT json_serialize_sql($1::VARCHAR)"), statement)
            .value_or(QString())
            .toUtf8());
    // A text DuckDB can't parse is told in DuckDB's own words, which the serialized parse
    // leaves out. The parse counts the statements too, which spares a reader a count of its own.
    if (tree.object().value(QLatin1StringView("error_type")) == QLatin1StringView("parser"))
        on.statementCount(statement);
    if (!tree.isObject() || tree.object().value(QLatin1StringView("error")).toBool(true) ||
        tree.object().value(QLatin1StringView("statements")).toArray().size() != 1)
        throw EngineError(unreadable);
    Reached reached;
    walk(tree.object(), reached);
    checkFunctions(reached);
    checkTables(reached, on);
}

bool AgentSQL::plainlyTables(QStringView statement)
{
    const auto letter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    bool first = true;
    for (qsizetype at = 0; at < statement.size();) {
        const QChar c = statement[at];
        if (c == u' ' || c == u'\n' || c == u'\t' || c == u'\r') {
            ++at;
        } else if (letter(c)) {
            const qsizetype from = at;
            while (at < statement.size() && (letter(statement[at]) || digit(statement[at])))
                ++at;
            if (first &&
                statement.sliced(from, at - from).compare(u"select", Qt::CaseInsensitive) != 0)
                return false;
            first = false;
        } else if (first) {
            return false;
        } else if (c == u'"') {
            // A quoted name of letters, digits and spaces: no path, no glob.
            const qsizetype close = statement.indexOf(u'"', at + 1);
            if (close <= at + 1)
                return false;
            for (const QChar inner : statement.sliced(at + 1, close - at - 1))
                if (!letter(inner) && !digit(inner) && inner != u' ')
                    return false;
            at = close + 1;
        } else if (digit(c) || c == u'*' || c == u',' || c == u'=' || c == u'<' || c == u'>' ||
                   c == u'!') {
            ++at;
        } else {
            return false;
        }
    }
    return !first;
}
