#include "Window/MenuBar.h"

#include "Engine/TextChange.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Model/AppModel.h"
#include "Model/Settings.h"
#include "Model/UndoManager.h"
#include "Text/RowText.h"
#include "Updates/Updater.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <tuple>

namespace {

// Starts a model task from a menu action; its result is not used.
template <typename T> void start(T task, QObject *context)
{
    QCoro::connect(std::move(task), context, [](auto &&...) {});
}

enum class Pasteboard { cut, copy, paste, del, selectAll };

bool clipboardHoldsText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

// Whether the widget with the focus can do the item now: the grid answers for itself, text
// fields by their selection; any other widget takes none of these items.
bool can(const QWidget *focused, Pasteboard item)
{
    if (const auto *grid = qobject_cast<const GridTableView *>(focused)) {
        switch (item) {
        case Pasteboard::cut: return grid->canCut();
        case Pasteboard::copy: return grid->canCopy();
        case Pasteboard::paste: return grid->canPaste();
        case Pasteboard::del: return grid->canDelete();
        case Pasteboard::selectAll: return grid->grid != nullptr;
        }
    }
    if (const auto *line = qobject_cast<const QLineEdit *>(focused)) {
        const bool shown = line->echoMode() == QLineEdit::Normal;
        switch (item) {
        case Pasteboard::cut: return shown && !line->isReadOnly() && line->hasSelectedText();
        case Pasteboard::copy: return shown && line->hasSelectedText();
        case Pasteboard::paste: return !line->isReadOnly() && clipboardHoldsText();
        case Pasteboard::del: return !line->isReadOnly() && line->hasSelectedText();
        case Pasteboard::selectAll: return !line->text().isEmpty();
        }
    }
    const auto *plain = qobject_cast<const QPlainTextEdit *>(focused);
    const auto *rich = qobject_cast<const QTextEdit *>(focused);
    if (plain || rich) {
        const bool readOnly = plain ? plain->isReadOnly() : rich->isReadOnly();
        const bool selected =
            plain ? plain->textCursor().hasSelection() : rich->textCursor().hasSelection();
        const QTextDocument *document = plain ? plain->document() : rich->document();
        switch (item) {
        case Pasteboard::cut: return !readOnly && selected;
        case Pasteboard::copy: return selected;
        case Pasteboard::paste: return plain ? plain->canPaste() : rich->canPaste();
        case Pasteboard::del: return !readOnly && selected;
        case Pasteboard::selectAll: return !document->isEmpty();
        }
    }
    // Any other view that copies says so through its own canCopy() and copy().
    if (item == Pasteboard::copy && focused &&
        focused->metaObject()->indexOfMethod("canCopy()") >= 0) {
        bool able = false;
        QMetaObject::invokeMethod(const_cast<QWidget *>(focused), "canCopy", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, able));
        return able;
    }
    return false;
}

void perform(QWidget *focused, Pasteboard item)
{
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
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &press);
        QCoreApplication::sendEvent(focused, &release);
        return;
    }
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

