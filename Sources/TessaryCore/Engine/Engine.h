#pragma once

#include "Base/EngineError.h"
#include "Base/Relation.h"
#include "Base/SQLText.h"
#include "Engine/Connection.h"
#include "Engine/DateStyle.h"
#include "Engine/DuckHandles.h"
#include "Engine/EngineState.h"
#include "Engine/ReadOptions.h"
#include "Engine/RowMap.h"
#include "Engine/ViewQuery.h"
#include "Workbook/Workbook.h"
#include "Workbook/WorkbookWriter.h"

#include <QCoro/QCoroTask>

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

class DuckStream;
class QThreadPool;
class SerialQueue;
class SideReads;
class Stop;

// The one data engine of the process: a DuckDB database in a private folder, its one
// connection, and the serial queue every statement runs on.
class Engine final {
public:
    // An edit would change more cells than its caller allows.
    struct TooManyCells {
        qint64 count = 0;
    };

    // Which base table each view table lists, and where the rows of a table whose rows were
    // added or removed in place are; touched only inside queue bodies.
    struct Views {
        QHash<QString, QString> base;
        QHash<QString, RowMap> maps;
    };

    // Starts the database in a new folder. Throws EngineError.
    Engine();
    // Waits for its jobs off the caller's thread, runs what is queued, then closes the
    // connection and the database; the folder stays for a later sweep. Its coroutines still
    // waiting end with an EngineError when resumed, without touching it.
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Closes the engine to work: what is queued, and what is asked for from now on, fails at
    // once with an EngineError, and the statement running now is broken off (DuckDB's
    // interrupt, asked again until the body running it ends, as a body may try another). The
    // future finishes once no body runs and no job of the engine's off the caller's thread is
    // left. Asked again, the same future.
    QFuture<void> close();
    bool closing() const { return m_state->closing(); }
    // Closes the engine, waits until its work has stopped, then removes its folder.
    void discard();
    // DuckDB gave up on the database after a fatal error (a disk that filled during a
    // checkpoint): every statement fails from then on with one plain sentence, and nothing may
    // be saved from it.
    bool invalidated() const { return m_state->invalidated(); }
    // Told once, on the engine's thread, when the database turns out invalidated.
    void setOnInvalidated(std::function<void()> told) { m_state->setTold(std::move(told)); }
    // Removes the folders of earlier processes that no longer run.
    static void sweep();
    // Bytes taken by everything under the engine's folder.
    qint64 storageBytes() const;
    QString folder() const { return m_folder; }
    Views &views() { return *m_views; }

    // Runs body(Connection &) on the engine's thread, after every body submitted before it.
    // EngineError and TooManyCells reach the awaiting caller as themselves; anything else
    // thrown becomes an EngineError with its message.
    template <typename Body>
    auto run(Body body) -> QFuture<std::invoke_result_t<Body &, Connection &>>;
    // As run, for a body that reads rows through their maps (mapOf, keysAt, positionOf): the
    // tables keep their maps. Every other body finds each table in row order, rowid = position.
    template <typename Body>
    auto runMapped(Body body) -> QFuture<std::invoke_result_t<Body &, Connection &>>;
    // As run, for a body that reaches only the tables named (a view table or an origin table
    // stands for the table it belongs to) and those a statement's text names: only they are put
    // back in row order, and every other table keeps its map.
    template <typename Body>
    auto runOn(QStringList tables, Body body, QString statement = {})
        -> QFuture<std::invoke_result_t<Body &, Connection &>>;

    // Lend a body the larger memory limit, and set it back.
    static void makeRoom(const Connection &connection);
    static void takeRoomBack(const Connection &connection);

    // Lets go of the table blocks the database keeps in memory: written out, they read again
    // from the file when wanted. Only where every table is written out (after a checkpoint);
    // tables kept in memory keep their blocks.
    static void letGo(const Connection &connection);

    // Holds the larger memory limit for a scope, whatever way the scope ends.
    class Room final {
    public:
        explicit Room(const Connection &connection)
            : m_connection(connection)
        {
            makeRoom(connection);
        }
        ~Room() { takeRoomBack(m_connection); }
        Room(const Room &) = delete;
        Room &operator=(const Room &) = delete;

    private:
        const Connection &m_connection;
    };

    // SQL text: a double-quoted identifier and a single-quoted literal, inner quotes doubled.
    static QString quote(QStringView name) { return SQLText::quote(name); }
    static QString literal(QStringView text) { return SQLText::literal(text); }
    // Every column of a table but the hidden row key.
    static QString visible(QStringView table) { return SQLText::visible(table); }
    // A new table's name from a file's name, unlike every name in taken.
    static QString tableName(const QString &path, const QSet<QString> &taken);

    // Process-wide settings, read once.
    static bool inMemory();
    static QString table(); // "TEMP TABLE" or "TABLE"
    static int opening();   // megabytes
    static int working();   // megabytes
    static int openingLimit(quint64 physicalBytes);
    // The largest single JSON value the reader is asked to take from a file of fileSize bytes:
    // the whole file, as far as a quarter of the memory for opening files allows (and within
    // the reader's own ceiling of 4 GB).
    static qint64 objectLimit(qint64 fileSize, int openingMegabytes = opening());
    // Why a JSON file whose one value is past that limit isn't read, in a sentence.
    static QString valueTooLarge(qint64 fileSize, qint64 limit);
    static inline const QString rowKey = QStringLiteral("__tessary_row");
    // DuckDB gives every column of a statement whole vectors, some 50 KB of them even for a row
    // or two: 8,000 columns at once take the whole working limit. Rows are read at most this
    // many columns at a time.
    static constexpr qsizetype sliceWidth = 1000;

    // Tables: base, view, origin and bin tables share these conventions.

