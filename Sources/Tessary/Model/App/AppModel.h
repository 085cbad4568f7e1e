#pragma once

#include "Base/Relation.h"
#include "Engine/Engine.h"
#include "Model/App/Dialogs.h"
#include "Model/App/NewTableDraft.h"
#include "Text/RowText.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class Settings;
class Sheet;

// A pending column rework of one sheet, while the tool is open.
struct Rework {
    enum class Tool { repeats, split, join, dates };
    struct Kind {
        Tool tool = Tool::repeats;
        std::optional<int> column; // the column the tool starts on; none for repeats without one
        friend bool operator==(const Kind &, const Kind &) = default;
        // Whether a table of that many columns can start it: on a column the table has, or on
        // none for Remove Duplicates alone.
        bool fits(qsizetype columns) const
        {
            return column ? *column >= 0 && *column < columns : tool == Tool::repeats;
        }
    };
    QUuid id = QUuid::createUuid();
    QPointer<Sheet> sheet;
    Kind kind;
};

// A request to show find and replace on a sheet, on one column or all.
struct ReplaceRequest {
    QUuid id = QUuid::createUuid();
    QPointer<Sheet> sheet;
    std::optional<QString> column;
};

// The application model every window, menu and service shares: the one engine, the open tables
// in sidebar order and which is selected, the panes' switches, the query text, the recent files
// and the tables reopened at the next launch. Lives on the GUI thread; each published member has
// its …Changed signal. Dialogs go through the Dialogs it is given.
class AppModel final : public QObject {
    Q_OBJECT

public:
    // The running program's model, made on first use over the shared settings.
    static AppModel &shared();
    // How many models this process has made: a sheet on its own makes none.
    static int made();
    // Automation mode: "renderWindow" holds a text in the shared settings.
    static bool rendering();

    // Starts the model: reads the settings, clears old untitled tables and installs the crash
    // log (installsCrashLog), sweeps dead engines' folders and starts the engine. The first
    // model made becomes shared() when none is yet.
    AppModel(Settings &settings, Dialogs &dialogs, bool installsCrashLog = true,
             QObject *parent = nullptr);
    ~AppModel() override;

    Engine *engine() const { return m_engine.get(); }
    Settings &settings() const { return m_settings; }
    Dialogs &dialogs() const { return m_dialogs; }
    // The setting "reopenFiles", true unless it holds false.
    bool reopens() const;

    // Published state.
    QList<Sheet *> sheets() const { return m_sheets; }
    std::optional<QUuid> selection() const { return m_selection; }
    void setSelection(const std::optional<QUuid> &value);
    QStringList opening() const { return m_opening; }
    std::optional<QString> notice() const { return m_notice; }
    // What the database said behind the notice's sentence, for its tooltip; often empty.
    QString noticeDetail() const { return m_noticeDetail; }
    void setNotice(const std::optional<QString> &value, const QString &detail = {});
    bool showsFilters() const { return m_showsFilters; }
    void setShowsFilters(bool value);
    bool showsEditor() const { return m_showsEditor; }
    void setShowsEditor(bool value);
    bool showsAgents() const { return m_showsAgents; }
    void setShowsAgents(bool value);
    QPointer<Sheet> settingOptions() const { return m_settingOptions; }
    void setSettingOptions(Sheet *value);
    std::optional<ReplaceRequest> replacing() const { return m_replacing; }
    void setReplacing(const std::optional<ReplaceRequest> &value);
    std::optional<Rework> reworking() const { return m_reworking; }
    void setReworking(const std::optional<Rework> &value);
    bool groupsDigits() const { return m_groupsDigits; }
    void setGroupsDigits(bool value);
    bool showsInspector() const { return m_showsInspector; }
    void setShowsInspector(bool value);
    // A JSON table's structure shows as a graph of cards, not a tree: the setting
    // "structureGraph", off unless stored.
    bool structureGraph() const;
    void setStructureGraph(bool value);
    QStringList recents() const { return m_recents; }
    QString sql() const { return m_sql; }
    void setSql(const QString &value);
    // A statement put in the editor from the saved queries or the history: the last run's
    // error was about another one.
    void loadSql(const QString &value);
    bool restoring() const { return m_restoring; }
    bool asked() const { return m_asked; }
    std::optional<QString> queryError() const { return m_queryError; }
    std::optional<QString> queryNote() const { return m_queryNote; }
    bool running() const { return m_running; }
    std::optional<NewTableDraft> newTable() const { return m_newTable; }
    void setNewTable(const std::optional<NewTableDraft> &value);
    std::optional<QUuid> renaming() const { return m_renaming; }
    void setRenaming(const std::optional<QUuid> &value);
    QSet<QString> reserved() const { return m_reserved; }

