/*
 * Turns one named tool request into its result: answer() checks that the engine is there, waits
 * for the last session's tables, then hands the arguments to the matching tool. A query gives its
 * rows apart from its object, so it is dispatched separately; the other tools give one object
 * through objectTool(). Each failure is thrown as an EngineError whose text goes to the agent. The
 * window's event loop runs during every co_await and the service or the model may be destroyed
 * meanwhile, so code that needs them afterwards holds QPointers and checks them first.
 */
#include "Model/Agents/AgentService.h"

#include "Base/EngineError.h"
#include "Engine/Stop.h"
#include "Engine/ViewQuery.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"

#include <QCoro/QCoroTimer>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

// The agent tools. Their sentences are fixed English texts written for the agent: each names
// the argument at fault and says what to do.

namespace {

// The cap on the rows one query hands back; the statement itself may match more.
constexpr qint64 queryRows = 200;
// SUMMARIZE gives one row per column of the table, so this caps the columns described, not the
// rows looked at.
constexpr qint64 summaryRows = 2000;

const QString noEngine = QStringLiteral("Tessary's database didn't start.");
const QString noFile = QStringLiteral("No file is open in Tessary. Use open_file first.");
// Also thrown by show when its request was withdrawn.
const QString closing = QStringLiteral("Tessary is closing.");
const QString stillOpening =
    QStringLiteral("Tessary is still opening the files that were open when it last quit. Ask "
                   "again in a moment.");

// An agent's statement read within the limit, and stopped when its request is withdrawn.
QCoro::Task<Engine::ReadResult> agentRead(Engine *engine, QString statement, qint64 limit,
                                          int seconds, std::shared_ptr<Withdrawal> gone)
{
    // Shared between the hook and the read, so it stays valid whichever lets go of it first.
    auto stop = std::make_shared<Stop>();
    // The hook is set before the read starts and lives in this coroutine's frame until the read
    // has ended, so a withdrawal at any moment in between reaches the stop.
    const Withdrawal::Hook hook(gone, [stop] { stop->request(); });
    auto reading = engine->read(statement, limit, stop, std::chrono::seconds(seconds));
    co_return co_await std::move(reading);
}

// A text argument counts when it holds at least one character; other types count as missing.
std::optional<QString> text(const QJsonObject &args, const char *key)
{
    const QJsonValue value = args.value(QLatin1StringView(key));
    // A missing key reads as Undefined, which is no string either, so a missing key, null, 5 and
    // "" all give none. A single space counts as text.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// A cell as the agent sees it: an empty cell is null, anything else a JSON string, numbers
// included. A text of 2,001 characters comes out as its first 2,000 and "…".
QJsonValue value(const Cell &cell)
{
    if (!cell)
        return QJsonValue::Null;
    bool cut = false;
    QString shown = AgentService::first(*cell, AgentService::valueLength, &cut);
    if (cut)
        shown += u'\u2026';
    return shown;
}

// The home folder of a user, the current one when the name is empty. An empty result means that no
// such folder was found, which expanded() relies on.
QString homeOf(const QString &user)
{
    if (user.isEmpty())
        return QDir::homePath();
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, hence the fallback. The strings of the entry
    // lie in this buffer, so pw_dir must be copied out before the function returns.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry = {};
    passwd *found = nullptr;
    // An unknown user is not an error to getpwnam_r: it may return 0 and leave the found pointer
    // null, so both are tested.
    if (::getpwnam_r(QFile::encodeName(user).constData(), &entry, buffer.data(), buffer.size(),
                     &found) != 0 ||
        !found || !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

// A leading "~" is this user's home folder, "~name" that user's; an unknown user leaves the
// path as it is.
QString expanded(const QString &path)
{
    if (!path.startsWith(u'~'))
        return path;
    // In "~ann/data.csv" the slash is at 4, so 3 characters from index 1 give "ann". In
    // "~/data.csv" it is at 1 and the name is empty, meaning this user. Without a slash, -1 takes
    // all that follows the "~".
    const qsizetype slash = path.indexOf(u'/');
    const QString home = homeOf(path.mid(1, slash < 0 ? -1 : slash - 1));
    if (home.isEmpty())
        return path;
    return slash < 0 ? home : home + path.mid(slash);
}

// The file itself behind any links, only when it is a regular file. A pipe, a device or a
// terminal would hold the engine's one queue for as long as it gives bytes, or forever.
std::optional<QString> regularFile(const QString &path)
{
    // Empty for a path that doesn't exist and for a link whose target is gone.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return std::nullopt;
    struct stat status = {};
    // The type is asked of the resolved path before the engine hears of it; a folder is refused
    // here too.
    if (::stat(QFile::encodeName(resolved).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return resolved;
}

QJsonArray names(const QStringList &list)
{
    QJsonArray array;
    for (const QString &name : list)
        array.append(name);
    return array;
}

} // namespace

// Summary sheets are left out, so list_tables doesn't show them and table() doesn't accept their
// names. The pointers are borrowed from the model: use them before the next co_await, not after
// it.
QList<Sheet *> AgentService::tables() const
{
    QList<Sheet *> found;
    for (Sheet *sheet : model().sheets())
        if (sheet->kind() != Sheet::Kind::summary)
            found.append(sheet);
    return found;
}

// "file" and "note" are there only when they apply: a sheet without a file has no "file" key
// rather than a null one.
QJsonObject AgentService::describe(const Sheet &sheet)
{
    const Relation base = sheet.base();
    QJsonArray columns;
    for (const ColumnInfo &column : base.columns)
        columns.append(QJsonObject{{QStringLiteral("name"), column.name},
                                   {QStringLiteral("type"), column.type}});
    QJsonObject description{{QStringLiteral("table"), base.name},
                            {QStringLiteral("rows"), base.rowCount},
                            {QStringLiteral("columns"), columns}};
    if (const std::optional<QString> url = sheet.url())
        description.insert(QStringLiteral("file"), *url);
    if (sheet.kind() == Sheet::Kind::query)
        description.insert(QStringLiteral("note"),
                           QStringLiteral("The rows of the last query run in Tessary."));
    return description;
}

// A given name must match an open table exactly, even when just one is open. Without a name a
// single open table is taken; with "a" and "b" open the error lists both, so the agent can ask
// again. A `table` that isn't text counts as not given.
QString AgentService::table(const QJsonObject &args) const
{
    QStringList open;
    for (const Sheet *sheet : tables())
        open.append(sheet->base().name);
    const QString list = open.join(QStringLiteral(", "));
    if (const std::optional<QString> name = text(args, "table")) {
        if (open.contains(*name))
            return *name;
        if (open.isEmpty())
            throw EngineError(noFile);
        throw EngineError(
            QStringLiteral("There is no table called %1. Open tables: %2.").arg(*name, list));
    }
    if (open.size() == 1)
        return open.first();
    if (open.isEmpty())
        throw EngineError(noFile);
    throw EngineError(QStringLiteral("Say which `table`: %1.").arg(list));
}

QCoro::Task<void> AgentService::restored()
{
    QPointer<AgentService> self(this);
    QPointer<AppModel> held(&model());
    const QDeadlineTimer bound{std::chrono::seconds(restoreWaitSeconds)};
    while (self && held && held->restoring() && !bound.hasExpired()) {
        // Woken once a second to look at the bound, or at once by the end of the restore. The
        // timer lives in this wait and the connection goes with it, so no signal comes back to
        // a wait that ended (awaiting the signal with a time-out does: its queued call outlives
        // the wait).
        QTimer tick;
        // One shot per turn of the loop: either the second passes or the signal restarts the timer
        // with 0, and the loop then looks at the model again. A signal that comes while the
        // restore still runs just costs one more turn.
        tick.setSingleShot(true);
        tick.start(std::chrono::seconds(1));
        QObject::connect(held.data(), &AppModel::restoringChanged, &tick,
                         [&tick] { tick.start(0); });
        co_await tick;
    }
    // The loop ends for several reasons, told apart here. The pointers come first, since the model
    // can't be asked once it is gone; then the restore itself is asked rather than the deadline,
    // so one that finished just as the time ran out still counts as done.
    if (!self || !held)
        throw EngineError(closing);
    if (held->restoring())
        throw EngineError(stillOpening);
}

// The parameters are taken by value because the coroutine's frame must own them: it goes on after
// the caller's own may have gone.
QCoro::Task<AgentService::Result> AgentService::answer(QString tool, QJsonObject args,
                                                       QString client,
                                                       std::shared_ptr<Withdrawal> gone)
{
    if (!model().engine())
        throw EngineError(noEngine);
    // The last session's tables come first: an agent told of none would think none is open.
    if (model().restoring()) {
        auto waiting = restored();
        co_await std::move(waiting);
    }
    if (tool == QLatin1StringView("list_tables"))
        co_return Result{listTables()};
    // Each result is awaited into a variable of its own: GCC 12 mishandles the temporaries of
    // a co_await inside braces, and the heap pays for it.
    if (tool == QLatin1StringView("query")) {
        auto querying = query(args, gone);
        co_return co_await std::move(querying);
    }
    // Tool names are matched exactly, case included; an unknown one gives none here and starts
    // nothing.
    std::optional<QCoro::Task<QJsonObject>> running = objectTool(tool, args, client, gone);
    if (!running)
        throw EngineError(QStringLiteral("Tessary has no tool called %1.").arg(tool));
    QJsonObject result = co_await std::move(*running);
    co_return Result{std::move(result)};
}

// With nothing open this is an empty "tables" array, not an error as in table().
QJsonObject AgentService::listTables() const
{
    QJsonArray described;
    for (const Sheet *sheet : tables())
        described.append(describe(*sheet));
    return {{QStringLiteral("tables"), described}};
}

// Not a coroutine, so references are enough here: the tools it calls take their own copies.
// open_file isn't handed the withdrawal, and the agent's name goes to the change tools alone.
std::optional<QCoro::Task<QJsonObject>>
AgentService::objectTool(const QString &tool, const QJsonObject &args, const QString &client,
                         const std::shared_ptr<Withdrawal> &gone)
{
    if (tool == QLatin1StringView("open_file"))
        return openFile(args);
    if (tool == QLatin1StringView("summarize"))
        return summarize(args, gone);
    if (tool == QLatin1StringView("show"))
        return show(args, gone);
    if (tool == QLatin1StringView("edit_cells"))
        return editCells(args, client, gone);
    if (tool == QLatin1StringView("delete_rows"))
        return deleteRows(args, client, gone);
    if (tool == QLatin1StringView("add_rows"))
        return addRows(args, client, gone);
    return std::nullopt;
}

QCoro::Task<QJsonObject> AgentService::openFile(QJsonObject args)
{
    const std::optional<QString> sent = text(args, "path");
    if (!sent)
        throw EngineError(QStringLiteral("open_file needs `path`."));
    const QString path = expanded(*sent);
    // Tested on the path as sent, not as expanded. "~nobody/a.csv" with an unknown user stays
    // unexpanded but passes here, and the agent is then told that there is no such file.
    if (!sent->startsWith(u'/') && !sent->startsWith(u'~'))
        throw EngineError(QStringLiteral(
            "Give the file's full path: Tessary doesn't know which folder you are in."));
    const std::optional<QString> file = regularFile(path);
    if (!file)
        throw EngineError(QStringLiteral("There is no file at %1.").arg(path));

    AppModel &model = this->model();
    QPointer<AppModel> held(&model);
    QPointer<AgentService> self(this);
    // A table open under the path as sent (a link, say) is the one meant, and nothing is read.
    const QString asked = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString target = *file;
    for (const Sheet *sheet : tables())
        if (sheet->url() == asked)
            target = asked;
    auto opening = model.openFile(target, false, true);
    Sheet *opened = co_await std::move(opening);
    // Checked before tables() is called below, which needs both the service and the model.
    if (!held || !self || !opened)
        throw EngineError(closing);

    // One file may have several tables open. With two or more the agent gets all of them under
    // "tables"; otherwise it gets the description of the opened one by itself, so the result has
    // two shapes.
    QList<Sheet *> same;
    for (Sheet *sheet : tables())
        if (sheet->url() == opened->url())
            same.append(sheet);
    if (same.size() < 2)
        co_return describe(*opened);
    QJsonArray described;
    for (const Sheet *sheet : same)
        described.append(describe(*sheet));
    co_return QJsonObject{{QStringLiteral("tables"), described}};
}

QCoro::Task<QJsonObject> AgentService::summarize(QJsonObject args, std::shared_ptr<Withdrawal> gone)
{
    const QString name = table(args);
    // The name is quoted as an identifier, so a table name with spaces or quotes in it still reads
    // as one name.
    auto reading = agentRead(model().engine(),
                             QStringLiteral("SUMMARIZE SELECT * FROM %1").arg(Engine::quote(name)),
                             summaryRows, readLimit(), gone);
    // From here on only the coroutine's own values are used, so nothing depends on the service
    // still being there.
    const Engine::ReadResult read = co_await std::move(reading);
    static const QStringList members = {QStringLiteral("column_name"),
                                        QStringLiteral("column_type"),
                                        QStringLiteral("min"),
                                        QStringLiteral("max"),
                                        QStringLiteral("approx_unique"),
                                        QStringLiteral("avg"),
                                        QStringLiteral("null_percentage"),
                                        QStringLiteral("count")};
    // Members are looked up by name, so the order of the engine's columns doesn't matter. One the
    // engine doesn't give is left out of every object.
    QList<QPair<QString, qsizetype>> found;
    for (const QString &member : members)
        if (const qsizetype at = read.columns.indexOf(member); at >= 0)
            found.append({member, at});
    QJsonArray columns;
    for (const Row &row : read.rows) {
        QJsonObject column;
        // A row too short for a member gives null for it, so all columns carry the same keys.
        for (const auto &[member, at] : std::as_const(found))
            column.insert(member, at < qsizetype(row.size()) ? value(row[at]) : QJsonValue());
        columns.append(column);
    }
    co_return QJsonObject{{QStringLiteral("table"), name}, {QStringLiteral("columns"), columns}};
}

QCoro::Task<AgentService::Result> AgentService::query(QJsonObject args,
                                                      std::shared_ptr<Withdrawal> gone)
{
    const std::optional<QString> sql = text(args, "sql");
    if (!sql)
        throw EngineError(QStringLiteral("query needs `sql`."));
    auto reading = agentRead(model().engine(), *sql, queryRows, readLimit(), gone);
    Engine::ReadResult read = co_await std::move(reading);
    // Counted before the rows are moved out below. It is the number of rows read, capped by the
    // limit of 200, not how many the statement would give; "truncated" tells the agent whether
    // there were more.
    const qint64 count = qint64(read.rows.size());
    co_return Result{QJsonObject{{QStringLiteral("columns"), names(read.columns)},
                                 {QStringLiteral("row_count"), count},
                                 {QStringLiteral("truncated"), read.truncated}},
                     std::make_shared<const Rows>(std::move(read.rows))};
}

QCoro::Task<QJsonObject> AgentService::show(QJsonObject args, std::shared_ptr<Withdrawal> gone)
{
    const std::optional<QString> sql = text(args, "sql");
    if (!sql)
        throw EngineError(QStringLiteral("show needs `sql`."));
    // Refused before anything is read or the editor is touched.
    if (!ViewQuery::keepable(*sql))
        throw EngineError(QStringLiteral("show takes one statement that gives rows."));
    AppModel &model = this->model();
    QPointer<AppModel> held(&model);
    QPointer<AgentService> self(this);
    // Only a check that it reads: the run below is what the person sees.
    auto checking = agentRead(model.engine(), *sql, 1, readLimit(), gone);
    // The row is thrown away; what matters is the exception. A statement that fails or runs too
    // long ends here, with the person's editor text still as it was.
    co_await std::move(checking);
    if (!held)
        throw EngineError(closing);
    // An agent that went away puts nothing on the person's screen.
    if (gone && gone->withdrawn())
        throw EngineError(closing);
    // The first step the person can see, so the checks that can refuse the request come before it.
    model.setSql(*sql);
    model.setShowsEditor(true);
    auto running = model.run(*sql);
    const std::optional<Relation> relation = co_await std::move(running);
    if (!held)
        throw EngineError(closing);
    // No relation means that the run failed or gave no rows to show; the model's own error is
    // passed on when it has one.
    if (!relation)
        throw EngineError(
            model.queryError().value_or(QStringLiteral("The statement gave no rows.")));
    // Without the service there is no one to signal, but the rows are shown all the same and the
    // result is still returned.
    if (self)
        Q_EMIT frontAsked();
    QStringList columns;
    for (const ColumnInfo &column : relation->columns)
        columns.append(column.name);
    co_return QJsonObject{{QStringLiteral("shown"), true},
                          {QStringLiteral("rows"), relation->rowCount},
                          {QStringLiteral("columns"), names(columns)}};
}