    static Relation describe(const QString &table, const Connection &on);
    // A view table as the columns of its base table and its own row count.
    static Relation describe(const QString &view, const QString &of, const Connection &on);
    // Makes the origin table of a table unless it exists: one id per row, the rowid as made.
    static void keepOrigin(const QString &origin, const QString &of, const Connection &on);
    // A table's rows with their shown position __tessary_ord; where() gets the position
    // expression and may give a condition on it. No ORDER BY is added.
    static QString rows(const QString &of, const Views &in,
                        const std::function<std::optional<QString>(const QString &)> &where);
    // Creates a table from a SELECT; with over, it is a view table listing over's rows.
    QCoro::Task<Relation> materialize(QString name, QString select, std::optional<QString> over);

    // A view shown before its table is built: its first rows at once, their count in a step of
    // its own, and the view table behind them.
    struct FirstRows {
        Rows rows;
        std::optional<qint64> count; // answered by counting, when given
        // The base position of each row read, so a change asked on them can land while the
        // view table is still being built.
        QList<qint64> positions;
        // The view table named, made from the rows read when they are all the view holds, so
        // a view of a few rows scans its table once; absent otherwise.
        std::optional<Relation> view;
    };
    // The rows ViewQuery::first reads for a request (at most limit, in position order, through
    // the table's map), as text, without their __tessary_ord; counting runs in the same step.
    // With view, and no stop asked for, fewer rows than limit become that view table.
    QCoro::Task<FirstRows> firstRows(ViewQuery::Request request, qint64 limit,
                                     std::optional<QString> counting,
                                     std::optional<QString> view = std::nullopt,
                                     std::shared_ptr<Stop> stop = nullptr);
    // The single number a statement answers; it reads tables through their maps, so rowid
    // there is no position.
    QCoro::Task<qint64> countRows(QString statement);
    // As materialize with over (ties broken by position as there), but absent when stop was
    // asked for before the table was made.
    QCoro::Task<std::optional<Relation>> buildView(QString name, QString select, QString over,
                                                   std::shared_ptr<Stop> stop);

    // Opening files.

    // The reader expressions to try for a file, in order; empty when it isn't opened.
    // extra: more arguments of the delimited readers (", encoding = …").
    static QStringList readers(const QString &file, const ReadOptions &options,
                               const std::optional<QString> &reading, const QString &extra = {});
    // Imports under way together write the database out once, a while after the last of them
    // returned, so what is asked of the new tables first (their first page) comes before it.
    QCoro::Task<Relation> importFile(QString file, QString as, ReadOptions options);
    static constexpr int writeOutDelay = 500; // milliseconds
    // A table and the options its file was read with.
    struct Imported {
        Relation relation;
        ReadOptions options;
        // The encoding the options name was said by the file's byte order mark, not guessed.
        bool marked = false;
    };
    // As importFile, but a delimited file that isn't UTF-8, with no encoding chosen, is read as
    // UTF-16 when it starts with that encoding's byte order mark and as Windows-1252 otherwise,
    // which the options then name.
    QCoro::Task<Imported> importGuessing(QString file, QString as, ReadOptions options);
    // A UTF-8 copy of a file read in the options' encoding, in the engine's folder; absent when
    // the options name no other encoding. The caller removes it. With a sample size, only the
    // whole lines in about that many bytes of a plain file are copied.
    std::optional<QString> utf8Copy(const QString &of, const ReadOptions &options,
                                    qint64 sample = -1) const;
    QCoro::Task<Relation> setTypes(QString table, QList<QPair<QString, QString>> types);
    QCoro::Task<Relation> summarize(QString source, QString as);
    QCoro::Task<void> execute(QString statement);
    // Never fails.
    QCoro::Task<void> drop(QString table);

    // Reading.

    struct ReadResult {
        QStringList columns;
        Rows rows;
        bool truncated = false;
    };
    using Labels = QHash<QString, QHash<QString, int>>;

    // Rows at shown positions offset to offset + limit - 1, every value as text.
    QCoro::Task<Rows> page(QString of, qint64 offset, qint64 limit);
    // An agent's statement, which may only read. It runs beside the queue on a connection of its
    // own (in the queue when tables are kept in memory, where only the engine's connection sees
    // them), so the person's pages never wait behind it. stop, when given, breaks it off, and so
    // does the time within, counted from its start (none: no limit): each with EngineError.
    QCoro::Task<ReadResult> read(QString statement, qint64 limit, std::shared_ptr<Stop> stop = {},
                                 std::chrono::milliseconds within = {});
    // The label maps of the text columns that look like a small set of labels. Never fails.
    QCoro::Task<Labels> labels(QString of, QList<ColumnInfo> columns);
    // The rowid of the base row shown at a position of a view table.
    QCoro::Task<qint64> sourceRow(QString of, qint64 row);

    // Cell and row edits. Row edits change a table and its origin table together, in one
    // transaction, and keep rowids dense in row order.

    struct RowRange {
        qint64 lo = 0;
        qint64 hi = 0;
        friend bool operator==(const RowRange &, const RowRange &) = default;
    };
    struct ViewRow {
        QString name;
        qint64 row = 0;
    };
    // One changed cell; a rule edit fills every field, a single cell edit only old and updated.
    struct CellChange {
        qint64 row = 0; // rowid in the base table
        qint64 id = 0;  // the row's identity, or its rowid when it has none
        Cell label;     // the row's first column as text
        Cell old;
        Cell updated; // the text read back after the change
        friend bool operator==(const CellChange &, const CellChange &) = default;
    };
    struct AddedRow {
        Relation table;
        std::optional<Relation> view;
        qint64 row = 0;
    };
    struct RestoredRows {
        Relation table;
        qint64 first = 0;
    };
    struct CellText {
        qint64 row = 0;
        Cell text;
    };
    struct KeyedText {
        qint64 key = 0;
        Cell text;
    };
    struct Picked {
        QString condition;
        bool plain = true;
    };

