/*
 * Lets a person tick columns, choose a separator and a name, and then makes the joined column
 * through the sheet. The setters store a changed choice and call refresh, which brings the
 * controls up to date and starts look when the ticks or the separator differ from the last
 * preview. look waits for the sheet's answer and drops it if the choice has moved on meanwhile.
 * Ticks are kept as column names and turned into positions by chosen only when needed.
 */
#include "Tools/JoinView.h"

#include "Model/Sheet/Sheet.h"
#include "Tools/ColumnTicks.h"
#include "Tools/Glimpse.h"
#include "Tools/SeparatorField.h"

#include "Icons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The parameters are held by value in the coroutine's own frame, so nothing of the window is read
// once the work is waiting.
QCoro::Task<bool> joining(QPointer<Sheet> sheet, Engine::NewColumn column, int at,
                          QList<int> dropping)
{
    if (!sheet)
        co_return false;
    //: An action's name, as Edit › Undo shows it
    auto task = sheet->make({column}, at, dropping, JoinView::tr("Join Columns"));
    co_return co_await std::move(task);
}

} // namespace

JoinView::JoinView(Sheet *sheet, int start, QWidget *parent)
    : ReworkWindow(sheet, Icons::merge(), tr("Join Columns"), parent)
    , m_start(start)
{
    auto *fields = new QWidget;
    auto *stack = new QVBoxLayout(fields);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    m_ticks = new ColumnTicks(fields);
    connect(m_ticks, &ColumnTicks::pickedChanged, this, &JoinView::setPicked);
    stack->addWidget(m_ticks);

    stack->addLayout(makeChoices(fields));

    m_glimpse = new Glimpse(fields);
    stack->addWidget(m_glimpse);
    m_drop = new QCheckBox(tr("Delete the original columns"), fields);
    m_drop->setObjectName(QStringLiteral("dropOriginals"));
    connect(m_drop, &QCheckBox::toggled, this, [this](bool on) { m_dropsOriginals = on; });
    stack->addWidget(m_drop);
    setFields(fields);

    for (auto signal : {&Sheet::titleChanged, &Sheet::baseChanged, &Sheet::hiddenChanged})
        connect(sheet, signal, this, &JoinView::refresh);
    // m_appeared is still false here, so this fills the controls without asking for a preview.
    refresh();
}

QGridLayout *JoinView::makeChoices(QWidget *fields)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    auto *with = new QLabel(tr("With"), fields);
    with->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(with, 0, 0);
    m_separator = new SeparatorField(m_mark, fields);
    connect(m_separator, &SeparatorField::markChanged, this, &JoinView::setMark);
    grid->addWidget(m_separator, 0, 1);
    auto *named = new QLabel(tr("Named"), fields);
    named->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(named, 1, 0);
    m_field = new QLineEdit(fields);
    m_field->setObjectName(QStringLiteral("joinName"));
    m_field->setPlaceholderText(tr("The new column's name"));
    // textEdited comes from typing and not from setText, so setName can write to the field without
    // being called back.
    connect(m_field, &QLineEdit::textEdited, this, &JoinView::setName);
    grid->addWidget(m_field, 1, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

QList<int> JoinView::chosen() const
{
    QList<int> positions;
    if (!sheet())
        return positions;
    const QList<ColumnInfo> columns = sheet()->base().columns;
    // The set has no order, so the table's columns are walked instead. A ticked name the table no
    // longer has simply gives no position.
    for (int at = 0; at < columns.size(); ++at)
        if (m_picked.contains(columns[at].name))
            positions.append(at);
    return positions;
}

QStringList JoinView::chosenNames() const
{
    QStringList names;
    const QList<ColumnInfo> columns = sheet() ? sheet()->base().columns : QList<ColumnInfo>();
    for (int at : chosen())
        names.append(columns[at].name);
    return names;
}

QString JoinView::expression() const
{
    return Engine::joined(chosenNames(), m_mark);
}

void JoinView::setPicked(const QSet<QString> &picked)
{
    // refresh hands the ticks back to m_ticks, so an unchanged set must stop here or the two could
    // call each other in turn.
    if (picked == m_picked)
        return;
    m_picked = picked;
    refresh();
}

void JoinView::setMark(const QString &mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    m_separator->setMark(mark);
    refresh();
}

void JoinView::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // setText moves the cursor to the end, so it is skipped when the text came from this field.
    if (m_field->text() != name)
        m_field->setText(name);
    refresh();
}

