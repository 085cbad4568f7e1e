#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/Sniffed.h"
#include "Platform/HiddenSibling.h"
#include "Platform/ScratchFile.h"
#include "Text/CSVMerge.h"
#include "JSON/JSONScan.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent>

namespace {

QString shortId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

bool isJson(const QString &extension)
{
    return extension == QLatin1StringView("json") || extension == QLatin1StringView("jsonl") ||
           extension == QLatin1StringView("ndjson");
}

// The first number after a word in DuckDB's message: "Actual Size:3000003 bytes".
std::optional<qint64> numberAfter(const QString &message, QLatin1StringView word)
{
    const qsizetype at = message.indexOf(word);
    if (at < 0)
        return std::nullopt;
    qsizetype start = at + word.size();
    while (start < message.size() && !message[start].isDigit())
        ++start;
    qsizetype end = start;
    while (end < message.size() && message[end].isDigit())
        ++end;
    bool fine = false;
    const qint64 value = message.mid(start, end - start).toLongLong(&fine);
    return fine ? std::optional<qint64>(value) : std::nullopt;
}

QString unread()
{
    return QCoreApplication::translate("Engine", "The file couldn't be read.");
}

QString notUtf8()
{
    return QCoreApplication::translate("Engine", "The file isn't UTF-8 text.");
}

using Sniffed::singleByte;
using Sniffed::usable;

// Whether a text's first bytes are little-endian UTF-16 without a mark: no NUL character,
// and a NUL after the byte of most characters, as Latin letters, digits and punctuation have.
bool unmarkedUtf16(const QByteArray &head)
{
    const qsizetype pairs = head.size() / 2;
    if (pairs < 4 || head.startsWith("\xff\xfe") || head.startsWith("\xfe\xff"))
        return false;
    qsizetype latin = 0;
    for (qsizetype at = 0; at < pairs; ++at) {
        if (head[2 * at + 1] != '\0')
            continue;
        if (head[2 * at] == '\0')
            return false;
        ++latin;
    }
    return latin * 4 >= pairs * 3;
}

// What failed tries taught the tries after them: columns holding a value past the type sample
// that their sampled type refuses, each with a type that holds it (DOUBLE where a whole-number
// column met a number, else VARCHAR, as a sample of the whole file would give), and a quote the
// sample never met. Read so, a file whose one fault lies past the sample opens in the fast try
// instead of a whole-file sample read on one thread.
struct Lessons {
    QMap<QString, QString> types;
    bool quoted = false;
    int count = 0;

    // Whether the error taught something new; a few lessons at most.
    bool learn(const QString &message, const Connection &on)
    {
        static const QLatin1StringView head("Error when converting column \"");
        static const QLatin1StringView middle("\". Could not convert string \"");
        static const QLatin1StringView tail("\" to '");
        const qsizetype at = message.indexOf(head);
        const qsizetype named = at < 0 ? -1 : message.indexOf(middle, at + head.size());
        const qsizetype valued = named < 0 ? -1 : message.indexOf(tail, named + middle.size());
        const qsizetype typed = valued < 0 ? -1 : message.indexOf(u'\'', valued + tail.size());
        if (typed < 0 || count >= 3)
            return false;
        const QString name = message.mid(at + head.size(), named - at - head.size());
        const QString value = message.mid(named + middle.size(), valued - named - middle.size());
        const QString type = message.mid(valued + tail.size(), typed - valued - tail.size());
        const QChar cut(0x2026);
        // A name cut short for reading can't be named back.
        if (name.isEmpty() || name.endsWith(cut))
            return false;
        if (!quoted && value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
            qCInfo(lcEngine) << "reading with quotes after" << name;
            quoted = true;
            ++count;
            return true;
        }
        static const QStringList whole = {QStringLiteral("TINYINT"),   QStringLiteral("SMALLINT"),
                                          QStringLiteral("INTEGER"),   QStringLiteral("BIGINT"),
                                          QStringLiteral("HUGEINT"),   QStringLiteral("UTINYINT"),
                                          QStringLiteral("USMALLINT"), QStringLiteral("UINTEGER"),
                                          QStringLiteral("UBIGINT"),   QStringLiteral("UHUGEINT")};
        const bool number = whole.contains(type) && !value.endsWith(cut) &&
                            on.scalar(QStringLiteral("SELECT TRY_CAST(%1 AS DOUBLE) IS NOT NULL")
                                          .arg(Engine::literal(value))) == QStringLiteral("true");
        const QString holding = number ? QStringLiteral("DOUBLE") : QStringLiteral("VARCHAR");
        if (types.value(name) == holding)
            return false;
        qCInfo(lcEngine) << "reading" << name << "as" << holding;
        types.insert(name, holding);
        ++count;
        return true;
    }