    QCoro::Task<CellChange> setCell(QString table, qint64 row, std::optional<ViewRow> view,
                                    ColumnInfo column, Cell text);
    QCoro::Task<qint64> identity(QString of, qint64 row);
    // Pins a table's rowids and makes its origin table ahead of its first row edit, which then
    // takes no longer than any other; nothing when the table has its map already.
    QCoro::Task<void> prepareRows(QString table, QString origin);
    QCoro::Task<AddedRow> addRow(QString table, QString origin, std::optional<QString> view,
                                 std::optional<qint64> after, qint64 id);
    // Where a row edit's rows are: base positions, shown positions of a view, or a list.
    struct RowsAt {
        QList<RowRange> ranges = {};
        std::optional<QString> through = {}; // the ranges count this view's shown positions
        std::optional<QString> listed = {};  // instead of ranges: the __tessary_pos it holds
    };
    // Removes rows into bin (when named).
    QCoro::Task<Relation> deleteRows(QString table, QString origin, std::optional<QString> bin,
                                     RowsAt at);
    // Puts a bin's rows back at their former positions; the bin becomes their positions list.
    QCoro::Task<RestoredRows> restoreRows(QString table, QString origin, QString bin);
    QCoro::Task<void> setCells(QString table, ColumnInfo column, QList<CellText> cells);
    // Many cells of one column in one statement, matched on a key column.
    static void set(const QList<KeyedText> &cells, const QString &in, const QString &column,
                    const QString &type, const QString &key, const Connection &on);
    static Picked picking(const QList<RowRange> &ranges, const std::optional<QString> &through,
                          const Connection &on);
    // A condition on key for row ranges.
    static QString among(const QList<RowRange> &ranges, const QString &key, const Connection &on);
    // Runs work between BEGIN and COMMIT; on a failure rolls back and throws the failure.
    static void transaction(const Connection &on, const std::function<void()> &work);
    // Whether DuckDB would move a row to the end when a cell of this type is updated in place.
    static bool isNested(const QString &type);

    // Column edits.

    QCoro::Task<Relation> addColumn(QString table, QString name, std::optional<int> at);
    QCoro::Task<Relation> dropColumn(QString table, QString name, QString bin);
    QCoro::Task<Relation> restoreColumn(QString table, QString name, int at, QString bin);
    QCoro::Task<Relation> renameColumn(QString table, QString from, QString to);
    QCoro::Task<Relation> moveColumn(QString table, int from, int to);
    // The rules a column name must pass; throws the one that fails.
    static void check(const QString &name, const QList<ColumnInfo> &among,
                      const std::optional<QString> &except);
    // Rebuilds a table from column expressions, in row order.
    static void reshape(const QString &table, const QStringList &to,
                        const std::optional<QString> &from, const Connection &on);
    // Spaces and tabs trimmed, line breaks kept.
    static QString trimmedName(const QString &name);

    // Row lists and duplicated rows.

    QCoro::Task<qint64> listRows(QString list, QString of, QList<RowRange> at, bool adding,
                                 std::optional<QString> origin);
    // How many listed rows still exist. Never fails.
    QCoro::Task<qint64> listed(QString list, QString origin);
    // After a save: identities start again at the rowids. Never fails.
    QCoro::Task<void> renumber(QStringList lists, QString origin, QString table);
    struct DuplicatedRows {
        Relation table;
        std::optional<Relation> view;
        qint64 first = 0;
        qint64 count = 0;
    };
    QCoro::Task<DuplicatedRows> duplicateRows(QString table, QString origin,
                                              std::optional<QString> view, QList<RowRange> ranges,
                                              qint64 id, std::optional<QString> copies);
    // Copy id to the id it was made from. Never fails.
    QCoro::Task<QHash<qint64, qint64>> copies(QString table);
    QCoro::Task<QList<qint64>> identities(QString origin);

    // Workbooks.

    // Converts a workbook's sheets into CSV files in the engine's "workbooks" folder, on a
    // global thread, never the engine's queue. Throws EngineError.
    QFuture<QList<Workbook::Sheet>> convertWorkbook(const QString &path) const;

    // Column tools, column insight, chart data and selection figures.

    // How many shown rows repeat an earlier shown row over the columns; with a list table, the
    // base rowids of those repeats are written into it (__tessary_pos).
    QCoro::Task<qint64> repeats(QString of, QString in, QStringList columns, bool loosely,
                                std::optional<QString> list);

    // A computed column: stored as text, whatever its expression gives.
    struct NewColumn {
        QString name;
        QString expression;
        friend bool operator==(const NewColumn &, const NewColumn &) = default;
    };
    // Rebuilds the base table with the new columns inserted together at a column position.
    QCoro::Task<Relation> addColumns(QString table, QList<NewColumn> columns, int at);
    // The expressions, as text, over the first shown rows meeting a condition.
    QCoro::Task<Rows> glimpse(QString of, QString in, QStringList expressions, QString where,
                              qint64 limit);

    struct Separator {
        QString mark;
        qint64 parts = 0;
        friend bool operator==(const Separator &, const Separator &) = default;
    };
    // The separator most of a column's values hold, with the most parts it cuts one into.
    // Never fails: absent when none is common enough or anything fails.
    QCoro::Task<std::optional<Separator>> separator(QString in, QString column);
    // The most parts a value of the column is cut into; at least 1. Never fails.
    QCoro::Task<qint64> parts(QString in, QString column, QString separator);
    // The expression of part n (from 0) of a value cut into `of` parts; the last takes the rest.
    static QString part(qint64 n, qint64 of, const QString &column, const QString &separator);
    // The expression joining the columns' trimmed texts, blank ones left out.
    static QString joined(const QStringList &columns, const QString &separator);

