/*
 * Shows one of the sheet's filters as a row of widgets and writes edits back to the sheet. The
 * line keeps the condition's id, not a copy of it: filter() looks the condition up afresh, write()
 * replaces it in the sheet's list, and reconcile() copies the sheet's state into the widgets.
 * Picking a column or an operation refreshes the rows at once, while typed text is stored at each
 * edit and refreshed by applyValue() later. The only sheet signal heard here is the one for focus,
 * so reconcile() has to be called when filters or columns change.
 */
#include "Window/FilterLine.h"

#include "Look/Brand.h"

#include "Icons.h"
#include "Mark.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

FilterLine::FilterLine(Sheet *sheet, const QUuid &id, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
    , m_id(id)
{
    setObjectName(QStringLiteral("filterLine"));
    setFixedHeight(30);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    makeParts();
    row->addWidget(m_lead);
    row->addWidget(m_mark);
    row->addWidget(m_column);
    row->addWidget(m_operation);
    row->addWidget(m_value, 1);
    row->addWidget(m_remove);
    row->addWidget(m_add);
    row->addWidget(m_clear);
    connectParts();
    // The sheet names the condition whose field should take the focus, and every line hears it,
    // but only the one with that id acts. The request is cleared once met; a signal sent by the
    // clearing matches no id and ends there.
    connect(sheet, &Sheet::filterFocusChanged, this, [this] {
        if (m_sheet && m_sheet->filterFocus() == m_id) {
            m_value->setFocus(Qt::OtherFocusReason);
            m_sheet->setFilterFocus(std::nullopt);
        }
    });
    // A value there already counts as applied.
    if (const std::optional<Filter> now = filter())
        m_applied = now->value;
    // Shown as a lone line, with Add and Clear, until setMany(true) is called.
    setMany(false);
    reconcile();
}

void FilterLine::makeParts()
{
    // The lead: "where" and "and" before laid-out conditions, the filter glyph on a lone one.
    m_lead = new QLabel(this);
    m_lead->setObjectName(QStringLiteral("filterLead"));
    m_lead->setFixedWidth(44);
    m_lead->setForegroundRole(QPalette::PlaceholderText);
    m_mark = new Mark(Icons::filter(), 1, this);
    QFont small = m_mark->font();
    small.setPointSizeF(11);
    small.setWeight(QFont::Medium);
    m_mark->setFont(small);
    m_column = new QComboBox(this);
    m_operation = new QComboBox(this);
    // The enum value travels as item data, so the choice is read back and found again by number,
    // whatever the title's translation.
    for (Filter::Operation operation : Filter::allCases())
        m_operation->addItem(Filter::title(operation), int(operation));
    m_value = new QLineEdit(this);
    m_value->setClearButtonEnabled(true);
    m_remove = new QToolButton(this);
    m_remove->setText(QStringLiteral("✕"));
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(tr("Remove this condition"));
    m_add = new QPushButton(tr("Add Condition"), this);
    m_add->setFlat(true);
    m_clear = new QPushButton(tr("Clear"), this);
    m_clear->setFlat(true);
    m_clear->setToolTip(tr("Remove every condition (Ctrl+Shift+F)"));
}

void FilterLine::connectParts()
{
    // activated comes from the person's choice, not from setCurrentText() or setCurrentIndex(), so
    // reconcile() cannot set off a write here or in the operation's handler.
    connect(m_column, &QComboBox::activated, this, [this] {
        if (std::optional<Filter> now = filter()) {
            now->column = m_column->currentText();
            write(*now, true);
        }
    });
    connect(m_operation, &QComboBox::activated, this, [this] {
        if (std::optional<Filter> now = filter()) {
            now->operation = Filter::Operation(m_operation->currentData().toInt());
            write(*now, true);
        }
    });
    // Typing only stores the value; Return or leaving the field applies it, once.
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (std::optional<Filter> now = filter()) {
            now->value = text;
            write(*now, false);
        }
    });
    // Return and then leaving the field emits this twice. With "10" typed, the first call stores
    // "10" in m_applied and refreshes; the second finds it equal and does nothing.
    connect(m_value, &QLineEdit::editingFinished, this, &FilterLine::applyValue);
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_sheet)
            m_sheet->removeFilter(m_id);
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            m_sheet->addFilter(std::nullopt);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            clear(*m_sheet);
    });
}