    // More arguments of read_csv.
    QString arguments() const
    {
        QString text = quoted ? QStringLiteral(", quote = '\"'") : QString();
        if (types.isEmpty())
            return text;
        QStringList pairs;
        for (auto it = types.constBegin(); it != types.constEnd(); ++it)
            pairs.append(Engine::literal(it.key()) + QStringLiteral(": ") +
                         Engine::literal(it.value()));
        return text + QStringLiteral(", types = {") + pairs.join(QStringLiteral(", ")) + u'}';
    }
};

// A file at path, for its owner alone, holding the items of a list as a list of their own.
void writeRecords(const QString &path, QByteArrayView items)
{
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
    for (qsizetype at = 0; at < items.size(); at += chunk)
        write(items.sliced(at, std::min(chunk, items.size() - at)));
    write("]");
    records.close();
}

} // namespace

QStringList Engine::readers(const QString &file, const ReadOptions &options,
                            const std::optional<QString> &reading, const QString &extra)
{
    const QString arguments = literal(reading.value_or(file)) + options.arguments();
    const QString extension = readerExtension(file);
    static const QStringList delimited = {
        QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("tab"), QStringLiteral("txt"),
        QStringLiteral("psv"), QStringLiteral("gz"),  QStringLiteral("zst")};
    if (delimited.contains(extension)) {
        const QString csv = QStringLiteral("read_csv(") + arguments + extra;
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
    if (isJson(extension))
        return {QStringLiteral("read_json_auto(") + arguments + u')'};
    return {};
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

qint64 Engine::objectLimit(qint64 fileSize, int openingMegabytes)
{
    const qint64 memory = (qint64(std::max(openingMegabytes, 0)) << 20) / 4;
    const qint64 ceiling = (qint64(1) << 32) - 1;
    return std::min({std::max<qint64>(fileSize, 0) + 1, memory, ceiling});
}

QString Engine::valueTooLarge(qint64 fileSize, qint64 limit)
{
    const QLocale locale;
    //: A JSON file that is one value too large to read; the values are sizes, as "1.2 GB"
    return QCoreApplication::translate("Engine",
                                       "The file holds one JSON value of %1, and Tessary reads "
                                       "values of up to %2 at once on this computer.")
        .arg(locale.formattedDataSize(fileSize, 1, QLocale::DataSizeSIFormat),
             locale.formattedDataSize(limit, 1, QLocale::DataSizeSIFormat));
}

std::optional<Relation> Engine::importRecords(const QString &of, const QString &as,
                                              const QString &into, qint64 objectSize,
                                              const Connection &on)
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
    const Platform::ScratchFile remove(path);
    writeRecords(path, bytes.sliced(list->start, list->end - list->start));
    try {
        on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM read_json_auto(%3, "
                                  "maximum_object_size = %4)")
                       .arg(table(), quote(as), literal(path), QString::number(objectSize)));
        return describe(as, on);
    } catch (const EngineError &error) {
        throw EngineError(unread(), error.message);
    }
}

qint64 Engine::physicalLines(const QString &reading, const ReadOptions &options,
                             const QString &extra, const Connection &on)
{
    // Every line one row, delimiters and quotes ignored: the rows any try could have seen.
    // Blank lines are no rows to any try.
    QString arguments = literal(reading) + extra;
    if (options.delimiter && !options.delimiter->isEmpty())
        arguments += QStringLiteral(", delim = ") + literal(*options.delimiter);
    else
        arguments += QStringLiteral(", delim = chr(31)");
    return SQLText::integer(
               on.scalar(QStringLiteral(
                             R"(SELECT count(*) FROM read_csv(%1, columns = {'line': 'VARCHAR'},
    quote = '', escape = '', header = false, auto_detect = false, strict_mode = false,
    null_padding = true, ignore_errors = true) WHERE line <> '')")
                             .arg(arguments)))
        .value_or(0);
}

