#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/SaveError.h"
#include "Platform/HiddenSibling.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QtConcurrent>

#include <cstring>

namespace {

constexpr qint64 sheetRows = 1048575;
constexpr qint64 batchRows = 20000;

// The whole table or view, in view order (only the named columns when given), written at path.
// Over an existing file DuckDB writes a temporary file of its own, which keeps that file whole
// until the statement is done; a sibling of ours is written as it is, private, in place.
struct Export {
    QString table;
    QString path;
    Engine::ExportFormat as = Engine::ExportFormat::csv;
    std::optional<QStringList> columns = {};
    bool sibling = false;
};

// The rows of a table an export writes, in their shown order.
QString exportedRows(const QString &table, const std::optional<QStringList> &columns,
                     const Engine::Views &views)
{
    // A table is scanned in rowid order, its shown order, and so is a mapped one while no row
    // was added since its map was made; only a view table's rows and added rows are sorted into
    // their positions.
    const bool view = views.base.contains(table);
    const bool mapped = !view && Engine::mapOf(table, views);
    QString list = view     ? QStringLiteral("* EXCLUDE (__tessary_ord)")
                   : mapped ? QStringLiteral("* EXCLUDE (%1)").arg(Engine::pinKey)
                            : QStringLiteral("*");
    if (columns) {
        QStringList quoted;
        for (const QString &name : *columns)
            quoted.append(Engine::quote(name));
        list = quoted.join(QStringLiteral(", "));
    }
    QString rows = view ? QStringLiteral("SELECT %1 FROM (%2) ORDER BY __tessary_ord")
                              .arg(list, Engine::rows(table, views, {}))
                        : QStringLiteral("SELECT %1 FROM %2").arg(list, Engine::quote(table));
    if (mapped) {
        const QStringList order = Engine::order(table, views, QStringLiteral("rowid"));
        if (order != QStringList{QStringLiteral("rowid")})
            rows += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return rows;
}

// In one statement (or one workbook).
void exportTo(const Export &what, const Engine::Views &views, const Connection &c)
{
    const auto &[table, path, as, columns, sibling] = what;
    const QString own = sibling ? QStringLiteral(", USE_TMP_FILE false") : QString();
    const QString rows = exportedRows(table, columns, views);
    const QString to = Engine::literal(path);
    switch (as) {
    case Engine::ExportFormat::csv:
        c.execute(QStringLiteral("COPY (%1) TO %2 (FORMAT CSV, HEADER%3)").arg(rows, to, own));
        break;
    case Engine::ExportFormat::tsv:
        c.execute(QStringLiteral("COPY (%1) TO %2 (FORMAT CSV, HEADER, DELIMITER '\t'%3)")
                      .arg(rows, to, own));
        break;
    case Engine::ExportFormat::json:
        c.execute(QStringLiteral("COPY (%1) TO %2 (FORMAT JSON, ARRAY true%3)").arg(rows, to, own));
        break;
    case Engine::ExportFormat::parquet:
        c.execute(QStringLiteral("COPY (%1) TO %2 (FORMAT PARQUET%3)").arg(rows, to, own));
        break;
    case Engine::ExportFormat::excel: {
        WorkbookWriter writer;
        Engine::sheet(table, QStringLiteral("Sheet1"), columns, writer, c, views);
        writer.finish(path);
        break;
    }
    }
}

// Readies a table for an export through its map: one with too many runs of added rows to sort
// by is put back in row order. True when the export sorts rows into their positions, as a view
// table's always are: at tens of millions of rows that takes more than the working limit.
bool sorting(const QString &table, const Connection &c, Engine::Views &views)
{
    if (views.base.contains(table))
        return true;
    if (!Engine::mapOf(table, views))
        return false;
    const QStringList order = Engine::order(table, views, QStringLiteral("rowid"));
    if (order.isEmpty()) {
        Engine::putBack(table, c, views);
        return false;
    }
    return order != QStringList{QStringLiteral("rowid")};
}

// A guess of DuckDB's that says nothing: absent, empty or "(empty)".
bool saysNothing(const Cell &value)
{
    return !value || value->isEmpty() || *value == QLatin1StringView("(empty)");
}

// Whether a file holds a double quote anywhere; one that can't be read may.
bool holdsQuote(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const qint64 size = file.size();
    const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !mapped)
        return true;
    return size > 0 && std::memchr(mapped, '"', size_t(size)) != nullptr;
}

// Whether the first reader try on a delimited file just written from a table gives that table
// again, told from DuckDB's guess of the file alone: the quoting read as it was written, no line
// skipped, the same column names and types, and dates and timestamps in the form written.
// Anything else is left to reading the file.
bool readsBack(const QString &file, const ReadOptions &kept, const QString &table,
               const Connection &c)
{
    // A pattern character makes the name a pattern; opening the file takes care of that.
    if (file.contains(u'*') || file.contains(u'?') || file.contains(u'['))
        return false;
    try {
        // A row for each column, with the dialect beside it.
        const Rows guessed = c.rows(
            QStringLiteral("SELECT Quote, Escape, SkipRows, Comment, DateFormat, TimestampFormat, "
                           "unnest(Columns, recursive := true) FROM sniff_csv(%1%2, "
                           "null_padding = true)")
                .arg(Engine::literal(file), kept.arguments()));
        const QList<ColumnInfo> columns = Engine::describe(table, c).columns;
        if (guessed.empty() || qsizetype(guessed.size()) != columns.size())
            return false;
        const Row &dialect = guessed.front();
        if (dialect.size() != 8)
            return false;
        const bool quoting = saysNothing(dialect[0]) ? !holdsQuote(file)
                                                     : dialect[0] == QStringLiteral("\"") &&
                                                           dialect[1] == QStringLiteral("\"");
        const bool dates = saysNothing(dialect[4]) || dialect[4] == QStringLiteral("%Y-%m-%d");
        if (!quoting || dialect[2] != QStringLiteral("0") || !saysNothing(dialect[3]) || !dates ||
            !saysNothing(dialect[5]))
            return false;
        for (qsizetype at = 0; at < columns.size(); ++at) {
            const Row &column = guessed[size_t(at)];
            if (column[6] != columns[at].name || column[7] != columns[at].type)
                return false;
        }
        return true;
    } catch (const EngineError &error) {
        qCInfo(lcEngine) << "written file not guessed:" << error.message;
        return false;
    }
}

// Through a link, the file it leads to is the one written; the link stays.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath()
                                                                   : info.absoluteFilePath();
}

