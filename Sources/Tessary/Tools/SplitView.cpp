/*
 * Splits one column into several at a separator, with a live preview. When the window appears it
 * asks the sheet to guess a separator, then measures the most parts a cell has; that number bounds
 * the stepper and decides whether the action is ready. Changes to the separator or the count pass
 * through refresh(), which asks for new sample rows only when the two differ from those last
 * looked up. The sheet's answers arrive asynchronously, so each is checked against the window's
 * life, and previews and measures also against the current choice.
 */
#include "Tools/SplitView.h"

#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Tools/Glimpse.h"
#include "Tools/SeparatorField.h"
#include "Views/Shade.h"

#include "Icons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The number of new columns, read as "3 columns"; stepped, never typed.
class ColumnsStepper final : public QSpinBox {
public:
    explicit ColumnsStepper(QWidget *parent)
        : QSpinBox(parent)
    {
        lineEdit()->setReadOnly(true);
        // One possible value until a measure widens the range in refresh().
        setRange(2, 2);
    }

protected:
    QString textFromValue(int value) const override
    {
        //: Split Column: how many columns one becomes
        return SplitView::tr("%n columns", "", value);
    }
    int valueFromText(const QString &text) const override
    {
        // Reads back what textFromValue wrote: "3 columns" gives "3", then 3.
        return text.section(u' ', 0, 0).toInt();
    }
    QValidator::State validate(QString &, int &) const override { return QValidator::Acceptable; }
};

QLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Holds only values and a guarded sheet, so closing the window leaves a running split unharmed.
QCoro::Task<bool> splitting(QPointer<Sheet> sheet, QList<Engine::NewColumn> columns, int at,
                            QList<int> dropping)
{
    if (!sheet)
        co_return false;
    //: An action's name, as Edit › Undo shows it
    auto task = sheet->make(columns, at, dropping, SplitView::tr("Split Column"));
    co_return co_await std::move(task);
}

} // namespace

SplitView::SplitView(Sheet *sheet, int column, QWidget *parent)
    : ReworkWindow(sheet, Icons::split(), tr("Split Column"), parent)
    , m_column(column)
{
    auto *fields = new QWidget;
    auto *stack = new QVBoxLayout(fields);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(label(tr("Split at"), fields), 0, 0);
    m_separator = new SeparatorField(m_mark, fields);
    connect(m_separator, &SeparatorField::markChanged, this, &SplitView::setMark);
    grid->addWidget(m_separator, 0, 1);
    grid->addWidget(label(tr("Into"), fields), 1, 0);
    m_stepper = new ColumnsStepper(fields);
    m_stepper->setObjectName(QStringLiteral("splitCount"));
    m_stepper->setToolTip(tr("The last column holds whatever is left"));
    connect(m_stepper, &QSpinBox::valueChanged, this, &SplitView::setCount);
    grid->addWidget(m_stepper, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    stack->addLayout(grid);
    m_glimpse = new Glimpse(fields);
    stack->addWidget(m_glimpse);
    m_drop = new QCheckBox(tr("Delete the original column"), fields);
    m_drop->setObjectName(QStringLiteral("dropOriginal"));
    connect(m_drop, &QCheckBox::toggled, this, [this](bool on) { m_dropsOriginal = on; });
    stack->addWidget(m_drop);
    m_note = new QLabel(tr("No cell holds that separator."), fields);
    m_note->setObjectName(QStringLiteral("splitNote"));
    m_note->setFont(AppFont::interface(AppFont::TextStyle::caption));
    Shade::follow(m_note, SystemColor::secondaryLabel());
    stack->addWidget(m_note);
    setFields(fields);

    for (auto signal : {&Sheet::baseChanged, &Sheet::titleChanged})
        connect(sheet, signal, this, &SplitView::refresh);
    refresh();
}

QString SplitView::name() const
{
    const QList<ColumnInfo> columns = sheet() ? sheet()->base().columns : QList<ColumnInfo>();
    // An empty name stands for no usable column, such as position -1 or one past the end after
    // columns were removed. It keeps the action disabled and the preview empty.
    return m_column >= 0 && m_column < columns.size() ? columns[m_column].name : QString();
}

QStringList SplitView::expressions() const
{
    // Parts count from 0, and the total goes with each one. A count of 3 gives parts 0, 1 and 2 of
    // 3.
    QStringList list;
    for (int part = 0; part < m_count; ++part)
        list.append(Engine::part(part, m_count, name(), m_mark));
    return list;
}

void SplitView::setMark(const QString &mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    // When the change came from the field itself this sets the same mark again; setMark there
    // emits nothing, so there is no loop.
    m_separator->setMark(mark);
    refresh();
    // Before the window appears nothing is measured; guess() takes care of the first measure.
    if (m_appeared)
        QCoro::connect(measure(), this, [] {});
}

void SplitView::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    refresh();
}

