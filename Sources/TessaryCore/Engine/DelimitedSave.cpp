#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/SaveError.h"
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

// A sniffed value that says something: not absent, empty, "(empty)" or "\0".
bool usable(const Cell &value)
{
    return value && !value->isEmpty() && *value != QLatin1StringView("(empty)") &&
           *value != QLatin1StringView("\\0");
}

std::optional<char> singleByte(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() != 1)
        return std::nullopt;
    return bytes.front();
}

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

Dialect sniffDialect(const Connection &c, const QString &path, const ReadOptions &options)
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
                    throw EngineError(QCoreApplication::translate(
                                          "Engine", "Some of the text can't be written as %1.")
                                          .arg(options.encoding.value_or(QString())) +
                                      u' ' + useExport());
                bytes = converted;
            }
        }
        changed[edit.row][edit.column] = bytes;
    }
    return changed;
}

} // namespace

QCoro::Task<void> Engine::save(SaveRequest request)
{
    const auto &[file, edits, rows, columns, table, origin, layout, options, copies] = request;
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

    // Cell edits and deleted rows change only their rows: the file is copied with those rows
    // rewritten or left out, at the speed of a copy, where its text can be walked byte by byte
    // (UTF-8 and the one-byte encodings). Added, copied or moved rows, changed columns and
    // anything the file doesn't read as expected take the whole way. (A table named without
    // an origin takes it too.)
    const std::optional<QByteArray> encoding = options.textEncoding();
    bool patchable =
        !layout && table.has_value() == origin.has_value() && (!encoding || oneByte(*encoding));
    // A negative row is an added row's identity, which only a table of moved rows has.
    for (const SaveEdit &edit : edits)
        patchable = patchable && edit.row < rows && (edit.row >= 0 || origin) && edit.column >= 0 &&
                    edit.column < columns;
    const auto workFile = [this](const QString &kind) {
        return m_folder + u'/' + kind + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(8) +
               QStringLiteral(".csv");
    };
    const std::optional<QString> keptRows =
        origin && patchable ? std::optional(workFile(QStringLiteral("rows"))) : std::nullopt;
    const std::optional<QString> addedRows =
        origin && patchable ? std::optional(workFile(QStringLiteral("added"))) : std::nullopt;
    // The dialect is sniffed from a UTF-8 copy; for cell edits a sample is enough.
    const bool sampled = patchable && encoding;

    struct Copied {
        std::optional<QString> path;
        std::optional<QString> error;
    };
    auto copying = QtConcurrent::run([this, source, options, sampled]() -> Copied {
        try {
            return {utf8Copy(source, options, sampled ? sniffSample : -1), std::nullopt};
        } catch (const EngineError &error) {
            return {std::nullopt, error.message};
        }
    });
    const Copied copied = co_await copying;
    if (copied.error)
        throw EngineError(*copied.error);
    // Whatever else happens, the copy and the link go with the save.
    const Platform::ScratchFile copy(copied.path);
    // DuckDB reads a path with *, ? or [ as a pattern, which could bring in another file's
    // rows: such a file is read through a plainly named link.
    const Platform::ScratchFile link(copied.path && !sampled ? std::nullopt : plainLink(source));
    const QString original = link.path().value_or(source);
    const QString sniffing = copied.path.value_or(original);

    const QFileInfo place(source);
    // Both private from the start, under the file's owner: DuckDB writes into its draft as made.
    Platform::HiddenSibling merged(source, place.fileName());
    Platform::HiddenSibling draftFile(source, place.fileName(), QStringLiteral(".draft"));
    const QString draft = draftFile.path();
    const Platform::ScratchFile keptFile(keptRows);
    const Platform::ScratchFile addedFile(addedRows);

    auto body = [=, this, mergedPath = merged.path()](Connection &c) -> bool {
        // The whole way re-reads the file and copies every row of it, as opening does.
        const Room room(c);
        QElapsedTimer clock;
        clock.start();
        QString reading = sniffing;
        QString path = literal(reading);

        const Dialect dialect = sniffDialect(c, path, options);
        const bool header = dialect.header;
        const QString &delimiter = dialect.delimiter;
        const qint64 skip = dialect.skip;
        CSVMerge merge = mergeFor(dialect);
        merge.rows = rows;
        merge.columns = columns;

        Platform::ScratchFile wholeCopy;
        // When rows moved: the file's rows the table still holds, listed in its order, and the
        // rows added after the last of them written out by the database. None may be copied or
        // stand between the file's own.
        bool listed = false;
        bool appended = false;
        const WorkTable appendedTable(c, QStringLiteral("_tessary_appended"));
        if (keptRows) {
            const Row shape =
                c.rows(QStringLiteral("SELECT count(*) FILTER (WHERE id < 0), coalesce(min(rowid) "
                                      "FILTER (WHERE id < 0), -1), coalesce(max(rowid) FILTER "
                                      "(WHERE id >= 0), -1) FROM %1")
                           .arg(quote(*origin)))
                    .front();
            const qint64 added = SQLText::integer(shape[0]).value_or(-1);
            const qint64 firstAdded = SQLText::integer(shape[1]).value_or(-1);
            const qint64 lastKept = SQLText::integer(shape[2]).value_or(-1);
            bool copiedRows = false;
            if (added > 0 && copies)
                copiedRows =
                    !c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                           "WHERE table_name = %1")
                                .arg(literal(*copies)))
                         .empty() &&
                    !c.rows(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quote(*copies))).empty();
            listed = added == 0 || (added > 0 && firstAdded > lastKept && !copiedRows);
            appended = listed && added > 0;
        }
        if (listed)
            c.execute(QStringLiteral("COPY (SELECT id FROM %1 WHERE id >= 0 ORDER BY rowid) TO %2 "
                                     "(FORMAT CSV, HEADER false, USE_TMP_FILE false)")
                          .arg(quote(*origin), literal(*keptRows)));
        if (appended) {
            // Typed text is written as typed, as for the file's rows.
            const Relation current = describe(*table, c);
            QStringList values;
            QStringList names;
            for (qsizetype i = 0; i < columns && i < current.columns.size(); ++i) {
                const QString name = quote(current.columns[i].name);
                values.append(QStringLiteral("CAST(b.%1 AS VARCHAR) AS %1").arg(name));
                names.append(name);
            }
            c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_appended AS SELECT o.place AS "
                                     "__k, o.id AS __tessary_id, %2\nFROM (SELECT rowid AS place, "
                                     "id FROM %3) o JOIN %4 b ON b.rowid = o.place WHERE o.id < 0")
                          .arg(Engine::table(), values.join(QStringLiteral(", ")), quote(*origin),
                               quote(*table)));
            // One text a cell: a later edit replaces an earlier one.
            QMap<qint64, QMap<qint64, Cell>> fresh;
            for (const SaveEdit &edit : edits)
                if (edit.row < 0 && edit.column < current.columns.size())
                    fresh[edit.column].insert(edit.row, edit.text);
            for (auto column = fresh.cbegin(); column != fresh.cend(); ++column) {
                QList<KeyedText> cells;
                for (auto cell = column->cbegin(); cell != column->cend(); ++cell)
                    cells.append({cell.key(), cell.value()});
                set(cells, QStringLiteral("_tessary_appended"), current.columns[column.key()].name,
                    QStringLiteral("VARCHAR"), QStringLiteral("__tessary_id"), c);
            }
            c.execute(QStringLiteral("COPY (SELECT NULL AS __src, %1 FROM _tessary_appended ORDER "
                                     "BY __k) TO %2 (FORMAT CSV, HEADER false, DELIMITER %3, QUOTE "
                                     "%4, ESCAPE %5, USE_TMP_FILE false)")
                          .arg(names.join(QStringLiteral(", ")), literal(*addedRows),
                               literal(delimiter), literal(dialect.quoteMark),
                               literal(dialect.escapeMark)));
            if (encoding) {
                // In the file's own encoding, as the rows it sits beside.
                const QString converted = *addedRows + QStringLiteral(".encoded");
                const Platform::ScratchFile removeConverted(converted);
                if (!reencode(*addedRows, converted, {*encoding, {}}))
                    throw EngineError(QCoreApplication::translate(
                                          "Engine", "Some of the text can't be written as %1.")
                                          .arg(options.encoding.value_or(QString())) +
                                      u' ' + useExport());
                if (::rename(QFile::encodeName(converted).constData(),
                             QFile::encodeName(*addedRows).constData()) != 0)
                    throw Platform::fileError(Platform::FileAction::write, *addedRows, errno);
            }
        }
        if (patchable && (listed || !keptRows)) {
            qCDebug(lcEngine, "save: sniffed in %lld ms", qlonglong(clock.restart()));
            if (merge.patch(original, mergedPath, encoded(edits, encoding, options),
                            listed ? keptRows : std::nullopt,
                            appended ? addedRows : std::nullopt)) {
                qCDebug(lcEngine, "save: cells patched in %lld ms", qlonglong(clock.elapsed()));
                return true;
            }
            qCDebug(lcEngine,
                    "save: the file doesn't read as %lld rows of %lld columns with %lld "
                    "lines skipped; saving the whole way",
                    qlonglong(rows), qlonglong(columns), qlonglong(skip));
        }
        if (sampled) {
            // The whole way reads the whole file in UTF-8.
            wholeCopy = Platform::ScratchFile(utf8Copy(source, options));
            reading = wholeCopy.path().value_or(original);
            path = literal(reading);
        }

        QString reader = QStringLiteral("all_varchar = true, null_padding = true, header = ") +
                         (header ? QStringLiteral("true") : QStringLiteral("false"));
        if (skip > 0)
            reader += QStringLiteral(", skip = ") + QString::number(skip);
        reader += QStringLiteral(", delim = ") + literal(delimiter);
        if (dialect.quoteOption)
            reader += QStringLiteral(", quote = ") + literal(*dialect.quoteOption);
        if (dialect.escapeOption)
            reader += QStringLiteral(", escape = ") + literal(*dialect.escapeOption);

        const WorkTable savedTable(c, QStringLiteral("_tessary_save"));
        const WorkTable addedTable(c, QStringLiteral("_tessary_added"));
        std::optional<EngineError> first;
        bool read = false;
        for (const char *variant :
             {"", ", parallel = false", ", parallel = false, strict_mode = false"}) {
            try {
                c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_save AS SELECT * FROM "
                                         "read_csv(%2, %3%4)")
                              .arg(Engine::table(), path, reader, QLatin1StringView(variant)));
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

        const qint64 reread = clock.restart();
        const Relation saved = describe(QStringLiteral("_tessary_save"), c);
        if (saved.rowCount != rows || saved.columns.size() != columns)
            throw EngineError(QCoreApplication::translate(
                                  "Engine", "The file no longer reads as the same %1 rows, so it "
                                            "wasn't saved.")
                                  .arg(QLocale().toString(qlonglong(rows))) +
                              u' ' + useExport());
        const QList<ColumnInfo> &fileColumns = saved.columns;

        QString rowSource =
            QStringLiteral("SELECT rowid AS __k, rowid AS __src, * FROM _tessary_save");
        bool added = false;
        if (table && origin) {
            const Relation current = describe(*table, c);
            bool joined = false;
            if (copies)
                joined = !c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                                "table_name = ") +
                                 literal(*copies))
                              .empty();
            QStringList values;
            for (qsizetype i = 0; i < fileColumns.size(); ++i) {
                std::optional<ColumnInfo> now;
                if (layout) {
                    for (const SaveColumn &entry : *layout) {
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
                const QString src = quote(fileColumns[i].name);
                if (!now)
                    values.append(QStringLiteral("CAST(NULL AS VARCHAR) AS ") + src);
                else if (joined)
                    values.append(QStringLiteral("CASE WHEN k.src IS NOT NULL AND TRY_CAST(f.%1 "
                                                 "AS %2) IS NOT DISTINCT FROM b.%3 THEN f.%1 "
                                                 "ELSE CAST(b.%3 AS VARCHAR) END AS %1")
                                      .arg(src, now->type, quote(now->name)));
                else
                    values.append(
                        QStringLiteral("CAST(b.%1 AS VARCHAR) AS %2").arg(quote(now->name), src));
            }
            const QString join =
                joined ? QStringLiteral(" LEFT JOIN %1 k ON k.id = o.id LEFT JOIN (SELECT rowid "
                                        "AS __place, * FROM _tessary_save) f ON f.__place = k.src")
                             .arg(quote(*copies))
                       : QString();
            c.execute(QStringLiteral("CREATE OR REPLACE %1 _tessary_added AS SELECT o.id AS "
                                     "__tessary_id, %2\nFROM (SELECT rowid AS place, id FROM %3) "
                                     "o JOIN %4 b ON b.rowid = o.place%5 WHERE o.id < 0")
                          .arg(Engine::table(), values.join(QStringLiteral(", ")), quote(*origin),
                               quote(*table), join));
            added = true;
            rowSource = QStringLiteral("SELECT o.rowid AS __k, o.id AS __src, f.* FROM %1 o JOIN "
                                       "_tessary_save f ON f.rowid = o.id\nUNION ALL\nSELECT "
                                       "o.rowid AS __k, NULL AS __src, n.* EXCLUDE "
                                       "(__tessary_id) FROM %1 o JOIN _tessary_added n ON "
                                       "n.__tessary_id = o.id")
                            .arg(quote(*origin));
        }

        QString query;
        std::optional<QList<std::optional<qint64>>> sources;
        QList<bool> named;
        if (!layout) {
            // The file's rows in file order need no sort: a plain scan keeps insertion order,
            // and a sort of a large file would cost more than the rest of the save.
            query =
                added
                    ? QStringLiteral("SELECT * EXCLUDE (__k) FROM (%1) ORDER BY __k").arg(rowSource)
                    : QStringLiteral("SELECT rowid AS __src, * FROM _tessary_save");
            named = QList<bool>(fileColumns.size(), true);
        } else {
            QStringList expressions;
            bool unsourced = false;
            sources.emplace();
            for (const SaveColumn &entry : *layout) {
                const bool fromFile = entry.source && *entry.source >= 0 && *entry.source < columns;
                if (fromFile)
                    expressions.append(
                        QStringLiteral("u.%1 AS %2")
                            .arg(quote(fileColumns[*entry.source].name), quote(entry.name)));
                else
                    expressions.append(QStringLiteral("b.%1 AS %1").arg(quote(entry.name)));
                unsourced = unsourced || !fromFile;
                sources->append(fromFile ? entry.source : std::nullopt);
                named.append(fromFile && entry.name == fileColumns[*entry.source].name);
            }
            query = QStringLiteral("SELECT u.__src, %1 FROM (%2) u")
                        .arg(expressions.join(QStringLiteral(", ")), rowSource);
            if (unsourced && table)
                query += QStringLiteral(" JOIN %1 b ON b.rowid = u.__k").arg(quote(*table));
            query += QStringLiteral(" ORDER BY u.__k");
        }

        // Typed text is written as typed (1.50 stays 1.50), not as the database renders it.
        QMap<qint64, QMap<qint64, Cell>> byColumn;
        for (const SaveEdit &edit : edits)
            if (edit.column >= 0 && edit.column < fileColumns.size() && (edit.row >= 0 || origin))
                byColumn[edit.column].insert(edit.row, edit.text);
        for (auto column = byColumn.cbegin(); column != byColumn.cend(); ++column) {
            QList<KeyedText> kept;
            QList<KeyedText> fresh;
            for (auto cell = column->cbegin(); cell != column->cend(); ++cell)
                (cell.key() >= 0 ? kept : fresh).append({cell.key(), cell.value()});
            const QString &name = fileColumns[column.key()].name;
            set(kept, QStringLiteral("_tessary_save"), name, QStringLiteral("VARCHAR"),
                QStringLiteral("rowid"), c);
            if (added)
                set(fresh, QStringLiteral("_tessary_added"), name, QStringLiteral("VARCHAR"),
                    QStringLiteral("__tessary_id"), c);
        }

        // Into the draft as it is, with no file of DuckDB's own beside it.
        c.execute(QStringLiteral("COPY (%1) TO %2 (FORMAT CSV, HEADER %3, DELIMITER %4, QUOTE %5, "
                                 "ESCAPE %6, USE_TMP_FILE false)")
                      .arg(query, literal(draft),
                           header ? QStringLiteral("true") : QStringLiteral("false"),
                           literal(delimiter), literal(dialect.quoteMark),
                           literal(dialect.escapeMark)));

        const qint64 drafted = clock.restart();
        merge.sources = sources;
        merge.named = named;
        merge.run(draft, reading, mergedPath);
        qCDebug(lcEngine, "save: re-read %lld ms, draft %lld ms, merge %lld ms", qlonglong(reread),
                qlonglong(drafted), qlonglong(clock.elapsed()));
        return false;
    };
    auto future = run(body);
    bool patched = false;
    try {
        patched = co_await future;
    } catch (const EngineError &error) {
        throw saveError(source, error);
    }

    // Re-encoding and flushing a large file take a while: off the caller's thread, as the copy.
    auto finishing = QtConcurrent::run([&, patched]() -> std::optional<QString> {
        Platform::HiddenSibling *finished = &merged;
        try {
            // A patched file is already in its own encoding.
            if (encoding && !patched) {
                // The database's draft is done with: it takes the text in the file's encoding,
                // in the byte order and mark the file came with, and then the file's place.
                QFile head(source);
                if (!head.open(QIODevice::ReadOnly))
                    throw EngineError(head.errorString());
                if (!reencode(merged.path(), draft, Platform::writtenForm(head.read(4), *encoding)))
                    return QCoreApplication::translate("Engine",
                                                       "Some of the text can't be written as %1.")
                               .arg(options.encoding.value_or(QString())) +
                           u' ' + useExport();
                finished = &draftFile;
            }
            finished->place();
        } catch (const EngineError &error) {
            return error.message;
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return std::nullopt;
    });
    const std::optional<QString> failed = co_await finishing;
    if (failed)
        throw EngineError(*failed);
}