// The columns named, in the order named, of those described; all of them when none are named.
std::vector<ColumnInfo> keptColumns(const QList<ColumnInfo> &described,
                                    const std::optional<QStringList> &columns)
{
    if (!columns)
        return std::vector<ColumnInfo>(described.cbegin(), described.cend());
    std::vector<ColumnInfo> kept;
    for (const QString &name : *columns)
        for (const ColumnInfo &column : described)
            if (column.name == name) {
                kept.push_back(column);
                break;
            }
    return kept;
}

// The rows of a table to be written as the sheet as; throws when a sheet can't hold them.
qint64 sheetCount(const QString &table, const QString &as, const Connection &on)
{
    const qint64 count =
        SQLText::integer(on.scalar(QStringLiteral("SELECT count(*) FROM ") + Engine::quote(table)))
            .value_or(0);
    if (count > sheetRows)
        throw EngineError(
            QCoreApplication::translate("Engine",
                                        "An Excel sheet holds %1 rows, and %2 has %3. Export it "
                                        "as CSV or Parquet.")
                .arg(QLocale().toString(sheetRows), as, QLocale().toString(qlonglong(count))));
    return count;
}

} // namespace

QString Engine::rawValue(ExportFormat format)
{
    switch (format) {
    case ExportFormat::csv: return QStringLiteral("csv");
    case ExportFormat::tsv: return QStringLiteral("tsv");
    case ExportFormat::json: return QStringLiteral("json");
    case ExportFormat::parquet: return QStringLiteral("parquet");
    case ExportFormat::excel: return QStringLiteral("excel");
    }
    return QString();
}

QString Engine::title(ExportFormat format)
{
    switch (format) {
    case ExportFormat::csv: return QStringLiteral("CSV");
    case ExportFormat::tsv:
        //: A format rows are copied or exported as: values separated by tabs
        return QCoreApplication::translate("Engine", "Tab-Separated");
    case ExportFormat::json: return QStringLiteral("JSON");
    case ExportFormat::parquet: return QStringLiteral("Parquet");
    case ExportFormat::excel: return QStringLiteral("Excel");
    }
    return QString();
}

QString Engine::fileExtension(ExportFormat format)
{
    return format == ExportFormat::excel ? QStringLiteral("xlsx") : rawValue(format);
}

std::optional<Engine::ExportFormat> Engine::exportFormat(QStringView rawValue)
{
    for (ExportFormat format : exportFormats)
        if (Engine::rawValue(format) == rawValue)
            return format;
    return std::nullopt;
}