std::optional<qint64> Engine::records(const Opening &opening, const QString &extra,
                                      const Connection &on)
{
    const QString reading = opening.reading.value_or(opening.file);
    const Rows found =
        on.rows(QStringLiteral("SELECT Delimiter, Quote, Escape, SkipRows, HasHeader, Comment FROM "
                               "sniff_csv(%1%2%3, null_padding = true)")
                    .arg(literal(reading), opening.options.arguments(), extra));
    if (found.empty() || found.front().size() < 6)
        return std::nullopt;
    const Row &sniffed = found.front();
    const ReadOptions &options = opening.options;
    const std::optional<char> delimiter =
        singleByte(options.delimiter && !options.delimiter->isEmpty() ? *options.delimiter
                   : usable(sniffed[0])                               ? *sniffed[0]
                                                                      : QStringLiteral(","));
    const std::optional<char> quote =
        singleByte(usable(sniffed[1]) ? *sniffed[1] : QStringLiteral("\""));
    const std::optional<char> escape = usable(sniffed[2]) ? singleByte(*sniffed[2]) : quote;
    if (!delimiter || !quote || !escape)
        return std::nullopt;
    CSVMerge walk;
    walk.delimiter = *delimiter;
    walk.quote = *quote;
    walk.escape = *escape;
    walk.comment = usable(sniffed[5]) ? singleByte(*sniffed[5]) : std::nullopt;
    walk.skip = std::max<qint64>(0, SQLText::integer(sniffed[3]).value_or(0));
    // Blank lines are no rows to DuckDB, whatever the number of columns.
    walk.columns = 2;
    const bool header = options.header
                            ? *options.header
                            : sniffed[4].value_or(QString()) == QLatin1StringView("true");
    // The bytes DuckDB decodes itself are walked as the UTF-8 it makes of them.
    CSVMerge::Records counted(walk);
    readText(reading, opening.encoding ? options.textEncoding() : std::nullopt,
             [&](QByteArrayView piece) { counted.add(piece); });
    return std::max<qint64>(0, counted.finish() - (header ? 1 : 0));
}

namespace {

QString encodingArgument(const Engine::Opening &opening)
{
    return opening.encoding
               ? QStringLiteral(", encoding = %1").arg(Engine::literal(*opening.encoding))
               : QString();
}

} // namespace

// openTable's reader tries and what they learn on the way, shared by its steps.
struct Engine::OpenTries {
    OpenTries(const Opening &opening, const Connection &on)
        : opening(opening)
        , on(on)
        , json(isJson(readerExtension(opening.file)))
        , delimited(!json && readers(opening.file, opening.options, opening.reading)
                                 .value(0)
                                 .startsWith(QLatin1StringView("read_csv(")))
        , kind(opening.temporary && !json ? QStringLiteral("TEMP TABLE") : table())
        , reading(opening.reading.value_or(opening.file))
        , extra(encodingArgument(opening))
    {
    }

    // A field past DuckDB's line limit: the tries again with room for it, a few times at most.
    void readInRounds()
    {
        for (int round = 0; round < 3 && !relation; ++round) {
            const std::optional<EngineError> failed = tryReaders();
            if (!first)
                first = failed;
            if (!makeRoomForLine(failed))
                break;
        }
    }

    // The reader tries in turn until one reads the file; the round's first failure.
    std::optional<EngineError> tryReaders()
    {
        std::optional<EngineError> failed;
        const qsizetype count =
            readers(opening.file, opening.options, opening.reading, extra).size();
        for (qsizetype i = 0; i < count; ++i) {
            // The last delimited try reads every column as text, which no type can break.
            const bool allText = delimited && i == count - 1;
            const QString expression = readers(opening.file, opening.options, opening.reading,
                                               extra + (allText ? QString() : lessons.arguments()))
                                           .at(i);
            try {
                read(expression);
                succeeded = i;
                break;
            } catch (const EngineError &error) {
                qCDebug(lcEngine) << "reader try failed:" << error.message;
                if (!failed)
                    failed = error;
                // A line past the limit stops every try alike: on to a round with room for it.
                if (error.message.contains(QLatin1StringView("Actual Size")))
                    break;
                refuseUndecodable(error, first ? first->message : failed->message);
                // One value the sample didn't see: the same try again, read to hold it.
                if (delimited && !allText && lessons.learn(error.message, on))
                    --i;
            }
        }
        return failed;
    }

