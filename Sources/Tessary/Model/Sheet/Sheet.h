#pragma once

#include "Base/Cell.h"
#include "Base/Relation.h"
#include "Engine/Engine.h"
#include "Engine/Filter.h"
#include "Engine/ReadOptions.h"
#include "Engine/TextChange.h"
#include "Engine/ViewQuery.h"
#include "Model/Sheet/ChartSetup.h"
#include "Model/Sheet/FileWatch.h"
#include "Model/Sheet/UndoManager.h"
#include "Text/RowText.h"
#include "JSON/JSONRewrite.h"

#include <QCoro/QCoroTask>

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QElapsedTimer;
class StructureModel;

// One open table: a file, a query result or a summary. It keeps the relation on show with its
// filters, sorts and search, runs its editing commands in order through one queued task, and
// keeps the change log that undo and redo walk. Lives on the GUI thread; every published member
// has its …Changed signal.
//
// Commands that change data first wait for the queued undo and redo work, then take turns in
// the order asked. Commands that read the rows on show also wait for a refresh in flight (a view
// shows its first rows before its table is built) and refuse when the rows on show changed
// meanwhile, so they never write to a row the person didn't pick; column changes leave the
// refresh and start their own.
class Sheet final : public QObject {
    Q_OBJECT

public:
    enum class Kind { file, query, summary };
    // How a file sheet is written back, by its last path extension.
    enum class Saving { delimited, json, parquet, workbook };

    // The block of cells under the grid's cell cursor: rows of shown, columns of base.
    struct Cells {
        Engine::RowRange rows;
        QList<int> columns;
        friend bool operator==(const Cells &, const Cells &) = default;
    };
    struct Inspected {
        qint64 number = 0;
        QList<Cell> values;
        friend bool operator==(const Inspected &, const Inspected &) = default;
    };
    // One written cell: base position and identity of its row, the column's slot.
    struct Edit {
        qint64 row = 0;
        qint64 id = 0;
        int column = 0;
        Cell text;
        Cell old;
        friend bool operator==(const Edit &, const Edit &) = default;
    };
    // One entry of the change log: one struct per kind, so each holds only the fields it uses.
    struct Change {
        struct Cell {
            // Written out, so the variant may ask before Sheet is complete.
            Cell() {}
            Cell(Edit made)
                : edit(std::move(made))
            {
            }
            Edit edit;
            friend bool operator==(const Cell &, const Cell &) = default;
        };
        struct Added {
            qint64 row = 0;
            qint64 id = 0;
            qint64 count = 0;
            friend bool operator==(const Added &, const Added &) = default;
        };
        struct Deleted {
            QString bin;
            qint64 count = 0;
            friend bool operator==(const Deleted &, const Deleted &) = default;
        };
        struct ColumnAdded {
            QString name;
            int index = 0;
            int key = 0;
            friend bool operator==(const ColumnAdded &, const ColumnAdded &) = default;
        };
        struct ColumnDeleted {
            QString bin;
            QString name;
            int index = 0;
            int key = 0;
            friend bool operator==(const ColumnDeleted &, const ColumnDeleted &) = default;
        };
        struct ColumnMade {
            QString bin;
            QString name;
            int index = 0;
            int key = 0;
            friend bool operator==(const ColumnMade &, const ColumnMade &) = default;
        };
        struct ColumnRenamed {
            QString fromName;
            QString toName;
            friend bool operator==(const ColumnRenamed &, const ColumnRenamed &) = default;
        };
        struct ColumnMoved {
            int from = 0;
            int to = 0;
            friend bool operator==(const ColumnMoved &, const ColumnMoved &) = default;
        };
        struct Cells {
            QList<Edit> edits;
            QString name; // the undo name
            friend bool operator==(const Cells &, const Cells &) = default;
        };
        struct Duplicated {
            qint64 first = 0;
            qint64 count = 0;
            QString bin;
            friend bool operator==(const Duplicated &, const Duplicated &) = default;
        };
        struct Group {
            std::vector<Change> members;
            QString name;
            friend bool operator==(const Group &, const Group &) = default;
        };
        // In the order of the alternatives below.
        enum class Kind {
            cell,
            added,
            deleted,
            columnAdded,
            columnDeleted,
            columnMade,
            columnRenamed,
            columnMoved,
            cells,
            duplicated,
            group,
        };
        std::variant<Cell, Added, Deleted, ColumnAdded, ColumnDeleted, ColumnMade, ColumnRenamed,
                     ColumnMoved, Cells, Duplicated, Group>
            what;

        Kind kind() const { return Kind(what.index()); }
        template <typename T> const T *as() const { return std::get_if<T>(&what); }
        template <typename T> const T &get() const { return std::get<T>(what); }
        // The spare table a kind keeps for undo, for those that keep one.
        std::optional<QString> bin() const;

        static Change cell(Edit edit);
        static Change added(qint64 row, qint64 id, qint64 count);
        static Change deleted(QString bin, qint64 count);
        static Change columnAdded(QString name, int index, int key);
        static Change columnDeleted(QString bin, QString name, int index, int key);
        static Change columnMade(QString bin, QString name, int index, int key);
        static Change columnRenamed(QString from, QString to);
        static Change columnMoved(int from, int to);
        static Change cells(QList<Edit> edits, QString name);
        static Change duplicated(qint64 first, qint64 count, QString bin);
        static Change group(std::vector<Change> members, QString name);

