/*
 * Gathers the entries of the command palette from the present state of the app: its tables, their
 * columns, the actions that apply, and recent files. PaletteModel::gather makes a short-lived
 * Gathering, whose sections run in a fixed order and append to one shared list. Which entries
 * appear, and under what titles, is settled at that moment, while their closures run later, when
 * the user picks one. The closures therefore hold guarded pointers and do nothing once their
 * target is gone.
 */
#include "Palette/PaletteModel.h"

#include "Engine/TextChange.h"
#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Model/App/AppModel.h"
#include "Model/App/Commands.h"
#include "Model/Queries/QueryLibrary.h"
#include "Model/Sheet/Sheet.h"
#include "Text/RowText.h"
#include "Views/CommandKeys.h"
#include "Views/FileKind.h"
#include "Views/HomeFolder.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

using Item = PaletteModel::Item;
using Kind = PaletteModel::Kind;

// The text form of an id in the items' ids: upper-case and hyphenated.
QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Settles queries and summaries by the sheet's own kind, then files by what fileKind makes of
// their url. File kinds without a glyph of their own break out to the csv one, so every path
// returns a glyph.
const Glyph &symbolOf(const Sheet &sheet)
{
    switch (sheet.kind()) {
    case Sheet::Kind::query: return Role::query();
    case Sheet::Kind::summary: return Role::summary();
    case Sheet::Kind::file: break;
    }
    switch (fileKind(sheet.url())) {
    case FileKind::json: return Role::nested();
    case FileKind::parquet: return Icons::columnar();
    case FileKind::excel: return Icons::fileSheet();
    case FileKind::csv:
    case FileKind::query:
    case FileKind::summary: break;
    }
    return Icons::csv();
}

// The keys of a command of the catalogue, as the palette shows them beside its title.
QString keys(const char16_t *id)
{
    return CommandKeys::text(id);
}

// A table the palette was gathered over, while the model still holds it: a closed one may not be
// deleted yet.
bool held(const QPointer<AppModel> &model, const QPointer<Sheet> &sheet)
{
    // The null tests come first: a QPointer turns null when its object is deleted, and the last
    // test reads through the model. That last test then rejects a sheet that is closed but still
    // alive.
    return model && sheet && model->sheets().contains(sheet.data());
}

// Starts a model or sheet task whose result nobody waits for; its failures land in the sheet's
// error or the model's notice.
template <typename T> void start(QCoro::Task<T> task, QObject *context)
{
    // The callback takes any number of arguments and drops them, so one helper serves tasks that
    // yield a value and tasks that yield none.
    QCoro::connect(std::move(task), context, [](auto &&...) {});
}

// The catalogue of one gathering: the model and the table current at that moment, which the
// actions keep by pointer and check again when they run.
class Gathering {
public:
    // While the agents are on show there counts as no current table, so every entry that needs one
    // is left out even if a sheet is selected behind them.
    Gathering(AppModel &model, const QueryLibrary &library)
        : m_model(&model)
        , m_library(library)
        , m_current(model.showsAgents() ? nullptr : model.current())
    {
    }

    // Runs the sections in the order the palette lists them and moves the list out, so it is good
    // for one call per Gathering. The order matters twice in PaletteModel: it decides which
    // entries an empty query shows before the cap is reached, and it breaks ties between equal
    // scores.
    QList<Item> items()
    {
        tables();
        columns();
        actions();
        recents();
        return std::move(m_items);
    }

private:
    void add(QString verb, QString title, QString detail, const Glyph &symbol,
             std::function<void()> run)
    {
        // The prefix keeps these ids apart from the table, column and recent ones: the verb "open"
        // becomes "action:open". A verb must be unique within one gathering for its id to be so.
        m_items.append({QStringLiteral("action:") + verb, Kind::action, std::move(title),
                        std::move(detail), symbol, std::move(run)});
    }
    // An action on the model; nothing once the model is gone.
    void onModel(QString verb, QString title, QString detail, const Glyph &symbol,
                 std::function<void(AppModel &)> run)
    {
        add(std::move(verb), std::move(title), std::move(detail), symbol,
            [model = m_model, run = std::move(run)] {
                if (model)
                    run(*model);
            });
    }
    // An action on the table current at gathering; nothing once it or the model is gone.
    void onTable(QString verb, QString title, QString detail, const Glyph &symbol,
                 std::function<void(AppModel &, Sheet &)> run)
    {
        // The plain pointer becomes a guarded one here. With no current table the entry would be
        // listed but do nothing, so callers test m_current before they add it.
        add(std::move(verb), std::move(title), std::move(detail), symbol,
            [model = m_model, sheet = QPointer<Sheet>(m_current), run = std::move(run)] {
                if (held(model, sheet))
                    run(*model, *sheet);
            });
    }
    // As onTable, for the tools that change the table: nothing when it can no longer be saved.
    void onSaving(QString verb, QString title, QString detail, const Glyph &symbol,
                  std::function<void(AppModel &, Sheet &)> run)
    {
        onTable(std::move(verb), std::move(title), std::move(detail), symbol,
                [run = std::move(run)](AppModel &model, Sheet &sheet) {
                    // Asked again at the run, since the answer may have changed after the entry
                    // was listed. The sheet itself has already passed held() by then, because this
                    // closure runs inside the one from onTable.
                    if (sheet.savingKind())
                        run(model, sheet);
                });
    }

