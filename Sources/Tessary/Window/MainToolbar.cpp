/*
 * Builds the toolbar's items once and then adapts them to the model. The model's signals go
 * through schedule() to a coalescer, which runs reconcile(); that reads the current sheet and sets
 * each item's visibility, check mark, title and text. In the other direction, most buttons run a
 * command of the catalogue, while the structure picker and the search field write to the model or
 * its current sheet directly. Callers may also run reconcile() themselves, which drops a pending
 * run first.
 */
#include "Window/MainToolbar.h"

#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Model/App/AppModel.h"
#include "Model/App/Commands.h"
#include "Model/Sheet/Sheet.h"
#include "Shell/Reveal.h"
#include "Views/CommandKeys.h"
#include "Window/CompactSearch.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

// The order of the calls is the order of the items on screen. The closing reconcile() touches
// every item, so it has to follow all the calls that make them.
MainToolbar::MainToolbar(AppModel &model, QWidget *parent)
    : QToolBar(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("mainToolbar"));
    setMovable(false);
    setFloatable(false);
    // Titles beside the icons or not, as the platform's style has it.
    setToolButtonStyle(Qt::ToolButtonFollowStyle);
    addStructurePicker();
    m_jsonGap = gap();
    m_filter = button(u"action:filterLine");
    m_gap1 = gap();
    m_query = button(u"action:query");
    m_query->setToolTip(
        tr("Query: write SQL across the open files (%1)").arg(CommandKeys::text(u"action:query")));
    m_summary = button(u"action:summary");
    m_summary->setToolTip(tr("Summary: each column's range, distinct values and empty share"));
    m_chart = button(u"action:chart");
    m_chart->setToolTip(tr("Chart: the rows on show as bars or a line"));
    m_gap2 = gap();
    addExport();
    m_inspector = button(u"action:inspector");
    m_inspector->setToolTip(tr("Inspector: the columns, and the selected row with one value to a "
                               "line (%1, or Space on a row)")
                                .arg(CommandKeys::text(u"action:inspector")));
    m_gap3 = gap();
    // Needs the filter, query, summary, chart, export and inspector actions, so it comes after the
    // last of these is made.
    setIcons();
    addSearch();

    for (auto signal :
         {&AppModel::selectionChanged, &AppModel::sheetsChanged, &AppModel::showsAgentsChanged,
          &AppModel::showsFiltersChanged, &AppModel::structureGraphChanged, &AppModel::changed})
        connect(&model, signal, this, &MainToolbar::schedule);
    reconcile();
}

void MainToolbar::addStructurePicker()
{
    // An action group is exclusive by default: checking one choice unchecks the other two, so
    // reconcile() need only check the right one.
    auto *picker = new QActionGroup(this);
    m_jsonTable = addAction(tr("Table"));
    m_jsonTree = addAction(tr("Tree"));
    m_jsonGraph = addAction(tr("Graph"));
    const QString jsonHelp = tr("The file's records as a table, or the file as it is written: a "
                                "tree of its keys and items, or a graph of cards (%1)")
                                 .arg(CommandKeys::text(u"action:structure"));
    for (QAction *choice : {m_jsonTable, m_jsonTree, m_jsonGraph}) {
        choice->setCheckable(true);
        choice->setToolTip(jsonHelp);
        picker->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, choice] {
            // Looked up at the click, as the current sheet may have changed since the toolbar was
            // made.
            Sheet *sheet = m_model.current();
            // Tree or Graph is a setting of the model, and whether the structure shows at all is
            // the sheet's. Going from Graph to Table leaves the model's setting on Graph and only
            // turns the sheet's structure off.
            if (choice != m_jsonTable)
                m_model.setStructureGraph(choice == m_jsonGraph);
            if (sheet)
                sheet->setShowsStructure(choice != m_jsonTable);
            schedule();
        });
    }
}

void MainToolbar::addExport()
{
    auto *menu = new QMenu(this);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillExport(*menu); });
    //: toolbar menu
    m_export = addAction(tr("Export"));
    m_export->setMenu(menu);
    m_export->setToolTip(tr("Export: the rows on show as CSV, tab-separated, JSON, Parquet or "
                            "Excel (%1 for CSV)")
                             .arg(CommandKeys::text(u"action:export")));
    // The button the toolbar made for the action opens the menu at a plain click, without a
    // separate arrow or a delay.
    if (auto *tool = qobject_cast<QToolButton *>(widgetForAction(m_export)))
        tool->setPopupMode(QToolButton::InstantPopup);
}

void MainToolbar::fillExport(QMenu &menu)
{
    // Emptied first, as this runs at each opening and the items would otherwise pile up.
    menu.clear();
    const auto item = [this, &menu](QStringView id) {
        // The item's handler keeps a reference to the command, so the catalogue's entry has to
        // outlive the menu item.
        const Command &command = Commands::find(id);
        menu.addAction(command.toolbarLabel(), this,
                       [this, &command] { command.run(m_model, m_model.dialogs()); });
    };
    item(u"action:export");
    for (const QString &id : Commands::exportIds())
        item(id);
    Sheet *sheet = m_model.current();
    // Only a sheet with a file gets the reveal item. The handler holds its own copy of the URL and
    // so does not depend on the sheet still being there.
    if (sheet && sheet->url()) {
        menu.addSeparator();
        menu.addAction(Commands::find(u"action:reveal").title, this,
                       [url = *sheet->url()] { Reveal::show(url); });
    }
    item(u"action:copyName");
}