        friend bool operator==(const Change &, const Change &) = default;
    };
    // What saving writes: edits by row identity and column slot, and the bins it may drop.
    struct Ledger {
        struct Entry {
            qint64 row = 0;
            int column = 0;
            Cell text;
            friend bool operator==(const Entry &, const Entry &) = default;
        };
        QList<Entry> edits;
        QStringList spent;
    };

    // What a sheet is made of: its kind and title, its file (none for a query or summary), the
    // base relation it shows, the engine, and whether it is one part of a larger file.
    struct Setup {
        Kind kind = Kind::file;
        QString title;
        std::optional<QString> url = {};
        Relation base;
        Engine &engine;
        bool isPart = false;
    };

    explicit Sheet(Setup setup, QObject *parent = nullptr);
    ~Sheet() override;

    // Constants and names.
    QUuid id() const { return m_id; }
    Kind kind() const { return m_kind; }
    Engine &engine() const { return m_engine; }
    bool isPart() const { return m_isPart; }
    // The id without "-", lower-cased: every per-sheet table is named with it.
    QString identifier() const;
    QString viewTable() const;
    QString originTable() const;
    QString keepTable() const;
    QString hideTable() const;
    QString copiesTable() const;

    // Derived state.
    std::optional<Saving> savingKind() const;
    bool canChangeRows() const;
    QString pending() const; // "1 change", "3 changes"
    bool isJSON() const;

    // Per-file reading options under "readOptions:" + path; automatic when none is kept.
    static ReadOptions keptOptions(const QString &path);
    static void keep(const ReadOptions &options, const QString &path);
    static std::optional<FileDate> modificationDate(const QString &path);

    // Published members.
    QString title() const { return m_title; }
    void setTitle(const QString &value);
    Relation base() const { return m_base; }
    void setBase(const Relation &value);
    Relation shown() const { return m_shown; }
    void setShown(const Relation &value);
    QList<Filter> filters() const { return m_filters; }
    void setFilters(const QList<Filter> &value);
    QList<Sort> sorts() const { return m_sorts; }
    qint64 version() const { return m_version; }
    bool busy() const { return m_busy; }
    std::optional<QString> error() const { return m_error; }
    void setError(const std::optional<QString> &value);
    std::optional<double> seconds() const { return m_seconds; }
    QList<Change> changes() const { return m_changes; }
    bool restructuring() const { return m_restructuring; }
    QList<qint64> selection() const { return m_selection; }
    void setSelection(const QList<qint64> &value);
    std::optional<Cells> cells() const { return m_cells; }
    void setCells(const std::optional<Cells> &value);
    QSet<QString> hidden() const { return m_hidden; }
    void setHidden(const QSet<QString> &value);
    ReadOptions options() const { return m_options; }
    void setOptions(const ReadOptions &value);
    qint64 contentVersion() const { return m_contentVersion; }
    bool saving() const { return m_saving; }
    // Set by saving while it writes; undo and redo wait for it to clear, edits refuse.
    void setSaving(bool value);
    QString search() const { return m_search; }
    void setSearch(const QString &value);
    std::optional<Inspected> inspected() const { return m_inspected; }
    void setInspected(const std::optional<Inspected> &value);
    Engine::Labels labels() const { return m_labels; }
    qint64 labelsVersion() const { return m_labelsVersion; }
    std::optional<QString> copy() const { return m_copy; }
    void setCopy(const std::optional<QString> &value);
    bool isUntitled() const { return m_isUntitled; }
    void setUntitled(bool value);
    qint64 revealing() const { return m_revealing; }
    std::optional<qint64> keptRows() const { return m_keptRows; }
    qint64 hiddenRows() const { return m_hiddenRows; }
    bool showsStructure() const { return m_showsStructure; }
    void setShowsStructure(bool value);
    std::shared_ptr<StructureModel> structure() const { return m_structure; }
    int frozen() const { return m_frozen; }
    // Stored at once under the frozen key, except in automation mode.
    void setFrozen(int value);
    bool showsChart() const { return m_showsChart; }
    void setShowsChart(bool value);
    std::optional<QString> insightColumn() const { return m_insightColumn; }
    void setInsightColumn(const std::optional<QString> &value);
    std::optional<QString> figureColumn() const { return m_figureColumn; }
    void setFigureColumn(const std::optional<QString> &value);
    bool changedOnDisk() const { return m_changedOnDisk; }
    // Raised by the watch; automation mode raises it to show the banner.
    void setChangedOnDisk(bool value);
    std::optional<QUuid> filterFocus() const { return m_filterFocus; }
    void setFilterFocus(const std::optional<QUuid> &value);
    bool filtersOpen() const { return m_filtersOpen; }
    void setFiltersOpen(bool value);

    // Members the grid and the application model read or set.
    std::optional<QString> url() const { return m_url; }
    QSet<qint64> &held() { return m_held; }
    std::optional<qint64> takeArrival() { return std::exchange(m_arrival, std::nullopt); }
    std::optional<qint64> arrival() const { return m_arrival; }
    UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(UndoManager *manager) { m_undoManager = manager; }
    bool typing() const { return m_typing; }
    void setTyping(bool value) { m_typing = value; }
    // Asks the grid to end a cell being typed into, as Return would; what it stores is then
    // work under way.
    void endTyping()
    {
        if (m_typing)
            Q_EMIT typingEndWanted();
    }
    std::optional<QString> workbookSheet() const { return m_workbookSheet; }
    void setWorkbookSheet(const std::optional<QString> &value) { m_workbookSheet = value; }
    bool holdsRows() const { return m_holdsRows; }
    void setHoldsRows(bool value) { m_holdsRows = value; }
    std::optional<QString> revealed() const { return m_revealed; }
    // Asks the grid to scroll the named column into view; the grid clears the name once done.
    void reveal(const QString &column);
    void clearRevealed() { m_revealed.reset(); }

