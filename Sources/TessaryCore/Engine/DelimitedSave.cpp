#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/SaveError.h"
#include "Engine/Sniffed.h"
#include "Engine/WorkTable.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/HiddenSibling.h"
#include "Platform/ScratchFile.h"
#include "Platform/TextEncoding.h"
#include "Text/CSVMerge.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QUuid>
#include <QtConcurrent>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

QString useExport()
{
    return QCoreApplication::translate("Engine", "Use Export to keep your edits in a new file.");
}

QString cannotWrite(const ReadOptions &options)
{
    return QCoreApplication::translate("Engine", "Some of the text can't be written as %1.")
               .arg(options.encoding.value_or(QString())) +
           u' ' + useExport();
}

using Sniffed::singleByte;
using Sniffed::usable;

// The merged UTF-8 text in the file's own encoding, streamed into into. False when some of it
// has no form there.
bool reencode(const QString &from, const QString &into, const Platform::WrittenForm &form)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw EngineError(in.errorString());
    Platform::FileDescriptor file = Platform::createPrivateFile(into);
    const int out = file.get();
    Platform::TextConverter converter(QByteArrayLiteral("UTF-8"), form.encoding);
    if (!converter.isValid())
        return false;
    Platform::writeAll(out, form.mark.constData(), form.mark.size(), into);
    QByteArray converted;
    for (;;) {
        const QByteArray piece = in.read(4 << 20);
        if (in.error() != QFileDevice::NoError)
            throw EngineError(in.errorString());
        const bool last = piece.isEmpty();
        if (!converter.convert(piece, converted, last))
            return false;
        Platform::writeAll(out, converted.constData(), converted.size(), into);
        converted.clear();
        if (last)
            return true;
    }
}

// The dialect a save writes in: the file sniffed again, the reading options first.
struct Dialect {
    bool header = true;
    QString delimiter;
    QString quoteMark;
    QString escapeMark;
    qint64 skip = 0;
    std::optional<char> comment;
    // What the sniffer said of quotes and escapes, when it said something, for the reader.
    std::optional<QString> quoteOption;
    std::optional<QString> escapeOption;
};

Dialect sniff(const Connection &c, const QString &path, const ReadOptions &options)
{
    Row sniffed;
    try {
        const Rows found =
            c.rows(QStringLiteral("SELECT Delimiter, Quote, Escape, SkipRows, HasHeader, Comment "
                                  "FROM sniff_csv(%1, null_padding = true)")
                       .arg(path));
        if (!found.empty())
            sniffed = found.front();
    } catch (const EngineError &error) {
        // The reading options, when kept, stand in for what the sniffer would have said.
        qCInfo(lcEngine) << "save: the file wasn't sniffed:" << error.message;
    }
    if (sniffed.size() < 6) {
        if (options.isGuess())
            throw EngineError(
                QCoreApplication::translate("Engine", "The file's format couldn't be read again."));
        sniffed = {QStringLiteral(","), QStringLiteral("\""),   std::nullopt,
                   QStringLiteral("0"), QStringLiteral("true"), std::nullopt};
    }
    Dialect dialect;
    dialect.header = options.header ? *options.header
                                    : sniffed[4].value_or(QString()) == QLatin1StringView("true");
    dialect.delimiter = options.delimiter && !options.delimiter->isEmpty() ? *options.delimiter
                        : usable(sniffed[0])                               ? *sniffed[0]
                                                                           : QStringLiteral(",");
    dialect.quoteMark = usable(sniffed[1]) ? *sniffed[1] : QStringLiteral("\"");
    dialect.escapeMark = usable(sniffed[2]) ? *sniffed[2] : dialect.quoteMark;
    dialect.skip = std::max<qint64>(0, SQLText::integer(sniffed[3]).value_or(0));
    dialect.comment = usable(sniffed[5]) ? singleByte(*sniffed[5]) : std::nullopt;
    if (usable(sniffed[1]))
        dialect.quoteOption = sniffed[1];
    if (usable(sniffed[2]))
        dialect.escapeOption = sniffed[2];
    return dialect;
}

