#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Engine/DuckStream.h"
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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <unordered_map>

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
    // Where the sniffer found no quote the reader takes none, and the mark is only a byte.
    merge.quoting = dialect.quoteOption.has_value();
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

// UTF-16, whose ASCII characters are whole code units of two bytes no other character's units
// can be taken for: its files are walked unit by unit.
bool twoBytes(const QByteArray &encoding)
{
    return encoding == "UTF-16";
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
    // What texts spliced into the file are written in: the encoding, UTF-16 in the file's own
    // byte order (and then walked in two-byte units).
    std::optional<QByteArray> writing;
    bool wide = false;
    bool bigEndian = false;
    // The file's text can be walked byte by byte (UTF-8 and the one-byte encodings) or unit by
    // unit (UTF-16) and every edit names a cell of it or of a row added since: it is written in
    // one pass from its own bytes and the table, in the table's order.
    bool streamable = false;
    // The dialect is sniffed from a UTF-8 copy of the file's start.
    bool sampled = false;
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

// Which way the save goes.
Plan planFor(Engine::SaveRequest request)
{
    Plan plan;
    plan.source = sourceOf(request.file);
    // Anything the file doesn't read as expected then takes the whole way, through the
    // database's re-read of the file.
    plan.encoding = request.options.textEncoding();
    plan.writing = plan.encoding;
    if (plan.encoding && twoBytes(*plan.encoding)) {
        QFile head(plan.source);
        const Platform::WrittenForm form = Platform::writtenForm(
            head.open(QIODevice::ReadOnly) ? head.read(2) : QByteArray(), *plan.encoding);
        plan.writing = form.encoding;
        plan.wide = true;
        plan.bigEndian = form.encoding == "UTF-16BE";
    }
    plan.streamable = (!plan.encoding || oneByte(*plan.encoding) || plan.wide) &&
                      (request.table.has_value() || !request.origin.has_value()) &&
                      (request.table.has_value() || !request.layout.has_value());
    // A negative row is an added row's identity, which only a table of moved rows has.
    for (const Engine::SaveEdit &edit : request.edits)
        plan.streamable = plan.streamable && edit.row < request.rows &&
                          (edit.row >= 0 || request.origin) && edit.column >= 0 &&
                          edit.column < request.columns;
    // The dialect is sniffed from a UTF-8 copy; for the pass a sample is enough.
    plan.sampled = plan.streamable && plan.encoding;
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

// How the database reads the file back: every column as text, in the dialect settled.
QString readerOptions(const Dialect &dialect)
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
    return reader;
}

// Texts from the database (UTF-8) in the file's encoding. Throws EngineError for a text that
// has no form there.
class Encoder final {
public:
    explicit Encoder(const Plan &plan)
        : m_options(plan.request.options)
    {
        if (plan.writing)
            m_converter.emplace(QByteArrayLiteral("UTF-8"), *plan.writing);
    }

    std::optional<QByteArray> operator()(std::optional<QByteArray> text)
    {
        if (!text || !m_converter)
            return text;
        QByteArray converted;
        if (!m_converter->isValid() || !m_converter->convert(*text, converted, true))
            throw EngineError(cannotWrite(m_options));
        return converted;
    }

private:
    ReadOptions m_options;
    std::optional<Platform::TextConverter> m_converter;
};

// A row that isn't the file's: the texts of its output columns, and for a copy the file row it
// copies and which of its columns keep that row's bytes.
struct FreshRow {
    std::vector<std::optional<QByteArray>> values;
    qint64 copyOf = -1;
    std::vector<bool> keep;
};

// The output columns of a pass: the table's name of each (none when it has none) and the file
// column it takes its bytes from.
struct OutputColumns {
    QList<std::optional<QString>> names;
    QList<std::optional<qint64>> sources;
};

// The output columns, with what the merge needs of them under a layout: the file column each
// takes its bytes from, whether its header keeps the file's bytes, and its name in the file's
// encoding. None when the file doesn't read as the columns expected.
std::optional<OutputColumns> outputColumns(const Connection &c, const Plan &plan,
                                           const Dialect &dialect, const QList<ColumnInfo> &now,
                                           Encoder &encode, CSVMerge &merge)
{
    const Engine::SaveRequest &request = plan.request;
    OutputColumns columns;
    if (!request.layout) {
        for (qint64 k = 0; k < request.columns; ++k) {
            columns.names.append(k < now.size() ? std::optional(now[k].name) : std::nullopt);
            columns.sources.append(k);
        }
        return columns;
    }
    // The file's names as the database reads them, which a kept header field must match.
    QStringList fileNames;
    for (const Row &row : c.rows(QStringLiteral("DESCRIBE SELECT * FROM read_csv(%1, %2)")
                                     .arg(Engine::literal(plan.sniffing), readerOptions(dialect))))
        fileNames.append(row.empty() ? QString() : row[0].value_or(QString()));
    if (fileNames.size() != request.columns)
        return std::nullopt;
    const auto inTable = [&now](const QString &name) {
        return std::any_of(now.cbegin(), now.cend(),
                           [&](const ColumnInfo &column) { return column.name == name; });
    };
    merge.sources.emplace();
    for (const Engine::SaveColumn &entry : *request.layout) {
        const bool fromFile = entry.source && *entry.source >= 0 && *entry.source < request.columns;
        columns.names.append(inTable(entry.name) ? std::optional(entry.name) : std::nullopt);
        columns.sources.append(fromFile ? entry.source : std::nullopt);
        merge.sources->append(columns.sources.back());
        merge.named.append(fromFile && entry.name == fileNames[*entry.source]);
        merge.names.push_back(*encode(entry.name.toUtf8()));
    }
    return columns;
}

// The edits apart: those of the file's rows, which go into their bytes, and those of the rows
// added since, which go into their texts; and the file columns each row's edits reach.
struct SortedEdits {
    QList<Engine::SaveEdit> ofFile;
    QHash<qint64, QList<Engine::SaveEdit>> ofAdded;
    QHash<qint64, QSet<qint64>> reached;
};

SortedEdits sortedEdits(const QList<Engine::SaveEdit> &edits)
{
    SortedEdits sorted;
    for (const Engine::SaveEdit &edit : edits) {
        (edit.row >= 0 ? sorted.ofFile : sorted.ofAdded[edit.row]).append(edit);
        sorted.reached[edit.row].insert(edit.column);
    }
    return sorted;
}

// The rows added since the file was read, whole, from the table, with the text typed into them
// as typed, in the file's encoding: the few the order hands over between the file's rows.
std::unordered_map<qint64, FreshRow> freshRows(const Connection &c,
                                               const Engine::SaveRequest &request,
                                               const OutputColumns &columns,
                                               const SortedEdits &edits, Encoder &encode)
{
    QStringList texts;
    for (const std::optional<QString> &name : columns.names)
        texts.append(name ? QStringLiteral("CAST(t.%1 AS VARCHAR)").arg(Engine::quote(*name))
                          : QStringLiteral("CAST(NULL AS VARCHAR)"));
    DuckStream rows(c.link,
                    QStringLiteral("SELECT o.id%1%2 FROM %3 o JOIN %4 t ON t.rowid = "
                                   "o.rowid WHERE o.id < 0")
                        .arg(texts.isEmpty() ? QString() : QStringLiteral(", "),
                             texts.join(QStringLiteral(", ")), Engine::quote(*request.origin),
                             Engine::quote(*request.table)));
    std::unordered_map<qint64, FreshRow> fresh;
    while (rows.next())
        for (qint64 r = 0; r < rows.size(); ++r)
            if (const std::optional<qint64> id = rows.integer(0, r)) {
                FreshRow &row = fresh[*id];
                for (qsizetype k = 0; k < columns.names.size(); ++k)
                    row.values.push_back(rows.text(k + 1, r));
            }
    // The file column slot of each output column, to find the edits of a cell.
    QHash<qint64, qsizetype> outputOf;
    for (qsizetype k = 0; k < columns.sources.size(); ++k)
        if (columns.sources[k])
            outputOf.insert(*columns.sources[k], k);
    for (auto &[id, row] : fresh) {
        for (const Engine::SaveEdit &edit : edits.ofAdded.value(id))
            if (const auto k = outputOf.constFind(edit.column); k != outputOf.constEnd())
                row.values[size_t(*k)] =
                    edit.text ? std::optional(edit.text->toUtf8()) : std::nullopt;
        for (std::optional<QByteArray> &value : row.values)
            value = encode(std::move(value));
    }
    return fresh;
}

// Per copy, the copy it was made from (or none) and the row that was made from.
using Copies = QHash<qint64, std::pair<std::optional<qint64>, std::optional<qint64>>>;

// The file columns an edit reached along a copy's line: the copy itself, the rows it was made
// from, and the file row they all come from.
QSet<qint64> reachedAlong(qint64 id, qint64 fileRow, const Copies &made, const SortedEdits &edits)
{
    QSet<qint64> reached;
    std::optional<qint64> step = id;
    for (int hops = 0; step && hops < 64; ++hops) {
        reached += edits.reached.value(*step);
        if (*step >= 0)
            break;
        const auto from = made.constFind(*step);
        step = from == made.constEnd() ? std::nullopt : from->second;
    }
    reached += edits.reached.value(fileRow);
    return reached;
}

// A copy keeps its file row's bytes in the columns no edit can have reached. Answers the file
// rows copied.
std::vector<qint64> keepCopies(const Connection &c, const Engine::SaveRequest &request,
                               const OutputColumns &columns, const SortedEdits &edits,
                               std::unordered_map<qint64, FreshRow> &fresh)
{
    std::vector<qint64> copied;
    if (!request.copies ||
        c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = ") +
               Engine::literal(*request.copies))
            .empty())
        return copied;
    Copies made;
    for (const Row &row :
         c.rows(QStringLiteral("SELECT id, src, made FROM %1").arg(Engine::quote(*request.copies))))
        if (const auto id = SQLText::integer(row.at(0)))
            made.insert(*id, {SQLText::integer(row.at(1)), SQLText::integer(row.at(2))});
    for (auto &[id, row] : fresh) {
        const auto copy = made.constFind(id);
        if (copy == made.constEnd() || !copy->first || *copy->first < 0)
            continue;
        const QSet<qint64> reached = reachedAlong(id, *copy->first, made, edits);
        row.copyOf = *copy->first;
        for (qsizetype k = 0; k < columns.sources.size(); ++k)
            row.keep.push_back(columns.sources[k] && !reached.contains(*columns.sources[k]));
        copied.push_back(row.copyOf);
    }
    return copied;
}