    // Members of the change log and the file as read.
    QList<Change> undone() const { return m_undone; }
    std::optional<QList<Change>> gathering() const { return m_gathering; }
    bool moved() const { return m_moved; }
    qint64 added() const { return m_added; }
    int bins() const { return m_bins; }
    qint64 fileRows() const { return m_fileRows; }
    QList<int> slots() const { return m_slots; }
    int fileColumns() const { return m_fileColumns; }
    int addedColumns() const { return m_addedColumns; }
    bool reshaped() const { return m_reshaped; }
    std::optional<FileDate> modified() const { return m_modified; }
    QString searched() const { return m_searched; }
    qint64 asked() const { return m_asked; }
    QStringList fileNames() const { return m_fileNames; }
    // The last task of the undo and redo chain; finished when nothing is queued.
    QFuture<void> queued() const;
    // Work asked for and not ended yet: undo or redo queued, or a data-changing command under
    // way (an edit typed a moment ago, waiting for its turn). It may still make a change.
    bool working() const;
    // Waits until none of the sheets has such work left; the caller goes on in the same turn.
    static QCoro::Task<void> whenIdle(QList<QPointer<Sheet>> sheets);

    // The view: filters, sorts, search and row lists.
    bool isFiltered() const;
    int activeFilters() const;
    bool picksRows() const;
    QList<ColumnInfo> shownColumns() const;
    std::optional<QString> frozenKey() const;

    // Rebuilds the shown relation; returns at once. A newer refresh drops an older answer and
    // stops its view table's build. A view first shows its first rows, read ahead of the
    // table, which is built behind them in the same order; busy lasts until it is.
    void refresh();
    void applySearch();
    QCoro::Task<Rows> page(qint64 offset, qint64 limit);
    // Whether a page has been asked of the engine yet, as the grid asks when it shows the sheet.
    bool pageAsked() const { return m_pageAsked; }
    void setSorts(const QList<Sort> &value);
    void sortAlso(const QString &by);
    void ensureFilterRow();
    void addFilter(const std::optional<QString> &column);
    void removeFilter(const QUuid &id);
    void focusFilter();
    QCoro::Task<void> keepOnly(QList<qint64> rows);
    QCoro::Task<void> hide(QList<qint64> rows);
    void showAllRows();
    // Clears the search, the filters and the rows kept or hidden by hand, leaves one empty
    // condition in an open filter line, and reads again.
    void clearFiltersAndSearch();
    void forgetPicked(bool rowsToo);
    void recountPicked();
    // Contiguous runs of the positions, ascending.
    static QList<Engine::RowRange> ranges(const QList<qint64> &rows);

    // The change log.
    void undo();
    void redo();
    void forgetUndone();
    Ledger ledger() const;
    static QString name(const Change &change);
    static std::vector<Change> flat(const std::vector<Change> &changes);
    static QList<Change> flat(const QList<Change> &changes);

    // Cell edits.
    QCoro::Task<Cell> edit(qint64 row, int column, QString text);
    QCoro::Task<std::optional<Cells>> paste(QString text);
    QCoro::Task<void> clearCells();
    QCoro::Task<bool> fillDown(QList<qint64> rows, int column);
    bool canEdit(int column) const;
    bool holdsText(int column) const;

    // The values are drawn again (digit grouping changed).
    void redrawLabels();

    // Row and column commands, find and replace, agent edits, copying rows.
    QCoro::Task<bool> addRow(bool atEnd);
    QCoro::Task<bool> deleteRows(QList<qint64> rows);
    // Ranges of base positions (ofTable) or of shown positions.
    QCoro::Task<bool> deleteRows(QList<Engine::RowRange> rows, bool ofTable);
    QCoro::Task<bool> duplicateRows(QList<qint64> rows);
    QCoro::Task<std::optional<QString>> addColumn(std::optional<int> after);
    QCoro::Task<bool> deleteColumn(int column);
    QCoro::Task<bool> renameColumn(int column, QString to);
    QCoro::Task<bool> moveColumn(int from, int to);
    // Takes over the relation a column operation answered; filters, sorts and hidden columns
    // follow a column gone or renamed.
    void adopt(const Relation &relation, const std::optional<QString> &gone,
               const std::optional<QPair<QString, QString>> &renamed);
    QString freshColumnName() const;
    QCoro::Task<std::optional<qint64>> replace(Engine::TextMatch match, QString with, int column);
    QCoro::Task<qint64> count(Engine::TextMatch match, int column);
    QCoro::Task<Engine::Assigned> preview(QString expression, std::optional<QString> where,
                                          int column);
    QCoro::Task<qint64> assign(QString expression, std::optional<QString> where, int column,
                               QString name);
    QCoro::Task<Engine::Matching> matching(QString condition);
    QCoro::Task<qint64> appendRows(QList<QMap<QString, Cell>> rows);
    QCoro::Task<std::optional<QString>> plainText(QList<qint64> rows,
                                                  std::optional<QList<int>> columns);
    QCoro::Task<std::optional<QString>> text(QList<qint64> rows, RowText::Format as);
    QCoro::Task<bool> exported(QList<qint64> rows, QString to);

