/*
 * Builds the application's list of commands once and finds them again by id. The group functions
 * hand Command records to an Add callback, and build() runs the groups one after another, so the
 * list's order is the order of those calls. The records hold functions that take the model when
 * they run, so no command keeps a table: the current one is asked for afresh each time. Some
 * records carry no run function and only give an id, a title and perhaps a key. The functions that
 * list ids at the end rebuild the ids of the commands made in loops, so both places must use the
 * same prefixes.
 */
#include "Model/App/Commands.h"

#include "Base/Log.h"
#include "Engine/TextChange.h"
#include "Model/App/AppModel.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Text/RowText.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>

namespace {

// The text is translated at the moment of the call. Titles set while the list is built keep the
// language in force at the first call of Commands::all(), so translators have to be installed
// before that; texts returned by the inGrid and retitled functions are looked up anew each time.
// The optional comment is part of the lookup key, so changing it loses the existing translations.
QString says(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("Commands", text, comment);
}

// Follows the default locale's digit grouping: 12345 reads 12,345 in US English.
QString grouped(qint64 count)
{
    return QLocale().toString(count);
}

// Starts a model or sheet task; its result is not used, and its refusals land in the sheet's
// error or the model's notice.
template <typename T> void start(QCoro::Task<T> task, AppModel &model)
{
    // The model is the context object, so the callback is dropped if the model goes first. The
    // callback takes any arguments or none, which lets one template serve tasks with and without a
    // result.
    QCoro::connect(std::move(task), &model, [](auto &&...) {});
}

// Gives false when the question is declined or the table has gone. The parameters are taken by
// value because they must live in the coroutine across the wait: rows is the selection as it stood
// when the question was put, so the count asked about and the rows deleted agree even if the
// selection changes meanwhile. The dialogs are held by plain pointer and must outlive the call.
QCoro::Task<bool> deleteAsked(Dialogs *dialogs, QPointer<Sheet> sheet, QList<qint64> rows)
{
    auto asking = dialogs->confirmDeleting(rows.size());
    // The sheet is tested after the wait, on the right of the ||, because it may be destroyed
    // while the question is open; a test before the wait would not notice that.
    if (!co_await std::move(asking) || !sheet)
        co_return false;
    auto deleting = sheet->deleteRows(rows);
    co_return co_await std::move(deleting);
}

bool table(const AppModel &model)
{
    return model.current() != nullptr;
}

// savingKind() is an optional, and a table without one counts as unchangeable.
bool editable(const AppModel &model)
{
    const Sheet *sheet = model.current();
    return sheet && sheet->savingKind();
}

bool rows(const AppModel &model)
{
    const Sheet *sheet = model.current();
    return sheet && !sheet->selection().isEmpty();
}

// The picked column of the current table, when the table can be changed.
std::optional<int> picked(const AppModel &model)
{
    // A value returned from here also proves that model.current() is not null; the enabled tests
    // further down rely on this when they use the current table without another check.
    const Sheet *sheet = model.current();
    if (!sheet || !sheet->savingKind())
        return std::nullopt;
    return Commands::pickedColumn(*sheet);
}

// An action on the current table; without one, nothing.
std::function<void(AppModel &, Dialogs &)> onTable(std::function<void(AppModel &, Sheet &)> action)
{
    // The table is looked up when the command runs, not when it is built, so the action gets
    // whichever table is current then. The null test is also why many commands can do without an
    // enabled test.
    return [action = std::move(action)](AppModel &model, Dialogs &) {
        if (Sheet *sheet = model.current())
            action(model, *sheet);
    };
}

// Gives an action that needs only the model the two-argument form that run expects.
std::function<void(AppModel &, Dialogs &)> onModel(std::function<void(AppModel &)> action)
{
    return [action = std::move(action)](AppModel &model, Dialogs &) { action(model); };
}

// A column tool opened on the picked column.
std::function<void(AppModel &, Dialogs &)> rework(Rework::Tool tool)
{
    // The column is asked for at the time of running, since the selection may differ from when the
    // command was enabled. Without a picked column the tool does not open.
    return onTable([tool](AppModel &model, Sheet &sheet) {
        if (const std::optional<int> column = picked(model))
            model.rework(&sheet, Rework::Kind{tool, column});
    });
}

// The groups add their commands in the order the menus and the palette show them.
using Add = std::function<void(Command)>;

void fileCommands(const Add &add)
{
    add({.id = QStringLiteral("action:new"),
         .title = says("New Table…"),
         .shortcut = QStringLiteral("Ctrl+N"),
         .run = onModel([](AppModel &model) { model.startNewTable(false); })});
    add({.id = QStringLiteral("action:paste-table"),
         .title = says("New Table from Clipboard"),
         .shortcut = QStringLiteral("Ctrl+Alt+V"),
         .run = onModel([](AppModel &model) { model.startNewTable(true); })});
    add({.id = QStringLiteral("action:rename"),
         .title = says("Rename…"),
         .enabled = table,
         .run = onTable([](AppModel &model, Sheet &sheet) { model.setRenaming(sheet.id()); })});
    add({.id = QStringLiteral("action:open"),
         .title = says("Open…"),
         .shortcut = QStringLiteral("Ctrl+O"),
         .run = onModel([](AppModel &model) { start(model.chooseFiles(), model); })});
    add({.id = QStringLiteral("action:reopenFiles"),
         .title = says("Reopen Files at Launch"),
         .checkable = true,
         .run = onModel([](AppModel &model) {
             // Writes the opposite of what reopens() gives now, the same getter that sets the
             // check mark.
             model.settings().setValue(QStringLiteral("reopenFiles"), !model.reopens());
         }),
         .checked = [](const AppModel &model) { return model.reopens(); }});
    // There is no enabled test here; without a table, onTable makes the command do nothing.
    add({.id = QStringLiteral("action:save"),
         .title = says("Save"),
         .shortcut = QStringLiteral("Ctrl+S"),
         .run = onTable([](AppModel &model, Sheet &sheet) { start(model.save(&sheet), model); })});
}

void exportCommands(const Add &add)
{
    add({.id = QStringLiteral("action:export"),
         .title = says("Export as CSV…"),
         .shortcut = QStringLiteral("Ctrl+Shift+E"),
         .run = onTable([](AppModel &model, Sheet &sheet) {
             start(model.exported(&sheet, Engine::ExportFormat::csv), model);
         })});
    // One command for each remaining format. The format is captured by value because the loop
    // variable is gone by the time a command runs.
    for (Engine::ExportFormat format : Engine::exportFormats) {
        // CSV has its own command above, with a shortcut and an id without a suffix; without this
        // skip it would appear twice.
        if (format == Engine::ExportFormat::csv)
            continue;
        // exportIds() builds the same string, so the prefix has to change in both places. The
        // short title is for a menu that already says Export As, while the label is a phrase that
        // stands alone.
        add({.id = QStringLiteral("action:export:") + Engine::rawValue(format),
             //: an item of the Export As menu; the value is a format, such as Parquet
             .title = says("%1…").arg(Engine::title(format)),
             //: export menu item, the format is CSV, JSON, Parquet, Excel or Tab-Separated
             .label = says("Export as %1…").arg(Engine::title(format)),
             .enabled = table,
             .run = onTable([format](AppModel &model, Sheet &sheet) {
                 start(model.exported(&sheet, format), model);
             })});
    }
    add({.id = QStringLiteral("action:close"),
         .title = says("Close Table"),
         .shortcut = QStringLiteral("Ctrl+W"),
         .run = onTable([](AppModel &model, Sheet &sheet) { start(model.close(&sheet), model); })});
    // Settings and Quit have no run function in their records, so running either does not go
    // through onModel or onTable.
    add({.id = QStringLiteral("action:settings"),
         .title = says("Settings…"),
         .shortcut = QStringLiteral("Ctrl+,")});
    add({.id = QStringLiteral("action:quit"),
         .title = says("Quit"),
         .standard = StandardKey::quit});
}

void editCommands(const Add &add)
{
    // The editing commands have no run function. Apart from Delete, which has no key at all, they
    // name a standard key instead of spelling out a shortcut.
    add({.id = QStringLiteral("action:undo"),
         .title = says("Undo"),
         .standard = StandardKey::undo});
    add({.id = QStringLiteral("action:redo"),
         .title = says("Redo"),
         .standard = StandardKey::redo});
    add({.id = QStringLiteral("action:cut"), .title = says("Cut"), .standard = StandardKey::cut});
    add({.id = QStringLiteral("action:copy"),
         .title = says("Copy"),
         .standard = StandardKey::copy});
    add({.id = QStringLiteral("action:paste"),
         .title = says("Paste"),
         .standard = StandardKey::paste});
    add({.id = QStringLiteral("action:delete"), .title = says("Delete")});
    add({.id = QStringLiteral("action:selectAll"),
         .title = says("Select All"),
         .standard = StandardKey::selectAll});
}

void rowCommands(const Add &add)
{
    add({.id = QStringLiteral("action:addRow"),
         .title = says("Add Row"),
         .shortcut = QStringLiteral("Ctrl+Shift+N"),
         .run = onTable([](AppModel &model, Sheet &sheet) { start(sheet.addRow(false), model); }),
         .inGrid = [](qint64 count) {
             // Only a count of exactly 1 has a definite row to go below; 0 or 3 gives the plain
             // wording.
             return count == 1 ? says("Add Row Below") : says("Add Row");
         }});
    // It asks first for many rows.
    add({.id = QStringLiteral("action:deleteRows"),
         .title = says("Delete Selected Rows"),
         .enabled = rows,
         .run =
             [](AppModel &model, Dialogs &dialogs) {
                 // This command needs the dialogs, which onTable drops, so it repeats the null
                 // test itself. The selection is tested again so that running it with nothing
                 // selected asks no question.
                 Sheet *sheet = model.current();
                 if (sheet && !sheet->selection().isEmpty())
                     start(deleteAsked(&dialogs, sheet, sheet->selection()), model);
             },
         .inGrid =
             [](qint64 count) {
                 // A count of 0 reads as the singular, like 1. With 1234 the text becomes "Delete
                 // 1,234 Rows" in US English.
                 return count <= 1 ? says("Delete Row")
                                   : says("Delete %1 Rows").arg(grouped(count));
             }});
    // Unlike deleting, this is enabled only when the table can be changed and rows are selected.
    add({.id = QStringLiteral("action:duplicateRows"),
         .title = says("Duplicate Selected Rows"),
         .shortcut = QStringLiteral("Ctrl+D"),
         .enabled = [](const AppModel &model) { return editable(model) && rows(model); },
         .run = onTable([](AppModel &model, Sheet &sheet) {
             // Keeps an empty list from reaching duplicateRows() when the command is run without
             // its enabled test.
             if (!sheet.selection().isEmpty())
                 start(sheet.duplicateRows(sheet.selection()), model);
         }),
         .inGrid =
             [](qint64 count) {
                 return count <= 1 ? says("Duplicate Row")
                                   : says("Duplicate %1 Rows").arg(grouped(count));
             }});
}

void rowCopyCommands(const Add &add)
{
    // One command for each text format, in the order of allCases. copyAsIds() rebuilds these ids,
    // so the prefix must stay the same in both.
    for (RowText::Format format : RowText::allCases)
        add({.id = QStringLiteral("action:copyAs:") + RowText::rawValue(format),
             .title = RowText::title(format),
             .enabled = rows,
             .run = onTable([format](AppModel &model, Sheet &sheet) {
                 start(model.copyRows(&sheet, format), model);
             })});
    add({.id = QStringLiteral("action:exportRows"),
         .title = says("Export Selected Rows…"),
         .enabled = rows,
         .run =
             onTable([](AppModel &model, Sheet &sheet) { start(model.exportRows(&sheet), model); }),
         .inGrid = [](qint64 count) {
             return count <= 1 ? says("Export Row…") : says("Export %1 Rows…").arg(grouped(count));
         }});
}

void rowShowingCommands(const Add &add)
{
    add({.id = QStringLiteral("action:keepRows"),
         .title = says("Keep Only Selected Rows"),
         .enabled = rows,
         .run = onTable([](AppModel &model, Sheet &sheet) {
             start(sheet.keepOnly(sheet.selection()), model);
         }),
         .inGrid = [](qint64 count) {
             // The count only chooses between singular and plural here; the number itself is not
             // shown.
             return count <= 1 ? says("Keep Only This Row") : says("Keep Only These Rows");
         }});
    add({.id = QStringLiteral("action:hideRows"),
         .title = says("Hide Selected Rows"),
         .enabled = rows,
         .run = onTable(
             [](AppModel &model, Sheet &sheet) { start(sheet.hide(sheet.selection()), model); }),
         .inGrid = [](qint64 count) {
             return count <= 1 ? says("Hide This Row") : says("Hide These Rows");
         }});
    add({.id = QStringLiteral("action:showAllRows"),
         .title = says("Show All Rows"),
         .enabled =
             [](const AppModel &model) {
                 const Sheet *sheet = model.current();
                 // Either state is enough: a table with kept rows but 0 hidden ones still enables
                 // the command, and so does a single hidden row with nothing kept.
                 return sheet && (sheet->keptRows() || sheet->hiddenRows() >= 1);
             },
         .run = onTable([](AppModel &, Sheet &sheet) { sheet.showAllRows(); })});
}

void columnCommands(const Add &add)
{
    add({.id = QStringLiteral("action:addColumn"),
         .title = says("Add Column"),
         .shortcut = QStringLiteral("Ctrl+Alt+N"),
         .enabled = editable,
         .run = onTable(
             [](AppModel &model, Sheet &sheet) { start(sheet.addColumn(std::nullopt), model); }),
         .inGrid = [](qint64) { return says("Add Column After"); }});
    add({.id = QStringLiteral("action:replace"),
         .title = says("Find and Replace…"),
         .shortcut = QStringLiteral("Ctrl+Alt+Shift+F"),
         .enabled = editable,
         .run = onTable([](AppModel &model, Sheet &sheet) {
             // Repeats the enabled test, so that a run that bypasses it does not open the
             // replacing request for an unchangeable table.
             if (!sheet.savingKind())
                 return;
             // Only the sheet is filled in; the other members of the request keep their defaults.
             ReplaceRequest request;
             request.sheet = &sheet;
             model.setReplacing(request);
         })});
    add({.id = QStringLiteral("action:duplicates"),
         .title = says("Remove Duplicates…"),
         .enabled = editable,
         .run = onTable([](AppModel &model, Sheet &sheet) {
             // The tool is opened with no column, so this command needs a changeable table but no
             // picked column, unlike Split and Join.
             model.rework(&sheet, Rework::Kind{Rework::Tool::repeats, std::nullopt});
         })});
    // One command for each text change; tidyIds() must build the same ids.
    for (TextChange change : TextChanges::allCases())
        add({.id = QStringLiteral("action:tidy:") + TextChanges::rawValue(change),
             .title = TextChanges::title(change),
             .enabled =
                 [](const AppModel &model) {
                     // The order matters: a picked column guarantees a current table, and the &&
                     // stops before model.current() is used when there is none.
                     const std::optional<int> column = picked(model);
                     return column && model.current()->holdsText(*column);
                 },
             .run = onTable([change](AppModel &model, Sheet &sheet) {
                 // Asks again for the column, because the selection can move between enabling and
                 // running.
                 if (const std::optional<int> column = picked(model))
                     start(sheet.tidy(change, *column), model);
             })});
}

// Enabling and running both go through picked(), so Split and Join are enabled just when running
// them would open the tool. Changing the test in one place only would break that match.
void columnToolCommands(const Add &add)
{
    add({.id = QStringLiteral("action:split"),
         .title = says("Split…", "Splits a column's values into several columns"),
         .enabled = [](const AppModel &model) { return picked(model).has_value(); },
         .run = rework(Rework::Tool::split)});
    add({.id = QStringLiteral("action:join"),
         .title = says("Join with Others…", "Joins a column with other columns into one"),
         .enabled = [](const AppModel &model) { return picked(model).has_value(); },
         .run = rework(Rework::Tool::join)});
    add({.id = QStringLiteral("action:dates"),
         .title = says("Change Date Format…"),
         .enabled =
             [](const AppModel &model) {
                 // Returning early here is what allows model.current() to be used below without a
                 // null test.
                 if (!picked(model))
                     return false;
                 // An absent optional equals neither value, so only the delimited and JSON kinds
                 // enable the command; any other changeable kind does not.
                 const std::optional<Sheet::Saving> saving = model.current()->savingKind();
                 return saving == Sheet::Saving::delimited || saving == Sheet::Saving::json;
             },
         .run = rework(Rework::Tool::dates)});
}

void shownColumnCommands(const Add &add)
{
    add({.id = QStringLiteral("action:showHidden"),
         .title = says("Show Hidden Columns"),
         .enabled =
             [](const AppModel &model) {
                 const Sheet *sheet = model.current();
                 return sheet && !sheet->hidden().isEmpty();
             },
         .run = onTable([](AppModel &, Sheet &sheet) { sheet.setHidden({}); }),
         .inGrid =
             [](qint64 count) {
                 // The singular is for exactly 1. Other counts show the number, ungrouped: 3 gives
                 // "Show 3 Hidden Columns".
                 return count == 1 ? says("Show the Hidden Column")
                                   : says("Show %1 Hidden Columns").arg(count);
             }});
    add({.id = QStringLiteral("action:readOptions"),
         .title = says("Reading Options…"),
         .enabled =
             [](const AppModel &model) {
                 const Sheet *sheet = model.current();
                 // Comparing the optional directly covers a table without a saving kind, which
                 // never equals delimited.
                 return sheet && sheet->savingKind() == Sheet::Saving::delimited;
             },
         .run = onTable([](AppModel &model, Sheet &sheet) { model.setSettingOptions(&sheet); })});
}

void viewCommands(const Add &add)
{
    add({.id = QStringLiteral("action:chart"),
         .title = says("Show Chart"),
         .shortcut = QStringLiteral("Ctrl+Alt+G"),
         //: toolbar button
         .label = says("Chart"),
         .enabled = table,
         .run = onTable([](AppModel &, Sheet &sheet) { sheet.setShowsChart(!sheet.showsChart()); }),
         .retitled = [](const AppModel &model) {
             // The && binds before the ?:, so having no table falls to "Show Chart" just as a
             // closed chart does. The wording always names what running the command would do next.
             const Sheet *sheet = model.current();
             return sheet && sheet->showsChart() ? says("Hide Chart") : says("Show Chart");
         }});
    add({.id = QStringLiteral("action:structure"),
         .title = says("Show JSON Structure"),
         .shortcut = QStringLiteral("Ctrl+Alt+J"),
         .enabled =
             [](const AppModel &model) {
                 const Sheet *sheet = model.current();
                 return sheet && sheet->isJSON();
             },
         .run = onTable(
             [](AppModel &, Sheet &sheet) { sheet.setShowsStructure(!sheet.showsStructure()); }),
         .retitled =
             [](const AppModel &model) {
                 // The same pattern as the chart's: no table, or one not showing its structure,
                 // gives the Show wording.
                 const Sheet *sheet = model.current();
                 return sheet && sheet->showsStructure() ? says("Show as Table")
                                                         : says("Show JSON Structure");
             }});
    // The window opens the command palette, or closes it when open.
    add({.id = QStringLiteral("action:goTo"),
         .title = says("Go to…"),
         .shortcut = QStringLiteral("Ctrl+K")});
    add({.id = QStringLiteral("action:search"),
         .title = says("Search Every Column"),
         .shortcut = QStringLiteral("Ctrl+Alt+F")});
}

void filterCommands(const Add &add)
{
    add({.id = QStringLiteral("action:filter"),
         .title = says("Filter"),
         .shortcut = QStringLiteral("Ctrl+F"),
         .run = onTable([](AppModel &, Sheet &sheet) { sheet.focusFilter(); })});
    add({.id = QStringLiteral("action:filterLine"),
         .title = says("Show the Filter"),
         //: filters the rows: toolbar button and shortcut hint
         .label = says("Filter"),
         .run = onModel([](AppModel &model) { model.setShowsFilters(!model.showsFilters()); }),
         .retitled = [](const AppModel &model) {
             return model.showsFilters() ? says("Hide the Filter") : says("Show the Filter");
         }});
    // Clearing also forgets kept and hidden rows, and leaves the line open with one empty row.
    add({.id = QStringLiteral("action:clear"),
         .title = says("Clear Filters"),
         .shortcut = QStringLiteral("Ctrl+Shift+F"),
         .run = onTable([](AppModel &, Sheet &sheet) {
             // The filters are emptied before ensureFilterRow(), so that it starts from an empty
             // list and not from the old rows. refresh() stands last, after both the filters and
             // the picked rows have changed, so that one refresh covers both.
             sheet.setFilters({});
             sheet.ensureFilterRow();
             sheet.setFiltersOpen(true);
             sheet.forgetPicked(false);
             sheet.refresh();
         })});
    add({.id = QStringLiteral("action:summary"),
         .title = says("Summarize Columns"),
         //: a table of each column's figures: toolbar button and status line
         .label = says("Summary"),
         .run = onTable([](AppModel &model, Sheet &sheet) { model.summarize(&sheet); })});
    add({.id = QStringLiteral("action:groupDigits"),
         .title = says("Group Digits in Numbers"),
         .checkable = true,
         .run = onModel([](AppModel &model) { model.setGroupsDigits(!model.groupsDigits()); }),
         .checked = [](const AppModel &model) { return model.groupsDigits(); }});
}

void paneCommands(const Add &add)
{
    // The title names both directions, so this command and the inspector's need no retitled
    // function although they switch back and forth.
    add({.id = QStringLiteral("action:query"),
         .title = says("Show or Hide Query Editor"),
         .shortcut = QStringLiteral("Ctrl+E"),
         //: a SQL query
         .label = says("Query"),
         .run = onModel([](AppModel &model) { model.setShowsEditor(!model.showsEditor()); })});
    add({.id = QStringLiteral("action:inspector"),
         .title = says("Show or Hide Inspector"),
         .shortcut = QStringLiteral("Ctrl+Alt+I"),
         //: toolbar button
         .label = says("Inspector"),
         .run =
             onModel([](AppModel &model) { model.setShowsInspector(!model.showsInspector()); })});
    // Sets the state to shown and does not flip it, so running the command again does not close
    // it.
    add({.id = QStringLiteral("action:agents"),
         .title = says("AI Agents"),
         .shortcut = QStringLiteral("Ctrl+Shift+A"),
         .run = onModel([](AppModel &model) { model.setShowsAgents(true); })});
    add({.id = QStringLiteral("action:runQuery"),
         .title = says("Run Query"),
         .shortcut = QStringLiteral("Ctrl+Return"),
         .run = onModel([](AppModel &model) {
             // Sets the editor to shown, not to the opposite, so a query run while the editor is
             // open does not hide it.
             model.setShowsEditor(true);
             model.runQuery();
         })});
}

void helpCommands(const Add &add)
{
    add({.id = QStringLiteral("action:about"), .title = says("About Tessary")});
    // The About page's button; the welcome's window is the window's to open.
    add({.id = QStringLiteral("action:welcome"),
         .title = says("Show the Welcome Again"),
         .run = onModel([](AppModel &model) { Q_EMIT model.welcomeAsked(); })});
    add({.id = QStringLiteral("action:updates"), .title = says("Check for Updates…")});

    // The toolbar's export menu adds these two.
    add({.id = QStringLiteral("action:reveal"), .title = says("Show in File Manager")});
    add({.id = QStringLiteral("action:copyName"),
         .title = says("Copy Table Name"),
         .run = [](AppModel &model, Dialogs &dialogs) {
             // The clipboard is reached through the dialogs, so this run function is written out
             // without onTable and makes its own null test. With no table the clipboard is left
             // alone.
             if (const Sheet *sheet = model.current())
                 dialogs.setClipboardText(sheet->base().name);
         }});
}

// The order of the calls is the order of the commands. The callback refers to the local list, so a
// group must use it at once and not store it.
QList<Command> build()
{
    QList<Command> list;
    const Add add = [&list](Command command) { list.append(std::move(command)); };
    fileCommands(add);
    exportCommands(add);
    editCommands(add);
    rowCommands(add);
    rowCopyCommands(add);
    rowShowingCommands(add);
    columnCommands(add);
    columnToolCommands(add);
    shownColumnCommands(add);
    viewCommands(add);
    filterCommands(add);
    paneCommands(add);
    helpCommands(add);
    return list;
}

} // namespace