// The table's rows in its order as the pass asks for them: the file's by their row, with the
// texts of the columns the file lacks, and the rows added since whole.
class TableOrder final {
public:
    TableOrder(const Connection &c, const Engine::SaveRequest &request,
               const OutputColumns &columns, const std::unordered_map<qint64, FreshRow> &fresh,
               Encoder &encode, Engine::Views &views)
        : m_rows(request.rows)
        , m_width(columns.names.size())
        , m_fresh(fresh)
        , m_encode(encode)
    {
        QStringList unsourced;
        for (qsizetype k = 0; k < columns.names.size(); ++k)
            if (!columns.sources[k] && columns.names[k]) {
                unsourced.append(*columns.names[k]);
                m_unsourcedAt.append(k);
            }
        if (request.table)
            m_saved.emplace(c, *request.table, request.origin, unsourced, views);
    }

    bool operator()(CSVMerge::Row &row)
    {
        qint64 id = 0;
        if (!nextId(id))
            return false;
        if (id < 0)
            return freshRow(id, row);
        row.source = id;
        // Texts only where a row has some: most of an added column is empty.
        if (std::any_of(m_values.cbegin(), m_values.cend(),
                        [](const std::optional<QByteArray> &value) { return value.has_value(); })) {
            row.values.assign(size_t(m_width), std::nullopt);
            for (qsizetype u = 0; u < m_unsourcedAt.size(); ++u)
                row.values[size_t(m_unsourcedAt[u])] = m_encode(std::move(m_values[size_t(u)]));
        }
        return true;
    }

private:
    bool nextId(qint64 &id)
    {
        if (m_saved)
            return m_saved->next(id, m_values);
        if (m_position >= m_rows)
            return false;
        id = m_position++;
        return true;
    }