    void tables();
    void columns();
    void actions();
    void fileActions();
    void findActions();
    void viewActions();
    void editActions();
    void showActions();
    void saveActions();
    void rowActions();
    void columnActions(int column);
    void recents();

    QPointer<AppModel> m_model;
    // Read only while gathering. An entry copies what it needs, such as the sql of a saved query,
    // so no closure refers back to the library.
    const QueryLibrary &m_library;
    // Null when there is no current table. A plain pointer is enough while gathering runs; onTable
    // guards it for later.
    Sheet *m_current;
    QList<Item> m_items;
};

void Gathering::tables()
{
    for (Sheet *sheet : m_model->sheets()) {
        const Relation base = sheet->base();
        // One row has its own wording. Other counts, zero included, are grouped by the user's
        // locale, so 12000 reads as 12,000 in US English.
        const QString detail = base.rowCount == 1
                                   ? PaletteModel::tr("%1 · 1 row").arg(base.name)
                                   : PaletteModel::tr("%1 · %2 rows")
                                         .arg(base.name, QLocale().toString(base.rowCount));
        // The title and row count are those at gathering; only the jump to the table looks at the
        // live sheet, and it does nothing if the sheet was closed meanwhile.
        m_items.append({QStringLiteral("table:") + idText(sheet->id()), Kind::table, sheet->title(),
                        detail, symbolOf(*sheet),
                        [model = m_model, shown = QPointer<Sheet>(sheet)] {
                            if (held(model, shown))
                                model->show(shown);
                        }});
    }
}

void Gathering::columns()
{
    QList<Sheet *> sheets = m_model->sheets();
    const std::optional<QUuid> selection = m_model->selection();
    // Moves the selected sheet to the front and leaves the others in order, so its columns win
    // between equal search scores: A, B, C with B selected become B, A, C. Without a selection no
    // sheet matches and the order stays. The list is a copy, so the model's own order is
    // untouched.
    std::stable_partition(sheets.begin(), sheets.end(),
                          [&](const Sheet *sheet) { return sheet->id() == selection; });
    for (Sheet *sheet : std::as_const(sheets)) {
        // The columns of a summary are not listed, though the summary itself is among the tables.
        if (sheet->kind() == Sheet::Kind::summary)
            continue;
        const QString table = idText(sheet->id());
        for (const ColumnInfo &column : sheet->base().columns) {
            // The table's id is part of the column's id, as two tables may each have a column of
            // the same name. The closure keeps the column's name rather than its index.
            m_items.append(
                {QStringLiteral("column:") + table + u':' + column.name, Kind::column, column.name,
                 PaletteModel::tr("%1 · in %2").arg(column.type.toLower(), sheet->title()),
                 glyph(column),
                 [model = m_model, shown = QPointer<Sheet>(sheet), name = column.name] {
                     if (!held(model, shown))
                         return;
                     // The column may belong to a table other than the current one, so its table
                     // is shown before the column is revealed in it.
                     model->show(shown);
                     shown->reveal(name);
                 }});
        }
    }
}

// Each section adds only the entries that fit the present state, so a palette without a current
// table keeps just those that act on the model. Moving a call here moves its entries in the
// palette.
void Gathering::actions()
{
    fileActions();
    findActions();
    viewActions();
    editActions();
    rowActions();
    showActions();
    saveActions();
    onModel(QStringLiteral("agents"), PaletteModel::tr("AI Agents"), keys(u"action:agents"),
            Role::agent(), [](AppModel &model) { model.setShowsAgents(true); });
    if (m_current)
        onTable(QStringLiteral("close"), PaletteModel::tr("Close This Table"),
                keys(u"action:close"), Icons::close(),
                [](AppModel &model, Sheet &sheet) { start(model.close(&sheet), &model); });
}

