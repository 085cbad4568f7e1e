#pragma once

#include "Base/EngineError.h"
#include "Base/Relation.h"
#include "Base/SQLText.h"
#include "Engine/Connection.h"
#include "Engine/DuckHandles.h"
#include "Engine/ReadOptions.h"
#include "Workbook/Workbook.h"

#include <QCoro/QCoroTask>

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class SerialQueue;

// The one data engine of the process: a DuckDB database in a private folder, its one
// connection, and the serial queue every statement runs on.
class Engine final {
public:
    // An edit would change more cells than its caller allows.
    struct TooManyCells {
        qint64 count = 0;
    };

    // Which base table each view table lists; touched only inside queue bodies.
    struct Views {
        QHash<QString, QString> base;
    };

    // Starts the database in a new folder. Throws EngineError.
    Engine();
    // Closes the connection and the database; the folder stays for a later sweep.
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Removes the engine's folder; nothing runs on the engine afterwards.
    void discard();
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

    // Lend a body the larger memory limit, and set it back.
    static void makeRoom(const Connection &connection);
    static void takeRoomBack(const Connection &connection);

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
    static inline const QString rowKey = QStringLiteral("__tessary_row");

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

    // Opening files.

    // The reader expressions to try for a file, in order; empty when it isn't opened.
    // extra: more arguments of the delimited readers (", encoding = …").
    static QStringList readers(const QString &file, const ReadOptions &options,
                               const std::optional<QString> &reading, const QString &extra = {});
    QCoro::Task<Relation> importFile(QString file, QString as, ReadOptions options);
    // A UTF-8 copy of a file read in the options' encoding, in the engine's folder; absent when
    // the options name no other encoding. The caller removes it.
    std::optional<QString> utf8Copy(const QString &of, const ReadOptions &options) const;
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
    // An agent's statement, which may only read.
    QCoro::Task<ReadResult> read(QString statement, qint64 limit);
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
    struct CellChange {
        Cell old;
        Cell updated; // the text read back after the change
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

    // Opening files safely, pages of any table, agents' reads and disk space (engine mends).

    // The extension that picks a file's reader: the one inside a compression (csv of
    // "a.csv.gz"), else the last one, lower-cased.
    static QString readerExtension(const QString &file);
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
    };
    // The reader tries of an import, inside its queue body.
    static Relation openTable(const Opening &opening, const Connection &on);
    // The lines of a delimited file, each counted as a row.
    static qint64 physicalLines(const QString &reading, const ReadOptions &options,
                                const QString &extra, const Connection &on);
    // DuckDB's message as a person reads it: its first lines, without the statement it echoes,
    // its advice or long values.
    static QString tidy(const QString &message);
    // Writes out what replaced tables left, so their blocks are reused and the folder stops
    // growing. Tables whose rowids carry meaning (base, view, origin and bin tables) are
    // rebuilt, never deleted from: a checkpoint renumbers the rowids of a table that lost a
    // whole row group, or half its rows, to DELETE.
    static void checkpoint(const Connection &on);

private:
    static void unwrap(const QString &table, const Connection &on);
    // A JSON file past the reader's object limit: its list of records copied into a file of its
    // own, which the reader takes. Absent when the file holds no such list.
    static std::optional<Relation> importRecords(const QString &of, const QString &as,
                                                 const QString &into, const Connection &on);
    // A name DuckDB reads as exactly this file: glob characters in a path would make it a pattern.
    std::optional<QString> plainLink(const QString &file) const;

    void submit(std::function<void()> job);
    // EngineError and TooManyCells as they are; anything else as an EngineError.
    static std::exception_ptr translate(std::exception_ptr error);

    // Destroyed in reverse: the queue finishes first, then the connection, then the database.
    DuckDatabase m_database;
    DuckLink m_link;
    std::unique_ptr<SerialQueue> m_queue;
    QString m_folder;
    std::shared_ptr<Views> m_views;
};

template <typename Body>
auto Engine::run(Body body) -> QFuture<std::invoke_result_t<Body &, Connection &>>
{
    using Result = std::invoke_result_t<Body &, Connection &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    submit([promise, body = std::move(body), link = m_link.get()]() mutable {
        Connection connection{link};
        try {
            if constexpr (std::is_void_v<Result>) {
                body(connection);
            } else {
                promise->addResult(body(connection));
            }
        } catch (...) {
            promise->setException(translate(std::current_exception()));
        }
        promise->finish();
    });
    return future;
}
