#include "Model/App/AppModel.h"

#include "Base/EngineError.h"
#include "Base/SQLText.h"
#include "Engine/ViewQuery.h"
#include "Model/Queries/QueryLibrary.h"
#include "Model/Sheet/Sheet.h"

#include <QCoro/QCoroFuture>

#include <QLocale>
#include <QPromise>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

QString AppModel::duration(const QDateTime &since)
{
    return duration(double(since.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0);
}

QString AppModel::duration(double seconds)
{
    if (seconds < 1.0)
        //: A time in milliseconds
        return tr("%1 ms").arg(std::llround(seconds * 1000.0));
    //: A time in seconds, such as “1.25 s”
    return tr("%1 s").arg(QString::asprintf("%.2f", seconds));
}

namespace {

double secondsSince(const QDateTime &start)
{
    return double(start.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
}

// A query's rows made the table "query_result", in place of the last one.
QCoro::Task<Relation> materializeResult(Engine &engine, QString kept)
{
    auto making = engine.materialize(QStringLiteral("_query_next"), kept, std::nullopt);
    Relation relation = co_await std::move(making);
    auto dropping = engine.execute(QStringLiteral("DROP TABLE IF EXISTS query_result"));
    co_await std::move(dropping);
    auto renaming =
        engine.execute(QStringLiteral("ALTER TABLE _query_next RENAME TO query_result"));
    co_await std::move(renaming);
    relation.name = QStringLiteral("query_result");
    co_return relation;
}

Sheet *queryResult(const QList<Sheet *> &sheets)
{
    const auto found = std::find_if(sheets.cbegin(), sheets.cend(), [](const Sheet *sheet) {
        return sheet->kind() == Sheet::Kind::query;
    });
    return found == sheets.cend() ? nullptr : *found;
}

// A file's sheet saves the changes made in its window, never what a statement did to its table
// behind it, and its undo and its rows' order live in tables of its own, named with its
// identifier: a text that would change one of them is refused before it runs.
std::optional<QString> changingASheet(const QString &sql, const QList<Sheet *> &sheets)
{
    const QStringList changed = SQLText::changedTables(sql);
    for (const Sheet *sheet : sheets) {
        if (sheet->kind() != Sheet::Kind::file)
            continue;
        const QString &table = sheet->base().name;
        if (changed.contains(table, Qt::CaseInsensitive))
            //: Under the SQL editor when a statement would change the table of an open file
            return AppModel::tr("“%1” is the table of “%2”, open in Tessary: a statement may read "
                                "it but not change it, since saving writes only the changes made "
                                "in the window. To change it with SQL, make a copy first: CREATE "
                                "TABLE my_copy AS FROM %3.")
                .arg(table, sheet->title(), Engine::quote(table));
        for (const QString &name : changed)
            if (name.contains(sheet->identifier(), Qt::CaseInsensitive))
                //: Under the SQL editor when a statement would change a table Tessary keeps
                //: for an open file
                return AppModel::tr("“%1” is kept by Tessary for “%2”, open in it (its undo and "
                                    "the order of its rows): a statement may read it but not "
                                    "change it.")
                    .arg(name, sheet->title());
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<Relation>> AppModel::run(QString sql)
{
    if (!m_engine)
        co_return std::nullopt;
    Engine &engine = *m_engine;
    QPointer<AppModel> self(this);
    // Runs share "_query_next" and "query_result": one runs after the other.
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    QFuture<void> before = std::exchange(m_queries, ended->future());
    auto finish = qScopeGuard([ended] { ended->finish(); });
    co_await before;
    if (!self)
        co_return std::nullopt;

    setRunning(true);
    setQueryError(std::nullopt);
    setQueryNote(std::nullopt);
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const std::optional<QString> kept = ViewQuery::keepable(sql);
    try {
        if (const std::optional<QString> refused = changingASheet(sql, m_sheets))
            throw EngineError(*refused);
        auto running = runStatement(engine, sql, kept, start);
        co_return co_await std::move(running);
    } catch (const EngineError &error) {
        if (!self)
            co_return std::nullopt;
        setQueryError(error.message);
        QueryLibrary::shared().ran(sql, std::nullopt, secondsSince(start), true);
        setRunning(false);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Relation>>
AppModel::runStatement(Engine &engine, QString sql, std::optional<QString> kept, QDateTime start)
{
    QPointer<AppModel> self(this);
    if (kept) {
        auto making = materializeResult(engine, *kept);
        const Relation relation = co_await std::move(making);
        if (!self)
            co_return std::nullopt;
        showResult(relation, engine);
        //: Under the SQL editor after a query; the end is a time such as “12 ms”
        setQueryNote(
            tr("%1 rows in %2").arg(QLocale().toString(relation.rowCount), duration(start)));
        QueryLibrary::shared().ran(sql, relation.rowCount, secondsSince(start), false);
        setRunning(false);
        co_return relation;
    }
    auto executing = engine.execute(sql);
    co_await std::move(executing);
    if (!self)
        co_return std::nullopt;
    //: Under the SQL editor after a statement that gives no rows; the end is a time such as “12
    //: ms”
    setQueryNote(tr("Done in %1").arg(duration(start)));
    QueryLibrary::shared().ran(sql, std::nullopt, secondsSince(start), false);
    setRunning(false);
    co_return std::nullopt;
}

void AppModel::showResult(const Relation &relation, Engine &engine)
{
    Sheet *result = queryResult(m_sheets);
    if (result) {
        result->replaceBase(relation, false);
    } else {
        //: The name of the table a query's rows are shown in
        result = new Sheet({.kind = Sheet::Kind::query,
                            .title = tr("Query Result"),
                            .base = relation,
                            .engine = engine});
        append(result);
    }
    setSelection(result->id());
}

void AppModel::runQuery()
{
    if (m_running)
        return;
    const QString text = m_sql.trimmed();
    if (text.isEmpty())
        return;
    run(text);
}

void AppModel::summarize(Sheet *sheet)
{
    if (!m_engine || !sheet)
        return;
    ++m_summaries;
    const QString name = QStringLiteral("_summary_%1").arg(m_summaries);
    summarizing(sheet->shown().name, name, sheet);
}

QCoro::Task<void> AppModel::summarizing(QString table, QString as, QPointer<Sheet> of)
{
    QPointer<AppModel> self(this);
    try {
        auto making = m_engine->summarize(table, as);
        const Relation relation = co_await std::move(making);
        if (!self)
            co_return;
        //: The name of a table that summarizes another table's columns
        const QString title = tr("Summary %1").arg(of ? of->title() : QString());
        auto *sheet = new Sheet(
            {.kind = Sheet::Kind::summary, .title = title, .base = relation, .engine = *m_engine});
        append(sheet);
        setSelection(sheet->id());
    } catch (const EngineError &error) {
        if (self)
            setNotice(error.message);
    }
}