void Gathering::fileActions()
{
    onModel(QStringLiteral("open"), PaletteModel::tr("Open a File…"), keys(u"action:open"),
            Icons::plus(), [](AppModel &model) { start(model.chooseFiles(), &model); });
    // This entry and the next share startNewTable; the flag is true for the one that starts from
    // the clipboard.
    onModel(QStringLiteral("new"), PaletteModel::tr("New Table…"), keys(u"action:new"),
            Icons::table(), [](AppModel &model) { model.startNewTable(false); });
    onModel(QStringLiteral("paste-table"), PaletteModel::tr("New Table from Clipboard"),
            keys(u"action:paste-table"), Icons::clipboard(),
            [](AppModel &model) { model.startNewTable(true); });
}

// Filters and queries.
void Gathering::findActions()
{
    Sheet *const c = m_current;
    if (c)
        onTable(QStringLiteral("filter"), PaletteModel::tr("Filter the Rows"),
                keys(u"action:filter"), Icons::filter(),
                [](AppModel &, Sheet &sheet) { sheet.focusFilter(); });
    // Listed only if a filter is set at gathering, whereas the entry for focusing the filter needs
    // just a table.
    if (c && c->isFiltered())
        onTable(QStringLiteral("clear"), PaletteModel::tr("Clear Filters"), keys(u"action:clear"),
                Role::clear(), [](AppModel &, Sheet &sheet) { sheet.clearFiltersAndSearch(); });
    // The title says what the switch would do as of gathering, but the run flips whatever state it
    // then finds. The agents are put away whichever way the editor goes.
    onModel(QStringLiteral("query"),
            m_model->showsEditor() ? PaletteModel::tr("Hide the Query Editor")
                                   : PaletteModel::tr("Write a Query"),
            keys(u"action:query"), Role::query(), [](AppModel &model) {
                model.setShowsAgents(false);
                model.setShowsEditor(!model.showsEditor());
            });
    // Each saved query becomes an entry with its own copy of the sql, so a later edit or removal
    // in the library does not reach a palette already gathered.
    for (const QueryLibrary::Saved &saved : m_library.saved())
        onModel(QStringLiteral("saved:") + idText(saved.id),
                PaletteModel::tr("Run “%1”").arg(saved.name), PaletteModel::tr("Saved query"),
                Icons::bookmark(), [sql = saved.sql](AppModel &model) {
                    model.setShowsAgents(false);
                    model.setShowsEditor(true);
                    // runQuery is given no text of its own, so the sql has to be in the model
                    // before the call.
                    model.setSql(sql);
                    model.runQuery();
                });
}

// The chart, the summary and the inspector.
void Gathering::viewActions()
{
    Sheet *const c = m_current;
    if (c) {
        // As with the editor, the title is fixed at gathering while the run flips the state it
        // finds.
        onTable(QStringLiteral("chart"),
                c->showsChart() ? PaletteModel::tr("Hide the Chart")
                                : PaletteModel::tr("Chart the Rows on Show"),
                QString(), Role::chart(),
                [](AppModel &, Sheet &sheet) { sheet.setShowsChart(!sheet.showsChart()); });
        onTable(QStringLiteral("summary"), PaletteModel::tr("Summarize Columns"), QString(),
                Role::summary(), [](AppModel &model, Sheet &sheet) { model.summarize(&sheet); });
    }
    // Acts on the model rather than on a table, so it is offered without a current table too.
    onModel(QStringLiteral("inspector"),
            m_model->showsInspector() ? PaletteModel::tr("Hide the Inspector")
                                      : PaletteModel::tr("Read One Row in the Inspector"),
            keys(u"action:inspector"), Role::inspector(),
            [](AppModel &model) { model.setShowsInspector(!model.showsInspector()); });
}