    void read(const QString &expression)
    {
        on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM %3")
                       .arg(kind, quote(opening.as), expression));
        Relation described = describe(opening.as, on);
        if (json) {
            unwrap(opening.as, on);
            described = describe(opening.as, on);
        }
        relation = described;
    }

    // Bytes the reader can't decode fail every try alike: the file is not read.
    void refuseUndecodable(const EngineError &error, const QString &detail) const
    {
        // DuckDB's decoder refused the bytes: every try would; the copy reads them.
        if (opening.encoding &&
            error.message.contains(QStringLiteral("is not %1 encoded").arg(*opening.encoding)))
            throw EngineError(unread(), error.message);
        if (!opening.encoding &&
            error.message.contains(QLatin1StringView("is not utf-8 encoded"))) {
            qCInfo(lcEngine) << "file not read:" << detail;
            throw EngineError(notUtf8(), detail);
        }
    }

    // Whether a round failed on a line past the limit and the next one has room for it.
    bool makeRoomForLine(const std::optional<EngineError> &failed)
    {
        const std::optional<qint64> actual =
            failed ? numberAfter(failed->message, QLatin1StringView("Actual Size")) : std::nullopt;
        if (relation || !actual || json)
            return false;
        const qint64 room =
            std::min<qint64>(std::max(*actual * 2, QFileInfo(reading).size() + 1), 1 << 30);
        extra = encodingArgument(opening) +
                QStringLiteral(", max_line_size = %1").arg(QString::number(room));
        return true;
    }

    bool valueTooLargeForReader() const
    {
        return !relation && json && first &&
               first->message.contains(QLatin1StringView("maximum_object_size"));
    }

    // One value past the reader's 16 MB: read again with room for the whole file, its list of
    // records apart when it has one, so that a wrapper is never one huge row.
    void readLargeValue()
    {
        const qint64 size = QFileInfo(reading).size();
        const qint64 limit = objectLimit(size);
        if (size >= limit) {
            qCInfo(lcEngine) << "file not read:" << first->message;
            throw EngineError(valueTooLarge(size, limit), first->message);
        }
        relation = importRecords(reading, opening.as, opening.folder, limit, on);
        if (relation)
            return;
        try {
            on.execute(QStringLiteral("CREATE OR REPLACE %1 %2 AS SELECT * FROM "
                                      "read_json_auto(%3, maximum_object_size = %4)")
                           .arg(kind, quote(opening.as), literal(reading), QString::number(limit)));
            unwrap(opening.as, on);
            relation = describe(opening.as, on);
        } catch (const EngineError &error) {
            qCInfo(lcEngine) << "file not read with room for one value:" << error.message;
            if (error.message.contains(QLatin1StringView("Out of Memory"), Qt::CaseInsensitive))
                //: A JSON file that is one value too large for the memory; the value is its
                //: size
                throw EngineError(
                    QCoreApplication::translate("Engine",
                                                "The file holds one JSON value of %1, more "
                                                "than the memory free for reading it.")
                        .arg(QLocale().formattedDataSize(size, 1, QLocale::DataSizeSIFormat)),
                    error.message);
            first = error;
        }
    }

    // A person reads one sentence; what DuckDB said goes to the log and the error's detail.
    void refuseUnread() const
    {
        if (relation)
            return;
        const QString detail =
            first ? first->message : QCoreApplication::translate("Engine", "The statement failed.");
        qCInfo(lcEngine) << "file not read:" << detail;
        throw EngineError(unread(), detail);
    }

    // A looser try may not lose rows a stricter one saw: a quote left open swallows the lines
    // after it, which the strict tries refused.
    void refuseLostRows() const
    {
        const bool typeOnly = first && first->message.contains(QLatin1StringView("convert"));
        if (succeeded <= 0 || !first || typeOnly || json)
            return;
        // A quote left open is what a count of lines shows; otherwise a quoted line break is
        // no row of its own, and the records are counted as the file's dialect has them.
        const bool unclosed =
            first->message.contains(QLatin1StringView("unterminated quote"), Qt::CaseInsensitive);
        std::optional<qint64> seen;
        try {
            seen = unclosed ? std::optional(physicalLines(reading, opening.options, extra, on) - 1)
                            : records(opening, extra, on);
        } catch (const EngineError &error) {
            qCWarning(lcEngine) << "rows not counted:" << error.message;
        }
        if (seen && relation->rowCount < *seen) {
            qCInfo(lcEngine) << "file not read:" << relation->rowCount << "rows read of" << *seen
                             << "after" << first->message;
            on.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(opening.as)));
            throw EngineError(unread(), first->message);
        }
    }

    void refuseReservedColumn() const
    {
        const std::optional<QString> reserved = reservedColumn(opening.as, on);
        if (!reserved)
            return;
        on.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(opening.as)));
        if (json || readerExtension(opening.file) == QLatin1StringView("parquet") ||
            readerExtension(opening.file) == QLatin1StringView("pq"))
            throw EngineError(QCoreApplication::translate(
                                  "Engine", "The column “%1” has a name Tessary keeps for "
                                            "itself; rename it to open the file.")
                                  .arg(*reserved));
        throw EngineError(QCoreApplication::translate(
                              "Engine", "The column “%1” has a name Tessary keeps for itself. "
                                        "Read the file without a header row to open it.")
                              .arg(*reserved));
    }

    const Opening &opening;
    const Connection &on;
    const bool json;
    const bool delimited;
    const QString kind;
    const QString reading;
    // More arguments of every reader: the encoding, and room for a long line once one failed.
    QString extra;
    Lessons lessons;
    // The first failure of all the tries, which the person is told about.
    std::optional<EngineError> first;
    std::optional<Relation> relation;
    // The reader try that read the file.
    qsizetype succeeded = -1;
};