// The byte-wise merge in the dialect, which must be single bytes.
CSVMerge mergeFor(const Dialect &dialect)
{
    const std::optional<char> delimiter = singleByte(dialect.delimiter);
    const std::optional<char> quote = singleByte(dialect.quoteMark);
    const std::optional<char> escape = singleByte(dialect.escapeMark);
    if (!delimiter || !quote || !escape)
        throw EngineError(
            QCoreApplication::translate("Engine", "A file separated by “%1” can't be saved.")
                .arg(dialect.delimiter) +
            u' ' + useExport());
    CSVMerge merge;
    merge.delimiter = *delimiter;
    merge.quote = *quote;
    merge.escape = *escape;
    merge.comment = dialect.comment;
    merge.header = dialect.header;
    merge.skip = dialect.skip;
    return merge;
}

// How much of a file in another encoding is copied to sniff its dialect when only cells
// changed: the database's sniffer reads no more than its first twenty thousand lines or so.
constexpr qint64 sniffSample = qint64(8) << 20;

// Encodings whose every character is one byte with ASCII as its first half: their files are
// walked and patched as bytes, as UTF-8 is.
bool oneByte(const QByteArray &encoding)
{
    return encoding == "ISO-8859-1" || encoding == "WINDOWS-1252" || encoding == "MACINTOSH";
}

// The edits' texts in the file's encoding (UTF-8 when none is named).
CSVMerge::Edits encoded(const QList<Engine::SaveEdit> &edits,
                        const std::optional<QByteArray> &encoding, const ReadOptions &options)
{
    std::optional<Platform::TextConverter> converter;
    if (encoding)
        converter.emplace(QByteArrayLiteral("UTF-8"), *encoding);
    CSVMerge::Edits changed;
    for (const Engine::SaveEdit &edit : edits) {
        std::optional<QByteArray> bytes;
        if (edit.text) {
            bytes = edit.text->toUtf8();
            if (converter) {
                QByteArray converted;
                if (!converter->isValid() || !converter->convert(*bytes, converted, true))
                    throw EngineError(cannotWrite(options));
                bytes = converted;
            }
        }
        changed[edit.row][edit.column] = bytes;
    }
    return changed;
}

// What a save settles ahead of the queue, which each of its steps reads.
struct Plan {
    Engine::SaveRequest request;
    QString source; // the file saved: a link's target, never the link
    std::optional<QByteArray> encoding;
    // Only cells changed, or rows were deleted or added after the file's own: the file is
    // copied with those rows rewritten or left out.
    bool patchable = false;
    // The dialect is sniffed from a UTF-8 copy of the file's start.
    bool sampled = false;
    // When rows moved and the patch may do it: the file's rows kept, and the rows added.
    std::optional<QString> keptRows;
    std::optional<QString> addedRows;
    QString original; // the file as the database reads it: a plainly named link, or itself
    QString sniffing; // what the dialect is sniffed from: the UTF-8 copy, or the original
    QString draft;
    QString merged;
};

// The file a request saves. Throws EngineError when it is gone.
QString sourceOf(const QString &file)
{
    // Through a link, the file it leads to is the one saved; the link stays.
    const QFileInfo info(file);
    const QString source = info.isSymLink() && !info.canonicalFilePath().isEmpty()
                               ? info.canonicalFilePath()
                               : info.absoluteFilePath();
    if (!QFileInfo::exists(source))
        throw EngineError(
            QCoreApplication::translate("Engine", "“%1” is no longer there, so it wasn't saved.")
                .arg(info.fileName()) +
            u' ' + useExport());
    return source;
}

// Which way the save goes, and the names of the patch's lists in the engine's folder.
Plan planFor(Engine::SaveRequest request, const QString &folder)
{
    Plan plan;
    plan.source = sourceOf(request.file);
    // Cell edits and deleted rows change only their rows: the file is copied with those rows
    // rewritten or left out, at the speed of a copy, where its text can be walked byte by byte
    // (UTF-8 and the one-byte encodings). Added, copied or moved rows, changed columns and
    // anything the file doesn't read as expected take the whole way. (A table named without
    // an origin takes it too.)
    plan.encoding = request.options.textEncoding();
    plan.patchable = !request.layout && request.table.has_value() == request.origin.has_value() &&
                     (!plan.encoding || oneByte(*plan.encoding));
    // A negative row is an added row's identity, which only a table of moved rows has.
    for (const Engine::SaveEdit &edit : request.edits)
        plan.patchable = plan.patchable && edit.row < request.rows &&
                         (edit.row >= 0 || request.origin) && edit.column >= 0 &&
                         edit.column < request.columns;
    const auto workFile = [&folder](const QString &kind) {
        return folder + u'/' + kind + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(8) +
               QStringLiteral(".csv");
    };
    if (request.origin && plan.patchable) {
        plan.keptRows = workFile(QStringLiteral("rows"));
        plan.addedRows = workFile(QStringLiteral("added"));
    }
    // The dialect is sniffed from a UTF-8 copy; for cell edits a sample is enough.
    plan.sampled = plan.patchable && plan.encoding;
    plan.request = std::move(request);
    return plan;
}