QCoro::Task<void> Engine::exported(QString table, QString to, ExportFormat as,
                                   std::optional<QStringList> columns)
{
    // Through the map: a table put back in row order first would cost more than the export.
    auto future = runMapped([table, to, as, columns, views = m_views](Connection &c) {
        std::optional<Room> room;
        if (sorting(table, c, *views))
            room.emplace(c);
        exportTo({.table = table, .path = to, .as = as, .columns = columns}, *views, c);
    });
    co_await future;
}

QCoro::Task<void> Engine::write(QString table, QString to, ExportFormat as)
{
    const QString destination = resolved(to);
    const QFileInfo place(destination);
    Platform::HiddenSibling sibling(destination, place.completeBaseName(),
                                    u'.' + fileExtension(as));
    const auto body = [table, path = sibling.path(), as, views = m_views](Connection &c) {
        std::optional<Room> room;
        if (sorting(table, c, *views))
            room.emplace(c);
        exportTo({.table = table, .path = path, .as = as, .sibling = true}, *views, c);
    };
    auto future = runMapped(body);
    try {
        co_await future;
    } catch (const EngineError &error) {
        throw saveError(destination, error);
    }
    // Flushing a large file takes a while: off the caller's thread.
    auto placing = QtConcurrent::run(pool(), [&]() -> std::optional<QString> {
        try {
            sibling.place();
        } catch (const EngineError &error) {
            return error.message;
        }
        return std::nullopt;
    });
    const std::optional<QString> failed = co_await placing;
    if (failed)
        throw EngineError(*failed);
}

QCoro::Task<std::optional<Relation>> Engine::makeFile(NewFile file)
{
    const std::optional<QString> link = plainLink(file.text);
    const auto unlinking = qScopeGuard([&] {
        if (link)
            QFile::remove(*link);
    });
    Opening opening{file.text, file.work, file.options, link, std::nullopt, m_folder};
    // Read once into memory, written out and kept from there: a table written to the database
    // file as it is read takes twice as long as one copied there whole.
    opening.temporary = true;
    const auto body = [opening, file, views = m_views](Connection &c) -> std::optional<Relation> {
        const Room room(c);
        const auto dropping = qScopeGuard([&] {
            try {
                c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(file.work)));
            } catch (const EngineError &error) {
                qCWarning(lcEngine) << "work table not dropped:" << error.message;
            }
        });
        openTable(opening, c);
        exportTo({.table = file.work, .path = file.to, .as = file.format}, *views, c);
        if (!file.kept || !readsBack(file.to, *file.kept, file.work, c))
            return std::nullopt;
        c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM %3")
                      .arg(table(), quote(file.as), quote(file.work)));
        checkpoint(c);
        return describe(file.as, c);
    };
    auto future = runOn({file.work, file.as}, body);
    co_return co_await future;
}

QCoro::Task<void> Engine::writeWorkbook(QList<WorkbookSheet> sheets, QString to)
{
    // Each sheet reads its rows by position, through the map.
    auto future = runMapped([sheets, to, views = m_views](Connection &c) {
        WorkbookWriter writer;
        for (const WorkbookSheet &entry : sheets)
            sheet(entry.table, entry.name, std::nullopt, writer, c, *views);
        writer.finish(to);
    });
    try {
        co_await future;
    } catch (const EngineError &error) {
        throw saveError(to, error);
    }
}

void Engine::sheet(const QString &table, const QString &as,
                   const std::optional<QStringList> &columns, WorkbookWriter &into,
                   const Connection &on, const Views &views)
{
    const auto base = views.base.constFind(table);
    const std::vector<ColumnInfo> kept =
        keptColumns(describe(base != views.base.constEnd() ? *base : table, on).columns, columns);
    into.begin(as, kept);
    const qint64 count = sheetCount(table, as, on);
    if (kept.empty())
        return;
    QStringList values;
    for (const ColumnInfo &column : kept)
        values.append(QStringLiteral("CAST(%1 AS VARCHAR)").arg(quote(column.name)));
    const QString list = values.join(QStringLiteral(", "));
    for (qint64 start = 0; start < count; start += batchRows) {
        const QString batch = Engine::rows(table, views, [&](const QString &key) {
            return std::optional<QString>(
                QStringLiteral("%1 >= %2 AND %1 < %3").arg(key).arg(start).arg(start + batchRows));
        });
        into.add(
            on.rows(QStringLiteral("SELECT %1 FROM (%2) ORDER BY __tessary_ord").arg(list, batch)));
    }
}