    // Derived state.
    Sheet *current() const;
    QList<Sheet *> files() const;

    // State and settings.
    void remember();
    QCoro::Task<void> restore();
    void noteRecent(const QString &url);
    void clearRecents();
    void show(Sheet *sheet);
    void rework(Sheet *sheet, Rework::Kind kind);
    void renderSetUp();
    // What lists open tables (titles, row counts) is about to change.
    void announce() { Q_EMIT changed(); }

    // Opening files.
    void open(const QStringList &urls);
    QCoro::Task<void> chooseFiles();
    QCoro::Task<Sheet *> openFile(QString url, bool select, bool recent);
    // The 13 file name extensions the Open panel offers, in order.
    static QStringList openableExtensions();

    // Workbooks, reloading and JSON lists. Quietly: asked for by the sheet's watch.
    QCoro::Task<void> reload(Sheet *sheet, bool quietly = false);
    // The raw JSON text of the list, its name, the sheet of its document. Returns at once.
    void openList(QByteArray bytes, const QString &name, Sheet *from);

    // New and untitled tables.
    void startNewTable(bool fromClipboard);
    QCoro::Task<void> createTable(NewTableDraft draft);
    // "Tessary Untitled" in the private temporary folder.
    static QString untitledFolder();

    // Queries and summaries.
    QCoro::Task<std::optional<Relation>> run(QString sql);
    void runQuery();
    void summarize(Sheet *sheet);
    static QString duration(const QDateTime &since);
    // The text of a duration in seconds, as duration() writes it.
    static QString duration(double seconds);

    // Renaming, closing and discarding.
    void rename(Sheet *sheet, const QString &name);
    // Closing waits for work still under way on the table (an edit typed a moment ago), then
    // asks as for any change.
    QCoro::Task<void> close(Sheet *sheet);
    QCoro::Task<void> closeAll();
    // Whether closing the table would lose something: changes not saved, or the rows of a new
    // table. A database that stopped working has nothing left to save.
    static bool pendingWork(const Sheet *sheet);

    // Starts a new engine and reads the open files again, in their order: the way on once the
    // database stopped working. Their unsaved changes are gone; queries and summaries close.
    QCoro::Task<void> readFilesAgain();