Relation Engine::openTable(const Opening &opening, const Connection &on)
{
    OpenTries tries(opening, on);
    tries.readInRounds();
    if (tries.valueTooLargeForReader())
        tries.readLargeValue();
    tries.refuseUnread();
    tries.refuseLostRows();
    tries.refuseReservedColumn();
    return *tries.relation;
}

template <typename Result> QCoro::Task<Result> Engine::counted(QCoro::Task<Result> importing)
{
    const Life alive = life();
    std::optional<Result> result;
    std::exception_ptr failure;
    try {
        result = co_await std::move(importing);
    } catch (...) {
        failure = std::current_exception();
    }
    stillOpen(alive);
    if (--m_importing == 0 && m_unwritten)
        writeOutSoon();
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*result);
}

void Engine::writeOutSoon()
{
    QTimer::singleShot(writeOutDelay, [this, alive = life()] {
        // A later import writes out after itself.
        if (alive.expired() || m_importing > 0 || !std::exchange(m_unwritten, false))
            return;
        // The imports left the opening limit on, so the tables are written out of memory
        // before the working limit holds again; the job's end is nobody's to wait for.
        // The pins hold every mapped table's rows through it.
        runMapped([](Connection &c) {
            checkpoint(c);
            // The tables just read are in the file now: their blocks needn't stay in memory.
            letGo(c);
        });
    });
}

QCoro::Task<Relation> Engine::importFile(QString file, QString as, ReadOptions options)
{
    // Counted before the read starts: the read runs up to its first wait at once.
    ++m_importing;
    return counted(readFile(std::move(file), std::move(as), std::move(options)));
}

QCoro::Task<Relation> Engine::importPrepared(QString file, QString as, ReadOptions options,
                                             Prepared ready)
{
    ++m_importing;
    return counted(readFile(std::move(file), std::move(as), std::move(options), std::move(ready)));
}

QCoro::Task<Engine::Imported> Engine::importGuessing(QString file, QString as, ReadOptions options)
{
    ++m_importing;
    return counted(readGuessing(std::move(file), std::move(as), std::move(options)));
}

namespace {

// A file of no kind a reader takes: told by its extension, or by its having none.
EngineError unknownKind(const QString &file)
{
    const QFileInfo info(file);
    if (info.suffix().isEmpty())
        return EngineError(QCoreApplication::translate(
                               "Engine", "Tessary doesn't open %1: its name has no extension, "
                                         "such as .csv, that says what kind of file it is.")
                               .arg(info.fileName()));
    return EngineError(QCoreApplication::translate("Engine", "Tessary doesn't open .%1 files.")
                           .arg(info.suffix()));
}

// DuckDB's own decoder refuses what the copy reads: Latin-1's control range, UTF-16 past the
// basic plane.
bool decoderRefused(const std::optional<EngineError> &failure,
                    const std::optional<QString> &encoding)
{
    return failure && encoding &&
           failure->detail.contains(QStringLiteral("is not %1 encoded").arg(*encoding));
}

} // namespace

