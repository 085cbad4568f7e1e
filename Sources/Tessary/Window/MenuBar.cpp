/*
 * Builds the window's menus from the command catalogue and keeps the state of their items in step
 * with the model, the current sheet, the focus and the clipboard. A triggered item goes to a
 * runner in m_runners if its id has one, and otherwise to the command's own run function. Changes
 * reach schedule(), and the pass behind it is reconcile(), which works out item states afresh from
 * the model instead of tracking what changed. The free functions above the class decide what the
 * focused widget can do with a pasteboard item and then do it, choosing by the widget's type.
 */
#include "Window/MenuBar.h"

#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Model/App/AppModel.h"
#include "Model/App/Commands.h"
#include "Model/Sheet/UndoManager.h"
#include "Updates/Updater.h"
#include "Views/CommandKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace {

// Starts a model task from a menu action; its result is not used.
template <typename T> void start(T task, QObject *context)
{
    QCoro::connect(std::move(task), context, [](auto &&...) {});
}

enum class Pasteboard { cut, copy, paste, del, selectAll };

// The Edit menu's pasteboard items, in order.
constexpr std::pair<const char *, Pasteboard> pasteboard[] = {
    {"action:cut", Pasteboard::cut},
    {"action:copy", Pasteboard::copy},
    {"action:paste", Pasteboard::paste},
    {"action:delete", Pasteboard::del},
    {"action:selectAll", Pasteboard::selectAll}};

bool clipboardHoldsText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

// Select All asks only that the view has a grid, so it stays enabled while nothing is selected.
// The other items are the grid's own answers.
bool gridCan(const GridTableView &grid, Pasteboard item)
{
    switch (item) {
    case Pasteboard::cut: return grid.canCut();
    case Pasteboard::copy: return grid.canCopy();
    case Pasteboard::paste: return grid.canPaste();
    case Pasteboard::del: return grid.canDelete();
    case Pasteboard::selectAll: return grid.grid != nullptr;
    }
    return false;
}

bool lineCan(const QLineEdit &line, Pasteboard item)
{
    // A field that masks its text, such as a password field, gives nothing to the clipboard: Cut
    // and Copy are off. Delete and Paste stay possible, since neither reveals the text.
    const bool shown = line.echoMode() == QLineEdit::Normal;
    switch (item) {
    case Pasteboard::cut: return shown && !line.isReadOnly() && line.hasSelectedText();
    case Pasteboard::copy: return shown && line.hasSelectedText();
    case Pasteboard::paste: return !line.isReadOnly() && clipboardHoldsText();
    case Pasteboard::del: return !line.isReadOnly() && line.hasSelectedText();
    case Pasteboard::selectAll: return !line.text().isEmpty();
    }
    return false;
}

// A plain or a rich text field.
template <typename Field> bool textCan(const Field &field, Pasteboard item)
{
    const bool selected = field.textCursor().hasSelection();
    switch (item) {
    case Pasteboard::cut: return !field.isReadOnly() && selected;
    case Pasteboard::copy: return selected;
    // canPaste() is the field's own test, which covers both being read-only and whether the
    // clipboard holds a format it takes.
    case Pasteboard::paste: return field.canPaste();
    case Pasteboard::del: return !field.isReadOnly() && selected;
    case Pasteboard::selectAll: return !field.document()->isEmpty();
    }
    return false;
}

// Any other view that copies says so through its own canCopy() and copy().
bool viewCanCopy(const QWidget *focused)
{
    // The method is looked up by name, so a view takes part only if canCopy() is a slot or
    // Q_INVOKABLE; indexOfMethod gives -1 otherwise. The null test must come first, as no widget
    // may have the focus.
    if (!focused || focused->metaObject()->indexOfMethod("canCopy()") < 0)
        return false;
    bool able = false;
    // invokeMethod takes a non-const object, hence the cast. The direct call fills the result
    // before it returns, and if the call fails the answer stays false.
    QMetaObject::invokeMethod(const_cast<QWidget *>(focused), "canCopy", Qt::DirectConnection,
                              Q_RETURN_ARG(bool, able));
    return able;
}