    // Saving, exporting and copying rows.
    QCoro::Task<bool> save(Sheet *sheet);
    QCoro::Task<void> exported(Sheet *sheet, Engine::ExportFormat as);
    QCoro::Task<void> copyRows(Sheet *sheet, RowText::Format as);
    QCoro::Task<void> exportRows(Sheet *sheet);

Q_SIGNALS:
    void changed();
    void sheetsChanged();
    void selectionChanged();
    void openingChanged();
    void noticeChanged();
    void showsFiltersChanged();
    void showsEditorChanged();
    void showsAgentsChanged();
    void settingOptionsChanged();
    void replacingChanged();
    void reworkingChanged();
    void groupsDigitsChanged();
    void showsInspectorChanged();
    void structureGraphChanged();
    void recentsChanged();
    void sqlChanged();
    void restoringChanged();
    void queryErrorChanged();
    void queryNoteChanged();
    void runningChanged();
    void newTableChanged();
    void renamingChanged();
    // The welcome is asked for again; whoever shows windows opens it.
    void welcomeAsked();

private:
    void setSheets(const QList<Sheet *> &value);
    // At the end of the sidebar, or before the sheet at that place.
    void append(Sheet *sheet, std::optional<qsizetype> at = std::nullopt);
    void setRestoring(bool value);
    void setQueryError(const std::optional<QString> &value);
    void setQueryNote(const std::optional<QString> &value);
    void setRunning(bool value);
    void setRecents(const QStringList &value);
    Sheet *sheet(const QString &url) const;
    QSet<QString> taken() const;
    // The table that was on show in the last run, opened ahead of the others, and its first
    // page read.
    QCoro::Task<void> openFront(QString path, QVariant front);
    // The other tables of the last run, read together.
    QCoro::Task<void> openTogether(QStringList files, QStringList paths);
    // The restored tables in the places of their files in the last run's list.
    void placeRestored(const QStringList &paths);
    // Shows the table that was on show in the last run, unless one was chosen since; whether
    // it did.
    bool showFront(const QVariant &front);
    // "Untitled", or "Untitled 2" and on while others are open.
    QString untitledName() const;
    // A new table's file in its folder, made private, and the sheet that shows it.
    QCoro::Task<Sheet *> makeTable(NewTableDraft draft, QString folder, QString file);
    // The new table's sheet made untitled, and a JSON table's columns typed.
    QCoro::Task<void> settleNew(Sheet *made, NewTableDraft draft, bool pasting);
    // The pasted rows written as the new table's file; the table they were read into.
    QCoro::Task<std::optional<Relation>> makePasted(NewTableDraft draft, QString folder,
                                                    QString file, std::optional<ReadOptions> kept);
    bool isTaken(const QString &name) const;
    // A table name for a base text: as if a file of that name with the extension.
    QString nameFor(QString base, const QString &extension) const;
    // What the files of one hand-over had to say, kept until its last file is read.
    struct HandOver;
    // The place of one file in its hand-over, by which its sheets land in the sidebar in the
    // order the files were given, however their reads end; none outside a hand-over.
    struct Place {
        std::shared_ptr<HandOver> said;
        qsizetype index; // Place{} makes it 0
    };
    qsizetype landing(const Place &place) const;
    void land(Sheet *sheet, const Place &place, qsizetype at);
    QCoro::Task<void> openOne(QString url, Place place, bool select);
    void settle();
    // A sheet opened, with what the person should hear of how its file was read.
    struct Opened {
        Sheet *sheet = nullptr;
        std::optional<QString> note = {};
    };
    QCoro::Task<Opened> openNoting(QString url, bool select, bool recent, Place place = {});
    // The table name a file being opened holds, and the list of files being read, until the
    // open ends.
    QString reserveOpening(const QString &path);
    void openingEnded(const QString &name, const QString &path);
    // A file read into the table of that name, and its sheet landed, unless another open of it
    // landed first.
    QCoro::Task<Opened> readFile(Engine &engine, QString path, QString name, Place place,
                                 bool select, bool recent);
    // The sheet of a file the engine read, in its place in the sidebar.
    Opened landFile(Engine &engine, const QString &path, const Engine::Imported &imported,
                    const ReadOptions &kept, const Place &place, bool select);
    QCoro::Task<Sheet *> openWorkbook(QString url, Engine &engine, bool select, Place place = {});
    // The workbook's converted sheets read and landed together; the first of them.
    QCoro::Task<Sheet *> readBook(QString url, QList<Workbook::Sheet> converted, Engine &engine,
                                  bool select, Place place);
    // The steps of opening a workbook: waiting for an open of it that runs, reading each of
    // its sheets, and landing them together.
    struct BookRead;
    QCoro::Task<void> waitForOtherOpen(QString url);
    QCoro::Task<BookRead> importBook(QString url, QList<Workbook::Sheet> converted, Engine &engine);
    QList<Sheet *> landBook(const QString &url, const BookRead &book, Engine &engine,
                            const Place &place);
    // A changed workbook's sheets read again from its converted sheets: the one asking, and
    // the others without changes.
    QCoro::Task<void> reloadBook(QString url, QList<Workbook::Sheet> converted,
                                 QPointer<Sheet> asking, bool quietly);
    QCoro::Task<void> readList(QByteArray bytes, QString name, QString url, QString title);
    // The list's copy read into the table; none when it failed (the notice then set).
    QCoro::Task<std::optional<Relation>> importList(QString copy, QString table, QString name);
    void landList(const Relation &relation, const QString &url, const QString &title);
    QCoro::Task<bool> saveUntitled(Sheet *sheet);
    // A statement run once the runs before it ended: a query's rows made the result table and
    // shown, anything else run; the notes and the library told either way.
    QCoro::Task<std::optional<Relation>> runStatement(Engine &engine, QString sql,
                                                      std::optional<QString> kept, QDateTime start);
    // The query result's sheet, made or given the new rows, and shown.
    void showResult(const Relation &relation, Engine &engine);
    // The open sheets of the sheet's workbook, itself among them; none for another kind.
    QList<Sheet *> workbookOf(const Sheet &sheet) const;
    // Asks where the workbook's edited sheets go and sets it as their copy; whether one was
    // chosen.
    QCoro::Task<bool> chooseBookCopy(QPointer<Sheet> sheet, QList<Sheet *> book);
    // The sheet's own save, with the sheets of its workbook.
    QCoro::Task<bool> write(Sheet *sheet, QList<Sheet *> book);
    static void clearOldUntitled();
    QCoro::Task<void> summarizing(QString table, QString as, QPointer<Sheet> of);
    void discard(Sheet *sheet);
    // Hears when the engine's database stops working (EngineState), and says so once, with the
    // offer to read the files again.
    // The render set-up's order of the tables and the one on show.
    void renderPlacement();
    void watchEngine();
    QCoro::Task<void> databaseStopped();
    // The steps of reading the files again into a new engine.
    struct ReadAgain;
    QList<ReadAgain> filesToReadAgain() const;
    // The sheets leave the sidebar and go; each pointer tells when its sheet has gone.
    QList<QPointer<Sheet>> dropSheets();
    // A new engine, or the notice that it couldn't start; whether it started.
    bool startEngine();
    QCoro::Task<void> openAgain(QList<ReadAgain> files);
    // Shows the table that was on show, or the first.
    void endReadingAgain(const std::optional<QString> &front);

