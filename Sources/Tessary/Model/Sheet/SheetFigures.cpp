/*
 * Works out figures for the selected rows and chooses what a chart shows. A selection change
 * reaches findFigures, which picks a numeric column, waits briefly and starts figuresTask; a
 * counter shared by the two discards requests that a newer one has replaced. Chart settings start
 * from a default guessed from the shown columns and are then adjusted to the column the user
 * charts. Chart data and insights are read from the shown view by the engine.
 */
#include "Base/Log.h"
#include "Model/Sheet/Sheet.h"
#include "Text/ValueDisplay.h"

#include <QTimer>

#include <chrono>

namespace {

// A burst of selection changes settles before the engine is asked.
constexpr std::chrono::milliseconds figuresPause{120};

// The prefix test also takes longer names such as TIMESTAMP WITH TIME ZONE. A plain TIME is not
// counted as a date.
bool isDateType(const ColumnInfo &column)
{
    const QString type = column.type.toUpper();
    return type == QLatin1StringView("DATE") || type.startsWith(QLatin1StringView("TIMESTAMP"));
}

bool isNested(const ColumnInfo &column)
{
    const QString type = column.type.toUpper();
    for (const char *mark : {"STRUCT", "MAP", "[]", "BLOB"})
        if (type.contains(QLatin1StringView(mark)))
            return true;
    return false;
}

} // namespace

QList<ColumnInfo> Sheet::figureColumns() const
{
    QList<ColumnInfo> columns;
    for (const ColumnInfo &column : shownColumns())
        if (column.isNumeric())
            columns.append(column);
    return columns;
}

// With cells selected, only numeric columns among them qualify: the chosen m_figureColumn first,
// then the leftmost in shown order, else none. Without cells, the chosen column is followed by the
// first numeric one that isn't an identifier, and an identifier is used only when nothing else is
// numeric.
std::optional<ColumnInfo> Sheet::figured() const
{
    const QList<ColumnInfo> choices = figureColumns();
    if (m_cells) {
        QSet<QString> names;
        for (int position : m_cells->columns)
            if (position >= 0 && position < m_base.columns.size())
                names.insert(m_base.columns[position].name);
        for (const ColumnInfo &choice : choices)
            if (names.contains(choice.name) && choice.name == m_figureColumn)
                return choice;
        for (const ColumnInfo &choice : choices)
            if (names.contains(choice.name))
                return choice;
        return std::nullopt;
    }
    for (const ColumnInfo &choice : choices)
        if (choice.name == m_figureColumn)
            return choice;
    for (const ColumnInfo &choice : choices)
        if (!ValueDisplay::isIdentifier(choice))
            return choice;
    if (choices.isEmpty())
        return std::nullopt;
    return choices.first();
}

void Sheet::findFigures()
{
    // Raised even when nothing will be asked, so a waiting timer or an answer on its way is
    // dropped. If request 4 is pending and the selection changes, the counter becomes 5 and
    // figuresTask(4) ends early.
    const qint64 token = ++m_figuring;
    const std::optional<ColumnInfo> column = figured();
    if (m_selection.size() < 2 || !column) {
        if (m_figures) {
            m_figures = std::nullopt;
            Q_EMIT figuresChanged();
        }
        return;
    }
    // A timer the sheet owns, not one a suspended task waits on: a task waiting on a timer
    // that never fires (the program ending first) would never be freed.
    QTimer::singleShot(figuresPause, Qt::PreciseTimer, this,
                       [this, token, of = m_shown.name, at = ranges(m_selection),
                        name = column->name] { figuresTask(token, of, at, name); });
}

