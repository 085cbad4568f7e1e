/*
 * Shows a sheet's filters in one of two forms: a line for each with buttons below, or a single row
 * of chips. The sheet owns the filters and the open flag; the buttons only change the sheet, and
 * its signals lead through schedule() and settle() to reconcile(), which brings the widgets into
 * line. Filter lines are kept between passes and matched by id, while the chips are thrown away
 * and made again. Both forms are built once, and at most one is visible at a time.
 */
#include "Window/FilterBar.h"

#include "Window/FilterLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

FilterBar::FilterBar(Sheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("filterBar"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(10, 7, 10, 7);
    box->setSpacing(0);
    // Both forms go into the box for good. reconcile() hides at least one of them, and a hidden
    // widget takes no room in the layout.
    box->addWidget(makeLaidOut());
    box->addWidget(makeSummary());

    connect(sheet, &Sheet::filtersChanged, this, &FilterBar::schedule);
    connect(sheet, &Sheet::filtersOpenChanged, this, &FilterBar::schedule);
    connect(sheet, &Sheet::baseChanged, this, [this] {
        if (m_sheet)
            m_sheet->ensureFilterRow();
        schedule();
    });
    sheet->ensureFilterRow();
    // Called directly and not scheduled, so the bar is already right when the constructor returns.
    reconcile();
}

QWidget *FilterBar::makeLaidOut()
{
    m_laid = new QWidget(this);
    auto *laid = new QVBoxLayout(m_laid);
    laid->setContentsMargins(0, 0, 0, 0);
    laid->setSpacing(0);
    auto *lines = new QWidget(m_laid);
    // The lines have a widget and layout of their own, so a line's index in m_list is its filter's
    // index, with the foot left out of the count.
    m_list = new QVBoxLayout(lines);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    laid->addWidget(lines);
    laid->addWidget(makeFoot());
    return m_laid;
}

QWidget *FilterBar::makeFoot()
{
    m_foot = new QWidget(m_laid);
    m_foot->setFixedHeight(30);
    auto *foot = new QHBoxLayout(m_foot);
    foot->setContentsMargins(68, 0, 12, 0);
    foot->setSpacing(12);
    auto *add = new QPushButton(tr("Add Condition"), m_foot);
    add->setFlat(true);
    connect(add, &QPushButton::clicked, this, [this] {
        // No value is passed, so the new condition isn't tied to a column from here.
        if (m_sheet)
            m_sheet->addFilter(std::nullopt);
    });
    auto *clearAll = new QPushButton(tr("Clear All"), m_foot);
    clearAll->setFlat(true);
    clearAll->setToolTip(tr("Remove every condition (Ctrl+Shift+F)"));
    connect(clearAll, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            FilterLine::clear(*m_sheet);
    });
    m_done = new QPushButton(tr("Done") + QStringLiteral(" ⌃"), m_foot);
    m_done->setFlat(true);
    m_done->setToolTip(tr("Fold the conditions into one line, to see more of the table"));
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (!m_sheet)
            return;
        // The refresh takes in a value typed but not yet applied.
        m_sheet->refresh();
        // Clearing the flag doesn't fold the bar by itself: folded() also wants at least two
        // conditions, one of them active.
        m_sheet->setFiltersOpen(false);
    });
    foot->addWidget(add);
    foot->addStretch(1);
    foot->addWidget(clearAll);
    foot->addWidget(m_done);
    return m_foot;
}

QWidget *FilterBar::makeSummary()
{
    m_summary = new QWidget(this);
    m_summary->setFixedHeight(30);
    auto *summary = new QHBoxLayout(m_summary);
    summary->setContentsMargins(12, 0, 12, 0);
    summary->setSpacing(6);
    summary->addWidget(new QLabel(QStringLiteral("⏷"), m_summary));
    // The chips get a layout of their own, which takes the spare width and keeps Edit and Clear at
    // the right end.
    m_chips = new QHBoxLayout;
    m_chips->setSpacing(6);
    summary->addLayout(m_chips, 1);
    auto *edit = new QPushButton(tr("Edit") + QStringLiteral(" ⌄"), m_summary);
    edit->setFlat(true);
    edit->setToolTip(tr("Lay the conditions out to change them"));
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            m_sheet->setFiltersOpen(true);
    });
    auto *clear = new QPushButton(tr("Clear"), m_summary);
    clear->setFlat(true);
    clear->setToolTip(tr("Remove every condition (Ctrl+Shift+F)"));
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            FilterLine::clear(*m_sheet);
    });
    summary->addWidget(edit);
    summary->addWidget(clear);
    return m_summary;
}