    Settings &m_settings;
    Dialogs &m_dialogs;
    std::unique_ptr<Engine> m_engine;
    QList<Sheet *> m_sheets;
    std::optional<QUuid> m_selection;
    QStringList m_opening;
    std::optional<QString> m_notice;
    QString m_noticeDetail;
    bool m_showsFilters = true;
    bool m_showsEditor = false;
    bool m_showsAgents = false;
    QPointer<Sheet> m_settingOptions;
    std::optional<ReplaceRequest> m_replacing;
    std::optional<Rework> m_reworking;
    bool m_groupsDigits = true;
    bool m_showsInspector = false;
    QStringList m_recents;
    QString m_sql;
    bool m_restoring = false;
    // Settings held back while files are read; settle() writes them once the reads end.
    bool m_remembering = false;
    bool m_recentsWaiting = false;
    bool m_asked = false;
    std::optional<QString> m_queryError;
    std::optional<QString> m_queryNote;
    bool m_running = false;
    qint64 m_summaries = 0;
    std::optional<NewTableDraft> m_newTable;
    std::optional<QUuid> m_renaming;
    // Tables whose close waits for their work to end.
    QSet<QUuid> m_closing;
    bool m_restarting = false; // reading the files again into a new engine
    QSet<QString> m_rereading;
    QSet<QString> m_reserved;
    // Workbooks being opened, so a second open of one waits for the first to end.
    QHash<QString, QFuture<void>> m_books;
    // The end of the last query run started; the next run waits for it.
    QFuture<void> m_queries = QtFuture::makeReadyFuture();
};