    // How a column's dates are written, or that it stores dates.
    struct DateReading {
        QList<DateStyle> styles; // empty for a DATE or TIMESTAMP column
        qint64 dates = 0;
        qint64 others = 0;
        bool hasTime = false;
        friend bool operator==(const DateReading &, const DateReading &) = default;
    };
    // Absent when the column holds no dates, or too few of its values read as dates.
    QCoro::Task<std::optional<DateReading>> dates(QString in, ColumnInfo column);
    // The expression rewriting a column's dates in another style; from is absent for a column
    // stored as DATE or TIMESTAMP. Text that doesn't read keeps its own form.
    static QString dated(const ColumnInfo &column, const std::optional<DateStyle> &from,
                         const DateStyle &to, bool keepingTime);

    // The profile of one column.
    struct Insight {
        struct Bar {
            QString from;
            QString to;
            qint64 count = 0;
            friend bool operator==(const Bar &, const Bar &) = default;
        };
        struct Value {
            QString value;
            qint64 count = 0;
            friend bool operator==(const Value &, const Value &) = default;
        };
        // Columns of up to this many filled cells have their different values counted exactly;
        // past it the count is the database's estimate, which costs one pass whatever the size.
        static constexpr qint64 exactUpTo = 10'000'000;
        qint64 rows = 0;
        qint64 filled = 0;
        qint64 distinct = 0;
        bool distinctExact = false; // else an estimate
        std::optional<QString> least;
        std::optional<QString> most;
        std::optional<double> average;
        std::optional<double> median;
        QList<Value> top;
        QList<Bar> bars;
        friend bool operator==(const Insight &, const Insight &) = default;
    };
    QCoro::Task<Insight> insight(QString of, ColumnInfo column, int bars, int top);

    struct ChartSpec {
        enum class Measure { count, sum, average, least, most };
        static QList<Measure> allCases();
        static QString rawValue(Measure measure);
        // Absent for any text but the five raw values.
        static std::optional<Measure> fromRawValue(const QString &rawValue);
        static QString title(Measure measure);

        ColumnInfo group;
        std::optional<ColumnInfo> value;
        Measure measure = Measure::count;
        int limit = 0;
        std::optional<ColumnInfo> split;
        friend bool operator==(const ChartSpec &, const ChartSpec &) = default;
    };
    struct ChartData {
        struct Point {
            QString label;
            double value = 0;
            QString id() const { return label; }
            friend bool operator==(const Point &, const Point &) = default;
        };
        struct Part {
            QString label;
            QString series;
            double value = 0;
            QString id() const { return label + QChar(0x1F) + series; }
            friend bool operator==(const Part &, const Part &) = default;
        };
        QList<Point> points;
        QList<Part> parts;
        QStringList series;
        bool ordered = false;
        std::optional<QString> grouping; // "by day", "in ranges", ...; none for categories
        qint64 more = 0;
        bool single = false;
        std::optional<double> whole;
        friend bool operator==(const ChartData &, const ChartData &) = default;
    };
    // The series that gathers the smaller ones of a split: "Other".
    static QString otherSeries();
    // The rows on show grouped by a column into categories, number ranges or date buckets.
    QCoro::Task<ChartData> chart(QString of, ChartSpec wanted);

    struct Figures {
        qint64 count = 0;
        double sum = 0;
        double average = 0;
        double least = 0;
        double most = 0;
        friend bool operator==(const Figures &, const Figures &) = default;
    };
    // The numbers among the cells of one column at shown positions; absent when there are none.
    QCoro::Task<std::optional<Figures>> figures(QString of, QList<RowRange> at, QString column);

    // Sheet support: text tidy, pattern check, added rows, typed blocks, rows at positions.

    // The text form of a column: CAST("name" AS VARCHAR).
    static QString text(const QString &column);
    // Absent when DuckDB reads the regular expression, else a sentence saying why not.
    // Never fails.
    QCoro::Task<std::optional<QString>> problem(QString pattern);
    struct AddedRows {
        Relation table;
        std::optional<Relation> view;
        qint64 first = 0; // the first new row's rowid
    };
    // Appends count empty rows with origin ids -id, -(id + 1), ..., shown at the end of view.
    QCoro::Task<AddedRows> addRows(QString table, QString origin, std::optional<QString> view,
                                   qint64 count, qint64 id);
    struct BlockChange {
        qint64 row = 0; // base rowid
        qint64 id = 0;  // origin id, or the rowid without an origin table
        Cell old;
        Cell updated; // the text written; absent for NULL
    };
    // Writes rows of texts into columns at places (view positions with a view, else rowids),
    // refusing the whole block when one text doesn't convert. Answers, per column, the cells
    // whose value changed.
    QCoro::Task<QList<QList<BlockChange>>> setBlock(QString table, std::optional<QString> view,
                                                    std::optional<QString> origin,
                                                    QList<ColumnInfo> columns, QList<qint64> places,
                                                    QList<QList<Cell>> values);
    // The cells of columns at shown positions, as text, in shown order, at most limit rows.
    QCoro::Task<Rows> rows(QString of, QList<RowRange> at, QStringList columns, qint64 limit);
    // Writes the rows at shown positions as a CSV file with a header.
    QCoro::Task<void> exported(QString table, QList<RowRange> at, QStringList columns, QString to);

    // Find and replace, rule edits and matching rows.