// Whether the widget with the focus can do the item now: the grid answers for itself, text
// fields by their selection; any other widget takes none of these items.
bool can(const QWidget *focused, Pasteboard item)
{
    // qobject_cast of null gives null, so with no focus each test here falls through and
    // viewCanCopy() answers false.
    if (const auto *grid = qobject_cast<const GridTableView *>(focused))
        return gridCan(*grid, item);
    if (const auto *line = qobject_cast<const QLineEdit *>(focused))
        return lineCan(*line, item);
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focused))
        return textCan(*plain, item);
    if (const auto *rich = qobject_cast<const QTextEdit *>(focused))
        return textCan(*rich, item);
    return item == Pasteboard::copy && viewCanCopy(focused);
}

void perform(QWidget *focused, Pasteboard item)
{
    // Asked again at the moment of the action, because the item's enabled state may date from
    // before the last change of focus or selection. It also stops a null widget here, so the code
    // below can use the pointer freely.
    if (!can(focused, item))
        return;
    if (auto *grid = qobject_cast<GridTableView *>(focused)) {
        switch (item) {
        case Pasteboard::cut: grid->cut(); return;
        case Pasteboard::copy: grid->copy(); return;
        case Pasteboard::paste: grid->paste(); return;
        case Pasteboard::del: grid->deleteSelection(); return;
        case Pasteboard::selectAll: grid->selectAllRows(); return;
        }
    }
    if (item == Pasteboard::del) {
        // The Delete key of the field, which removes the selection through the field's own
        // editing (the SQL editor records it as a step of its own).
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // can() has made sure of a selection, so the key removes that and not the character after
        // the cursor. sendEvent() delivers at once and takes no ownership, which is why both
        // events can live on the stack.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &press);
        QCoreApplication::sendEvent(focused, &release);
        return;
    }
    // The three field classes share these method names but no base class that declares them, so
    // the lambda is generic and is instantiated once for each type. Delete was handled above and
    // is listed only to complete the switch.
    const auto run = [item](auto *field) {
        switch (item) {
        case Pasteboard::cut: field->cut(); return;
        case Pasteboard::copy: field->copy(); return;
        case Pasteboard::paste: field->paste(); return;
        case Pasteboard::selectAll: field->selectAll(); return;
        case Pasteboard::del: return;
        }
    };
    if (auto *line = qobject_cast<QLineEdit *>(focused))
        run(line);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        run(plain);
    else if (auto *rich = qobject_cast<QTextEdit *>(focused))
        run(rich);
    else if (item == Pasteboard::copy)
        QMetaObject::invokeMethod(focused, "copy", Qt::DirectConnection);
}

} // namespace

// The order matters. make() looks up a runner while it creates an item, so the runners must exist
// before the menus; action() finds Undo and Redo only once the Edit menu is filled; and
// reconcile() uses those two items and the submenus without testing for null.
MenuBar::MenuBar(AppModel &model, UndoManager &undo, QWidget *parent)
    : QMenuBar(parent)
    , m_model(model)
    , m_undo(undo)
{
    setObjectName(QStringLiteral("menuBar"));
    makeRunners();
    makeFileMenu();
    makeEditMenu();
    makeViewMenus();
    for (auto signal : {&AppModel::selectionChanged, &AppModel::sheetsChanged,
                        &AppModel::showsFiltersChanged, &AppModel::groupsDigitsChanged})
        connect(&model, signal, this, &MenuBar::schedule);
    connect(&undo, &UndoManager::changed, this, &MenuBar::schedule);
    m_undoItem = action(u"action:undo");
    m_redoItem = action(u"action:redo");
    reconcile();
}