QCoro::Task<Relation> Engine::readFile(QString file, QString as, ReadOptions options,
                                       std::optional<Prepared> ready)
{
    if (readers(file, ReadOptions(), std::nullopt).isEmpty())
        throw unknownKind(file);

    const Life alive = life();
    std::optional<QString> link;
    Relation relation;
    std::optional<EngineError> failure;
    for (bool copying : {false, true}) {
        Prepared prepared;
        if (!copying && ready)
            prepared = *ready;
        else
            prepared = co_await preparedOff(file, options, copying, link, alive);
        if (!prepared.copy && !link)
            link = plainLink(file);
        failure.reset();
        try {
            auto opening = tableOf({file, as, options, prepared.copy ? prepared.copy : link,
                                    prepared.encoding, m_folder},
                                   alive);
            relation = co_await std::move(opening);
        } catch (const EngineError &error) {
            failure = error;
        }
        if (prepared.copy)
            QFile::remove(*prepared.copy);
        if (!decoderRefused(failure, prepared.encoding) || alive.expired())
            break;
    }
    if (link)
        QFile::remove(*link);
    if (failure)
        throw *failure;
    co_return relation;
}

QCoro::Task<Engine::Prepared> Engine::preparedOff(QString file, ReadOptions options, bool copying,
                                                  std::optional<QString> link, Life alive)
{
    // Checking a compressed file whole and re-encoding can take a while on a large file: they run
    // off the caller's thread, and ahead of the queue, so other tables stay usable.
    struct Made {
        Prepared prepared;
        std::optional<QString> error;
    };
    auto preparing = QtConcurrent::run(pool(), [this, file, options, copying]() -> Made {
        try {
            // What killed saves of the file left beside it goes as it is opened again.
            if (!copying)
                Platform::HiddenSibling::sweep(file);
            return {prepare(file, options, copying), std::nullopt};
        } catch (const EngineError &error) {
            return {Prepared(), error.message};
        }
    });
    const Made made = co_await preparing;
    if (made.error || alive.expired()) {
        if (link)
            QFile::remove(*link);
        if (made.prepared.copy)
            QFile::remove(*made.prepared.copy);
        stillOpen(alive);
        throw EngineError(*made.error);
    }
    co_return made.prepared;
}

QCoro::Task<Relation> Engine::tableOf(Opening opening, Life alive)
{
    m_unwritten = true;
    // Imports still queued as the engine closes have nobody to give their table to.
    auto future = runOn({opening.as}, [opening, alive](Connection &c) {
        stillOpen(alive);
        // Kept until the imports under way are written out: a working limit set at once would
        // first move the new table's blocks out of memory, and the checkpoint read them back.
        makeRoom(c);
        return openTable(opening, c);
    });
    co_return co_await future;
}

QCoro::Task<Engine::Imported> Engine::readGuessing(QString file, QString as, ReadOptions options)
{
    const QStringList expressions = readers(file, options, std::nullopt);
    const bool delimited =
        !expressions.isEmpty() && expressions.first().startsWith(QLatin1StringView("read_csv("));
    const Life alive = life();
    std::optional<Prepared> ready;
    if (!options.encoding && delimited) {
        const Glance look = co_await lookedOff(file, options, alive);
        if (unmarkedUtf16(look.head)) {
            const std::optional<Imported> unmarked =
                co_await asUnmarkedUtf16(file, as, options, alive);
            if (unmarked)
                co_return *unmarked;
        }
        ready = look.prepared;
    }
    std::optional<EngineError> notText;
    try {
        auto importing =
            ready ? importPrepared(file, as, options, *ready) : importFile(file, as, options);
        Relation relation = co_await std::move(importing);
        co_return Imported{relation, options};
    } catch (const EngineError &error) {
        if (options.encoding || !delimited || error.message != notUtf8())
            throw;
        notText = error;
    }
    const std::optional<Imported> guessed = co_await asLikeliestText(file, as, options, alive);
    if (guessed)
        co_return *guessed;
    throw *notText;
}