    // What find and replace looks for in a column's text.
    struct TextMatch {
        QString find;
        bool matchesCase = false;
        bool wholeCell = false;
        bool isPattern = false; // find is a regular expression; the replacement may name groups
        // A predicate on the text expression on that holds where it matches.
        QString condition(const QString &on) const;
        // The text expression with its matches replaced by with.
        QString replaced(const QString &expression, const QString &with) const;
        // A replacement naming groups as "$1" in DuckDB's form ("\1"); "$$" is one "$".
        static QString templated(const QString &replacement);
        friend bool operator==(const TextMatch &, const TextMatch &) = default;
    };
    // One cell a replace or rewrite changed.
    struct Replaced {
        qint64 row = 0; // rowid
        qint64 id = 0;  // identity, or the rowid without one
        Cell old;
        Cell updated;
        friend bool operator==(const Replaced &, const Replaced &) = default;
    };
    // A rule edit: how many cells it changes, and those cells (a sample when previewed).
    struct Assigned {
        qint64 count = 0;
        QList<CellChange> cells;
    };
    // The rows meeting a condition: their rowids as ranges, how many, and a sample as text.
    struct Matching {
        QList<RowRange> ranges;
        qint64 count = 0;
        Rows rows;
    };
    using Expression = std::function<QString(const QString &)>;

    // Cells of a column that match, among the view's rows when a view is given.
    QCoro::Task<qint64> count(TextMatch match, QString in, std::optional<QString> view,
                              ColumnInfo column);
    // A replace in a column of in: among the view's rows when a view is given, the changed
    // cells named by their origin identities when an origin table is given.
    struct Replacement {
        TextMatch match;
        QString with;
        QString in;
        std::optional<QString> view = {};
        std::optional<QString> origin = {};
        ColumnInfo column;
        qint64 limit = 0;
    };
    // Replaces the matches of a column, refusing past limit changed cells.
    QCoro::Task<QList<Replaced>> replace(Replacement replacement);
    // The cells where() picks (all when it is empty) set to to() of their text.
    struct Rewrite {
        QString in;
        std::optional<QString> view = {};
        std::optional<QString> origin = {};
        ColumnInfo column;
        qint64 limit = 0;
        Expression to;
        Expression where = {};
    };
    // Rewrites cells in rowid order; throws TooManyCells past limit before writing. Both
    // builders run on the engine's thread.
    QCoro::Task<QList<Replaced>> rewrite(Rewrite rewrite);
    // An agent's rule: column = expression where condition, previewed (at most sample cells
    // answered) or applied.
    struct Assignment {
        QString expression;
        std::optional<QString> where = {};
        QString in;
        std::optional<QString> origin = {};
        ColumnInfo column;
        qint64 limit = 0;
        qint64 sample = 0;
        bool apply = false;
    };
    QCoro::Task<Assigned> assign(Assignment assignment);
    // The rows an agent's condition picks, refusing past limit rows.
    QCoro::Task<Matching> matching(QString condition, QString in, qint64 limit, qint64 sample);

    // Saving and export: edits written back into a delimited file, whole tables written out.

    // One cell edit of a delimited save: the row's identity, the file column slot, the text.
    struct SaveEdit {
        qint64 row = 0;
        qint64 column = 0;
        Cell text;
    };
    // A column as the table has it now, with the file column it came from (none when added).
    struct SaveColumn {
        QString name;
        std::optional<qint64> source;
    };
    // What a delimited save writes: rows and columns the file had when read; table given when
    // rows or columns changed, origin when rows did, layout when columns did; copies names the
    // sheet's copies table, which exists only once rows were duplicated.
    struct SaveRequest {
        QString file;
        QList<SaveEdit> edits = {};
        qint64 rows = 0;
        qint64 columns = 0;
        std::optional<QString> table = {};
        std::optional<QString> origin = {};
        std::optional<QList<SaveColumn>> layout = {};
        ReadOptions options = {};
        std::optional<QString> copies = {};
    };
    // Writes edits into the delimited file they were read from, keeping its dialect, encoding
    // and the bytes of every unchanged row. The file changes only by the final replacement; no
    // draft, copy or work table outlives the call.
    QCoro::Task<void> save(SaveRequest request);

    enum class ExportFormat { csv, tsv, json, parquet, excel };
    static constexpr std::array<ExportFormat, 5> exportFormats = {
        ExportFormat::csv, ExportFormat::tsv, ExportFormat::json, ExportFormat::parquet,
        ExportFormat::excel};
    static QString rawValue(ExportFormat format);
    static QString title(ExportFormat format);
    static QString fileExtension(ExportFormat format);
    // The format of a raw value ("csv", "tsv", ...), or none.
    static std::optional<ExportFormat> exportFormat(QStringView rawValue);

    // A table or view table, in view order, straight into a file (only the named columns, in
    // their order, when given).
    QCoro::Task<void> exported(QString table, QString to, ExportFormat as,
                               std::optional<QStringList> columns);
    // Every column and row of a table into a hidden sibling that then takes to's place.
    QCoro::Task<void> write(QString table, QString to, ExportFormat as);
    // A new file made from a delimited text file.
    struct NewFile {
        QString text; // read as importFile reads it, into the temporary table work
        ReadOptions options;
        QString work;
        QString to; // written from the work table
        ExportFormat format = ExportFormat::csv;
        std::optional<ReadOptions> kept; // how the file is read again, when it is delimited
        QString as;
    };
    // Reads the text and writes the file. When reading the file again with the kept options is
    // sure to give the work table, that table is kept as `as` and answered; otherwise none is,
    // and the caller opens the file. The work table never outlives the call.
    QCoro::Task<std::optional<Relation>> makeFile(NewFile file);
    struct WorkbookSheet {
        QString name;
        QString table;
    };
    // Tables as the named sheets of one .xlsx file.
    QCoro::Task<void> writeWorkbook(QList<WorkbookSheet> sheets, QString to);
    // One table as a sheet of a workbook being written; on the engine queue.
    static void sheet(const QString &table, const QString &as,
                      const std::optional<QStringList> &columns, WorkbookWriter &into,
                      const Connection &on, const Views &views);

    // Opening files safely, pages of any table, agents' reads and disk space (engine mends).