// The changes and tools of a table that can be saved.
void Gathering::editActions()
{
    Sheet *const c = m_current;
    // An empty savingKind means the table cannot be saved. This one test governs both groups
    // below, and it also ensures that c is not null where they use it.
    const bool saving = c && c->savingKind();
    if (saving) {
        onTable(QStringLiteral("addRow"), PaletteModel::tr("Add a Row"), keys(u"action:addRow"),
                Role::addRow(),
                [](AppModel &model, Sheet &sheet) { start(sheet.addRow(false), &model); });
        onTable(QStringLiteral("addColumn"), PaletteModel::tr("Add a Column"),
                keys(u"action:addColumn"), Role::addColumn(), [](AppModel &model, Sheet &sheet) {
                    start(sheet.addColumn(std::nullopt), &model);
                });
    }
    // Needs JSON, not a table that can be saved, which is why it stands between the two groups
    // instead of inside one.
    if (c && c->isJSON())
        onTable(QStringLiteral("structure"),
                c->showsStructure() ? PaletteModel::tr("Show the JSON as a Table")
                                    : PaletteModel::tr("Show the JSON Structure"),
                keys(u"action:structure"), Icons::tree(),
                [](AppModel &, Sheet &sheet) { sheet.setShowsStructure(!sheet.showsStructure()); });
    if (saving) {
        onSaving(QStringLiteral("replace"), PaletteModel::tr("Find and Replace in a Column…"),
                 keys(u"action:replace"), Icons::search(), [](AppModel &model, Sheet &sheet) {
                     ReplaceRequest request;
                     request.sheet = &sheet;
                     model.setReplacing(request);
                 });
        onSaving(QStringLiteral("duplicates"), PaletteModel::tr("Remove Duplicates…"), QString(),
                 Icons::copy(), [](AppModel &model, Sheet &sheet) {
                     // No column goes with this tool, whereas columnActions passes one to each of
                     // its own.
                     model.rework(&sheet, Rework::Kind{Rework::Tool::repeats, std::nullopt});
                 });
        const std::optional<int> column = Commands::pickedColumn(*c);
        // There may be no picked column, or an index outside the table's own columns, and
        // columnActions looks it up with at(), which needs a valid one. With 5 columns, 0 to 4
        // pass and 5 does not.
        if (column && *column >= 0 && *column < c->base().columns.size())
            columnActions(*column);
    }
}

// The rows and columns put out of sight back on show, and how the file is read.
void Gathering::showActions()
{
    Sheet *const c = m_current;
    if (c && c->picksRows())
        onTable(QStringLiteral("showAllRows"), PaletteModel::tr("Show All Rows"), QString(),
                Icons::eye(), [](AppModel &, Sheet &sheet) { sheet.showAllRows(); });
    // Listed only if a column is hidden. The run sets an empty list, so columns hidden after the
    // gathering come back as well.
    if (c && !c->hidden().isEmpty())
        onTable(QStringLiteral("showHidden"), PaletteModel::tr("Show Hidden Columns"), QString(),
                Icons::eye(), [](AppModel &, Sheet &sheet) { sheet.setHidden({}); });
    // Only a table saved as delimited text has a delimiter and a header to set; other kinds do not
    // get the entry.
    if (c && c->savingKind() == Sheet::Saving::delimited)
        onTable(QStringLiteral("readOptions"),
                PaletteModel::tr("Reading Options: Delimiter, Header, Encoding"), QString(),
                Role::readingOptions(),
                [](AppModel &model, Sheet &sheet) { model.setSettingOptions(&sheet); });
}

void Gathering::saveActions()
{
    Sheet *const c = m_current;
    // Unsaved changes are enough for any table. An untitled one is also offered Save without
    // changes, provided it holds rows; an untitled table with neither is not.
    if (c && (!c->changes().isEmpty() || (c->isUntitled() && c->holdsRows())))
        onTable(QStringLiteral("save"), PaletteModel::tr("Save"), keys(u"action:save"),
                Icons::save(),
                [](AppModel &model, Sheet &sheet) { start(model.save(&sheet), &model); });
    if (c) {
        onTable(QStringLiteral("export"), PaletteModel::tr("Export as CSV…"),
                keys(u"action:export"), Role::exported(), [](AppModel &model, Sheet &sheet) {
                    start(model.exported(&sheet, Engine::ExportFormat::csv), &model);
                });
        for (Engine::ExportFormat format : Engine::exportFormats) {
            // CSV already has its own entry above, with its keys, and would otherwise be listed
            // twice.
            if (format == Engine::ExportFormat::csv)
                continue;
            onTable(QStringLiteral("export:") + Engine::rawValue(format),
                    PaletteModel::tr("Export as %1…").arg(Engine::title(format)), QString(),
                    Role::exported(), [format](AppModel &model, Sheet &sheet) {
                        start(model.exported(&sheet, format), &model);
                    });
        }
    }
}