void JoinView::appear()
{
    m_appeared = true;
    const QList<ColumnInfo> columns = sheet() ? sheet()->base().columns : QList<ColumnInfo>();
    const auto has = [&](int position) { return position >= 0 && position < columns.size(); };
    QList<int> positions;
    const std::optional<Sheet::Cells> cells = sheet() ? sheet()->cells() : std::nullopt;
    // A start the table hasn't is no column: nothing starts ticked.
    if (has(m_start)) {
        // Several columns from cells() are all ticked if the start is among them. Otherwise a
        // start of 2 ticks 2 and 3; at the table's last column the second position fails has()
        // below and only one is ticked.
        if (cells && cells->columns.size() > 1 && cells->columns.contains(m_start))
            positions = cells->columns;
        else
            positions = {m_start, m_start + 1};
    }
    QSet<QString> picked;
    for (int position : std::as_const(positions))
        if (has(position))
            picked.insert(columns[position].name);
    m_picked = picked;
    const QStringList names = chosenNames();
    // At most the first two names make the suggestion: first, last and city suggest "first last".
    if (!names.isEmpty())
        setName(sheet()->freshName(names.mid(0, 2).join(u' '), {}));
    // setName refreshes only when the name changes, so this covers the other cases. After a change
    // the key is already recorded and no second preview starts.
    refresh();
}

QString JoinView::lookKey() const
{
    // A set's order can vary, so the names are sorted to give the same choice the same key. The
    // mark "-" with a and b gives "-·a·b".
    QStringList names(m_picked.begin(), m_picked.end());
    names.sort();
    const QChar dot(0x00B7);
    return m_mark + dot + names.join(dot);
}

QCoro::Task<void> JoinView::look(QString key)
{
    QPointer<JoinView> self(this);
    if (m_picked.size() < 2 || !sheet()) {
        m_rows.clear();
        m_glimpse->setRows({});
        co_return;
    }
    const QString made = expression();
    // The first column is the ticked values joined by a dot, shown as the old value; the second is
    // the new value. Rows whose new value would be null are left out.
    const QStringList columns{Engine::joined(chosenNames(), QStringLiteral(" \u00B7 ")), made};
    auto task = sheet()->glimpse(columns, made + QStringLiteral(" IS NOT NULL"));
    Rows rows = co_await std::move(task);
    // The window may have gone during the wait, so self is tested before any member. A different
    // m_looked means a later choice has its own look, and this older answer must not replace it.
    if (!self || m_looked != key)
        co_return;
    m_rows = std::move(rows);
    m_glimpse->setRows(m_rows);
}

void JoinView::refresh()
{
    if (!sheet())
        return;
    setSubject(sheet()->title());
    //: Button in Join Columns
    setAction(tr("Join"));
    setReady(m_picked.size() >= 2 && !Engine::trimmedName(m_name).isEmpty());
    m_ticks->setColumns(sheet()->shownColumns());
    m_ticks->setPicked(m_picked);
    const QString key = lookKey();
    if (m_appeared && key != m_looked) {
        // Recorded before look starts, as look compares it with its key. The name is no part of
        // the key, so typing a name causes no query.
        m_looked = key;
        QCoro::connect(look(key), this, [] {});
    }
}

QCoro::Task<bool> JoinView::run()
{
    const QList<int> positions = chosen();
    // Ticked positions 1 and 3 put the new column at 4, counted with the originals still in place.
    const int at = positions.isEmpty() ? 0 : positions.last() + 1;
    return joining(sheet(), {Engine::trimmedName(m_name), expression()}, at,
                   m_dropsOriginals ? positions : QList<int>());
}