// The UTF-8 copy of a file in another encoding, or the error that stopped it; off the queue.
struct Copied {
    std::optional<QString> path;
    std::optional<QString> error;
};

Copied copy(const Engine &engine, const Plan &plan)
{
    try {
        return {engine.utf8Copy(plan.source, plan.request.options, plan.sampled ? sniffSample : -1),
                std::nullopt};
    } catch (const EngineError &error) {
        return {std::nullopt, error.message};
    }
}

// When rows moved: whether the patch may write the file's rows the table still holds, listed in
// its order, and after the last of them the rows added. None may be copied or stand between
// the file's own.
struct KeptRows {
    bool listed = false;
    bool appended = false;
};

KeptRows keepRows(const Connection &c, const Plan &plan)
{
    const Engine::SaveRequest &request = plan.request;
    KeptRows kept;
    if (!plan.keptRows)
        return kept;
    const Row shape =
        c.rows(QStringLiteral("SELECT count(*) FILTER (WHERE id < 0), coalesce(min(rowid) "
                              "FILTER (WHERE id < 0), -1), coalesce(max(rowid) FILTER "
                              "(WHERE id >= 0), -1) FROM %1")
                   .arg(Engine::quote(*request.origin)))
            .front();
    const qint64 added = SQLText::integer(shape[0]).value_or(-1);
    const qint64 firstAdded = SQLText::integer(shape[1]).value_or(-1);
    const qint64 lastKept = SQLText::integer(shape[2]).value_or(-1);
    bool copiedRows = false;
    if (added > 0 && request.copies)
        copiedRows =
            !c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                   "WHERE table_name = %1")
                        .arg(Engine::literal(*request.copies)))
                 .empty() &&
            !c.rows(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Engine::quote(*request.copies)))
                 .empty();
    kept.listed = added == 0 || (added > 0 && firstAdded > lastKept && !copiedRows);
    kept.appended = kept.listed && added > 0;
    if (kept.listed)
        c.execute(QStringLiteral("COPY (SELECT id FROM %1 WHERE id >= 0 ORDER BY rowid) TO %2 "
                                 "(FORMAT CSV, HEADER false, USE_TMP_FILE false)")
                      .arg(Engine::quote(*request.origin), Engine::literal(*plan.keptRows)));
    return kept;
}