    bool freshRow(qint64 id, CSVMerge::Row &row) const
    {
        const auto found = m_fresh.find(id);
        if (found == m_fresh.end())
            throw EngineError(
                QCoreApplication::translate("Engine", "The rows couldn't be placed."));
        row.values = found->second.values;
        row.copyOf = found->second.copyOf;
        row.keep = found->second.keep;
        return true;
    }

    const qint64 m_rows;
    const qsizetype m_width;
    const std::unordered_map<qint64, FreshRow> &m_fresh;
    Encoder &m_encode;
    QList<qsizetype> m_unsourcedAt;
    std::optional<Engine::SavedRows> m_saved;
    qint64 m_position = 0;
    std::vector<std::optional<QByteArray>> m_values;
};

// One pass over the file in the table's order, writing the merged sibling: untouched rows
// keep their bytes, edited cells are spliced in as the file quotes them, rows added or copied
// and columns added are written from the table. False when the file doesn't read as the rows
// and columns expected; nothing was replaced then.
bool streamed(const Connection &c, const Plan &plan, CSVMerge merge, const Dialect &dialect,
              Engine::Views &views)
{
    const Engine::SaveRequest &request = plan.request;
    Encoder encode(plan);
    const QList<ColumnInfo> now =
        request.table ? Engine::describe(*request.table, c).columns : QList<ColumnInfo>();
    const std::optional<OutputColumns> columns =
        outputColumns(c, plan, dialect, now, encode, merge);
    if (!columns)
        return false;
    const SortedEdits sorted = sortedEdits(request.edits);
    const CSVMerge::Edits edits = encoded(sorted.ofFile, plan.writing, request.options);
    std::unordered_map<qint64, FreshRow> fresh;
    std::vector<qint64> copied;
    if (request.origin && request.table) {
        fresh = freshRows(c, request, *columns, sorted, encode);
        copied = keepCopies(c, request, *columns, sorted, fresh);
    }
    TableOrder order(c, request, *columns, fresh, encode, views);
    return merge.stream(plan.original, plan.merged, edits, std::ref(order), copied);
}
// The file re-read into _tessary_save, every column as text, its rowid the data row's number;
// answers its columns. Throws EngineError when it no longer holds the rows and columns read.
QList<ColumnInfo> reread(const Connection &c, const Plan &plan, const QString &reading,
                         const Dialect &dialect)
{
    const QString reader = readerOptions(dialect);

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

// The table's column now that file column i became, if any: by the layout's name, or in place.
std::optional<ColumnInfo> columnNow(const Engine::SaveRequest &request, const Relation &current,
                                    qsizetype i)
{
    if (!request.layout)
        return i < current.columns.size() ? std::optional(current.columns[i]) : std::nullopt;
    for (const Engine::SaveColumn &entry : *request.layout) {
        if (entry.source != i)
            continue;
        for (const ColumnInfo &column : current.columns)
            if (column.name == entry.name)
                return column;
        return std::nullopt;
    }
    return std::nullopt;
}

// An added row's text for a file column: none for a column gone; with copies, a copied row's
// file text while its value is still the one the file's text reads as.
QString addedValue(const std::optional<ColumnInfo> &now, const QString &src, bool joined)
{
    if (!now)
        return QStringLiteral("CAST(NULL AS VARCHAR) AS ") + src;
    if (joined)
        return QStringLiteral("CASE WHEN k.src IS NOT NULL AND TRY_CAST(f.%1 AS %2) IS NOT "
                              "DISTINCT FROM b.%3 THEN f.%1 ELSE CAST(b.%3 AS VARCHAR) END AS %1")
            .arg(src, now->type, Engine::quote(now->name));
    return QStringLiteral("CAST(b.%1 AS VARCHAR) AS %2").arg(Engine::quote(now->name), src);
}

// When rows were added, removed or moved: the rows added since opening, as text, made into
// _tessary_added, and the table's rows in its order.
RowSource addRows(const Connection &c, const Plan &plan, const QList<ColumnInfo> &fileColumns)
{
    const Engine::SaveRequest &request = plan.request;
    if (!request.table || !request.origin)
        return {QStringLiteral("SELECT rowid AS __k, rowid AS __src, * FROM _tessary_save"), false};
    const Relation current = Engine::describe(*request.table, c);
    const bool joined =
        request.copies &&
        !c.rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = ") +
                Engine::literal(*request.copies))
             .empty();
    QStringList values;
    for (qsizetype i = 0; i < fileColumns.size(); ++i)
        values.append(
            addedValue(columnNow(request, current, i), Engine::quote(fileColumns[i].name), joined));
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

// The one pass, where the file allows it; false when it declined and the whole way must go.
bool onePass(const Connection &c, const Plan &plan, const CSVMerge &merge, const Dialect &dialect,
             Engine::Views &views, QElapsedTimer &clock)
{
    const Engine::SaveRequest &request = plan.request;
    // Too many runs of added rows for the pass to read stretch by stretch: in order first.
    if (request.table)
        if (const RowMap *map = Engine::mapOf(*request.table, views);
            map && Engine::stretches(*map).size() > 1000)
            Engine::putBack(*request.table, c, views);
    qCDebug(lcEngine, "save: sniffed in %lld ms", qlonglong(clock.restart()));
    CSVMerge units = merge;
    units.unit = plan.wide ? 2 : 1;
    units.bigEndian = plan.bigEndian;
    if (streamed(c, plan, units, dialect, views)) {
        qCDebug(lcEngine, "save: written in one pass in %lld ms", qlonglong(clock.elapsed()));
        return true;
    }
    qCDebug(lcEngine,
            "save: the file doesn't read as %lld rows of %lld columns with %lld "
            "lines skipped; saving the whole way",
            qlonglong(request.rows), qlonglong(request.columns), qlonglong(dialect.skip));
    return false;
}

// Names in the plan what the save reads: the file, through its link when it has one, and what
// the sniff reads, its copy in UTF-8 when there is one.
void nameReads(Plan &plan, const Copied &copied, const Platform::ScratchFile &link)
{
    plan.original = link.path().value_or(plan.source);
    plan.sniffing = copied.path.value_or(plan.original);
}

// The whole way: the file re-read, the rows to save written by the database into the draft, and
// the draft merged with the file. It reads rowids as positions, and copies every row of the file,
// as opening does.
void wholeWay(const Connection &c, const Plan &plan, const Engine &engine, Engine::Views &views,
              CSVMerge merge, const Dialect &dialect, QElapsedTimer &clock)
{
    if (plan.request.table)
        Engine::putInRowOrder(c, views, {*plan.request.table});
    const Engine::Room room(c);
    // The whole way reads the whole file in UTF-8.
    const Platform::ScratchFile wholeCopy(
        plan.sampled ? engine.utf8Copy(plan.source, plan.request.options) : std::nullopt);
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
}

// The save's body on the engine queue: the merged sibling written, by the patch or the whole
// way. True when patched. Every work table it makes is dropped on the way out.
bool writeMerged(const Connection &c, const Plan &plan, const Engine &engine, Engine::Views &views)
{
    QElapsedTimer clock;
    clock.start();
    // The pass reads the table once, in order: the blocks earlier work left in memory needn't
    // stay beside the save's own.
    Engine::letGo(c);

    const Dialect dialect = sniff(c, Engine::literal(plan.sniffing), plan.request.options);
    CSVMerge merge = mergeFor(dialect);
    merge.rows = plan.request.rows;
    merge.columns = plan.request.columns;
    if (plan.streamable && onePass(c, plan, merge, dialect, views, clock))
        return true;
    wholeWay(c, plan, engine, views, merge, dialect, clock);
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
    const Life alive = life();
    Plan plan = planFor(std::move(request));
    auto copying = QtConcurrent::run(pool(), [this, &plan] { return copy(*this, plan); });
    const Copied copied = co_await copying;
    // Whatever else happens, the copy and the link go with the save.
    const Platform::ScratchFile utf8(copied.path);
    if (copied.error)
        throw EngineError(*copied.error);
    stillOpen(alive);
    // DuckDB reads a path with *, ? or [ as a pattern, which could bring in another file's
    // rows: such a file is read through a plainly named link.
    const Platform::ScratchFile link(copied.path && !plan.sampled ? std::nullopt
                                                                  : plainLink(plan.source));
    nameReads(plan, copied, link);
    const QFileInfo place(plan.source);
    // Both private from the start, under the file's owner: DuckDB writes into its draft as made.
    Platform::HiddenSibling merged(plan.source, place.fileName());
    Platform::HiddenSibling draftFile(plan.source, place.fileName(), QStringLiteral(".draft"));
    plan.merged = merged.path();
    plan.draft = draftFile.path();
    // The pass reads the table through its map.
    auto future = runMapped([this, plan, views = m_views](Connection &c) {
        return writeMerged(c, plan, *this, *views);
    });
    bool patched = false;
    try {
        patched = co_await future;
    } catch (const EngineError &error) {
        throw saveError(plan.source, error);
    }

    auto finishing = QtConcurrent::run(pool(), [&plan, &merged, &draftFile, patched] {
        return finish(plan, merged, draftFile, patched);
    });
    const std::optional<QString> failed = co_await finishing;
    if (failed)
        throw EngineError(*failed);
}