// The tools on the one picked column of a table that can be saved.
void Gathering::columnActions(int column)
{
    // The caller has made sure that the index is in range and that the table can be saved. The
    // name serves the titles only; the closures keep the index.
    const QString name = m_current->base().columns.at(column).name;
    // The tidying changes apply to text, so a column without it gets none of these entries; one
    // with it gets an entry for each change.
    if (m_current->holdsText(column))
        for (TextChange change : TextChanges::allCases())
            onTable(QStringLiteral("tidy:") + TextChanges::rawValue(change),
                    PaletteModel::tr("%1 in “%2”").arg(TextChanges::title(change), name), QString(),
                    Icons::letterCase(), [change, column](AppModel &model, Sheet &sheet) {
                        start(sheet.tidy(change, column), &model);
                    });
    // Makes the closure for one tool on this column, so the entries below differ only in the tool.
    // Both values are captured by copy, because the closure runs long after this call has
    // returned.
    const auto rework = [column](Rework::Tool tool) {
        return [tool, column](AppModel &model, Sheet &sheet) {
            model.rework(&sheet, Rework::Kind{tool, column});
        };
    };
    onSaving(QStringLiteral("split"), PaletteModel::tr("Split “%1”…").arg(name), QString(),
             Icons::split(), rework(Rework::Tool::split));
    onSaving(QStringLiteral("join"), PaletteModel::tr("Join “%1” with Other Columns…").arg(name),
             QString(), Icons::merge(), rework(Rework::Tool::join));
    // The caller knows only that there is some way of saving; the date tool is limited to two of
    // them, so the kind itself is read here.
    const std::optional<Sheet::Saving> saving = m_current->savingKind();
    if (saving == Sheet::Saving::delimited || saving == Sheet::Saving::json)
        onSaving(QStringLiteral("dates"),
                 PaletteModel::tr("Change the Date Format in “%1”…").arg(name), QString(),
                 Icons::calendar(), rework(Rework::Tool::dates));
}

// The commands on the selected grid rows, which they read when they run.
void Gathering::rowActions()
{
    Sheet *const c = m_current;
    // This test only decides what is listed. By the time an entry runs, the selection may have
    // changed or become empty.
    if (!c || c->selection().isEmpty())
        return;
    // Duplicating adds rows to the table, so it is offered only where they can be saved. The
    // entries below are listed for other tables as well.
    if (c->savingKind())
        onTable(QStringLiteral("duplicateRows"), PaletteModel::tr("Duplicate the Selected Rows"),
                CommandKeys::text(u"action:duplicateRows"), Icons::copy(),
                [](AppModel &model, Sheet &sheet) {
                    start(sheet.duplicateRows(sheet.selection()), &model);
                });
    for (RowText::Format format : RowText::allCases)
        onTable(QStringLiteral("copyAs:") + RowText::rawValue(format),
                PaletteModel::tr("Copy the Selected Rows as %1").arg(RowText::title(format)),
                QString(), Icons::clipboard(), [format](AppModel &model, Sheet &sheet) {
                    start(model.copyRows(&sheet, format), &model);
                });
    onTable(QStringLiteral("exportRows"), PaletteModel::tr("Export the Selected Rows…"), QString(),
            Role::exported(),
            [](AppModel &model, Sheet &sheet) { start(model.exportRows(&sheet), &model); });
    onTable(QStringLiteral("keepRows"), PaletteModel::tr("Keep Only the Selected Rows"), QString(),
            Icons::filter(), [](AppModel &model, Sheet &sheet) {
                start(sheet.keepOnly(sheet.selection()), &model);
            });
    onTable(QStringLiteral("hideRows"), PaletteModel::tr("Hide the Selected Rows"), QString(),
            Icons::eyeOff(),
            [](AppModel &model, Sheet &sheet) { start(sheet.hide(sheet.selection()), &model); });
}

void Gathering::recents()
{
    // The files already open, which the palette lists as tables. A sheet without a url adds
    // nothing here.
    QSet<QString> open;
    for (const Sheet *sheet : m_model->sheets())
        if (const std::optional<QString> url = sheet->url())
            open.insert(*url);
    for (const QString &path : m_model->recents()) {
        const QFileInfo file(path);
        // Paths are compared as plain text with the urls of the open sheets. A file that has been
        // moved or deleted since is left out.
        if (open.contains(path) || !file.exists())
            continue;
        m_items.append({QStringLiteral("recent:") + path, Kind::recent, file.fileName(),
                        PaletteModel::tr("Open · %1").arg(homeAbbreviated(file.path())),
                        Role::recent(), [model = m_model, path] {
                            if (model)
                                model->open({path});
                        }});
    }
}

} // namespace

QList<PaletteModel::Item> PaletteModel::gather(AppModel &model, const QueryLibrary &library)
{
    // The Gathering is gone once this returns; the entries carry their own copies of its guarded
    // pointers.
    return Gathering(model, library).items();
}