void SplitView::appear()
{
    // Raised before refresh(), which asks for sample rows only once this is set. The constructor's
    // refresh() therefore costs no query.
    m_appeared = true;
    refresh();
    QCoro::connect(guess(), this, [] {});
}

QCoro::Task<void> SplitView::guess()
{
    QPointer<SplitView> self(this);
    if (!sheet())
        co_return;
    auto task = sheet()->separator(m_column);
    const std::optional<Engine::Separator> guessed = co_await std::move(task);
    if (!self)
        co_return;
    // A new separator measures itself; the same one is measured here.
    if (guessed && guessed->mark != m_mark)
        setMark(guessed->mark);
    else
        QCoro::connect(measure(), this, [] {});
}

QCoro::Task<void> SplitView::measure()
{
    QPointer<SplitView> self(this);
    // The mark is copied because m_mark can change while the sheet works, and the answer belongs
    // to this one.
    const QString mark = m_mark;
    if (!sheet())
        co_return;
    auto task = sheet()->parts(m_column, mark);
    const qint64 most = co_await std::move(task);
    if (!self)
        co_return;
    ++m_measured;
    // An answer for a separator no longer chosen is dropped: its successor's measure follows.
    if (m_mark != mark)
        co_return;
    m_most = most;
    // Proposes as many columns as the fullest cell has parts, between 2 and mostColumns: 0, 1 or 2
    // parts give 2. This replaces a count stepped by hand for the previous separator.
    m_count = most < 3 ? 2 : int(std::min<qint64>(most, mostColumns));
    refresh();
}

QString SplitView::lookKey() const
{
    // The mark and the count together, as both shape the preview: "," with 3 gives ",·3".
    return m_mark + QChar(0x00B7) + QString::number(m_count);
}

QCoro::Task<void> SplitView::look(QString key)
{
    QPointer<SplitView> self(this);
    const QString column = name();
    if (column.isEmpty() || m_mark.isEmpty() || !sheet()) {
        // Emptied at once, so the sample of an earlier separator doesn't linger.
        m_rows.clear();
        m_glimpse->setRows({});
        co_return;
    }
    // The original column comes first and its parts after it. The condition keeps to cells that
    // hold the separator, since others would show no split.
    QStringList columns{Engine::text(column)};
    columns.append(expressions());
    const QString where =
        QStringLiteral("contains(%1, %2)").arg(Engine::text(column), Engine::literal(m_mark));
    auto task = sheet()->glimpse(columns, where);
    Rows rows = co_await std::move(task);
    // m_looked names the newest request. If it has moved on, a later look fills the preview and
    // these rows are dropped.
    if (!self || m_looked != key)
        co_return;
    m_rows = std::move(rows);
    m_glimpse->setRows(m_rows);
}

void SplitView::refresh()
{
    setSubject(name());
    //: Button in Split Column
    setAction(tr("Split"));
    // At least one cell must fall into two parts, or the split would change nothing.
    setReady(!name().isEmpty() && !m_mark.isEmpty() && m_most > 1);
    {
        // setRange can move the value, and the signal would run setCount and refresh() again from
        // inside this one.
        const QSignalBlocker quiet(m_stepper);
        m_stepper->setRange(2, m_most < 3 ? 2 : int(std::min<qint64>(m_most, mostColumns)));
        m_stepper->setValue(m_count);
        m_stepper->setEnabled(m_most >= 3);
    }
    // Takes back the value after clamping. A count of 5 with at most 3 parts becomes 3, and the
    // key below must be made from that.
    m_count = m_stepper->value();
    m_note->setVisible(m_most <= 1 && !m_mark.isEmpty());
    const QString key = lookKey();
    if (m_appeared && key != m_looked) {
        // Stored before the look starts, as look() compares its key with it, and a further
        // refresh() with the same choice then asks nothing.
        m_looked = key;
        QCoro::connect(look(key), this, [] {});
    }
}

QCoro::Task<bool> SplitView::run()
{
    // Everything is read from the window here, before the task starts, so the command doesn't
    // depend on the window staying open.
    QList<Engine::NewColumn> columns;
    QStringList chosen;
    const QStringList values = expressions();
    for (int k = 1; k <= m_count; ++k) {
        const QString wished = name() + u' ' + QString::number(k);
        // Names already chosen in this loop are passed along, as the table doesn't have those
        // columns yet.
        const QString fresh = sheet()->freshName(wished, chosen);
        chosen.append(fresh);
        // Names count from 1 and parts from 0, so the column ending in 1 takes values[0].
        columns.append({fresh, values[k - 1]});
    }
    const QList<int> dropping = m_dropsOriginal ? QList<int>{m_column} : QList<int>();
    // The position is one past the original, so for column 2 it is 3. The original is listed for
    // dropping only when the box is ticked.
    return splitting(sheet(), columns, m_column + 1, dropping);
}