    // Selection figures, chart and insight state; column rework commands.
    std::optional<Engine::Figures> figures() const { return m_figures; }
    qint64 figuring() const { return m_figuring; }
    // The shown numeric columns: the choices offered for the figures.
    QList<ColumnInfo> figureColumns() const;
    // The column the figures are about.
    std::optional<ColumnInfo> figured() const;
    // Recomputes the figures of the selection after a short pause; a newer call wins.
    void findFigures();
    std::optional<ChartSetup> chart() const { return m_chart; }
    void setChart(const std::optional<ChartSetup> &value);
    ChartSetup startingChart() const;
    // Opens the chart pane on a column: a number becomes the measured value and any other
    // column the groups, which for a text column count their rows.
    void chart(const ColumnInfo &column);
    QCoro::Task<Engine::ChartData> chartData(Engine::ChartSpec wanted);
    QCoro::Task<Engine::Insight> insight(ColumnInfo column);

    // The count of changed cells; none when refused or failed.
    QCoro::Task<std::optional<qint64>> tidy(TextChange change, int column);
    // New columns at a position, source columns dropped, as one undo step.
    QCoro::Task<bool> make(QList<Engine::NewColumn> columns, int at, QList<int> dropping,
                           QString name);
    // The rows removed; none on failure.
    QCoro::Task<std::optional<qint64>> removeRepeats(QStringList in, bool loosely);
    // The surplus copies among the rows on show; none on failure.
    QCoro::Task<std::optional<qint64>> repeats(QStringList in, bool loosely);
    QCoro::Task<std::optional<Engine::Separator>> separator(int column);
    QCoro::Task<qint64> parts(int column, QString separator);
    // At most three rows of the expressions over the rows on show meeting the condition.
    QCoro::Task<Rows> glimpse(QStringList expressions, QString where);
    QCoro::Task<std::optional<Engine::DateReading>> dates(int column);
    // The wished name, or it followed by " 2", " 3", … when a column or one of besides has it.
    QString freshName(const QString &wished, const QStringList &besides) const;
    QString repeatsTable() const;
    // A tidy's rewrite of the cells on show, and the column's rebuild when they are too many.
    Engine::Rewrite tidying(TextChange change, const ColumnInfo &info) const;
    QString tidiedColumn(TextChange change, const ColumnInfo &info) const;
    // Cells a rewrite changed, noted as one step of the log.
    void noteReplaced(const QList<Engine::Replaced> &cells, int slot, const QString &title);

    // Saving, reloading and the file watch (SheetSave.cpp, SheetReload.cpp, SheetWatch.cpp).
    FileWatch *watch() const { return m_watch.get(); }
    bool reloading() const { return m_reloading; }
    std::optional<FileDate> passed() const { return m_passed; }
    // The changed-on-disk banner's keep button: the file as it is now is the person's to ignore.
    void keepMine();

    // A workbook sheet saves into a copy, which must be chosen first.
    bool needsDestination() const;
    // Writes the edits into the file by its kind; book is every open sheet of the same
    // workbook (this one included), empty for other files. True when saved or nothing was to
    // be saved; false with the reason in error, or with none when a workbook has no copy yet.
    QCoro::Task<bool> save(QList<Sheet *> book);
    // A new place for the sheet's file: Save As of a new table, or a renamed file.
    void adopt(const QString &url);

    // Reads the file again (or, for a workbook sheet, its converted part) and starts the
    // change log afresh; false when it can't now or the file doesn't read. Quietly: asked for
    // by the watch, so an edit made meanwhile keeps the file from being read over it.
    QCoro::Task<bool> reload(std::optional<QString> from = std::nullopt, bool quietly = false);
    // Reads an unedited delimited file again with other reading options.
    QCoro::Task<bool> reopen(ReadOptions options);
    // A new base table under the sheet; holding keeps the grid's place.
    void replaceBase(const Relation &relation, bool holding);
    // Types the columns of a new table.
    QCoro::Task<void> setTypes(QList<QPair<QString, QString>> types);
    // The sheet is closed: its tables go and its file is no longer watched.
    void discard();

    // What a JSON save tells the rewrite of the change log: its steps, in log order, and
    // whether every record must be written anew in the table's key order. The log is flat;
    // duplicates maps a copy's identity to the record it was copied from.
    struct JSONPlan {
        QList<JSONRewrite::Step> steps;
        bool reorder = false;
        QList<int> made; // base positions of the columns made since the file was read
    };
    static JSONPlan plan(const QList<Change> &changes, const QStringList &fileNames,
                         const QList<ColumnInfo> &columns, const QList<int> &slots,
                         const QHash<QString, qint64> &copyStarts,
                         const QHash<qint64, qint64> &duplicates);

Q_SIGNALS:
    // Published members.
    void titleChanged();
    void baseChanged();
    void shownChanged();
    void filtersChanged();
    void sortsChanged();
    void versionChanged();
    void busyChanged();
    void errorChanged();
    void secondsChanged();
    void changesChanged();
    void restructuringChanged();
    void selectionChanged();
    void cellsChanged();
    void hiddenChanged();
    void optionsChanged();
    void contentVersionChanged();
    void savingChanged();
    void searchChanged();
    void inspectedChanged();
    void labelsChanged();
    void labelsVersionChanged();
    void copyChanged();
    void isUntitledChanged();
    void revealingChanged();
    void keptRowsChanged();
    void hiddenRowsChanged();
    void showsStructureChanged();
    void structureChanged();
    void frozenChanged();
    void showsChartChanged();
    void insightColumnChanged();
    void figureColumnChanged();
    void changedOnDiskChanged();
    void filterFocusChanged();
    void filtersOpenChanged();
    void figuresChanged();
    void chartChanged();