void MainToolbar::setIcons()
{
    for (const auto &[action, glyph] :
         {std::pair{m_filter, &Icons::filter()}, std::pair{m_query, &Role::query()},
          std::pair{m_summary, &Role::summary()}, std::pair{m_chart, &Role::chart()},
          std::pair{m_export, &Role::exported()}, std::pair{m_inspector, &Role::inspector()}})
        action->setIcon(glyph->image(18));
    // The filter switch always shows its title too, so that its count stays in sight.
    if (auto *tool = qobject_cast<QToolButton *>(widgetForAction(m_filter))) {
        // A toolbar passes each change of its button style on to its buttons. Cutting that link
        // for this one keeps the style set below from being overwritten.
        disconnect(this, &QToolBar::toolButtonStyleChanged, tool, nullptr);
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

void MainToolbar::addSearch()
{
    //: placeholder of the table's search field
    m_search = new CompactSearch(
        tr("Search every column"),
        tr("Search every column (%1)").arg(CommandKeys::text(u"action:search")), this);
    // A widget in a toolbar is shown and hidden through the action returned here, so reconcile()
    // works on m_searchItem and not on the field.
    m_searchItem = addWidget(m_search);
    connect(m_search, &CompactSearch::edited, this, [this](const QString &text) {
        if (Sheet *sheet = m_model.current())
            sheet->setSearch(text);
    });
}

QAction *MainToolbar::button(QStringView id)
{
    const Command &command = Commands::find(id);
    QAction *item = addAction(command.toolbarLabel());
    // The command's id serves as the object name, by which the action can be found.
    item->setObjectName(command.id);
    connect(item, &QAction::triggered, this,
            [this, &command] { command.run(m_model, m_model.dialogs()); });
    return item;
}

QAction *MainToolbar::gap()
{
    // The gap's action has no text, which is how items() tells it from a button.
    auto *space = new QWidget(this);
    space->setFixedSize(12, 1);
    return addWidget(space);
}

QString MainToolbar::filterHelp(bool shown, int count)
{
    // With the line on show the text says what hiding does, else what showing does. Hidden with
    // three conditions, it says that 3 conditions hold and names the keys.
    if (shown) {
        if (count == 0)
            return tr("Hide the filter line");
        if (count == 1)
            return tr("Hide the filter line: its condition still holds");
        return tr("Hide the filter line: its %1 conditions still hold").arg(count);
    }
    // The keys of the menu's Filter, which opens the line at its first condition.
    const QString keys = CommandKeys::text(u"action:filter");
    if (count == 0)
        return tr("Show the filter line (%1)").arg(keys);
    if (count == 1)
        return tr("Show the filter line, where a condition holds (%1)").arg(keys);
    return tr("Show the filter line, where %1 conditions hold (%2)").arg(count).arg(keys);
}

void MainToolbar::schedule()
{
    m_settling.schedule();
}

void MainToolbar::reconcile()
{
    // This run covers whatever was scheduled, so the pending one is dropped.
    m_settling.drop();
    // With the agents on show there is no table for the toolbar, even if the model still has a
    // current sheet.
    Sheet *table = m_model.showsAgents() ? nullptr : m_model.current();
    const bool json = table && table->isJSON();
    for (QAction *item : {m_jsonTable, m_jsonTree, m_jsonGraph, m_jsonGap})
        item->setVisible(json);
    if (json) {
        const bool graph = m_model.structureGraph();
        (table->showsStructure() ? (graph ? m_jsonGraph : m_jsonTree) : m_jsonTable)
            ->setChecked(true);
    }
    const bool full = table && !table->showsStructure();
    // Covers no sheet at all and a sheet shown as tree or graph. A JSON file shown as a tree thus
    // keeps the picker and the query button and loses the rest.
    const bool queryOnly = !m_model.showsAgents() && !full;
    for (QAction *item : {m_filter, m_gap1, m_summary, m_chart, m_gap2, m_export, m_inspector,
                          m_gap3, m_searchItem})
        item->setVisible(full);
    m_query->setVisible(full || queryOnly);

    const int count = m_model.current() ? m_model.current()->activeFilters() : 0;
    const bool shown = m_model.showsFilters();
    //: toolbar button while the filter line is hidden: how many conditions hold
    m_filter->setText(shown || count < 1 ? tr("Filter") : tr("Filter · %1").arg(count));
    m_filter->setToolTip(filterHelp(shown, count));
    m_search->setText(m_model.current() ? m_model.current()->search() : QString());
}

QStringList MainToolbar::items() const
{
    QStringList found;
    for (QAction *item : actions()) {
        if (!item->isVisible())
            continue;
        // Tested before the empty text, because the search item has no text either and would be
        // taken for a gap.
        if (item == m_searchItem)
            found.append(QStringLiteral("search"));
        else if (item->text().isEmpty())
            found.append(QStringLiteral("|"));
        else
            found.append(item->text());
    }
    return found;
}