QCoro::Task<Engine::Glance> Engine::lookedOff(QString file, ReadOptions options, Life alive)
{
    auto glance = [this, file, options] {
        Glance look{firstBytes(file, 64), std::nullopt};
        if (unmarkedUtf16(look.head))
            return look;
        try {
            const Prepared prepared = prepare(file, options, false);
            // A copy is only made for an encoding chosen, which a file looked at here has not.
            if (!prepared.copy)
                look.prepared = prepared;
            else
                QFile::remove(*prepared.copy);
        } catch (const EngineError &error) {
            // The read prepares the file again and says why it can't.
            qCDebug(lcEngine) << "not prepared ahead:" << error.message;
        }
        return look;
    };
    // What killed saves of the file left beside it goes as it is opened again; the folder is
    // listed off the caller's thread, and nothing the read does waits for it.
    pool()->start([file] { Platform::HiddenSibling::sweep(file); });
    // A plain file's look reads two small pieces of its head, so it is taken here and the read
    // queued at once: a turn off the caller's thread waits for that thread to come back, which
    // at a launch means after the window is made. A compressed one is inflated whole, and what
    // isn't a plain file (a pipe, a device) may never answer.
    if (!compressed(file) && QFileInfo(file).isFile()) {
        stillOpen(alive);
        co_return glance();
    }
    auto looking = QtConcurrent::run(pool(), glance);
    Glance look = co_await looking;
    stillOpen(alive);
    co_return look;
}

QCoro::Task<std::optional<Engine::Imported>>
Engine::asUnmarkedUtf16(QString file, QString as, ReadOptions options, Life alive)
{
    // UTF-16 without a byte order mark, as Windows writes it, has a NUL after every Latin
    // letter: as UTF-8 it shows those NULs in every value, or doesn't read at all.
    auto looking = QtConcurrent::run(pool(), [file] { return firstBytes(file, 64); });
    const QByteArray head = co_await looking;
    stillOpen(alive);
    if (!unmarkedUtf16(head))
        co_return std::nullopt;
    ReadOptions guessed = options;
    guessed.encoding = QStringLiteral("utf-16");
    try {
        auto importing = importFile(file, as, guessed);
        Relation relation = co_await std::move(importing);
        co_return Imported{relation, guessed};
    } catch (const EngineError &error) {
        qCInfo(lcEngine) << "not read as unmarked utf-16:" << error.message;
    }
    stillOpen(alive);
    co_return std::nullopt;
}

QCoro::Task<std::optional<Engine::Imported>>
Engine::asLikeliestText(QString file, QString as, ReadOptions options, Life alive)
{
    // A byte order mark says UTF-16 (read as Windows-1252, its every other byte is a NUL);
    // otherwise Western text is the likeliest of the rest, and every byte of it but five reads.
    stillOpen(alive);
    auto looking = QtConcurrent::run(pool(), [file] { return firstBytes(file, 2); });
    const QByteArray mark = co_await looking;
    stillOpen(alive);
    const bool utf16 = mark == QByteArrayView("\xff\xfe") || mark == QByteArrayView("\xfe\xff");
    ReadOptions guessed = options;
    guessed.encoding = utf16 ? QStringLiteral("utf-16") : QStringLiteral("windows-1252");
    try {
        auto importing = importFile(file, as, guessed);
        Relation relation = co_await std::move(importing);
        co_return Imported{relation, guessed, utf16};
    } catch (const EngineError &error) {
        qCInfo(lcEngine) << "not read as" << *guessed.encoding << "either:" << error.message;
    }
    co_return std::nullopt;
}

QCoro::Task<Relation> Engine::setTypes(QString table, QList<QPair<QString, QString>> types)
{
    // A column's type changed in place keeps every rowid: a table's map of positions stays.
    auto future = runMapped([table, types, views = m_views](Connection &c) {
        unpinned(table, c, *views, [&] {
            for (const auto &[column, type] : types)
                c.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DATA TYPE %3")
                              .arg(quote(table), quote(column), type));
        });
        return describe(table, c);
    });
    co_return co_await future;
}

QCoro::Task<Relation> Engine::summarize(QString source, QString as)
{
    // Reads its rows through the map.
    auto future = runOn({as}, [source, as, views = m_views](Connection &c) {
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
    auto future = runOn(
        {}, [statement](Connection &c) { c.execute(statement); }, statement);
    co_await future;
}

QCoro::Task<void> Engine::drop(QString table)
{
    auto future = runMapped([table, views = m_views](Connection &c) {
        views->base.remove(table);
        // A table's map goes with it; an origin table's, with the map's hold on it.
        views->maps.remove(table);
        if (const std::optional<QString> over = mappedOver(table, *views))
            views->maps[*over].origin = std::nullopt;
        try {
            c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(table)));
        } catch (const EngineError &error) {
            qCWarning(lcEngine) << "table not dropped:" << error.message;
        }
    });
    co_await future;
}