QCoro::Task<void> Sheet::figuresTask(qint64 token, QString of, QList<Engine::RowRange> at,
                                     QString column)
{
    QPointer<Sheet> self(this);
    if (token != m_figuring)
        co_return;
    qCDebug(lcModel) << "figures asked of" << of << "in" << column;
    std::optional<Engine::Figures> answer;
    try {
        auto task = m_engine.figures(of, at, column);
        answer = co_await std::move(task);
    } catch (const EngineError &error) {
        // A failed query shows no figures; the status bar has nothing to report it with.
        qCDebug(lcModel) << "figures failed:" << error.message;
    }
    // The token is checked again because the selection may have changed while the engine worked;
    // an older answer must not replace newer figures.
    if (!self || token != m_figuring)
        co_return;
    if (answer == m_figures)
        co_return;
    m_figures = answer;
    Q_EMIT figuresChanged();
}

void Sheet::setChart(const std::optional<ChartSetup> &value)
{
    if (m_chart == value)
        return;
    m_chart = value;
    Q_EMIT chartChanged();
}

// Proposes a chart when none is set. A summary that shows column_name is grouped by it; otherwise
// the group is the first labelled column, then a date, then one that is neither numeric, date nor
// nested, and at last the first column of all.
ChartSetup Sheet::startingChart() const
{
    ChartSetup setup;
    const QList<ColumnInfo> columns = shownColumns();
    auto shows = [&](const QString &name) {
        return std::any_of(columns.begin(), columns.end(),
                           [&](const ColumnInfo &column) { return column.name == name; });
    };
    const QString summaryGroup = QStringLiteral("column_name");
    if (m_kind == Kind::summary && shows(summaryGroup)) {
        setup.group = summaryGroup;
        if (const QString value = QStringLiteral("approx_unique"); shows(value))
            setup.value = value;
    } else if (!columns.isEmpty()) {
        auto first = [&](auto &&test) -> std::optional<ColumnInfo> {
            for (const ColumnInfo &column : columns)
                if (test(column))
                    return column;
            return std::nullopt;
        };
        std::optional<ColumnInfo> group =
            first([&](const ColumnInfo &c) { return m_labels.contains(c.name); });
        if (!group)
            group = first(isDateType);
        if (!group)
            group = first([](const ColumnInfo &c) {
                return !c.isNumeric() && !isDateType(c) && !isNested(c);
            });
        setup.group = group.value_or(columns.first()).name;
        // Identifiers are passed over because adding them up means nothing. If no other numeric
        // column is shown, the value keeps its default.
        if (const std::optional<ColumnInfo> value = first([](const ColumnInfo &c) {
                return c.isNumeric() && !ValueDisplay::isIdentifier(c);
            }))
            setup.value = value->name;
    }
    setup.measure = Engine::ChartSpec::Measure::sum;
    setup.kind = std::nullopt;
    setup.byName = false;
    setup.split = std::nullopt;
    return setup;
}

// Numbers become the measure; other columns and identifiers become the group. Existing settings
// are kept where the choice doesn't touch them.
void Sheet::chart(const ColumnInfo &column)
{
    ChartSetup setup = m_chart.value_or(startingChart());
    if (!column.isNumeric() || ValueDisplay::isIdentifier(column)) {
        setup.group = column.name;
        setup.kind = std::nullopt;
        // Charting a column of names, places or words is counting its rows by them: a
        // measure of another column came from the default and would read as a sum of it.
        if (!column.isNumeric())
            setup.value = std::nullopt;
    } else {
        setup.value = column.name;
        // The column can't be both group and measure, so the group goes back to the default one.
        if (setup.group == column.name)
            setup.group = startingChart().group;
    }
    setChart(setup);
    setShowsChart(true);
}

// Engine errors aren't caught here or in insight: they reach the caller that awaits the task,
// unlike in figuresTask.
QCoro::Task<Engine::ChartData> Sheet::chartData(Engine::ChartSpec wanted)
{
    auto task = m_engine.chart(m_shown.name, std::move(wanted));
    co_return co_await std::move(task);
}

QCoro::Task<Engine::Insight> Sheet::insight(ColumnInfo column)
{
    auto task = m_engine.insight(m_shown.name, std::move(column), 16, 6);
    co_return co_await std::move(task);
}
