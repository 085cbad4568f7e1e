/*
 * Lists the columns of one sheet, with the inspected row's value or an insight card under a
 * column's line. Changes of the sheet are scheduled, while typing in the search field runs
 * reconcile at once, and reconcile reads the whole state from the sheet again instead of relying
 * on what a signal said. Lines are kept by position between passes, values are rebuilt each time,
 * and a card lives on while its column is the open one. Clicks and menu items change the sheet
 * alone, and the list then follows from the sheet's signals.
 */
#include "Window/RowPanel.h"

#include "Charts/InsightView.h"
#include "Grid/GridCoordinator.h"
#include "Look/ValueView.h"
#include "Text/ValueDisplay.h"
#include "Views/ElidedLabel.h"
#include "Window/ColumnLine.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

RowInspector::RowInspector(Sheet *sheet, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("rowInspector"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addLayout(makeHeading());
    stack->addWidget(makeSearch());
    // Connected only after makeSearch, which creates the field.
    connect(m_find, &QLineEdit::textChanged, this, &RowInspector::reconcile);
    stack->addWidget(makeList(), 1);

    // These cover what a pass reads from the sheet. State newly shown in the list needs its signal
    // added here, or the list goes stale.
    for (auto signal :
         {&Sheet::baseChanged, &Sheet::shownChanged, &Sheet::titleChanged, &Sheet::inspectedChanged,
          &Sheet::labelsChanged, &Sheet::hiddenChanged, &Sheet::insightColumnChanged})
        connect(sheet, signal, this, &RowInspector::schedule);
    // Needs the finished list, because new lines take their parent from m_none.
    reconcile();
}

QHBoxLayout *RowInspector::makeHeading()
{
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(14, 14, 14, 10);
    // A long title shortens in the middle: the column's width is the grid's to give.
    m_title = new ElidedLabel(QString(), this);
    QFont bold = m_title->font();
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    m_count = new QLabel(this);
    m_count->setForegroundRole(QPalette::PlaceholderText);
    heading->addWidget(m_title);
    heading->addStretch(1);
    heading->addWidget(m_count);
    return heading;
}

QWidget *RowInspector::makeSearch()
{
    m_search = new QWidget(this);
    auto *search = new QHBoxLayout(m_search);
    search->setContentsMargins(14, 0, 14, 10);
    m_find = new QLineEdit(m_search);
    m_find->setPlaceholderText(tr("Find a column"));
    m_find->setClearButtonEnabled(true);
    search->addWidget(m_find);
    return m_search;
}

QWidget *RowInspector::makeList()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lines cut their texts to the column's width; the list only scrolls down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 6, 0, 6);
    m_list->setSpacing(0);
    m_none = new QLabel(tr("No column is named that."), content);
    m_none->setContentsMargins(14, 14, 14, 14);
    m_help = new QLabel(tr("Click a column to see what it holds. Select a row to read its values "
                           "here, one to a line; Space opens this panel on the selected row."),
                        content);
    m_help->setWordWrap(true);
    m_help->setContentsMargins(14, 10, 14, 0);
    m_help->setForegroundRole(QPalette::PlaceholderText);
    // Both notes start at the top, but reconcile inserts the lines from index 0 on, which pushes
    // them below the last column. The stretch keeps a short list at the top.
    m_list->addWidget(m_none);
    m_list->addWidget(m_help);
    m_list->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Reads for example "Row 12 of 340" with a row inspected, or the sheet's title followed by "5
// columns".
QString RowInspector::heading() const
{
    return m_title->text() + u' ' + m_count->text();
}

QList<int> RowInspector::shownColumns() const
{
    QList<int> offsets;
    // isVisibleTo leaves the panel's own state aside, so the lines matching the search are found
    // even while the panel isn't on screen.
    for (int at = 0; at < m_entries.size(); ++at)
        if (m_entries.at(at).line->isVisibleTo(const_cast<RowInspector *>(this)))
            offsets.append(at);
    return offsets;
}

void RowInspector::schedule()
{
    m_settling.schedule();
}

void RowInspector::settle()
{
    reconcile();
}

// Brings the list in line with the sheet in one pass. If the sheet is gone, the panel keeps what
// it last showed.
void RowInspector::reconcile()
{
    m_settling.drop();
    if (!m_sheet)
        return;
    Sheet &sheet = *m_sheet;
    const QList<ColumnInfo> columns = sheet.base().columns;
    const std::optional<Sheet::Inspected> inspected = sheet.inspected();
    showHeading(sheet, inspected);
    m_search->setVisible(columns.size() >= searchFrom);
    // Must come before the loop, which expects one entry for each column.
    keepEntries(columns);
    const QString find = m_find->text().trimmed();
    // The next free index in the layout, handed through placeEntry. With two columns and a row
    // inspected, the lines land at 0 and 2 and their values at 1 and 3.
    int at = 0;
    bool any = false;
    for (int offset = 0; offset < columns.size(); ++offset) {
        const bool matches =
            find.isEmpty() || columns.at(offset).name.contains(find, Qt::CaseInsensitive);
        any = any || matches;
        at = placeEntry(sheet, offset, matches, inspected, at);
    }
    // A sheet without columns doesn't get this note, as no search caused its empty list.
    m_none->setVisible(!any && !columns.isEmpty());
    // Looks at the untrimmed text, so a single space hides the help although it filters nothing.
    m_help->setVisible(!inspected && m_find->text().isEmpty());
}

void RowInspector::showHeading(const Sheet &sheet, const std::optional<Sheet::Inspected> &inspected)
{
    const QLocale locale;
    if (inspected) {
        //: Inspector heading: the selected row's number
        m_title->setText(tr("Row %1").arg(locale.toString(inspected->number)));
        //: Inspector heading, after “Row 12”: of how many rows
        m_count->setText(tr("of %1").arg(locale.toString(sheet.shown().rowCount)));
    } else {
        m_title->setText(sheet.title());
        const int count = int(sheet.base().columns.size());
        // Without a loaded translation %n has no plural forms, so one column would read "1
        // columns"; it gets its own text.
        m_count->setText(count == 1 ? tr("1 column") : tr("%n columns", nullptr, count));
    }
}

// Going from 5 columns to 3 drops the last two entries, whichever columns were deleted. The
// remaining lines are given their new columns in placeEntry.
void RowInspector::keepEntries(const QList<ColumnInfo> &columns)
{
    // Entries stay by position; only the ones past the new column count go.
    while (m_entries.size() > columns.size()) {
        const Entry gone = m_entries.takeLast();
        for (QWidget *widget : {static_cast<QWidget *>(gone.line), gone.value, gone.rule,
                                static_cast<QWidget *>(gone.insight)})
            if (widget) {
                // Hidden now: a question's own event loop would keep it drawn until it ends.
                widget->hide();
                // Deletion waits for the event loop, since this may run while one of these widgets
                // is still handling an event.
                widget->deleteLater();
            }
    }
    QWidget *content = m_none->parentWidget();
    while (m_entries.size() < columns.size()) {
        const int offset = int(m_entries.size());
        Entry entry;
        entry.line = new ColumnLine(columns.at(offset), content);
        // Both handlers capture the position and not the name, so they stay right when a kept line
        // is handed another column.
        connect(entry.line, &ColumnLine::shown, this, [this, offset] { showColumn(offset); });
        connect(entry.line, &ColumnLine::menuAsked, this,
                [this, offset](QPoint at) { menu(offset)->popup(at); });
        m_entries.append(entry);
    }
}

// Places a column's line, then its value, then its card, and returns the index after them. A line
// that doesn't match the search is hidden but still takes an index.
int RowInspector::placeEntry(Sheet &sheet, int offset, bool matches,
                             const std::optional<Sheet::Inspected> &inspected, int at)
{
    const ColumnInfo column = sheet.base().columns.at(offset);
    const Engine::Labels labels = sheet.labels();
    Entry &entry = m_entries[offset];
    // The number of labels appears only in the column view; with a row inspected it stays empty.
    std::optional<qint64> count;
    if (!inspected && labels.contains(column.name))
        count = labels.value(column.name).size();
    const bool open = sheet.insightColumn() == column.name;
    entry.line->set(column, count, sheet.hidden().contains(column.name), open);
    entry.line->setVisible(matches);
    // Inserting a widget the layout already holds moves it, so kept lines fall into order without
    // the layout being emptied first.
    m_list->insertWidget(at++, entry.line);
    // The value depends on the row, the column and the labels, so it is made anew in every pass.
    // The old one stays in the layout until it is deleted, and hiding it means it takes no room
    // meanwhile.
    if (entry.value) {
        entry.value->hide();
        entry.value->deleteLater();
        entry.value = nullptr;
    }
    if (inspected && matches) {
        entry.value = makeValue(column, labels, offset, *inspected);
        m_list->insertWidget(at++, entry.value);
        // A child added to a parent that is already visible stays hidden until it is shown.
        entry.value->show();
    }
    if (entry.insight && !open) {
        entry.insight->hide();
        entry.insight->deleteLater();
        entry.insight = nullptr;
    }
    if (open && matches) {
        // The insight card, under its line; a card kept open follows its column.
        if (!entry.insight) {
            entry.insight = new InsightView(sheet, column, m_none->parentWidget());
            entry.insight->show();
        }
        entry.insight->setColumn(column);
        m_list->insertWidget(at++, entry.insight);
    }
    entry.line->show();
    entry.line->setVisible(matches);
    return at;
}

QWidget *RowInspector::makeValue(const ColumnInfo &column, const Engine::Labels &labels, int offset,
                                 const Sheet::Inspected &inspected)
{
    // The inspected row may hold fewer values than there are columns: with 3 values, offset 3
    // gives an empty cell instead of reading past the end.
    const Cell value = offset < inspected.values.size() ? inspected.values.at(offset) : Cell();
    const QHash<QString, int> map = labels.value(column.name);
    // A null map says the column has no labels, which an empty map from the lookup above couldn't
    // tell apart from a label set with nothing in it.
    const ValueDisplay display =
        ValueDisplay::of(value, column, labels.contains(column.name) ? &map : nullptr);
    // The holder gives the value its inset and leaves the entry a single widget to show, hide and
    // delete.
    auto *holder = new QWidget(m_none->parentWidget());
    auto *inset = new QHBoxLayout(holder);
    inset->setContentsMargins(45, 0, 14, 9);
    inset->addWidget(new ValueView(display, value, holder), 1);
    return holder;
}

// Gives null for an offset outside the list, negative ones included.
ColumnLine *RowInspector::line(int offset) const
{
    return offset >= 0 && offset < m_entries.size() ? m_entries.at(offset).line : nullptr;
}

// A second click on the open column closes its insight. The column is revealed either way.
void RowInspector::showColumn(int offset)
{
    // The click may come from a line whose column has gone since the last pass.
    if (!m_sheet || offset >= m_sheet->base().columns.size())
        return;
    const QString name = m_sheet->base().columns.at(offset).name;
    m_sheet->setInsightColumn(m_sheet->insightColumn() == name ? std::nullopt
                                                               : std::optional(name));
    m_sheet->reveal(name);
}

// The result is never null: for a column that no longer exists it is an empty menu. It deletes
// itself on closing, so callers mustn't keep it.
QMenu *RowInspector::menu(int offset)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_sheet || offset >= m_sheet->base().columns.size())
        return menu;
    addShowingItems(*menu, offset);
    // A sheet without a saving kind is offered only the showing items, not the ones that change
    // its data.
    if (!m_sheet->savingKind())
        return menu;
    menu->addSeparator();
    addChangingItems(*menu, offset);
    return menu;
}