void MenuBar::makeRunners()
{
    // What only the window can do: the undo manager's steps, the focused widget's pasteboard
    // items, its own windows and panels and the updater.
    m_runners = {
        {QStringLiteral("action:close"),
         [this] {
             // With a table on show, Close runs the catalogue's command on it; with none, it asks
             // for the window to close. The runner is needed for that second case, since make()
             // would otherwise connect the command alone.
             if (m_model.current())
                 run(Commands::find(u"action:close"));
             else
                 Q_EMIT closeWindowAsked();
         }},
        {QStringLiteral("action:settings"), [this] { Q_EMIT settingsAsked(); }},
        {QStringLiteral("action:quit"), [this] { Q_EMIT quitAsked(); }},
        {QStringLiteral("action:undo"), [this] { m_undo.undo(); }},
        {QStringLiteral("action:redo"), [this] { m_undo.redo(); }},
        {QStringLiteral("action:search"), [this] { Q_EMIT searchAsked(); }},
        {QStringLiteral("action:goTo"), [this] { Q_EMIT goToAsked(); }},
        {QStringLiteral("action:about"), [this] { Q_EMIT aboutAsked(); }},
        {QStringLiteral("action:updates"),
         [] {
             // Tested here as well as in reconcile(), so the shared updater is not reached when
             // updates are not configured.
             if (Updater::isConfigured())
                 Updater::shared().checkForUpdates();
         }},
    };
    // The pasteboard items go to the widget with the focus: a field, or the grid. A text field
    // takes these keys itself before the window's shortcuts, as Qt's fields do.
    for (const auto &[id, which] : pasteboard)
        m_runners.insert(QString::fromLatin1(id),
                         [which = which] { perform(QApplication::focusWidget(), which); });
}

void MenuBar::makeFileMenu()
{
    QMenu *file = addMenu(tr("&File"));
    add(file, {"action:new", "action:paste-table", "action:rename", "action:open"});
    // The files opened before, newest first, as the desktop's programs list them under File.
    m_recent = file->addMenu(tr("Open Recent"));
    // A QMenu hides the tooltips of its items by default, and here they carry the full path that
    // the short titles leave out.
    m_recent->setToolTipsVisible(true);
    connect(&m_model, &AppModel::recentsChanged, this, &MenuBar::updateRecent);
    updateRecent();
    add(file, {"action:reopenFiles", "|", "action:save", "action:export"});
    m_exportAs = submenu(file, tr("Export As"), Commands::exportIds());
    add(file, {"action:close", "|", "action:settings", "|", "action:quit"});
}

void MenuBar::makeEditMenu()
{
    QMenu *edit = addMenu(tr("&Edit"));
    add(edit, {"action:undo", "action:redo", "|"});
    for (const auto &[id, which] : pasteboard) {
        QAction *item = add(edit, QString::fromLatin1(id));
        // The kind travels with the item as an int, and updatePasteboard() casts it back to ask
        // can() about it.
        item->setData(int(which));
        m_pasteboard.append(item);
    }
    // They follow the focus and what the clipboard holds.
    connect(edit, &QMenu::aboutToShow, this, &MenuBar::updatePasteboard);
    // Shortcuts work without the menu being opened, so the items must also be brought up to date
    // on each change of focus or clipboard, not just when the menu is about to show.
    connect(qApp, &QApplication::focusChanged, this, &MenuBar::schedule);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MenuBar::schedule);
    add(edit, {"|", "action:addRow", "action:deleteRows", "action:duplicateRows", "|"});
    m_copyAs = submenu(edit, tr("Copy Selected Rows As"), Commands::copyAsIds());
    add(edit, {"action:exportRows", "|", "action:keepRows", "action:hideRows", "action:showAllRows",
               "|", "action:addColumn", "action:replace", "action:duplicates"});
    m_cleanUp = edit->addMenu(tr("Clean Up Column"));
    add(edit, {"action:showHidden", "|", "action:readOptions"});
}

void MenuBar::makeViewMenus()
{
    QMenu *view = addMenu(tr("&View"));
    add(view, {"action:chart", "action:structure", "|", "action:goTo", "|", "action:search",
               "action:filter", "action:filterLine", "action:clear", "action:summary",
               "action:groupDigits", "|", "action:query", "action:inspector", "action:agents",
               "action:runQuery"});

    QMenu *help = addMenu(tr("&Help"));
    add(help, {"action:about", "action:updates"});
}