    // Asked of the sheet's owner, which connects them when it takes the sheet; a sheet alone
    // needs no answer.
    // What lists of open tables show of it (title, rows, selection) is about to change.
    void announced();
    // A filter was added or focused: the filter bar should show.
    void filtersWanted();
    // A workbook sheet's file changed on disk while it held no edits: the book is converted
    // again and its sheets read again, quietly.
    void reloadWanted();
    // The rows on show were counted after their first rows: shown's count changed in place,
    // with version as it was.
    void counted();
    // The table closes or the program quits: a cell being typed into ends as Return ends it,
    // its text stored (endTyping).
    void typingEndWanted();
    // The first page was asked of the engine, its read queued.
    void firstPageAsked();

private:
    template <typename T> void assign(T &member, const T &value, void (Sheet::*signal)());
    void raiseVersion();
    void raiseContentVersion();
    void setBusy(bool value);
    void setSeconds(std::optional<double> value);
    void setRestructuring(bool value);
    void setKeptRows(std::optional<qint64> value);
    void setHiddenRows(qint64 value);
    void setChanges(const QList<Change> &value);
    void storeFrozen();
    void findLabels();
    QCoro::Task<void> findLabelsTask(Relation of);
    // A large table's rowids pinned a moment after it opens, so its first row edit is as quick
    // as any later one.
    QCoro::Task<void> prepareRows();
    QCoro::Task<void> query(qint64 token, ViewQuery::Request request);
    // The refresh's steps: the first rows read, counted by narrowed (none: the whole table's
    // count); the view table's build; the first rows put on show.
    QCoro::Task<Engine::FirstRows> readLeading(const ViewQuery::Request &request,
                                               const std::optional<QString> &narrowed,
                                               std::shared_ptr<Stop> stop);
    QCoro::Task<std::optional<Relation>> buildShown(const ViewQuery::Request &request,
                                                    std::shared_ptr<Stop> stop);
    void showLeading(qint64 token, Engine::FirstRows first, const QElapsedTimer &timer);
    // Once the first rows are on show: the count and the table land (settleView), or a failure
    // puts the base rows back on show with its message.
    QCoro::Task<void> finishView(qint64 token, ViewQuery::Request request,
                                 std::shared_ptr<Stop> stop,
                                 std::optional<QCoro::Task<qint64>> counting,
                                 std::optional<QCoro::Task<std::optional<Relation>>> building,
                                 std::optional<Relation> made);
    QCoro::Task<void> settleView(qint64 token, ViewQuery::Request request,
                                 std::optional<QCoro::Task<qint64>> counting,
                                 std::optional<QCoro::Task<std::optional<Relation>>> building,
                                 std::optional<Relation> made);
    // The view table built, again after each change that stopped it to land first; none when
    // it failed or the refresh is stale.
    QCoro::Task<std::optional<Relation>> awaitBuild(qint64 token, ViewQuery::Request request,
                                                    QCoro::Task<std::optional<Relation>> building);
    // The failed refresh's message, a broken pattern in its own words, once the token is current.
    QCoro::Task<void> refused(qint64 token, QString message);
    // Stops the view table's build in flight and forgets the rows read ahead of it.
    void stopBuilding();
    QCoro::Task<void> pick(QList<qint64> rows, bool hiding);
    QCoro::Task<void> dropPicked(QStringList tables);
    QCoro::Task<void> recountTask(bool kept, bool hiddenToo);
    // Waits for the queued undo and redo work.
    QCoro::Task<void> afterQueued();
    // Held by a data-changing command from its start, before it waits for the queue, to its
    // end: a save waits until none is left, so what was asked for ahead of it is written.
    class Working final {
    public:
        explicit Working(Sheet *sheet);
        ~Working();
        Q_DISABLE_COPY_MOVE(Working)

    private:
        QPointer<Sheet> m_sheet;
    };
    // Finished when no data-changing command is under way.
    QFuture<void> idle() const;
    // A data-changing command's turn: commands run one after another in the order asked, so one
    // asked while the view on show is still being built waits for it instead of being refused.
    class Turn final {
    public:
        Turn() = default;
        explicit Turn(std::shared_ptr<QPromise<void>> done);
        Turn(Turn &&) = default;
        Turn &operator=(Turn &&) = delete;
        ~Turn();

    private:
        std::shared_ptr<QPromise<void>> m_done;
    };
    // Waits for the commands asked before, then (when waiting) for a refresh in flight.
    QCoro::Task<Turn> takeTurn(bool waiting);
    // A change on rows of a view whose table is still being built: the build stops, the change
    // lands on the base positions of the rows read ahead, and the build starts again once the
    // pause goes (or the change's own refresh replaces it).
    struct Early {
        std::shared_ptr<Turn> pause;
        QList<qint64> positions; // of rows, in their order
    };
    // Early when there are rows and every one is among the first rows on show while the view's
    // table is built; otherwise waits for a refresh in flight, and answers none.
    QCoro::Task<std::optional<Early>> landEarly(QList<qint64> rows);
    // Stops the build of the view on show until the pause answered goes; none when no build
    // runs behind first rows on show.
    std::optional<Turn> pauseBuild();
    // A cell written ahead of the view's table: the rows read ahead show its text.
    void landedEarly(qint64 row, int column, const Cell &text);
    // The view sorts or narrows by the column (a search reads every one). A cell of it typed
    // while the view is built waits for the table, which then keeps the rows where they stand,
    // as it does for a cell typed once it is built.
    bool shapesView(const QString &column) const;
    // A refresh of the view on show is running: its first rows may already be on show.
    bool refreshing() const { return m_busy && m_refreshing; }
    void setRefreshing(bool value);
    // Leaves a refresh in flight to the one a change is about to start, keeping the rows read
    // ahead on show meanwhile; false when none runs.
    bool stopRefresh();
    // Waits for a refresh in flight; false when the rows on show changed since version.
    QCoro::Task<bool> sameRows(qint64 version);
    static QString rowsChanged();