// The rows added after the file's own, written out by the database in the file's dialect and
// encoding for the patch, through the work table _tessary_appended.
void appendRows(const Connection &c, const Plan &plan, const Dialect &dialect)
{
    const Engine::SaveRequest &request = plan.request;
    // Typed text is written as typed, as for the file's rows.
    const Relation current = Engine::describe(*request.table, c);
    QStringList values;
    QStringList names;
    for (qsizetype i = 0; i < request.columns && i < current.columns.size(); ++i) {
        const QString name = Engine::quote(current.columns[i].name);
        values.append(QStringLiteral("CAST(b.%1 AS VARCHAR) AS %1").arg(name));
        names.append(name);
    }
    c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_appended AS SELECT o.place AS "
                             "__k, o.id AS __tessary_id, %2\nFROM (SELECT rowid AS place, "
                             "id FROM %3) o JOIN %4 b ON b.rowid = o.place WHERE o.id < 0")
                  .arg(Engine::table(), values.join(QStringLiteral(", ")),
                       Engine::quote(*request.origin), Engine::quote(*request.table)));
    // One text a cell: a later edit replaces an earlier one.
    QMap<qint64, QMap<qint64, Cell>> fresh;
    for (const Engine::SaveEdit &edit : request.edits)
        if (edit.row < 0 && edit.column < current.columns.size())
            fresh[edit.column].insert(edit.row, edit.text);
    for (auto column = fresh.cbegin(); column != fresh.cend(); ++column) {
        QList<Engine::KeyedText> cells;
        for (auto cell = column->cbegin(); cell != column->cend(); ++cell)
            cells.append({cell.key(), cell.value()});
        Engine::set(cells, QStringLiteral("_tessary_appended"), current.columns[column.key()].name,
                    QStringLiteral("VARCHAR"), QStringLiteral("__tessary_id"), c);
    }
    const QString &addedRows = *plan.addedRows;
    c.execute(QStringLiteral("COPY (SELECT NULL AS __src, %1 FROM _tessary_appended ORDER "
                             "BY __k) TO %2 (FORMAT CSV, HEADER false, DELIMITER %3, QUOTE "
                             "%4, ESCAPE %5, USE_TMP_FILE false)")
                  .arg(names.join(QStringLiteral(", ")), Engine::literal(addedRows),
                       Engine::literal(dialect.delimiter), Engine::literal(dialect.quoteMark),
                       Engine::literal(dialect.escapeMark)));
    if (plan.encoding) {
        // In the file's own encoding, as the rows it sits beside.
        const QString converted = addedRows + QStringLiteral(".encoded");
        const Platform::ScratchFile removeConverted(converted);
        if (!reencode(addedRows, converted, {*plan.encoding, {}}))
            throw EngineError(cannotWrite(request.options));
        if (::rename(QFile::encodeName(converted).constData(),
                     QFile::encodeName(addedRows).constData()) != 0)
            throw Platform::fileError(Platform::FileAction::write, addedRows, errno);
    }
}

// The file copied into the merged sibling with only the edited rows rewritten and the deleted
// ones left out. False when the file doesn't read as the rows and columns expected.
bool patch(const Plan &plan, const CSVMerge &merge, const KeptRows &kept)
{
    const Engine::SaveRequest &request = plan.request;
    return merge.patch(
        plan.original, plan.merged, encoded(request.edits, plan.encoding, request.options),
        kept.listed ? plan.keptRows : std::nullopt, kept.appended ? plan.addedRows : std::nullopt);
}

// The file re-read into _tessary_save, every column as text, its rowid the data row's number;
// answers its columns. Throws EngineError when it no longer holds the rows and columns read.
QList<ColumnInfo> reread(const Connection &c, const Plan &plan, const QString &reading,
                         const Dialect &dialect)
{
    QString reader = QStringLiteral("all_varchar = true, null_padding = true, header = ") +
                     (dialect.header ? QStringLiteral("true") : QStringLiteral("false"));
    if (dialect.skip > 0)
        reader += QStringLiteral(", skip = ") + QString::number(dialect.skip);
    reader += QStringLiteral(", delim = ") + Engine::literal(dialect.delimiter);
    if (dialect.quoteOption)
        reader += QStringLiteral(", quote = ") + Engine::literal(*dialect.quoteOption);
    if (dialect.escapeOption)
        reader += QStringLiteral(", escape = ") + Engine::literal(*dialect.escapeOption);

    std::optional<EngineError> first;
    bool read = false;
    for (const char *variant :
         {"", ", parallel = false", ", parallel = false, strict_mode = false"}) {
        try {
            c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_save AS SELECT * FROM "
                                     "read_csv(%2, %3%4)")
                          .arg(Engine::table(), Engine::literal(reading), reader,
                               QLatin1StringView(variant)));
            read = true;
            break;
        } catch (const EngineError &error) {
            qCDebug(lcEngine) << "save: re-read try failed:" << error.message;
            if (!first)
                first = error;
        }
    }
    if (!read)
        throw *first;

    const Relation saved = Engine::describe(QStringLiteral("_tessary_save"), c);
    const qint64 rows = plan.request.rows;
    if (saved.rowCount != rows || saved.columns.size() != plan.request.columns)
        throw EngineError(QCoreApplication::translate(
                              "Engine", "The file no longer reads as the same %1 rows, so it "
                                        "wasn't saved.")
                              .arg(QLocale().toString(qlonglong(rows))) +
                          u' ' + useExport());
    return saved.columns;
}

