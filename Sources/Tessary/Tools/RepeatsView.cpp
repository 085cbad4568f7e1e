/*
 * Lets the person choose which columns decide that two rows are the same, shows how many rows
 * would go, and removes them. A change to the ticks or the loose box goes through a setter into
 * count(), which forgets the old number, redraws, and asks the sheet after a short pause. A
 * generation number ties each answer to the choice it was asked for. The widgets are written from
 * the members in refresh(), and the action is ready only while a count above zero is held.
 */
#include "Tools/RepeatsView.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Tools/ColumnTicks.h"
#include "Views/FigureLabel.h"

#include "Icons.h"

#include <QCoro/QCoroTimer>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The wait after the last change of the choice before the table is asked.
constexpr auto countPause = 150ms;

QStringList shownNames(const Sheet &sheet)
{
    QStringList names;
    for (const ColumnInfo &column : sheet.shownColumns())
        names.append(column.name);
    return names;
}

// A free coroutine rather than a member, so it touches nothing of the window after it suspends.
// The names are taken by value and live in the coroutine's frame until the sheet answers. No
// result means false, which leaves the window open; a result of 0 still counts as done.
QCoro::Task<bool> removing(QPointer<Sheet> sheet, QStringList names, bool loosely)
{
    if (!sheet)
        co_return false;
    auto task = sheet->removeRepeats(names, loosely);
    const std::optional<qint64> removed = co_await std::move(task);
    co_return removed.has_value();
}

} // namespace

RepeatsView::RepeatsView(Sheet *sheet, std::optional<int> start, QWidget *parent)
    : ReworkWindow(sheet, Icons::copy(), tr("Remove Duplicates"), parent)
    , m_start(start)
{
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addLayout(makeTop(fields));

    m_ticks = new ColumnTicks(fields);
    connect(m_ticks, &ColumnTicks::pickedChanged, this, &RepeatsView::setPicked);
    column->addWidget(m_ticks);

    m_loose = new QCheckBox(tr("Ignore capitals and extra spaces"), fields);
    m_loose->setObjectName(QStringLiteral("loosely"));
    connect(m_loose, &QCheckBox::toggled, this, &RepeatsView::setLoosely);
    column->addWidget(m_loose);

    m_line = new FigureLabel(QString(), AppFont::interface(AppFont::TextStyle::caption),
                             SystemColor::secondaryLabel(), fields);
    m_line->setObjectName(QStringLiteral("repeatsLine"));
    column->addWidget(m_line);
    setFields(fields);
    follow(sheet);
    refresh();
}

void RepeatsView::follow(Sheet *sheet)
{
    // These signals only redraw: title, columns or filter wording may differ. The count itself is
    // asked again on shownChanged below.
    for (auto signal :
         {&Sheet::titleChanged, &Sheet::baseChanged, &Sheet::hiddenChanged, &Sheet::filtersChanged,
          &Sheet::searchChanged, &Sheet::keptRowsChanged, &Sheet::hiddenRowsChanged})
        connect(sheet, signal, this, &RepeatsView::refresh);
    // A count asked while the rows on show were being made again read the rows before.
    connect(sheet, &Sheet::shownChanged, this, [this] {
        if (!m_picked.isEmpty())
            count();
    });
}

QHBoxLayout *RepeatsView::makeTop(QWidget *fields)
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Rows are the same when these match:"), fields));
    top->addStretch(1);
    m_all = new QPushButton(fields);
    m_all->setObjectName(QStringLiteral("allOrNone"));
    m_all->setFlat(true);
    m_all->setAutoDefault(false);
    m_all->setCursor(Qt::PointingHandCursor);
    m_all->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; }")
                             .arg(Brand::tint().resolve(fields).name()));
    // With 3 of 3 columns ticked the click clears them; with 0, 1 or 2 ticked it ticks all 3. The
    // button's text in refresh() uses the same comparison, so the two must stay in step.
    connect(m_all, &QPushButton::clicked, this, [this] {
        const QStringList shown = shownNames(*this->sheet());
        setPicked(m_picked.size() == shown.size() ? QSet<QString>()
                                                  : QSet<QString>(shown.begin(), shown.end()));
    });
    top->addWidget(m_all);
    return top;
}

QStringList RepeatsView::names() const
{
    // Walks the shown columns rather than the set, since a QSet has no order. A ticked column that
    // is hidden later drops out here while its name stays in m_picked.
    QStringList names;
    for (const QString &name : shownNames(*sheet()))
        if (m_picked.contains(name))
            names.append(name);
    return names;
}

void RepeatsView::setPicked(const QSet<QString> &picked)
{
    // refresh() writes the picks back into the checklist, so a report of the same set must end
    // here instead of starting another count.
    if (picked == m_picked)
        return;
    m_picked = picked;
    count();
}

void RepeatsView::setLoosely(bool loosely)
{
    if (loosely == m_loosely)
        return;
    m_loosely = loosely;
    count();
}