    // The change log's steps.
    void record(const Change &change);
    void registerUndo(const QString &name);
    // as: what the undo manager was doing when the step was asked for.
    void registerUndo(const QString &name, UndoManager::Doing as);
    // The log's steps of undo and redo; none when there is nothing to take.
    std::optional<Change> takeUndo(UndoManager::Doing as);
    std::optional<Change> takeRedo(UndoManager::Doing as);
    // An undo or redo asked for while a save writes: it waits for the save and then takes its
    // step on the log the save left.
    QCoro::Task<void> laterStep(bool redo, UndoManager::Doing as);
    void inOrder(std::function<QCoro::Task<void>()> job);
    QCoro::Task<void> chain(QFuture<void> previous, std::function<QCoro::Task<void>()> job,
                            std::shared_ptr<QPromise<void>> done);
    QCoro::Task<void> undoJob(Change change);
    QCoro::Task<void> redoJob(Change change);
    // Undo and redo steps of cell edits that wait in the queue one behind the other, taken as
    // one batch: each cell written once, one write per column.
    struct CellSteps {
        std::vector<std::pair<Change, bool>> steps; // the change, and whether it is a redo
        bool started = false;
    };
    void queueStep(Change change, bool redo);
    QCoro::Task<void> cellSteps(std::shared_ptr<CellSteps> steps);
    // The text each cell ends with, the later step winning, by column slot.
    static QMap<int, QMap<qint64, Cell>> lastTexts(const CellSteps &steps);
    // Writes them one column at a time; the failure that stopped it, if one did.
    QCoro::Task<std::optional<QString>> writeLastTexts(QMap<int, QMap<qint64, Cell>> last);
    // The steps of a batch that failed, back on the side of the log each came from.
    void giveBack(const CellSteps &steps);
    QCoro::Task<void> waitForSave();
    QCoro::Task<void> revert(Change change);
    QCoro::Task<void> reapply(Change change);
    // Rows an undo took away, added again as they were.
    QCoro::Task<void> addAgain(Change::Added added);
    QCoro::Task<void> set(QList<Edit> edits, bool old);
    void settle(const Relation &relation, qint64 arrival);
    void redrawCells();
    QCoro::Task<void> dropTables(QStringList tables);
    // The one place rows leave the base table, so a change of the engine's call stays here.
    QCoro::Task<Relation> deleteBaseRows(std::optional<QString> bin, QList<Engine::RowRange> ranges,
                                         std::optional<QString> listed);
    std::optional<int> position(int slot) const;

    // Cell edits' steps.
    QCoro::Task<std::optional<Cells>> set(QList<QStringList> block, qint64 from, QList<int> columns,
                                          QString name);
    // Throws the sentence for an edit of a cell that can't be made now; the rows read ahead it
    // lands in when it can.
    QCoro::Task<std::optional<Early>> editable(qint64 row, int column, qint64 version);
    // The columns not hidden, and where a paste starts among them: the cells chosen, else the
    // rows chosen, else past the last row.
    QList<int> visibleColumns() const;
    std::pair<qint64, qsizetype> pasteStart(const QList<int> &visible) const;
    // A block repeated over the cells chosen when it fits them a whole number of times.
    static QList<QStringList> tiledOver(QList<QStringList> block, const Cells &cells);
    static QString tooWide(qsizetype width, qsizetype left);
    // Fill Down's text, read from its first row; none when the read failed (the error then set).
    QCoro::Task<std::optional<Cell>> fillSource(qint64 row, ColumnInfo info);
    // Whether Fill Down may write the rows (sorted, each once) of the column; the error set when
    // they are too many.
    bool fillable(const QList<qint64> &rows, int column);
    // The text written down the other rows; the cells it changed. A failure stops the writing
    // and is set as the error.
    QCoro::Task<QList<Edit>> fillRows(QList<qint64> rows, ColumnInfo info, int slot, Cell source,
                                      qint64 version);
    // Why a block of cells over columns can't be pasted; none when it can.
    std::optional<QString> blockRefusal(qint64 cells, const QList<int> &columns) const;
    // The rows a block needs past the last, added; none when the engine refused them (the error
    // then set) or the sheet is gone.
    QCoro::Task<std::optional<Change>> addBlockRows(qint64 extra, bool base);
    // The block's cells written, by column; none when refused (the rows added for it, added,
    // taken away again and the error set) or the sheet is gone.
    using BlockChanges = QList<QList<Engine::BlockChange>>;
    QCoro::Task<std::optional<BlockChanges>> writeBlock(QList<QStringList> block, qint64 from,
                                                        QList<int> columns, bool base,
                                                        std::optional<Change> added);
    // writeBlock's steps: the engine's write of the block, and the rows added for it taken away
    // again after a failure.
    QCoro::Task<BlockChanges> storeBlock(const QList<QStringList> &block, qint64 from,
                                         const QList<int> &columns, bool base);
    QCoro::Task<void> takeBackAdded(std::optional<Change> added);
    // The block's changes noted as one step of the log, after the rows added for it.
    void noteBlock(const BlockChanges &changed, const QList<int> &columns,
                   std::vector<Change> pending, const QString &name);
    QCoro::Task<void> keepToo(qint64 count);
    QCoro::Task<qint64> basePosition(qint64 row);
    QCoro::Task<qint64> identityOf(qint64 basePosition);
    bool showsBase() const { return m_shown.name == m_base.name; }