// The rows to write, keyed by their place in the table (__k) and led by the file row each came
// from (__src, none for an added row).
struct RowSource {
    QString select;
    bool added = false; // the rows added since opening are in _tessary_added
};

// When rows were added, removed or moved: the rows added since opening, as text, made into
// _tessary_added, and the table's rows in its order.
RowSource addRows(const Connection &c, const Plan &plan, const QList<ColumnInfo> &fileColumns)
{
    const Engine::SaveRequest &request = plan.request;
    if (!request.table || !request.origin)
        return {QStringLiteral("SELECT rowid AS __k, rowid AS __src, * FROM _tessary_save"), false};
    const Relation current = Engine::describe(*request.table, c);
    bool joined = false;
    if (request.copies)
        joined = !c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                        "table_name = ") +
                         Engine::literal(*request.copies))
                      .empty();
    QStringList values;
    for (qsizetype i = 0; i < fileColumns.size(); ++i) {
        std::optional<ColumnInfo> now;
        if (request.layout) {
            for (const Engine::SaveColumn &entry : *request.layout) {
                if (entry.source != i)
                    continue;
                for (const ColumnInfo &column : current.columns)
                    if (column.name == entry.name) {
                        now = column;
                        break;
                    }
                break;
            }
        } else if (i < current.columns.size()) {
            now = current.columns[i];
        }
        const QString src = Engine::quote(fileColumns[i].name);
        if (!now)
            values.append(QStringLiteral("CAST(NULL AS VARCHAR) AS ") + src);
        else if (joined)
            values.append(QStringLiteral("CASE WHEN k.src IS NOT NULL AND TRY_CAST(f.%1 "
                                         "AS %2) IS NOT DISTINCT FROM b.%3 THEN f.%1 "
                                         "ELSE CAST(b.%3 AS VARCHAR) END AS %1")
                              .arg(src, now->type, Engine::quote(now->name)));
        else
            values.append(
                QStringLiteral("CAST(b.%1 AS VARCHAR) AS %2").arg(Engine::quote(now->name), src));
    }
    const QString join =
        joined ? QStringLiteral(" LEFT JOIN %1 k ON k.id = o.id LEFT JOIN (SELECT rowid "
                                "AS __place, * FROM _tessary_save) f ON f.__place = k.src")
                     .arg(Engine::quote(*request.copies))
               : QString();
    c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_added AS SELECT o.id AS "
                             "__tessary_id, %2\nFROM (SELECT rowid AS place, id FROM %3) "
                             "o JOIN %4 b ON b.rowid = o.place%5 WHERE o.id < 0")
                  .arg(Engine::table(), values.join(QStringLiteral(", ")),
                       Engine::quote(*request.origin), Engine::quote(*request.table), join));
    return {QStringLiteral("SELECT o.rowid AS __k, o.id AS __src, f.* FROM %1 o JOIN "
                           "_tessary_save f ON f.rowid = o.id\nUNION ALL\nSELECT "
                           "o.rowid AS __k, NULL AS __src, n.* EXCLUDE "
                           "(__tessary_id) FROM %1 o JOIN _tessary_added n ON "
                           "n.__tessary_id = o.id")
                .arg(Engine::quote(*request.origin)),
            true};
}

// The query of the rows to write, with what the merge needs to know of its columns: the file
// column each takes its bytes from (with a layout only) and whether its header keeps the
// file's bytes.
struct Draft {
    QString query;
    std::optional<QList<std::optional<qint64>>> sources;
    QList<bool> named;
};