const QList<Command> &Commands::all()
{
    // Built on the first call and kept until the program ends, so references to its commands stay
    // valid. No group function may call all() or find() while building, as that would enter this
    // initialization a second time.
    static const QList<Command> list = build();
    return list;
}

// An unknown id fails the check and gives a reference to an empty command, so the caller has a
// valid object either way.
const Command &Commands::find(QStringView id)
{
    // Maps each id to its position in the list instead of holding copies, which works because the
    // list does not change once built. Ids must be unique: for a repeated one, the later position
    // would replace the earlier.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> made;
        for (qsizetype at = 0; at < all().size(); ++at)
            made.insert(all().at(at).id, at);
        return made;
    }();
    static const Command inert;
    // Positions start at 0, so -1 can stand for an id that is not in the index.
    const qsizetype at = index.value(id.toString(), -1);
    TESSARY_CHECK(at >= 0, return inert);
    return all().at(at);
}

// Leaves out CSV, as exportCommands() does, because no command exists with that suffix; listing it
// would make find() fail its check.
QStringList Commands::exportIds()
{
    QStringList ids;
    for (Engine::ExportFormat format : Engine::exportFormats)
        if (format != Engine::ExportFormat::csv)
            ids.append(QStringLiteral("action:export:") + Engine::rawValue(format));
    return ids;
}

// Follows the same list of formats as rowCopyCommands(), so each id here has its command.
QStringList Commands::copyAsIds()
{
    QStringList ids;
    for (RowText::Format format : RowText::allCases)
        ids.append(QStringLiteral("action:copyAs:") + RowText::rawValue(format));
    return ids;
}

// Must match the ids made in columnCommands(), where the same changes are walked in the same
// order.
QStringList Commands::tidyIds()
{
    QStringList ids;
    for (TextChange change : TextChanges::allCases())
        ids.append(QStringLiteral("action:tidy:") + TextChanges::rawValue(change));
    return ids;
}

// Looks only at the width of the selected cells, not at how many rows they span: columns {4} give
// 4, while {4, 5} or no cells give nothing. Whether the table can be changed is not tested here;
// picked() adds that.
std::optional<int> Commands::pickedColumn(const Sheet &sheet)
{
    const std::optional<Sheet::Cells> cells = sheet.cells();
    if (cells && cells->columns.size() == 1)
        return cells->columns.first();
    return std::nullopt;
}