// True only when folding saves room and leaves something to show. Three conditions with one active
// fold once the open flag is off; a single condition stays laid out whatever the flag says, and so
// do several when none is active.
bool FilterBar::folded() const
{
    if (!m_sheet)
        return false;
    const QList<Filter> filters = m_sheet->filters();
    return filters.size() >= 2 && !m_sheet->filtersOpen() && m_sheet->activeFilters() >= 1;
}

QStringList FilterBar::chips() const
{
    QStringList texts;
    // The text is read back from the chips on show, so the list is empty while the bar is laid
    // out.
    for (QWidget *chip : m_chipWidgets)
        if (auto *label = chip->findChild<QLabel *>())
            texts.append(label->text());
    return texts;
}

void FilterBar::schedule()
{
    // Several filter signals come together: reconcile once after them.
    m_settling.schedule();
}

void FilterBar::settle()
{
    reconcile();
}

void FilterBar::reconcile()
{
    m_settling.drop();
    if (!m_sheet)
        return;
    const QList<Filter> filters = m_sheet->filters();
    // Asked once, so that the two forms and the chips below all go by the same answer.
    const bool fold = folded();
    m_summary->setVisible(fold);
    // Without filters neither form shows: folded() needs two, and the laid out form needs one.
    m_laid->setVisible(!fold && !filters.isEmpty());
    // The foot belongs to lists of two or more; a lone condition does without it.
    m_foot->setVisible(filters.size() >= 2);
    m_done->setEnabled(m_sheet->activeFilters() >= 1);
    reconcileLines(filters);
    // Hidden now, deleted later: a question's own event loop would keep them drawn until it ends.
    for (QWidget *chip : std::as_const(m_chipWidgets)) {
        chip->hide();
        chip->deleteLater();
    }
    // The list must let go of the old chips now, before they are deleted, or chips() would read
    // widgets on their way out.
    m_chipWidgets.clear();
    if (!fold)
        return;
    for (const Filter &filter : filters) {
        // A condition still being filled in gets no chip, so there can be fewer chips than
        // filters.
        if (!filter.isComplete())
            continue;
        QWidget *chip = makeChip(filter);
        m_chips->addWidget(chip);
        m_chipWidgets.append(chip);
    }
}

// Matches the lines to the filters by id. Lines whose filter is gone are dropped first, then the
// rest are made or reused in the filters' order. Reusing a line keeps its widgets, and with them
// the focus and a half typed value, which building it anew would lose.
void FilterBar::reconcileLines(const QList<Filter> &filters)
{
    QSet<QUuid> present;
    for (const Filter &filter : filters)
        present.insert(filter.id);
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (!present.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            // erase() returns the next entry; going on from the erased iterator would not be
            // valid.
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
    int at = 0;
    for (const Filter &filter : filters) {
        FilterLine *line = m_lines.value(filter.id);
        if (!line) {
            line = new FilterLine(m_sheet, filter.id, m_list->parentWidget());
            m_lines.insert(filter.id, line);
            // A child made after its parent is on screen stays hidden until it is shown.
            line->show();
        }
        // Set on reused lines as well, since adding a second filter changes the state of the first
        // one's line.
        line->setMany(filters.size() >= 2);
        line->reconcile();
        // Inserting a widget that is already in the layout moves it. Counting up from 0 puts the
        // lines in the filters' order and leaves dropped ones, still waiting to be deleted, behind
        // them.
        m_list->insertWidget(at++, line);
    }
}

QWidget *FilterBar::makeChip(const Filter &filter)
{
    auto *chip = new QWidget(m_summary);
    chip->setObjectName(QStringLiteral("filterChip"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(9, 0, 5, 0);
    row->setSpacing(4);
    // The column, the operation's title and, if it takes one, the value: "price", a title of "is"
    // and "5" give "price is 5". Otherwise a leftover value stays out of the text.
    QString text = filter.column + u' ' + Filter::title(filter.operation);
    if (Filter::takesValue(filter.operation))
        text += u' ' + filter.value;
    row->addWidget(new QLabel(text, chip));
    auto *remove = new QToolButton(chip);
    remove->setText(QStringLiteral("✕"));
    remove->setAutoRaise(true);
    remove->setToolTip(tr("Remove this condition"));
    // The chip keeps the filter's id, not its place in the list, so it removes the right condition
    // even after others have come or gone.
    connect(remove, &QToolButton::clicked, this, [this, id = filter.id] {
        if (m_sheet)
            m_sheet->removeFilter(id);
    });
    row->addWidget(remove);
    return chip;
}