Draft draft(const Plan &plan, const QList<ColumnInfo> &fileColumns, const RowSource &rowSource)
{
    const Engine::SaveRequest &request = plan.request;
    Draft drafted;
    if (!request.layout) {
        // The file's rows in file order need no sort: a plain scan keeps insertion order,
        // and a sort of a large file would cost more than the rest of the save.
        drafted.query = rowSource.added ? QStringLiteral("SELECT * EXCLUDE (__k) FROM (%1) ORDER "
                                                         "BY __k")
                                              .arg(rowSource.select)
                                        : QStringLiteral("SELECT rowid AS __src, * FROM "
                                                         "_tessary_save");
        drafted.named = QList<bool>(fileColumns.size(), true);
        return drafted;
    }
    QStringList expressions;
    bool unsourced = false;
    drafted.sources.emplace();
    for (const Engine::SaveColumn &entry : *request.layout) {
        const bool fromFile = entry.source && *entry.source >= 0 && *entry.source < request.columns;
        if (fromFile)
            expressions.append(QStringLiteral("u.%1 AS %2")
                                   .arg(Engine::quote(fileColumns[*entry.source].name),
                                        Engine::quote(entry.name)));
        else
            expressions.append(QStringLiteral("b.%1 AS %1").arg(Engine::quote(entry.name)));
        unsourced = unsourced || !fromFile;
        drafted.sources->append(fromFile ? entry.source : std::nullopt);
        drafted.named.append(fromFile && entry.name == fileColumns[*entry.source].name);
    }
    drafted.query = QStringLiteral("SELECT u.__src, %1 FROM (%2) u")
                        .arg(expressions.join(QStringLiteral(", ")), rowSource.select);
    if (unsourced && request.table)
        drafted.query +=
            QStringLiteral(" JOIN %1 b ON b.rowid = u.__k").arg(Engine::quote(*request.table));
    drafted.query += QStringLiteral(" ORDER BY u.__k");
    return drafted;
}

// Typed text is written as typed (1.50 stays 1.50), not as the database renders it: the edits
// go into the work tables' text, the last edit of a cell winning.
void typedEdits(const Connection &c, const Plan &plan, const QList<ColumnInfo> &fileColumns,
                bool added)
{
    const Engine::SaveRequest &request = plan.request;
    QMap<qint64, QMap<qint64, Cell>> byColumn;
    for (const Engine::SaveEdit &edit : request.edits)
        if (edit.column >= 0 && edit.column < fileColumns.size() &&
            (edit.row >= 0 || request.origin))
            byColumn[edit.column].insert(edit.row, edit.text);
    for (auto column = byColumn.cbegin(); column != byColumn.cend(); ++column) {
        QList<Engine::KeyedText> kept;
        QList<Engine::KeyedText> fresh;
        for (auto cell = column->cbegin(); cell != column->cend(); ++cell)
            (cell.key() >= 0 ? kept : fresh).append({cell.key(), cell.value()});
        const QString &name = fileColumns[column.key()].name;
        Engine::set(kept, QStringLiteral("_tessary_save"), name, QStringLiteral("VARCHAR"),
                    QStringLiteral("rowid"), c);
        if (added)
            Engine::set(fresh, QStringLiteral("_tessary_added"), name, QStringLiteral("VARCHAR"),
                        QStringLiteral("__tessary_id"), c);
    }
}

// Into the draft as it is, with no file of DuckDB's own beside it.
void writeDraft(const Connection &c, const Plan &plan, const Dialect &dialect, const Draft &rows)
{
    c.execute(QStringLiteral("COPY (%1) TO %2 (FORMAT CSV, HEADER %3, DELIMITER %4, QUOTE %5, "
                             "ESCAPE %6, USE_TMP_FILE false)")
                  .arg(rows.query, Engine::literal(plan.draft),
                       dialect.header ? QStringLiteral("true") : QStringLiteral("false"),
                       Engine::literal(dialect.delimiter), Engine::literal(dialect.quoteMark),
                       Engine::literal(dialect.escapeMark)));
}