    // Row and column commands' steps.
    // A row added after a row, or last; early when it goes in while the view is built.
    QCoro::Task<bool> insertRow(std::optional<qint64> after, bool early);
    void showAdded(const Engine::AddedRow &added, bool early);
    // The rows of a delete that land on the first rows on show while the view is built.
    QList<qint64> pickedEarly(const QList<Engine::RowRange> &rows, bool ofTable) const;
    // Copies of rows on show, added after the last.
    QCoro::Task<bool> copyRows(QList<qint64> rows);
    // The copies on show after the last row, noted as one step of the log.
    void landCopies(const Engine::DuplicatedRows &copies);
    // Rows taken into a bin, counted through the view through or in the base table.
    QCoro::Task<bool> removeRows(QList<Engine::RowRange> rows, std::optional<QString> through);
    QString binName(int n) const;
    QString spareBin() const;
    QCoro::Task<bool> reshape(QString name, std::function<QCoro::Task<Change>()> body);
    // A reshape that failed: the refresh it stopped asked again, then the failure said.
    QCoro::Task<void> reshapeFailed(bool stopped, QString failure);
    // The filters, sorts and hidden columns after a column went or was renamed.
    void followColumns(const std::optional<QString> &gone,
                       const std::optional<QPair<QString, QString>> &renamed);
    // One cell edit written back to its old text, or forward to its new one.
    QCoro::Task<void> writeCell(Edit edit, bool back);
    QCoro::Task<void> writeCells(QList<Edit> edits, bool back);
    QCoro::Task<void> revertColumn(Change change);
    // The column steps undo and redo share: away into a bin, back from one (or empty), a new
    // name, a new place.
    QCoro::Task<void> takeColumn(QString name, int index, QString bin);
    QCoro::Task<void> bringColumn(QString name, int index, int key, std::optional<QString> bin);
    QCoro::Task<void> nameColumn(QString from, QString to);
    QCoro::Task<void> placeColumn(int from, int to);
    QCoro::Task<void> reapplyColumn(Change change);
    // The cells of a row just added, by column name; the failure that stopped them, if one did.
    QCoro::Task<std::optional<EngineError>> fillAppended(qint64 position, QMap<QString, Cell> row);
    QCoro::Task<void> closeGroup(qint64 rows);

    // Selection figures and column rework.
    QCoro::Task<void> figuresTask(qint64 token, QString of, QList<Engine::RowRange> at,
                                  QString column);
    QCoro::Task<bool> makeTask(QList<Engine::NewColumn> columns, int at, QList<int> dropping,
                               QString name);
    // Remove Duplicates' end: the rows taken noted as one step; none on failure, 0 when no row
    // was a repeat.
    std::optional<qint64> repeatsRemoved(const QString &bin, qint64 count,
                                         const std::optional<Relation> &relation,
                                         const std::optional<QString> &failure);
    // A new column can't take the name of a column it replaces while that column exists: it
    // stands by under another name and takes its own once the old one is gone.
    QList<Engine::NewColumn> standingColumns(const QList<Engine::NewColumn> &columns,
                                             const QList<int> &dropping) const;
    // The engine's steps of makeTask: the new columns added under their standing names, the
    // dropped ones removed, the new ones given their own names. Each step done is noted, so
    // that a failure part way is taken back. None once the sheet is gone.
    QCoro::Task<std::optional<Relation>> reshapeSteps(QList<Engine::NewColumn> columns,
                                                      QList<Engine::NewColumn> standing, int at,
                                                      QList<int> dropping,
                                                      std::vector<Change> *noted);
    // The view of the rows before a change of columns.
    struct ViewKept {
        QList<Filter> filters;
        QList<Sort> sorts;
        QSet<QString> hidden;
        QList<int> columnSlots;
    };
    // The noted steps reverted, last first, and the view as it was; then the failure is said.
    QCoro::Task<void> takeBack(std::vector<Change> noted, ViewKept kept, QString failure);
    // The view after a change of columns, less what was on columns now gone.
    void keepView(const Relation &relation, const ViewKept &kept);

