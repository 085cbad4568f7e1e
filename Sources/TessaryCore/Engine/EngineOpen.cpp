#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Platform/TextEncoding.h"
#include "JSON/JSONScan.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <QtConcurrent>

namespace {

const QStringList jsonExtensions = {QStringLiteral("json"), QStringLiteral("jsonl"),
                                    QStringLiteral("ndjson")};

QString shortId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

bool hasGlobCharacters(const QString &path)
{
    return path.contains(u'*') || path.contains(u'?') || path.contains(u'[');
}

// A file name safe to hand to DuckDB: no character it would read as a pattern.
QString plainName(QString name)
{
    for (QChar &c : name)
        if (c == u'*' || c == u'?' || c == u'[' || c == u']')
            c = u'_';
    return name;
}

bool isReservedColumn(const ColumnInfo &column)
{
    return column.name.compare(QLatin1StringView("rowid"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList Engine::readers(const QString &file, const ReadOptions &options,
                            const std::optional<QString> &reading)
{
    const QString arguments = literal(reading.value_or(file)) + options.arguments();
    const QString extension = QFileInfo(file).suffix().toLower();
    static const QStringList delimited = {
        QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("tab"), QStringLiteral("txt"),
        QStringLiteral("psv"), QStringLiteral("gz"),  QStringLiteral("zst")};
    if (delimited.contains(extension)) {
        const QString csv = QStringLiteral("read_csv(") + arguments;
        return {
            csv + QStringLiteral(", null_padding = true)"),
            csv + QStringLiteral(", null_padding = true, parallel = false)"),
            csv + QStringLiteral(", null_padding = true, sample_size = -1, parallel = false)"),
            csv + QStringLiteral(", all_varchar = true, null_padding = true, strict_mode = false, "
                                 "parallel = false)"),
        };
    }
    if (extension == QLatin1StringView("parquet") || extension == QLatin1StringView("pq"))
        return {QStringLiteral("read_parquet(") + arguments + u')'};
    if (jsonExtensions.contains(extension))
        return {QStringLiteral("read_json_auto(") + arguments + u')'};
    return {};
}

std::optional<QString> Engine::utf8Copy(const QString &of, const ReadOptions &options) const
{
    const std::optional<QByteArray> encoding = options.textEncoding();
    if (!encoding)
        return std::nullopt;
    const QString name = QFileInfo(of).fileName();
    const QString path = m_folder + QStringLiteral("/utf8-") + shortId() + u'-' + plainName(name);
    auto fail = [&]() -> EngineError {
        //: Stands in for an encoding's name in “file doesn't read as …”
        const QString which = options.encoding
                                  ? *options.encoding
                                  : QCoreApplication::translate("Engine", "that encoding");
        return EngineError(
            QCoreApplication::translate("Engine", "%1 doesn't read as %2.").arg(name, which));
    };

    QFile source(of);
    QSaveFile copy(path);
    Platform::TextConverter converter(*encoding);
    if (!converter.isValid() || !source.open(QIODevice::ReadOnly) ||
        !copy.open(QIODevice::WriteOnly))
        throw fail();
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray converted;
    for (;;) {
        const QByteArray piece = source.read(4 << 20);
        const bool last = piece.isEmpty();
        if (source.error() != QFileDevice::NoError || !converter.convert(piece, converted, last))
            throw fail();
        if (copy.write(converted) != converted.size())
            throw fail();
        converted.clear();
        if (last)
            break;
    }
    if (!copy.commit())
        throw fail();
    return path;
}

std::optional<QString> Engine::plainLink(const QString &file) const
{
    if (!hasGlobCharacters(file))
        return std::nullopt;
    const QString link = m_folder + QStringLiteral("/link-") + shortId() + u'-' +
                         plainName(QFileInfo(file).fileName());
    if (!QFile::link(QFileInfo(file).absoluteFilePath(), link))
        throw EngineError(QCoreApplication::translate("Engine", "%1 can't be read.")
                              .arg(QFileInfo(file).fileName()));
    return link;
}

void Engine::unwrap(const QString &table, const Connection &on)
{
    try {
        for (int pass = 0; pass < 6; ++pass) {
            const Relation relation = describe(table, on);
            if (relation.rowCount != 1 || relation.columns.isEmpty())
                return;
            const QString unnest =
                QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT unnest(%3%4) FROM %2");
            for (const ColumnInfo &column : relation.columns) {
                if (column.type.startsWith(QLatin1StringView("STRUCT(")) &&
                    column.type.endsWith(QLatin1StringView("[]"))) {
                    try {
                        on.execute(unnest.arg(Engine::table(), quote(table), quote(column.name),
                                              QStringLiteral(", max_depth := 2")));
                    } catch (const EngineError &error) {
                        qCInfo(lcEngine) << "records not unwrapped:" << error.message;
                    }
                    return;
                }
            }
            bool unnested = false;
            for (const ColumnInfo &column : relation.columns) {
                if (column.type.startsWith(QLatin1StringView("STRUCT(")) &&
                    !column.type.endsWith(QLatin1StringView("[]")) &&
                    column.type.contains(QLatin1StringView(")[]"))) {
                    on.execute(
                        unnest.arg(Engine::table(), quote(table), quote(column.name), QString()));
                    unnested = true;
                    break;
                }
            }
            if (!unnested)
                return;
        }
    } catch (const EngineError &error) {
        // The table stays as the last statement that worked left it.
        qCInfo(lcEngine) << "unwrapping stopped:" << error.message;
    }
}

std::optional<Relation> Engine::importRecords(const QString &of, const QString &as,
                                              const QString &into, const Connection &on)
{
    QFile source(of);
    if (!source.open(QIODevice::ReadOnly))
        throw EngineError(source.errorString());
    const qint64 size = source.size();
    const uchar *mapped = size > 0 ? source.map(0, size) : nullptr;
    if (size > 0 && !mapped)
        throw EngineError(source.errorString());
    const QByteArrayView bytes(reinterpret_cast<const char *>(mapped), size);
    const std::optional<JSONScan::List> list = JSONScan(bytes).table();
    if (!list || list->lines || list->items.isEmpty())
        return std::nullopt;

    const QString path = into + QStringLiteral("/records-") + shortId() + QStringLiteral(".json");
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{path};
    QFile records(path);
    if (!records.open(QIODevice::WriteOnly))
        throw EngineError(records.errorString());
    records.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto write = [&](QByteArrayView piece) {
        if (records.write(piece.data(), piece.size()) != piece.size())
            throw EngineError(records.errorString());
    };
    write("[");
    constexpr qsizetype chunk = 8 << 20;
    for (qsizetype at = list->start; at < list->end; at += chunk)
        write(bytes.sliced(at, std::min(chunk, list->end - at)));
    write("]");
    records.close();
    on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM read_json_auto(%3)")
                   .arg(table(), quote(as), literal(path)));
    return describe(as, on);
}

QCoro::Task<Relation> Engine::importFile(QString file, QString as, ReadOptions options)
{
    if (readers(file, ReadOptions(), std::nullopt).isEmpty())
        throw EngineError(QCoreApplication::translate("Engine", "Tessary doesn't open .%1 files.")
                              .arg(QFileInfo(file).suffix()));

    // The re-encoding can take a while on a large file: it runs off the caller's thread, and
    // ahead of the queue, so other tables stay usable.
    struct Copied {
        std::optional<QString> path;
        std::optional<QString> error;
    };
    auto copying = QtConcurrent::run([this, file, options]() -> Copied {
        try {
            return {utf8Copy(file, options), std::nullopt};
        } catch (const EngineError &error) {
            return {std::nullopt, error.message};
        }
    });
    const Copied copied = co_await copying;
    if (copied.error)
        throw EngineError(*copied.error);
    const std::optional<QString> link = copied.path ? std::nullopt : plainLink(file);
    const std::optional<QString> reading = copied.path ? copied.path : link;
    const QStringList expressions = readers(file, options, reading);
    const bool json = jsonExtensions.contains(QFileInfo(file).suffix().toLower());
    const QString folder = m_folder;

    auto body = [=](Connection &c) -> Relation {
        const Room room(c);
        std::optional<EngineError> first;
        std::optional<Relation> relation;
        for (const QString &expression : expressions) {
            try {
                c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM %3")
                              .arg(table(), quote(as), expression));
                Relation described = describe(as, c);
                if (json) {
                    unwrap(as, c);
                    described = describe(as, c);
                }
                relation = described;
                break;
            } catch (const EngineError &error) {
                qCInfo(lcEngine) << "reader try failed:" << error.message;
                if (!first)
                    first = error;
            }
        }
        if (!relation && json && first &&
            first->message.contains(QLatin1StringView("maximum_object_size")))
            relation = importRecords(copied.path.value_or(file), as, folder, c);
        if (!relation)
            throw first.value_or(
                EngineError(QCoreApplication::translate("Engine", "The statement failed.")));
        for (const ColumnInfo &column : relation->columns) {
            if (!isReservedColumn(column))
                continue;
            c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(as)));
            if (json || expressions.first().startsWith(QLatin1StringView("read_parquet")))
                throw EngineError(QCoreApplication::translate(
                                      "Engine", "The column “%1” has a name Tessary keeps for "
                                                "itself; rename it to open the file.")
                                      .arg(column.name));
            throw EngineError(QCoreApplication::translate(
                                  "Engine", "The column “%1” has a name Tessary keeps for itself. "
                                            "Read the file without a header row to open it.")
                                  .arg(column.name));
        }
        return *relation;
    };