    // The extension that picks a file's reader: the one inside a compression (csv of
    // "a.csv.gz"), else the last one, lower-cased.
    static QString readerExtension(const QString &file);
    // Whether the file's name ends in a compression (.gz, .zst).
    static bool compressed(const QString &file);
    // rowid and every name beginning with __tessary, in any letter case.
    static bool isReserved(const QString &name);
    // The first column of a table, hidden ones included, whose name Tessary keeps for itself.
    static std::optional<QString> reservedColumn(const QString &table, const Connection &on);
    // What reading a file needs ahead of the queue: a UTF-8 copy to read in its place, or the
    // encoding DuckDB decodes itself. Throws EngineError when the file is cut short.
    struct Prepared {
        std::optional<QString> copy;
        std::optional<QString> encoding; // DuckDB's name for it
    };
    Prepared prepare(const QString &file, const ReadOptions &options, bool copying) const;
    struct Opening {
        QString file;
        QString as;
        ReadOptions options;
        std::optional<QString> reading;
        std::optional<QString> encoding;
        QString folder;
        // A delimited file read into a temporary table, which the database file never holds.
        bool temporary = false;
    };
    // The reader tries of an import, inside its queue body.
    static Relation openTable(const Opening &opening, const Connection &on);
    // The lines of a delimited file, each counted as a row, quotes ignored.
    static qint64 physicalLines(const QString &reading, const ReadOptions &options,
                                const QString &extra, const Connection &on);
    // The rows of a delimited file as its own dialect (sniffed, the options first) has them;
    // absent when the dialect can't be told or walked byte by byte.
    static std::optional<qint64> records(const Opening &opening, const QString &extra,
                                         const Connection &on);
    // Hands a file's bytes to take piece by piece, decompressed by its suffix (gz, zst) and,
    // with an iconv encoding, as UTF-8. Throws EngineError.
    static void readText(const QString &file, const std::optional<QByteArray> &encoding,
                         const std::function<void(QByteArrayView)> &take);
    // The first bytes of a file's text, decompressed by its suffix; fewer when it has fewer or
    // can't be read.
    static QByteArray firstBytes(const QString &file, qsizetype count);
    // DuckDB's message as a person reads it: its first lines, without the statement it echoes,
    // its advice or long values.
    static QString tidy(const QString &message);
    // Writes out what replaced tables left, so their blocks are reused and the folder stops
    // growing. Tables whose rowids carry meaning (base, view, origin and bin tables) are
    // rebuilt, never deleted from: a checkpoint renumbers the rowids of a table that lost a
    // whole row group, or half its rows, to DELETE.
    static void checkpoint(const Connection &on);
    // Checkpoints run by every engine of the process.
    static int checkpoints();

    // Positions (EnginePositions.cpp): the one place that tells where a table's rows are.
    // While a table has a map its rowids stay as they are (an index that is always empty pins
    // them through checkpoints, on the table and its origin table), so a row edit touches only
    // its rows; otherwise a table's rowids are its positions.