// Compares the object name that make() sets to the command's id. The result is null for an id that
// was not added, so callers that use it directly rely on their id being in one of the menus.
QAction *MenuBar::action(QStringView id) const
{
    for (QAction *item : m_commands)
        if (item->objectName() == id)
            return item;
    return nullptr;
}

// A runner wins over the command's own run function, and an item with neither starts disabled. The
// second connection keeps a reference to the command, so the command must outlive the item; pass
// one from the catalogue, not a temporary copy.
QAction *MenuBar::make(QMenu *menu, const Command &command)
{
    QAction *item = menu->addAction(command.title);
    item->setObjectName(command.id);
    item->setShortcut(CommandKeys::of(command));
    item->setCheckable(command.checkable);
    if (std::function<void()> runner = m_runners.value(command.id))
        connect(item, &QAction::triggered, this, std::move(runner));
    else if (command.run)
        connect(item, &QAction::triggered, this, [this, &command] { run(command); });
    else
        item->setEnabled(false);
    return item;
}

QAction *MenuBar::add(QMenu *menu, const QString &id)
{
    const Command &command = Commands::find(id);
    QAction *item = make(menu, command);
    // The key is the catalogue's title at creation. When reconcile() retitles an item the key
    // stays as it was, so item() still finds it by the first title and not by the one displayed.
    m_items.insert(command.title, item);
    m_commands.append(item);
    return item;
}

void MenuBar::add(QMenu *menu, std::initializer_list<const char *> ids)
{
    for (const char *id : ids) {
        if (qstrcmp(id, "|") == 0)
            menu->addSeparator();
        else
            add(menu, QString::fromLatin1(id));
    }
}

// These items join m_commands, so reconcile() and action() reach them, but not m_items, so item()
// does not find them by title.
QMenu *MenuBar::submenu(QMenu *menu, const QString &title, const QStringList &ids)
{
    QMenu *sub = menu->addMenu(title);
    for (const QString &id : ids)
        m_commands.append(make(sub, Commands::find(id)));
    return sub;
}

void MenuBar::run(const Command &command)
{
    // The pass is scheduled after the command even if it changed nothing that sends one of the
    // followed signals.
    command.run(m_model, m_model.dialogs());
    schedule();
}

QAction *MenuBar::item(const QString &title) const
{
    if (QAction *found = m_items.value(title))
        return found;
    for (QMenu *menu : {m_exportAs, m_copyAs, m_cleanUp, m_recent})
        if (menu->title() == title)
            return menu->menuAction();
    return nullptr;
}

void MenuBar::schedule()
{
    m_settling.schedule();
}