// Chooses the first ticks in order of preference: the column given at construction, then the
// columns of the selected block, then every shown column. Positions index the base columns, hidden
// ones included, and those outside the range are passed over.
void RepeatsView::appear()
{
    const Sheet &table = *sheet();
    const QList<ColumnInfo> columns = table.base().columns;
    QStringList start;
    if (m_start && *m_start >= 0 && *m_start < columns.size()) {
        start.append(columns[*m_start].name);
    } else if (const std::optional<Sheet::Cells> cells = table.cells()) {
        // The row bounds are inclusive, so rows 4 to 4 in one column make (4 - 4 + 1) * 1 = 1
        // cell, and the selection is ignored.
        for (int position : cells->columns)
            if (position >= 0 && position < columns.size())
                start.append(columns[position].name);
        // A single cell says nothing about which columns matter.
        if ((cells->rows.hi - cells->rows.lo + 1) * qint64(cells->columns.size()) == 1)
            start.clear();
    }
    if (start.isEmpty())
        start = shownNames(table);
    // Set directly rather than through setPicked, whose check for an unchanged set could skip the
    // first count.
    m_picked = QSet<QString>(start.begin(), start.end());
    count();
}

void RepeatsView::count()
{
    // Raised even when nothing is ticked, so that a count still waiting or running for the earlier
    // choice is dropped when it returns.
    const qint64 generation = ++m_counting;
    // Forgetting the number before refresh() disables the action, so a removal can't start on a
    // count made for another choice.
    m_found.reset();
    refresh();
    if (m_picked.isEmpty())
        return;
    QCoro::connect(countAfterPause(generation), this, [] {});
}

// Three changes within 150 ms start three of these, say generations 5, 6 and 7. After the pause
// the first two see m_counting at 7 and leave, and the table is asked once.
QCoro::Task<void> RepeatsView::countAfterPause(qint64 generation)
{
    QPointer<RepeatsView> self(this);
    auto waiting = QCoro::sleepFor(countPause);
    co_await std::move(waiting);
    // The window or the sheet may have gone during the pause. The guard is tested first, as
    // reading m_counting through a deleted window would be invalid.
    if (!self || m_counting != generation || !sheet())
        co_return;
    ++m_asked;
    auto task = sheet()->repeats(names(), m_loosely);
    const std::optional<qint64> found = co_await std::move(task);
    // The choice can change again while the sheet counts, so the same test is needed after this
    // wait too.
    if (!self || m_counting != generation)
        co_return;
    m_found = found;
    refresh();
}

QCoro::Task<bool> RepeatsView::run()
{
    // Not a coroutine itself: sheet, names and looseness are read from the window now, before
    // anything suspends.
    return removing(sheet(), names(), m_loosely);
}

QString RepeatsView::repeatsLine(qint64 count, bool filtered)
{
    // Zero and one have sentences of their own, and filtering adds where the repeats were looked
    // for. Larger counts are written in the locale's digits and grouping.
    if (count == 0)
        return tr("No row repeats another.");
    const QString n = QLocale().toString(count);
    if (count == 1)
        return filtered ? tr("1 row repeats an earlier one, among the rows on show. The first of "
                             "each stays.")
                        : tr("1 row repeats an earlier one. The first of each stays.");
    return (filtered ? tr("%1 rows repeat an earlier one, among the rows on show. The first of "
                          "each stays.")
                     : tr("%1 rows repeat an earlier one. The first of each stays."))
        .arg(n);
}

QString RepeatsView::actionTitle(std::optional<qint64> found)
{
    // An unknown count and a count of 0 share the plain title; the button is disabled for both in
    // refresh().
    if (!found || *found < 1)
        //: Button in Remove Duplicates
        return tr("Remove");
    if (*found == 1)
        //: Button in Remove Duplicates
        return tr("Remove 1 Row");
    //: Button in Remove Duplicates
    return tr("Remove %1 Rows").arg(QLocale().toString(*found));
}

// Brings every control in line with the members. It starts no count, so count() can call it
// freely.
void RepeatsView::refresh()
{
    const Sheet *table = sheet();
    if (!table)
        return;
    setSubject(table->title());
    setAction(actionTitle(m_found));
    setReady(m_found && *m_found > 0);
    const QList<ColumnInfo> shown = table->shownColumns();
    //: Unticks every column
    const QString none = tr("None");
    //: Ticks every column
    const QString all = tr("All");
    m_all->setText(m_picked.size() == shown.size() ? none : all);
    m_ticks->setColumns(shown);
    m_ticks->setPicked(m_picked);
    {
        // Without the blocker, setChecked would emit toggled and come back through setLoosely.
        const QSignalBlocker quiet(m_loose);
        m_loose->setChecked(m_loosely);
    }
    if (m_picked.isEmpty()) {
        m_line->set(tr("Pick at least one column."), SystemColor::secondaryLabel());
    } else if (!m_found) {
        m_line->set(tr("Counting…"), SystemColor::secondaryLabel());
    } else {
        m_line->set(repeatsLine(*m_found, table->isFiltered()),
                    *m_found > 0 ? Brand::tint() : SystemColor::secondaryLabel());
    }
}