void RowInspector::addShowingItems(QMenu &menu, int offset)
{
    // The menu can stay open after the sheet is gone, so the actions hold a guarded pointer and
    // check it when chosen.
    QPointer<Sheet> sheet(m_sheet);
    const QList<ColumnInfo> columns = sheet->base().columns;
    const QString name = columns.at(offset).name;
    const bool open = sheet->insightColumn() == name;
    // The label is fixed when the menu is built, but the toggle looks at the sheet again when
    // chosen.
    menu.addAction(open ? tr("Hide Insight") : tr("Show Insight"), this, [sheet, name] {
        if (sheet)
            sheet->setInsightColumn(sheet->insightColumn() == name ? std::nullopt
                                                                   : std::optional(name));
    });
    menu.addSeparator();
    const QSet<QString> hidden = sheet->hidden();
    if (hidden.contains(name)) {
        menu.addAction(tr("Show Column"), this, [sheet, name] {
            if (!sheet)
                return;
            // Read afresh and not captured, so columns hidden or shown while the menu was open
            // aren't undone.
            QSet<QString> now = sheet->hidden();
            now.remove(name);
            sheet->setHidden(now);
        });
        return;
    }
    QAction *hide = menu.addAction(tr("Hide Column"), this, [sheet, name] {
        if (!sheet)
            return;
        QSet<QString> now = sheet->hidden();
        now.insert(name);
        sheet->setHidden(now);
    });
    // At least one column has to stay visible. Of 3 columns with 1 hidden, 2 remain and hiding is
    // allowed; with 2 hidden it is not.
    hide->setEnabled(columns.size() - hidden.size() >= 2);
}