    // Saving, reloading and the file watch.
    void watchFile();
    void fileChanged();
    // After a save or a move: a fresh structure of the file while it shows, else none.
    void renewStructure();
    QCoro::Task<void> reloadQuietly();
    // Waits until none of the sheets has queued work or a command under way left. The caller
    // goes on in the same turn, so nothing asked for after this waits can slip in before it
    // marks them as saving.
    static QCoro::Task<void> untilIdle(QList<QPointer<Sheet>> sheets);
    // sheets: the sheets of a workbook copy, in the workbook's order.
    QCoro::Task<void> write(Ledger ledger, QList<QPointer<Sheet>> sheets);
    // A delimited file's save: its edits, and its columns' sources when they changed.
    QCoro::Task<void> saveDelimited(QString url, Ledger ledger);
    std::optional<QList<Engine::SaveColumn>> savedLayout() const;
    QCoro::Task<void> saveJSON(QString url);
    // A JSON save's steps: the file's records in the table's order, by identity; the plan with
    // the values of the columns made since the file was read (none once the sheet is gone).
    QCoro::Task<QList<qint64>> fileOrder();
    QCoro::Task<std::optional<JSONPlan>> withMadeColumns(JSONPlan planned, QList<qint64> order);
    QCoro::Task<void> saved(QStringList spent, QString url);
    // The table's rows and columns taken as what the file at url now holds.
    void asSavedFile(const QString &url);
    // Why the file can't be saved now, in a sentence for the person; none when it can.
    std::optional<QString> saveRefusal(Saving kind, const QString &url) const;
    QList<QPointer<Sheet>> bookOrSelf(const QList<Sheet *> &book);
    // The save once the sheets written and the others are idle: checked again, marked as
    // saving, written and noted.
    QCoro::Task<bool> saveIdle(Saving kind, QList<QPointer<Sheet>> written,
                               QList<QPointer<Sheet>> others);
    // The save's writing, once its checks are passed and the sheets are marked as saving; then
    // the changes are noted as saved.
    QCoro::Task<bool> writeAndNote(Saving kind, QString url, QList<QPointer<Sheet>> written,
                                   QList<QPointer<Sheet>> others);
    // The other sheets of a workbook, once its copy holds their changes too.
    QCoro::Task<void> othersSaved(QList<QPointer<Sheet>> others, QString url);
    void begin(const Relation &relation, std::optional<FileDate> written, bool holding);
    bool isPending() const;

    std::optional<Engine::Figures> m_figures;
    std::optional<ChartSetup> m_chart;
    const QUuid m_id = QUuid::createUuid();
    const Kind m_kind;
    std::optional<QString> m_url;
    Engine &m_engine;
    QString m_title;
    Relation m_base;
    Relation m_shown;
    QList<Filter> m_filters;
    QList<Sort> m_sorts;
    qint64 m_version = 0;
    bool m_busy = false;
    bool m_refreshing = false; // busy with a refresh, not a reopen
    bool m_pageAsked = false;
    std::optional<QFuture<void>> m_turn;
    std::optional<QString> m_error;
    std::optional<double> m_seconds;
    std::optional<QList<Change>> m_gathering;
    QList<Change> m_changes;
    QList<Change> m_undone;
    bool m_restructuring = false;
    QList<qint64> m_selection;
    std::optional<Cells> m_cells;
    QSet<qint64> m_held;
    std::optional<qint64> m_arrival;
    QPointer<UndoManager> m_undoManager;
    bool m_moved = false;
    qint64 m_added = 0;
    int m_bins = 0;
    qint64 m_fileRows = 0;
    QList<int> m_slots;
    int m_fileColumns = 0;
    int m_addedColumns = 0;
    bool m_reshaped = false;
    QSet<QString> m_hidden;
    ReadOptions m_options;
    qint64 m_contentVersion = 0;
    bool m_saving = false;
    std::optional<FileDate> m_modified;
    QString m_search;
    QString m_searched;
    std::optional<Inspected> m_inspected;
    qint64 m_asked = 0;
    Engine::Labels m_labels;
    qint64 m_labelsVersion = 0;
    const bool m_isPart;
    std::optional<QString> m_copy;
    std::optional<QString> m_workbookSheet;
    QStringList m_fileNames;
    QHash<QString, qint64> m_copyStarts;
    bool m_isUntitled = false;
    bool m_holdsRows = false;
    qint64 m_revealing = 0;
    std::optional<QString> m_revealed;
    std::optional<qint64> m_keptRows;
    qint64 m_hiddenRows = 0;
    bool m_showsStructure = false;
    std::shared_ptr<StructureModel> m_structure;
    int m_frozen = 0;
    bool m_showsChart = false;
    std::optional<QString> m_insightColumn;
    std::optional<QString> m_figureColumn;
    qint64 m_figuring = 0;
    bool m_changedOnDisk = false;
    std::optional<FileDate> m_passed;
    bool m_typing = false;
    bool m_reloading = false;
    std::optional<QFuture<void>> m_queued;
    int m_working = 0;
    std::shared_ptr<QPromise<void>> m_idle;
    int m_later = 0;                        // undo and redo steps waiting for a save
    std::shared_ptr<CellSteps> m_cellSteps; // the batch still waiting, if any
    std::optional<QUuid> m_filterFocus;
    bool m_filtersOpen = true;
    std::unique_ptr<FileWatch> m_watch;
    // One of the grid's pages, what a window shows at once: more would cost the first page its
    // speed (reading 400 rows takes about 1.4 times 200), and the rows past it come from the
    // view table once it is built.
    static constexpr qint64 leadingRows = 200;
    // The first rows of the view on show, answering pages while its table is built.
    struct Leading {
        qint64 token = 0;
        qint64 version = 0;
        qint64 content = 0;
        Rows rows;
        QList<qint64> positions; // each row's base position; empty when not known
    };
    std::optional<Leading> m_leading;
    std::shared_ptr<Stop> m_building;
    // Held by a change that stopped the view's build to land first; the build starts again
    // once every such change is done.
    std::shared_ptr<QPromise<void>> m_paused;
};