MenuBar::MenuBar(AppModel &model, UndoManager &undo, QWidget *parent)
    : QMenuBar(parent)
    , m_model(model)
    , m_undo(undo)
{
    setObjectName(QStringLiteral("menuBar"));
    auto current = [this] { return m_model.current(); };

    QMenu *file = addMenu(tr("&File"));
    add(file, tr("New Table…"), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { m_model.startNewTable(false); });
    add(file, tr("New Table from Clipboard"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
        [this] { m_model.startNewTable(true); });
    add(file, tr("Rename…"), {}, [this, current] {
        if (Sheet *sheet = current())
            m_model.setRenaming(sheet->id());
    });
    add(file, tr("Open…"), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { start(m_model.chooseFiles(), this); });
    QAction *reopen = add(file, tr("Reopen Files at Launch"), {}, [this] {
        m_model.settings().setValue(QStringLiteral("reopenFiles"), !m_model.reopens());
        schedule();
    });
    reopen->setCheckable(true);
    file->addSeparator();
    add(file, tr("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this, current] {
        if (Sheet *sheet = current())
            start(m_model.save(sheet), this);
    });
    add(file, tr("Export as CSV…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
        [this, current] {
            if (Sheet *sheet = current())
                start(m_model.exported(sheet, Engine::ExportFormat::csv), this);
        });
    m_exportAs = file->addMenu(tr("Export As"));
    for (Engine::ExportFormat format : Engine::exportFormats) {
        if (format == Engine::ExportFormat::csv)
            continue;
        m_exportAs->addAction(tr("%1…").arg(Engine::title(format)), this, [this, current, format] {
            if (Sheet *sheet = current())
                start(m_model.exported(sheet, format), this);
        });
    }
    add(file, tr("Close Table"), QKeySequence(Qt::CTRL | Qt::Key_W), [this, current] {
        if (Sheet *sheet = current())
            start(m_model.close(sheet), this);
        else
            Q_EMIT closeWindowAsked();
    });
    file->addSeparator();
    add(file, tr("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
        [this] { Q_EMIT settingsAsked(); });
    file->addSeparator();
    add(file, tr("Quit"), QKeySequence::Quit, [this] { Q_EMIT quitAsked(); });

    QMenu *edit = addMenu(tr("&Edit"));
    m_undoItem = add(edit, tr("Undo"), QKeySequence::Undo, [this] { m_undo.undo(); });
    m_redoItem = add(edit, tr("Redo"), QKeySequence::Redo, [this] { m_undo.redo(); });
    edit->addSeparator();
    // The pasteboard items go to the widget with the focus: a field, or the grid. A text field
    // takes these keys itself before the window's shortcuts, as Qt's fields do.
    const std::tuple<QString, QKeySequence, Pasteboard> pasteboard[] = {
        {tr("Cut"), QKeySequence::Cut, Pasteboard::cut},
        {tr("Copy"), QKeySequence::Copy, Pasteboard::copy},
        {tr("Paste"), QKeySequence::Paste, Pasteboard::paste},
        {tr("Delete"), QKeySequence(), Pasteboard::del},
        {tr("Select All"), QKeySequence::SelectAll, Pasteboard::selectAll}};
    for (const auto &[title, keys, which] : pasteboard) {
        QAction *item = add(edit, title, keys,
                            [which = which] { perform(QApplication::focusWidget(), which); });
        item->setData(int(which));
        m_pasteboard.append(item);
    }
    // They follow the focus and what the clipboard holds.
    connect(edit, &QMenu::aboutToShow, this, &MenuBar::updatePasteboard);
    connect(qApp, &QApplication::focusChanged, this, &MenuBar::schedule);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MenuBar::schedule);
    edit->addSeparator();
    add(edit, tr("Add Row"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), [this, current] {
        if (Sheet *sheet = current())
            start(sheet->addRow(false), this);
    });
    add(edit, tr("Delete Selected Rows"), {}, [this, current] {
        Sheet *sheet = current();
        if (!sheet || sheet->selection().isEmpty())
            return;
        const QList<qint64> rows = sheet->selection();
        QPointer<Sheet> held(sheet);
        GridView::Coordinator::confirmDeleting(rows.size(), QApplication::activeWindow(),
                                               [this, held, rows] {
                                                   if (held)
                                                       start(held->deleteRows(rows), this);
                                               });
    });
    add(edit, tr("Duplicate Selected Rows"), QKeySequence(Qt::CTRL | Qt::Key_D), [this, current] {
        Sheet *sheet = current();
        if (sheet && !sheet->selection().isEmpty())
            start(sheet->duplicateRows(sheet->selection()), this);
    });
    edit->addSeparator();
    m_copyAs = edit->addMenu(tr("Copy Selected Rows As"));
    for (RowText::Format format : RowText::allCases)
        m_copyAs->addAction(RowText::title(format), this, [this, current, format] {
            if (Sheet *sheet = current())
                start(m_model.copyRows(sheet, format), this);
        });
    add(edit, tr("Export Selected Rows…"), {}, [this, current] {
        if (Sheet *sheet = current())
            start(m_model.exportRows(sheet), this);
    });
    edit->addSeparator();
    add(edit, tr("Keep Only Selected Rows"), {}, [this, current] {
        if (Sheet *sheet = current())
            start(sheet->keepOnly(sheet->selection()), this);
    });
    add(edit, tr("Hide Selected Rows"), {}, [this, current] {
        if (Sheet *sheet = current())
            start(sheet->hide(sheet->selection()), this);
    });
    add(edit, tr("Show All Rows"), {}, [current] {
        if (Sheet *sheet = current())
            sheet->showAllRows();
    });
    edit->addSeparator();
    add(edit, tr("Add Column"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), [this, current] {
        if (Sheet *sheet = current())
            start(sheet->addColumn(std::nullopt), this);
    });
    add(edit, tr("Find and Replace…"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F),
        [this, current] {
            Sheet *sheet = current();
            if (!sheet || !sheet->savingKind())
                return;
            ReplaceRequest request;
            request.sheet = sheet;
            m_model.setReplacing(request);
        });
    add(edit, tr("Remove Duplicates…"), {}, [this, current] {
        if (Sheet *sheet = current())
            m_model.rework(sheet, Rework::Kind{Rework::Tool::repeats, std::nullopt});
    });
    m_cleanUp = edit->addMenu(tr("Clean Up Column"));
    add(edit, tr("Show Hidden Columns"), {}, [current] {
        if (Sheet *sheet = current())
            sheet->setHidden({});
    });
    edit->addSeparator();
    add(edit, tr("Reading Options…"), {}, [this, current] {
        if (Sheet *sheet = current())
            m_model.setSettingOptions(sheet);
    });

    QMenu *view = addMenu(tr("&View"));
    m_chart = add(view, tr("Show Chart"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G), [current] {
        if (Sheet *sheet = current())
            sheet->setShowsChart(!sheet->showsChart());
    });
    m_structure = add(view, tr("Show JSON Structure"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J),
                      [current] {
                          if (Sheet *sheet = current())
                              sheet->setShowsStructure(!sheet->showsStructure());
                      });
    view->addSeparator();
    // The command palette's place: its area is still to come.
    add(view, tr("Go to…"), QKeySequence(Qt::CTRL | Qt::Key_K), {});
    view->addSeparator();
    add(view, tr("Search Every Column"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
        [this] { Q_EMIT searchAsked(); });
    add(view, tr("Filter"), QKeySequence(Qt::CTRL | Qt::Key_F), [current] {
        if (Sheet *sheet = current())
            sheet->focusFilter();
    });
    m_filterLine = add(view, tr("Show the Filter"), {},
                       [this] { m_model.setShowsFilters(!m_model.showsFilters()); });
    add(view, tr("Clear Filters"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [current] {
        Sheet *sheet = current();
        if (!sheet)
            return;
        sheet->setFilters({});
        sheet->ensureFilterRow();
        sheet->setFiltersOpen(true);
        sheet->forgetPicked(false);
        sheet->refresh();
    });
    add(view, tr("Summarize Columns"), {}, [this, current] {
        if (Sheet *sheet = current())
            m_model.summarize(sheet);
    });
    add(view, tr("Group Digits in Numbers"), {}, [this] {
        m_model.setGroupsDigits(!m_model.groupsDigits());
    })->setCheckable(true);
    view->addSeparator();
    add(view, tr("Show or Hide Query Editor"), QKeySequence(Qt::CTRL | Qt::Key_E),
        [this] { m_model.setShowsEditor(!m_model.showsEditor()); });
    add(view, tr("Show or Hide Inspector"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I),
        [this] { m_model.setShowsInspector(!m_model.showsInspector()); });
    add(view, tr("AI Agents"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
        [this] { m_model.setShowsAgents(true); });
    add(view, tr("Run Query"), QKeySequence(Qt::CTRL | Qt::Key_Return), [this] {
        m_model.setShowsEditor(true);
        m_model.runQuery();
    });

    QMenu *help = addMenu(tr("&Help"));
    add(help, tr("About Tessary"), {}, [this] { Q_EMIT aboutAsked(); });
    add(help, tr("Check for Updates…"), {}, [] {
        if (Updater::isConfigured())
            Updater::shared().checkForUpdates();
    });

    for (auto signal : {&AppModel::selectionChanged, &AppModel::sheetsChanged,
                        &AppModel::showsFiltersChanged, &AppModel::groupsDigitsChanged})
        connect(&model, signal, this, &MenuBar::schedule);
    connect(&undo, &UndoManager::changed, this, &MenuBar::schedule);
    update();
}

QAction *MenuBar::add(QMenu *menu, const QString &title, const QKeySequence &keys,
                      std::function<void()> action)
{
    QAction *item = menu->addAction(title);
    item->setShortcut(keys);
    if (action)
        connect(item, &QAction::triggered, this, std::move(action));
    else
        item->setEnabled(false);
    m_items.insert(title, item);
    return item;
}

QAction *MenuBar::item(const QString &title) const
{
    if (QAction *found = m_items.value(title))
        return found;
    for (QMenu *menu : {m_exportAs, m_copyAs, m_cleanUp})
        if (menu->title() == title)
            return menu->menuAction();
    return nullptr;
}

void MenuBar::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_scheduled)
            update();
    });
}

void MenuBar::follow(Sheet *sheet)
{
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

void MenuBar::update()
{
    m_scheduled = false;
    Sheet *sheet = m_model.current();
    follow(sheet);
    const bool editable = sheet && sheet->savingKind();
    const bool rows = sheet && !sheet->selection().isEmpty();
    auto enable = [this](const QString &title, bool on) {
        if (QAction *found = m_items.value(title))
            found->setEnabled(on);
    };
    enable(tr("Rename…"), sheet);
    m_exportAs->menuAction()->setEnabled(sheet);
    m_copyAs->menuAction()->setEnabled(rows);
    enable(tr("Export Selected Rows…"), rows);
    enable(tr("Keep Only Selected Rows"), rows);
    enable(tr("Hide Selected Rows"), rows);
    enable(tr("Show All Rows"), sheet && (sheet->keptRows() || sheet->hiddenRows() >= 1));
    enable(tr("Find and Replace…"), editable);
    enable(tr("Duplicate Selected Rows"), editable && rows);
    enable(tr("Add Column"), editable);
    enable(tr("Remove Duplicates…"), editable);
    enable(tr("Show Hidden Columns"), sheet && !sheet->hidden().isEmpty());
    enable(tr("Reading Options…"), sheet && sheet->savingKind() == Sheet::Saving::delimited);
    m_chart->setEnabled(sheet);
    m_chart->setText(sheet && sheet->showsChart() ? tr("Hide Chart") : tr("Show Chart"));
    m_structure->setEnabled(sheet && sheet->isJSON());
    m_structure->setText(sheet && sheet->showsStructure() ? tr("Show as Table")
                                                          : tr("Show JSON Structure"));
    m_filterLine->setText(m_model.showsFilters() ? tr("Hide the Filter") : tr("Show the Filter"));
    m_items.value(tr("Reopen Files at Launch"))->setChecked(m_model.reopens());
    m_items.value(tr("Group Digits in Numbers"))->setChecked(m_model.groupsDigits());
    m_items.value(tr("Check for Updates…"))->setEnabled(Updater::isConfigured());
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

void MenuBar::updatePasteboard()
{
    const QWidget *focused = QApplication::focusWidget();
    for (QAction *item : std::as_const(m_pasteboard))
        item->setEnabled(can(focused, Pasteboard(item->data().toInt())));
}

void MenuBar::updateCleanUp()
{
    m_cleanUp->clear();
    Sheet *sheet = m_model.current();
    std::optional<int> column;
    if (sheet && sheet->savingKind()) {
        const std::optional<Sheet::Cells> cells = sheet->cells();
        if (cells && cells->columns.size() == 1)
            column = cells->columns.first();
    }
    m_cleanUp->menuAction()->setEnabled(column.has_value());
    if (!column)
        return;
    QPointer<Sheet> held(sheet);
    const int at = *column;
    // The text changes need a column of text the sheet can change.
    const bool text = sheet->holdsText(at);
    for (TextChange change : TextChanges::allCases()) {
        QAction *tidy =
            m_cleanUp->addAction(TextChanges::title(change), this, [this, held, at, change] {
                if (!held)
                    return;
                auto tidying = held->tidy(change, at);
                QCoro::connect(std::move(tidying), this, [](std::optional<qint64>) {});
            });
        tidy->setEnabled(text);
    }
    m_cleanUp->addSeparator();
    m_cleanUp->addAction(tr("Split…"), this, [this, held, at] {
        if (held)
            m_model.rework(held, Rework::Kind{Rework::Tool::split, at});
    });
    m_cleanUp->addAction(tr("Join with Others…"), this, [this, held, at] {
        if (held)
            m_model.rework(held, Rework::Kind{Rework::Tool::join, at});
    });
    const std::optional<Sheet::Saving> saving = sheet->savingKind();
    if (saving == Sheet::Saving::delimited || saving == Sheet::Saving::json)
        m_cleanUp->addAction(tr("Change Date Format…"), this, [this, held, at] {
            if (held)
                m_model.rework(held, Rework::Kind{Rework::Tool::dates, at});
        });
}