void RowInspector::addChangingItems(QMenu &menu, int offset)
{
    QPointer<Sheet> sheet(m_sheet);
    const QString name = sheet->base().columns.at(offset).name;
    menu.addAction(tr("Rename…"), this, [this, sheet, name, offset] {
        auto asking = m_dialogs.askForName(name);
        // The answer comes later, so the sheet is checked then and not before asking. No name in
        // the answer leaves the column as it was.
        QCoro::connect(std::move(asking), this,
                       [this, sheet, offset](const std::optional<QString> &to) {
                           if (!sheet || !to)
                               return;
                           auto renaming = sheet->renameColumn(offset, *to);
                           // The outcome is dropped on purpose of the flow here: the list learns
                           // of a new name from the sheet's signals.
                           QCoro::connect(std::move(renaming), this, [](bool) {});
                       });
    });
    menu.addAction(tr("Add Column After"), this, [this, sheet, offset] {
        if (!sheet)
            return;
        auto adding = sheet->addColumn(offset);
        QCoro::connect(std::move(adding), this, [](const std::optional<QString> &) {});
    });
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("Delete Column"), this, [this, sheet, offset] {
        if (!sheet)
            return;
        auto deleting = sheet->deleteColumn(offset);
        QCoro::connect(std::move(deleting), this, [](bool) {});
    });
    // The last remaining column can't be deleted. Hidden columns count here, unlike in the rule
    // for hiding.
    remove->setEnabled(sheet->base().columns.size() >= 2);
}