void MenuBar::follow(Sheet *sheet)
{
    // m_followed turns null by itself when its sheet is destroyed. If there is then no current
    // sheet, both sides are null while m_links still holds the old connections, so the second test
    // lets the call go on and clear them. The same sheet again, or null with no links, returns
    // here, which prevents double connections.
    if (sheet == m_followed && (sheet || m_links.isEmpty()))
        return;
    for (const QMetaObject::Connection &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_followed = sheet;
    if (!sheet)
        return;
    for (auto signal :
         {&Sheet::selectionChanged, &Sheet::cellsChanged, &Sheet::hiddenChanged,
          &Sheet::keptRowsChanged, &Sheet::hiddenRowsChanged, &Sheet::showsChartChanged,
          &Sheet::showsStructureChanged, &Sheet::baseChanged, &Sheet::savingChanged})
        m_links.append(connect(sheet, signal, this, &MenuBar::schedule));
}

void MenuBar::reconcile()
{
    m_settling.drop();
    Sheet *sheet = m_model.current();
    follow(sheet);
    // The general rule for each item comes first. The updater, Undo, Redo and pasteboard items are
    // in this list too, and their own conditions further down replace what the loop set, so those
    // steps must stay after it.
    for (QAction *item : std::as_const(m_commands)) {
        const Command &command = Commands::find(item->objectName());
        const bool runs = command.run || m_runners.contains(command.id);
        item->setEnabled(runs && command.isEnabled(m_model));
        if (command.retitled)
            item->setText(command.retitled(m_model));
        // setChecked() emits toggled but not triggered, so bringing the tick in line with the
        // model does not run the command.
        if (command.checked)
            item->setChecked(command.checked(m_model));
    }
    // A submenu can be opened when at least one of its commands is enabled; with none it is greyed
    // as a whole.
    const auto any = [this](const QStringList &ids) {
        return std::any_of(ids.begin(), ids.end(), [this](const QString &id) {
            return Commands::find(id).isEnabled(m_model);
        });
    };
    m_exportAs->menuAction()->setEnabled(any(Commands::exportIds()));
    m_copyAs->menuAction()->setEnabled(any(Commands::copyAsIds()));
    action(u"action:updates")->setEnabled(Updater::isConfigured());
    // While the table is written, a step would wait for the save and then find its change in
    // the file: Undo and Redo come back once the save is done.
    const bool saving = sheet && sheet->saving();
    m_undoItem->setEnabled(m_undo.canUndo() && !saving);
    m_undoItem->setText(m_undo.undoTitle());
    m_redoItem->setEnabled(m_undo.canRedo() && !saving);
    m_redoItem->setText(m_undo.redoTitle());
    updateCleanUp();
    updatePasteboard();
}

void MenuBar::updateRecent()
{
    // Clearing deletes the actions the menu owns and their connections with them, so the list can
    // be rebuilt from nothing each time.
    m_recent->clear();
    const QStringList recents = m_model.recents();
    m_recent->menuAction()->setEnabled(!recents.isEmpty());
    QHash<QString, int> names;
    for (const QString &url : recents)
        ++names[QFileInfo(url).fileName()];
    for (const QString &url : recents) {
        const QFileInfo file(url);
        // Two files of one name are told apart by their folders.
        QString title = file.fileName();
        // For /a/x.csv, /b/x.csv and /b/y.csv the counts are 2 for x.csv and 1 for y.csv, so the
        // titles become "x.csv — a", "x.csv — b" and "y.csv".
        if (names.value(title) > 1)
            title += QStringLiteral(" — ") + file.dir().dirName();
        QAction *item = m_recent->addAction(title);
        item->setToolTip(url);
        connect(item, &QAction::triggered, this, [this, url] { m_model.open({url}); });
    }
    if (recents.isEmpty())
        return;
    m_recent->addSeparator();
    connect(m_recent->addAction(tr("Clear Menu")), &QAction::triggered, this,
            [this] { m_model.clearRecents(); });
}

void MenuBar::updatePasteboard()
{
    const QWidget *focused = QApplication::focusWidget();
    // Only the enabled state is set, so this can run by itself when the Edit menu opens, without a
    // whole reconcile().
    for (QAction *item : std::as_const(m_pasteboard))
        item->setEnabled(can(focused, Pasteboard(item->data().toInt())));
}

// Rebuilds the submenu on each pass. clear() deletes its items, so they are kept out of
// m_commands, which would otherwise hold dangling pointers; their enabled state is therefore set
// here and not in the loop of reconcile().
void MenuBar::updateCleanUp()
{
    m_cleanUp->clear();
    const Sheet *sheet = m_model.current();
    // Needs a current sheet, a value from savingKind() and a picked column, tested in that order
    // so that the sheet is not used when null. If one is lacking, the submenu stays empty and
    // disabled.
    const bool column = sheet && sheet->savingKind() && Commands::pickedColumn(*sheet);
    m_cleanUp->menuAction()->setEnabled(column);
    if (!column)
        return;
    // The text changes need a column of text the sheet can change; the date tool, a file kind
    // that keeps dates as text.
    for (const QString &id : Commands::tidyIds())
        make(m_cleanUp, Commands::find(id))->setEnabled(Commands::find(id).isEnabled(m_model));
    m_cleanUp->addSeparator();
    make(m_cleanUp, Commands::find(u"action:split"));
    make(m_cleanUp, Commands::find(u"action:join"));
    // Unlike the text changes above, which are greyed when they don't apply, this item is left out
    // altogether.
    if (const Command &dates = Commands::find(u"action:dates"); dates.isEnabled(m_model))
        make(m_cleanUp, dates);
}