// The save's body on the engine queue: the merged sibling written, by the patch or the whole
// way. True when patched. Every work table it makes is dropped on the way out.
bool writeMerged(const Connection &c, const Plan &plan, const Engine &engine)
{
    const Engine::SaveRequest &request = plan.request;
    // The whole way re-reads the file and copies every row of it, as opening does.
    const Engine::Room room(c);
    QElapsedTimer clock;
    clock.start();

    const Dialect dialect = sniff(c, Engine::literal(plan.sniffing), request.options);
    CSVMerge merge = mergeFor(dialect);
    merge.rows = request.rows;
    merge.columns = request.columns;

    const WorkTable appendedTable(c, QStringLiteral("_tessary_appended"));
    const KeptRows kept = keepRows(c, plan);
    if (kept.appended)
        appendRows(c, plan, dialect);
    if (plan.patchable && (kept.listed || !plan.keptRows)) {
        qCDebug(lcEngine, "save: sniffed in %lld ms", qlonglong(clock.restart()));
        if (patch(plan, merge, kept)) {
            qCDebug(lcEngine, "save: cells patched in %lld ms", qlonglong(clock.elapsed()));
            return true;
        }
        qCDebug(lcEngine,
                "save: the file doesn't read as %lld rows of %lld columns with %lld "
                "lines skipped; saving the whole way",
                qlonglong(request.rows), qlonglong(request.columns), qlonglong(dialect.skip));
    }
    // The whole way reads the whole file in UTF-8.
    const Platform::ScratchFile wholeCopy(
        plan.sampled ? engine.utf8Copy(plan.source, request.options) : std::nullopt);
    const QString reading = plan.sampled ? wholeCopy.path().value_or(plan.original) : plan.sniffing;

    const WorkTable savedTable(c, QStringLiteral("_tessary_save"));
    const WorkTable addedTable(c, QStringLiteral("_tessary_added"));
    const QList<ColumnInfo> fileColumns = reread(c, plan, reading, dialect);
    const qint64 rereading = clock.restart();
    const RowSource rowSource = addRows(c, plan, fileColumns);
    const Draft rows = draft(plan, fileColumns, rowSource);
    typedEdits(c, plan, fileColumns, rowSource.added);
    writeDraft(c, plan, dialect, rows);

    const qint64 drafted = clock.restart();
    merge.sources = rows.sources;
    merge.named = rows.named;
    merge.run(plan.draft, reading, plan.merged);
    qCDebug(lcEngine, "save: re-read %lld ms, draft %lld ms, merge %lld ms", qlonglong(rereading),
            qlonglong(drafted), qlonglong(clock.elapsed()));
    return false;
}

// The merged text in the file's place, in its own encoding: off the caller's thread, since
// re-encoding and flushing a large file take a while. Answers the error that stopped it.
std::optional<QString> finish(const Plan &plan, Platform::HiddenSibling &merged,
                              Platform::HiddenSibling &draftFile, bool patched)
{
    Platform::HiddenSibling *finished = &merged;
    try {
        // A patched file is already in its own encoding.
        if (plan.encoding && !patched) {
            // The database's draft is done with: it takes the text in the file's encoding,
            // in the byte order and mark the file came with, and then the file's place.
            QFile head(plan.source);
            if (!head.open(QIODevice::ReadOnly))
                throw EngineError(head.errorString());
            if (!reencode(merged.path(), draftFile.path(),
                          Platform::writtenForm(head.read(4), *plan.encoding)))
                return cannotWrite(plan.request.options);
            finished = &draftFile;
        }
        finished->place();
    } catch (const EngineError &error) {
        return error.message;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<void> Engine::save(SaveRequest request)
{
    Plan plan = planFor(std::move(request), m_folder);
    auto copying = QtConcurrent::run([this, &plan] { return copy(*this, plan); });
    const Copied copied = co_await copying;
    if (copied.error)
        throw EngineError(*copied.error);
    // Whatever else happens, the copy and the link go with the save.
    const Platform::ScratchFile utf8(copied.path);
    // DuckDB reads a path with *, ? or [ as a pattern, which could bring in another file's
    // rows: such a file is read through a plainly named link.
    const Platform::ScratchFile link(copied.path && !plan.sampled ? std::nullopt
                                                                  : plainLink(plan.source));
    plan.original = link.path().value_or(plan.source);
    plan.sniffing = copied.path.value_or(plan.original);

    const QFileInfo place(plan.source);
    // Both private from the start, under the file's owner: DuckDB writes into its draft as made.
    Platform::HiddenSibling merged(plan.source, place.fileName());
    Platform::HiddenSibling draftFile(plan.source, place.fileName(), QStringLiteral(".draft"));
    plan.merged = merged.path();
    plan.draft = draftFile.path();
    const Platform::ScratchFile keptFile(plan.keptRows);
    const Platform::ScratchFile addedFile(plan.addedRows);

    auto future = run([this, plan](Connection &c) { return writeMerged(c, plan, *this); });
    bool patched = false;
    try {
        patched = co_await future;
    } catch (const EngineError &error) {
        throw saveError(plan.source, error);
    }

    auto finishing = QtConcurrent::run(
        [&plan, &merged, &draftFile, patched] { return finish(plan, merged, draftFile, patched); });
    const std::optional<QString> failed = co_await finishing;
    if (failed)
        throw EngineError(*failed);
}