    // The hidden column the pinning index reads, which only a mapped table has.
    static inline const QString pinKey = QStringLiteral("__tessary_pin");
    static const RowMap *mapOf(const QString &table, const Views &in);
    // The table whose origin table this is, when that table has a map.
    static std::optional<QString> mappedOver(const QString &origin, const Views &in);
    // Whether the table's rowids are its positions.
    static bool dense(const QString &table, const Views &in);
    // The rowids at the positions of ranges, in the ranges' order.
    static std::vector<RowMap::Keys> keysAt(const QString &table, const QList<RowRange> &at,
                                            const Views &in);
    static std::optional<qint64> keyAt(const QString &table, qint64 position, const Views &in);
    static std::optional<qint64> positionOf(const QString &table, qint64 key, const Views &in);
    // The first position a row added since the table's map was made stands at; none without one.
    static std::optional<qint64> firstAdded(const QString &table, const Views &in);
    // The table's map, made (with its origin table, pinned beside it) on first need.
    static RowMap &pinned(const QString &table, const QString &origin, const Connection &on,
                          Views &in);
    // The origin table made again with each row's position as its identity, as a save leaves
    // them: beside a mapped table sharing its rowids, else as the rowids.
    static void originAfresh(const QString &table, const QString &origin, const Connection &on,
                             Views &in);
    // Runs change, which DuckDB refuses on a table with an index (a rename), with a mapped
    // table's pin lifted meanwhile: in one transaction, so no checkpoint moves a row.
    static void unpinned(const QString &table, const Connection &on, const Views &in,
                         const std::function<void()> &change);
    // Runs a statement dropping a column of the table, which DuckDB takes on a mapped table only
    // once the pin's drop is committed: no checkpoint runs until the pin is back.
    static void unpinnedDrop(const QString &table, const Connection &on, const Views &in,
                             const QString &drop);
    // Puts a mapped table (and its origin table and its views) back in row order; with columns,
    // a select list, the table's rows are written again as that list makes them, in the same pass.
    static void putBack(const QString &table, const Connection &on, Views &in,
                        const QString &columns = {});
    // The same, with the table written again by write, which makes it from the map given with
    // its rows in position order, in the larger memory limit and in one transaction with the
    // rest.
    static void putBack(const QString &table, const Connection &on, Views &in,
                        const std::function<void(const RowMap &)> &write);
    static void putInRowOrder(const Connection &on, Views &in);
    // Readies a table for cells written by rowid and answered by position through its map: a
    // rebuild of nested values, or an origin table that doesn't share its rowids, finds it put
    // back in row order.
    static void writingCells(const QString &table, const std::optional<QString> &origin,
                             const ColumnInfo &column, const Connection &on, Views &in);
    // Only the mapped tables among tables (named themselves, by a view table or by their origin
    // table).
    static void putInRowOrder(const Connection &on, Views &in, const QStringList &tables);
    // The mapped tables a statement may read or write: those its text names (as themselves, a
    // view table or their origin table); every one for a statement that can reach tables it
    // doesn't name (EXPORT DATABASE, ATTACH, ...).
    static QStringList reached(const QString &statement, const Views &in);
    // A query's text reading the mapped tables it can as they stand; the other mapped tables it
    // reaches, and those of also, are put back in row order first. byRowids, when given, is set
    // where the text reads rows by the rowids they have now, which a put-back would move.
    static QString readThrough(const QString &select, const Connection &on, Views &in,
                               const QStringList &also = {}, bool *byRowids = nullptr);
    // Rows placed by keys: a condition on the rowid expression and, for the rows it holds, their
    // position; through a work table past a few hundred runs, which join then names.
    struct Placed {
        QString condition;
        QString position;
        QString join; // " JOIN _tessary_placed x ON x.k = <rowid>", or empty
    };
    static Placed placed(const std::vector<RowMap::Keys> &keys, const QString &rowid,
                         const Connection &on);
    // Stretches of rowids that, each read in rowid order, one after the other, give a mapped
    // table's rows in position order: the table's own rows between two runs of added rows make
    // one stretch, whatever was deleted among them.
    static std::vector<RowMap::Span> stretches(const RowMap &map);
    // Order terms over the rowid expression that sort a mapped table's rows by position; none
    // when there are too many runs of added rows for them.
    static QStringList order(const QString &table, const Views &in, const QString &rowid);
    // How a view reads a table's rows in position order; a table whose map has too many runs
    // of added rows to order by is put back in row order first.
    static ViewQuery::Placing placing(const QString &table, const Connection &on, Views &in);
    // The exact position of any rowid of a mapped table, as an expression.
    static QString positionExpression(const RowMap &map, const QString &rowid);
    // Past so many runs the position's expression costs more to plan than a put-back saves.
    static constexpr size_t mostPositionRuns = 1024;
    // A table's rows at positions (shown positions of a view table) with __tessary_ord, the
    // position, and the columns named, or every visible column.
    static QString rows(const QString &of, const Views &in, const QList<RowRange> &at,
                        const Connection &on, const QStringList &columns = {});
    // The rows of a table in position order as a save writes them: each row's identity (its
    // origin id, or its position without an origin table) and the texts of the columns asked.
    // Read stretch by stretch and chunk by chunk, so memory stays flat however long the table;
    // nothing else may run on the connection meanwhile. Throws EngineError.
    class SavedRows final {
    public:
        SavedRows(const Connection &on, const QString &table, const std::optional<QString> &origin,
                  const QStringList &columns, const Views &in);
        ~SavedRows();
        SavedRows(const SavedRows &) = delete;
        SavedRows &operator=(const SavedRows &) = delete;
        // The next row; false past the last.
        bool next(qint64 &id, std::vector<std::optional<QByteArray>> &values);

    private:
        bool open();
        // Without an origin table the rows' rowids come from the map, and the texts only of the
        // rows that have any, which for an added column are few.
        bool nextSparse(qint64 &id, std::vector<std::optional<QByteArray>> &values);
        bool peek(qint64 &key);
        // The next position, where no column is read.
        bool nextPosition(qint64 &id, std::vector<std::optional<QByteArray>> &values);
        // Whether the stream stands at a row, the next stretch opened when the open one is read
        // through; false past the last.
        bool atRow();
        // The origin's id of the row the stream stands at.
        qint64 originId() const;

        const Connection &m_on;
        QString m_table;
        std::optional<QString> m_origin;
        QStringList m_columns;
        std::vector<RowMap::Span> m_stretches; // empty: the whole table, in rowid order
        size_t m_stretch = 0;
        bool m_whole = true;
        std::unique_ptr<DuckStream> m_stream;
        qint64 m_row = 0;  // in the stream's chunk
        qint64 m_at = 0;   // the position of the next row
        qint64 m_key = -1; // the last rowid read, which must rise
        qint64 m_rows = 0;
        bool m_sparse = false;
        std::vector<RowMap::Keys> m_pieces; // the map's runs in position order
        size_t m_piece = 0;
        qint64 m_pieceKey = 0;
        RowMap::Span m_open{0, -1}; // the rowids the open stream reads
    };

    // Places rows just appended to table and its origin table (inserted in position order) at
    // the positions of at in the map, and answers them with their rowids. Throws EngineError
    // when they didn't take the rowids the map expects.
    static std::vector<RowMap::Keys> appended(const QString &table, RowMap &map,
                                              const std::vector<RowMap::Span> &at,
                                              const Connection &on);

private:
    // The steps of openTable, over the state its reader tries share.
    struct OpenTries;
    static void unwrap(const QString &table, const Connection &on);
    // A JSON file past the reader's object limit: its list of records copied into a file of its
    // own, which the reader takes. Absent when the file holds no such list.
    static std::optional<Relation> importRecords(const QString &of, const QString &as,
                                                 const QString &into, qint64 objectSize,
                                                 const Connection &on);
    // A name DuckDB reads as exactly this file: glob characters in a path would make it a pattern.
    std::optional<QString> plainLink(const QString &file) const;
    // ready: the file prepared already for its first round.
    QCoro::Task<Relation> readFile(QString file, QString as, ReadOptions options,
                                   std::optional<Prepared> ready = std::nullopt);
    QCoro::Task<Imported> readGuessing(QString file, QString as, ReadOptions options);
    // As importFile, with the file prepared already.
    QCoro::Task<Relation> importPrepared(QString file, QString as, ReadOptions options,
                                         Prepared ready);
    // Awaits one import counted in m_importing; the last of a burst has the tables written out.
    template <typename Result> QCoro::Task<Result> counted(QCoro::Task<Result> importing);
    // The checkpoint after imports, and the working limit back: queued once writeOutDelay has
    // passed with no import under way.
    void writeOutSoon();