    std::optional<EngineError> failure;
    Relation relation;
    try {
        auto future = run(body);
        relation = co_await future;
    } catch (const EngineError &error) {
        failure = error;
    }
    if (copied.path)
        QFile::remove(*copied.path);
    if (link)
        QFile::remove(*link);
    if (failure)
        throw *failure;
    co_return relation;
}

QCoro::Task<Relation> Engine::setTypes(QString table, QList<QPair<QString, QString>> types)
{
    auto future = run([table, types](Connection &c) {
        for (const auto &[column, type] : types)
            c.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DATA TYPE %3")
                          .arg(quote(table), quote(column), type));
        return describe(table, c);
    });
    co_return co_await future;
}

QCoro::Task<Relation> Engine::summarize(QString source, QString as)
{
    auto future = run([source, as, views = m_views](Connection &c) {
        c.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM (SUMMARIZE SELECT * "
                                 "EXCLUDE (__tessary_ord) FROM (%3))")
                      .arg(Engine::table(), quote(as), rows(source, *views, {})));
        views->base.remove(as);
        return describe(as, c);
    });
    co_return co_await future;
}

QCoro::Task<void> Engine::execute(QString statement)
{
    auto future = run([statement](Connection &c) { c.execute(statement); });
    co_await future;
}

QCoro::Task<void> Engine::drop(QString table)
{
    auto future = run([table, views = m_views](Connection &c) {
        views->base.remove(table);
        try {
            c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(table)));
        } catch (const EngineError &error) {
            qCWarning(lcEngine) << "table not dropped:" << error.message;
        }
    });
    co_await future;
}