QString FilterLine::prompt(const Filter &filter) const
{
    const QList<ColumnInfo> columns = m_sheet ? m_sheet->base().columns : QList<ColumnInfo>();
    // A column not found, or a sheet that is gone, falls through to the general "Value".
    const auto column = std::find_if(columns.begin(), columns.end(),
                                     [&](const ColumnInfo &c) { return c.name == filter.column; });
    if (column != columns.end() && column->isNumeric())
        //: placeholder of the filter's value field on a number column
        return tr("Number");
    if (column != columns.end() && column->symbol() == QStringLiteral("calendar"))
        return QStringLiteral("2026-01-31");
    //: placeholder of the filter's value field
    return tr("Value");
}

void FilterLine::applyValue()
{
    // The text is already in the sheet, stored by the textEdited handler. A condition found here
    // also means that m_sheet is set, which the refresh below relies on.
    const std::optional<Filter> now = filter();
    if (!now || now->value == m_applied)
        return;
    // Noted before the refresh, so a call that arrives during it finds nothing new to apply.
    m_applied = now->value;
    m_sheet->refresh();
}

void FilterLine::clear(Sheet &sheet)
{
    // The order matters: the empty row is added after the list is emptied, or it would be emptied
    // too, and the refresh comes last to rebuild the rows once from the final state.
    sheet.setFilters({});
    sheet.ensureFilterRow();
    sheet.setFiltersOpen(true);
    sheet.forgetPicked(false);
    sheet.refresh();
}

void FilterLine::setMany(bool many)
{
    m_lead->setVisible(many);
    m_mark->setVisible(!many);
    m_remove->setVisible(many);
    m_add->setVisible(!many);
    m_clear->setVisible(!many);
}

std::optional<Filter> FilterLine::filter() const
{
    if (!m_sheet)
        return std::nullopt;
    for (const Filter &filter : m_sheet->filters())
        if (filter.id == m_id)
            return filter;
    return std::nullopt;
}

void FilterLine::write(const Filter &filter, bool apply)
{
    // Callers pass a condition they just got from filter(), so the sheet exists here. The entry is
    // replaced whole, matched by id, and keeps its place in the list.
    QList<Filter> filters = m_sheet->filters();
    for (Filter &each : filters)
        if (each.id == m_id)
            each = filter;
    m_sheet->setFilters(filters);
    if (apply)
        m_sheet->refresh();
}

void FilterLine::reconcile()
{
    const std::optional<Filter> now = filter();
    if (!now)
        return;
    const QSignalBlocker quietColumn(m_column);
    const QSignalBlocker quietOperation(m_operation);
    QStringList names;
    for (const ColumnInfo &column : m_sheet->base().columns)
        names.append(column.name);
    QStringList had;
    for (int at = 0; at < m_column->count(); ++at)
        had.append(m_column->itemText(at));
    // The entries are refilled only when the sheet's column names or their order changed, so an
    // ordinary update leaves the list as it is.
    if (had != names) {
        m_column->clear();
        m_column->addItems(names);
    }
    m_column->setCurrentText(now->column);
    m_operation->setCurrentIndex(m_operation->findData(int(now->operation)));
    // An operation that takes no value greys the field out, but the stored text stays in the
    // condition.
    m_value->setEnabled(Filter::takesValue(now->operation));
    m_value->setPlaceholderText(prompt(*now));
    const QList<Filter> filters = m_sheet->filters();
    const bool first = !filters.isEmpty() && filters.first().id == m_id;
    //: starts the first filter condition, as in "where price greater than 10"
    const QString where = tr("where");
    //: starts each further filter condition
    const QString also = tr("and");
    m_lead->setText(first ? where : also);
    QPalette shade = m_mark->palette();
    // The count is the sheet's, not this line's: the glyph takes the tint as soon as one condition
    // holds and is grey at none.
    shade.setColor(QPalette::WindowText, m_sheet->activeFilters() >= 1
                                             ? Brand::tint().resolve(this)
                                             : palette().color(QPalette::PlaceholderText));
    m_mark->setPalette(shade);
    // The field's own text is left alone while it is being typed in.
    if (m_value->text() != now->value && !m_value->hasFocus())
        m_value->setText(now->value);
}