    // Which tables a body finds in row order: every one (the reach absent), or those it answers.
    using Reach = std::function<QStringList(const Views &)>;
    template <typename Body>
    auto runBody(Body body, Reach reach) -> QFuture<std::invoke_result_t<Body &, Connection &>>;
    void submit(std::function<void()> job);
    // EngineError and TooManyCells as they are; anything else as an EngineError.
    static std::exception_ptr translate(std::exception_ptr error);

    // A weak hold on the engine's life, taken by a coroutine before it waits.
    using Life = std::weak_ptr<const bool>;
    Life life() const { return m_life; }
    // Throws EngineError once the engine a coroutine began on has gone: its owner closed while
    // the coroutine waited.
    static void stillOpen(const Life &life);
    // A read's rounds: the file prepared off the caller's thread (a failure removing link and
    // any copy), then its table made on the engine's.
    QCoro::Task<Prepared> preparedOff(QString file, ReadOptions options, bool copying,
                                      std::optional<QString> link, Life alive);
    // A delimited file's first bytes, and unless they are UTF-16 with no mark, the file
    // prepared for its read in the same turn off the caller's thread.
    struct Glance {
        QByteArray head;
        std::optional<Prepared> prepared;
    };
    QCoro::Task<Glance> lookedOff(QString file, ReadOptions options, Life alive);
    QCoro::Task<Relation> tableOf(Opening opening, Life alive);
    // The guesses of a read that isn't UTF-8: UTF-16 with no byte-order mark, then UTF-16 with
    // one or Western text; none when the guess doesn't read either.
    QCoro::Task<std::optional<Imported>> asUnmarkedUtf16(QString file, QString as,
                                                         ReadOptions options, Life alive);
    QCoro::Task<std::optional<Imported>> asLikeliestText(QString file, QString as,
                                                         ReadOptions options, Life alive);
    // DuckDB's settings for the app, by DuckDB's name and value.
    struct Setting {
        QByteArray name;
        QByteArray value;
    };
    QList<Setting> settings() const;
    // The database file opened in the engine's folder with the settings, and its connection;
    // the settings it didn't take at the open.
    QList<Setting> openDatabase();
    // The settings left set on the connection, each one refused leaving DuckDB's default.
    void applySettings(const QList<Setting> &left);
    // A duplicate's steps: the rows copied gathered into a work table, then put in after the
    // last row, listed with their sources in copies, and through the view.
    static void gatherCopies(const QString &table, const std::optional<QString> &view,
                             const QList<RowRange> &ranges, Views &views, const Connection &c);
    struct Copying {
        QString table;
        QString origin;
        std::optional<QString> view;
        std::optional<QString> copies;
        QStringList names; // the table's columns, quoted
        QString first;     // the identity of the first copy, as a number's text
        qint64 key = 0;    // the map's next key
    };
    static void insertCopies(const Copying &copying, const Connection &c);
    QThreadPool *pool() const { return m_pool.get(); }

    // Destroyed in reverse: the queue finishes first, then the connection, then the database.
    DuckDatabase m_database;
    DuckLink m_link;
    std::shared_ptr<EngineState> m_state;
    // While the engine closes: breaks off the statements of the body in flight.
    std::thread m_interrupter;
    std::optional<QFuture<void>> m_closed;
    std::unique_ptr<SerialQueue> m_queue;
    QString m_folder;
    std::shared_ptr<Views> m_views;
    // Imports started and not yet ended, and whether one ran since the last checkpoint: a
    // checkpoint writes out every table, so one per file of a hand-over costs its square.
    int m_importing = 0;
    bool m_unwritten = false;
    // Jobs off the caller's thread that read the engine; the destructor waits for them.
    std::unique_ptr<QThreadPool> m_pool;
    // Agents' reads beside the queue; stopped and waited for ahead of the queue's end.
    std::unique_ptr<SideReads> m_sideReads;
    // Held by the engine alone, and let go first as it goes.
    std::shared_ptr<const bool> m_life;
};

template <typename Body>
auto Engine::run(Body body) -> QFuture<std::invoke_result_t<Body &, Connection &>>
{
    return runBody(std::move(body), nullptr);
}

template <typename Body>
auto Engine::runMapped(Body body) -> QFuture<std::invoke_result_t<Body &, Connection &>>
{
    return runBody(std::move(body), [](const Views &) { return QStringList(); });
}

template <typename Body>
auto Engine::runOn(QStringList tables, Body body, QString statement)
    -> QFuture<std::invoke_result_t<Body &, Connection &>>
{
    return runBody(std::move(body), [tables, statement](const Views &in) {
        return statement.isEmpty() ? tables : tables + reached(statement, in);
    });
}

template <typename Body>
auto Engine::runBody(Body body, Reach reach) -> QFuture<std::invoke_result_t<Body &, Connection &>>
{
    using Result = std::invoke_result_t<Body &, Connection &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    submit([promise, body = std::move(body), link = m_link.get(), views = m_views,
            reach = std::move(reach), state = m_state]() mutable {
        Connection connection{link, state.get()};
        try {
            // Asked for once the engine closes, or after the database was invalidated.
            state->mayStart();
            if (!reach)
                putInRowOrder(connection, *views);
            else if (!views->maps.isEmpty())
                putInRowOrder(connection, *views, reach(*views));
            if constexpr (std::is_void_v<Result>) {
                body(connection);
            } else {
                promise->addResult(body(connection));
            }
        } catch (const EngineError &error) {
            promise->setException(std::make_exception_ptr(state->seen(error)));
        } catch (...) {
            promise->setException(translate(std::current_exception()));
        }
        promise->finish();
    });
    return future;
}
