/*
 * Turns the "render" settings into actions on the shared model and its current table, to bring the
 * program into the state a picture or check needs. The public entry point calls one small function
 * per feature in a fixed order, and a function whose setting is absent or off does nothing. Some
 * act at once, some start a coroutine when the event loop next runs, and others wait between 0.6
 * and 1.5 seconds. Several of these hold the settings by reference, so the settings object must
 * outlive them. The parsers and view builders at the end read the setting texts.
 */
#include "Automation/SetUp.h"

#include "Agents/ApprovalPanel.h"
#include "Automation/GridSteps.h"
#include "Automation/OtherScenarios.h"
#include "Automation/PickScenario.h"
#include "Automation/RowScenarios.h"
#include "Automation/Snapshot.h"
#include "Automation/WindowList.h"
#include "Automation/WorkCheck.h"
#include "Grid/GridTableView.h"
#include "Look/DynamicColor.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Queries/QueryLibrary.h"
#include "Model/Sheet/Sheet.h"
#include "Palette/PaletteModel.h"
#include "Review/Review.h"
#include "Review/ReviewForm.h"
#include "Tools/NewTableView.h"
#include "Tools/ReworkView.h"
#include "Tools/ReworkWindow.h"
#include "Workspace/ReplaceView.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace SetUp {

namespace {

// The clipboard's table the New Table picture shows.
const char *const pictureSample = "name\tcity\tscore\tjoined\n"
                                  "Ada Lovelace\tLondon\t12\t2025-03-01\n"
                                  "Bo Berg\tOslo\t7.5\t2024-11-19\n"
                                  "Chidi Okafor\tLagos\t9\t2026-01-08\n"
                                  "Dana Ruiz\tLima\t14\t2025-07-22\n";

// The application object serves as context for timers and tasks, so that none of their callbacks
// runs after it is destroyed.
QObject *context()
{
    return QCoreApplication::instance();
}

// A scenario as a task of its own, begun once the set-up has returned, in the order started.
void start(std::function<QCoro::Task<void>()> scenario)
{
    // The scenario must be a plain function that returns a task, not a coroutine with captures:
    // its captures go with the timer's closure, while the task may still be suspended. Only the
    // beginnings are in order; once one scenario suspends, the next can begin before it has ended.
    QTimer::singleShot(0, context(), [scenario = std::move(scenario)] {
        QCoro::connect(scenario(), context(), [] {});
    });
}

// A step on the event loop after that many seconds.
void later(double seconds, std::function<void()> step)
{
    // A delay of 0.8 becomes 800 ms. The precise timer avoids the few percent of drift that Qt
    // allows its default coarse timers.
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, context(), std::move(step));
}

// Horizontal blanks only: a line break is kept.
QString trimBlanks(const QString &text)
{
    // The category test also takes in blanks such as the no-break space. QString::trimmed would
    // remove line breaks too.
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space;
    };
    // For "  a b " the ends stop at 2 and 5, leaving "a b". In a text of blanks alone, from meets
    // to and the result is empty.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

// Reads an optional sign followed by ASCII digits and nothing else: "-7" is read, while "", "-", "
// 7" and "7.0" give none.
std::optional<int> wholeNumber(const QString &piece)
{
    qsizetype at = piece.startsWith(u'+') || piece.startsWith(u'-') ? 1 : 0;
    if (at == piece.size())
        return std::nullopt;
    // The digits are checked by hand because toInt would also accept blanks around the number.
    for (qsizetype each = at; each < piece.size(); ++each) {
        if (piece.at(each) < u'0' || piece.at(each) > u'9')
            return std::nullopt;
    }
    bool read = false;
    const int value = piece.toInt(&read);
    // Digits alone aren't enough: "3000000000" passes the loop but doesn't fit an int, so it gives
    // none.
    return read ? std::optional(value) : std::nullopt;
}

AppModel &model()
{
    return AppModel::shared();
}

// Asked afresh by each step, so a step acts on the table that is current when it runs. It is null
// when there is none, which callers test.
QPointer<Sheet> current()
{
    return model().current();
}

// The text has to be set before runQuery, which takes none itself.
void query(Settings &settings)
{
    if (!settings.contains(QStringLiteral("renderQuery")))
        return;
    model().setSql(settings.text(QStringLiteral("renderQuery")));
    model().setShowsEditor(true);
    model().runQuery();
}

// Fills the editor without running anything. With "renderQuery" given as well, this text replaces
// the query's in the editor, after that query was started.
void type(Settings &settings)
{
    if (!settings.contains(QStringLiteral("renderType")))
        return;
    model().setSql(settings.text(QStringLiteral("renderType")));
    model().setShowsEditor(true);
}

void shelf(Settings &settings)
{
    if (!settings.boolean(QStringLiteral("renderShelf")))
        return;
    QueryLibrary::shared().sample();
    model().setShowsEditor(true);
}

// Needs both settings. It reaches only the windows and lists that exist at this moment; those made
// later keep their own palette.
void darkLists(Settings &settings)
{
    if (!settings.boolean(QStringLiteral("renderLayers")) ||
        !settings.boolean(QStringLiteral("renderDark")))
        return;
    for (QWidget *window : WindowList::shared().windows()) {
        for (QAbstractScrollArea *list : Snapshot::lists(window))
            list->setPalette(darkPalette());
    }
}

void ask(Settings &settings)
{
    if (settings.boolean(QStringLiteral("renderAsk")))
        start([] { return OtherScenarios::ask(); });
}

void palette(Settings &settings)
{
    const QString key = QStringLiteral("renderPalette");
    if (!settings.contains(key))
        return;
    // Each main window has a palette of its own: the first shown one's opens.
    for (QWidget *window : WindowList::shared().windows()) {
        // Only direct children are searched, so a palette that belongs to something deeper in the
        // window isn't taken for the window's own.
        auto *found = window->findChild<PaletteModel *>(QString(), Qt::FindDirectChildrenOnly);
        if (found && window->isVisible()) {
            // Opened first and filled second, then the search ends, so at most one palette opens.
            found->open();
            found->setText(settings.text(key));
            return;
        }
    }
}

void agents(Settings &settings)
{
    if (!settings.boolean(QStringLiteral("renderAgents")))
        return;
    AgentService::shared().sample();
    model().setShowsAgents(true);
}

// The lambda holds a QPointer, so a table closed before the scenario begins arrives there as null,
// and the scenario ends at its first test.
void rows(Settings &settings)
{
    if (const QPointer<Sheet> sheet = current();
        sheet && settings.boolean(QStringLiteral("renderRows")))
        start([sheet] { return RowScenarios::rows(sheet); });
}

void pick(Settings &settings)
{
    if (const QPointer<Sheet> sheet = current();
        sheet && settings.boolean(QStringLiteral("renderPick")))
        start([sheet, &settings] { return PickScenario::pick(sheet, &settings); });
}

// The setting's text is copied into the lambda now; a change to the setting afterwards doesn't
// reach the scenario.
void delimiter(Settings &settings)
{
    const QString key = QStringLiteral("renderDelimiter");
    if (const QPointer<Sheet> sheet = current(); sheet && settings.contains(key))
        start(
            [sheet, text = settings.text(key)] { return OtherScenarios::delimiter(sheet, text); });
}

// The settings go along because the scenario's save looks up "renderNoSave" in them.
void columns(Settings &settings)
{
    if (const QPointer<Sheet> sheet = current();
        sheet && settings.boolean(QStringLiteral("renderColumns")))
        start([sheet, &settings] { return RowScenarios::columns(sheet, &settings); });
}

// No table is asked for here: the step finds its own target when it runs, 0.8 seconds later.
void edit(Settings &settings)
{
    const QString key = QStringLiteral("renderEdit");
    if (settings.contains(key))
        later(0.8, [text = settings.text(key)] {
            QCoro::connect(GridSteps::edit(text), context(), [] {});
        });
}

void freezeDrag(Settings &settings)
{
    const QString key = QStringLiteral("renderFreezeDrag");
    const QPointer<Sheet> sheet = current();
    if (!sheet || !settings.contains(key))
        return;
    // Three columns are frozen at once and the drag follows 1.2 seconds later, so the drag starts
    // from a frozen edge already in place.
    sheet->setFrozen(3);
    later(1.2, [path = settings.text(key), sheet] { GridSteps::freezeDrag(path, sheet); });
}

void append(Settings &settings)
{
    const QString key = QStringLiteral("renderAppend");
    if (const QPointer<Sheet> sheet = current(); sheet && settings.contains(key))
        start([sheet, path = settings.text(key)] { return RowScenarios::append(sheet, path); });
}

void freeze(Settings &settings)
{
    // Whole columns only, and no more than a table could have.
    const double count = std::min(settings.number(QStringLiteral("renderFreeze")), 100000.0);
    // The cast drops the fraction: 2.7 freezes two columns and 0.9 none. The upper bound set above
    // also keeps the cast within the range of int. Run after freezeDrag, this count replaces the
    // three columns set there.
    if (Sheet *sheet = current(); sheet && count >= 1) {
        sheet->setFrozen(int(count));
        later(1.2, [&settings] { GridSteps::scroll(settings); });
    }
}

// "renderFind" is read only here, so it has no effect unless the table is JSON and
// "renderStructure" is on.
void structure(Settings &settings)
{
    if (Sheet *sheet = current();
        sheet && sheet->isJSON() && settings.boolean(QStringLiteral("renderStructure"))) {
        sheet->setShowsStructure(true);
        const QString key = QStringLiteral("renderFind");
        if (settings.contains(key))
            later(1.0, [sheet = QPointer<Sheet>(sheet), text = settings.text(key)] {
                GridSteps::find(sheet, text);
            });
    }
}

void summary(Settings &settings)
{
    Sheet *sheet = current();
    if (!sheet || !settings.boolean(QStringLiteral("renderSummary")))
        return;
    model().summarize(sheet);
    // The lambda holds no table and asks for the current one when it runs, so the chart opens on
    // whichever table is current a second after summarize.
    later(1.0, [] {
        if (Sheet *shown = current())
            shown->setShowsChart(true);
    });
}

// Each change reads the chart afresh, so the three add up.
void changeChart(Sheet &sheet, const std::function<void(ChartSetup &)> &change)
{
    // A table without a chart setup begins from its starting one, so a change never works on an
    // empty setup.
    ChartSetup setup = sheet.chart().value_or(sheet.startingChart());
    change(setup);
    sheet.setChart(setup);
}

// The setting names the column to chart. The optional group, split and kind come after it, because
// each is laid over the setup that the column's chart left behind.
void chart(Settings &settings)
{
    Sheet *sheet = current();
    if (!sheet || !settings.contains(QStringLiteral("renderChart")))
        return;
    const QString name = settings.text(QStringLiteral("renderChart"));
    // The list is a local copy, so the column found stays valid while the chart call changes the
    // table.
    const QList<ColumnInfo> columns = sheet->base().columns;
    const auto found = std::find_if(columns.cbegin(), columns.cend(),
                                    [&name](const ColumnInfo &c) { return c.name == name; });
    // A name that matches no column, an empty one included, still shows the chart, without
    // choosing a column for it.
    if (found != columns.cend())
        sheet->chart(*found);
    else
        sheet->setShowsChart(true);
    if (settings.contains(QStringLiteral("renderChartBy"))) {
        const QString group = settings.text(QStringLiteral("renderChartBy"));
        changeChart(*sheet, [&group](ChartSetup &setup) { setup.group = group; });
    }
    if (settings.contains(QStringLiteral("renderChartSplit"))) {
        const QString split = settings.text(QStringLiteral("renderChartSplit"));
        changeChart(*sheet, [&split](ChartSetup &setup) { setup.split = split; });
    }
    if (settings.contains(QStringLiteral("renderChartKind"))) {
        // A text that isn't a known kind leaves the chart's kind as it was.
        if (const auto kind =
                ChartSetup::fromRawValue(settings.text(QStringLiteral("renderChartKind"))))
            changeChart(*sheet, [kind](ChartSetup &setup) { setup.kind = kind; });
    }
}

void newTableWindow(Settings &settings)
{
    const QString key = QStringLiteral("renderNewTableWindow");
    if (!settings.contains(key))
        return;
    NewTableDraft sample = draft(settings.text(QStringLiteral("renderNewTableShows")));
    // The sample is put in for every variant, not just "clipboard"; the variant decides whether
    // the draft names the clipboard as its source.
    sample.pasted = PastedTable::from(QString::fromUtf8(pictureSample));
    // As placed: no field focused, not fitted again at the picture.
    auto *view = new NewTableView(model(), sample);
    view->giveNoFocus();
    WorkCheck::drawAsPlaced(view, settings.text(key), 1.2);
}

// The setting's text is the variant itself, whereas newTableWindow takes a path from its own
// setting and the variant from "renderNewTableShows".
void newTable(Settings &settings)
{
    const QString key = QStringLiteral("renderNewTable");
    if (settings.contains(key))
        start([variant = settings.text(key), &settings] {
            return OtherScenarios::newTable(variant, &settings);
        });
}

// Waits 1.5 seconds, the longest delay among these steps, and then reads the settings through the
// reference it captured.
void rename(Settings &settings)
{
    const QString key = QStringLiteral("renderRename");
    if (settings.contains(key))
        later(1.5,
              [name = settings.text(key), &settings] { OtherScenarios::rename(name, settings); });
}

void cycle(Settings &settings)
{
    const QString key = QStringLiteral("renderCycle");
    if (settings.contains(key))
        start([path = settings.text(key)] { return OtherScenarios::cycle(path); });
}

// The inspector is shown before the column is chosen. The name is passed on as given, without a
// check that the table has such a column.
void insight(Settings &settings)
{
    const QString key = QStringLiteral("renderInsight");
    if (Sheet *sheet = current(); sheet && settings.contains(key)) {
        model().setShowsInspector(true);
        sheet->setInsightColumn(settings.text(key));
    }
}

// Tables with fewer than two columns are turned away before anything starts. The text is split at
// its first "=", so the scenario gets one or two parts.
void replace(Settings &settings)
{
    const QString key = QStringLiteral("renderReplace");
    const QPointer<Sheet> sheet = current();
    if (!sheet || sheet->base().columns.size() < 2 || !settings.contains(key))
        return;
    start([sheet, parts = pieces(settings.text(key)), &settings] {
        return OtherScenarios::replace(sheet, parts, &settings);
    });
}

// The setting's text is the path that the check receives.
void work(Settings &settings)
{
    const QString key = QStringLiteral("renderWork");
    if (const QPointer<Sheet> sheet = current(); sheet && settings.contains(key))
        start([sheet, path = settings.text(key)] { return WorkCheck::run(sheet, path); });
}

void ink(Settings &settings)
{
    const QString key = QStringLiteral("renderInk");
    if (const QPointer<Sheet> sheet = current(); sheet && settings.contains(key))
        start([sheet, path = settings.text(key)] { return WorkCheck::ink(sheet, path); });
}

// Replaces the table's sort order with the parsed list; a setting that is present but empty passes
// on an empty list.
void sorting(Settings &settings)
{
    const QString key = QStringLiteral("renderSorts");
    if (Sheet *sheet = current(); sheet && settings.contains(key))
        sheet->setSorts(sorts(settings.text(key)));
}

void cellBlock(Settings &settings)
{
    const QString key = QStringLiteral("renderCells");
    if (!settings.contains(key))
        return;
    // A text that doesn't give exactly four numbers starts no step at all. The numbers are copied
    // into the lambda, since the parsed optional is gone by the time it runs.
    if (const auto numbers = cells(settings.text(key)))
        later(0.8, [numbers = *numbers, &settings] { GridSteps::cells(numbers, settings); });
}

void changed(Settings &settings)
{
    if (Sheet *sheet = current(); sheet && settings.boolean(QStringLiteral("renderChanged")))
        sheet->setChangedOnDisk(true);
}

// Needs both the tool's name and the path for its picture; with either missing, no view is built.
void rework(Settings &settings)
{
    const QString key = QStringLiteral("renderRework");
    const QString path = QStringLiteral("renderReworkWindow");
    Sheet *sheet = current();
    if (!sheet || !settings.contains(key) || !settings.contains(path))
        return;
    // Whole positions, as far out as any table could reach.
    const double column =
        std::clamp(settings.number(QStringLiteral("renderReworkColumn")), -1e9, 1e9);
    // A refused request gives null, and then nothing is drawn.
    if (QWidget *view = reworkView(sheet, settings.text(key), int(column)))
        WorkCheck::draw(view, settings.text(path), 1.4);
}

// Draws the form with a made-up review, so the picture needs neither a table nor any typed input.
void review(Settings &settings)
{
    const QString key = QStringLiteral("renderReview");
    if (!settings.contains(key))
        return;
    Review sample;
    sample.rating = 5;
    sample.body =
        QStringLiteral("Opens our 2 GB exports in a second, and I can query them with SQL.");
    sample.name = QStringLiteral("Mara");
    WorkCheck::draw(new ReviewForm(sample), settings.text(key), 1.4);
}

void inspector(Settings &settings)
{
    if (!settings.boolean(QStringLiteral("renderInspector")))
        return;
    model().setShowsInspector(true);
    // The selection waits 0.6 seconds, and the window, grid and models are all looked up at that
    // point, as any of them may be missing.
    later(0.6, [] {
        const QList<QWidget *> windows = WindowList::shared().windows();
        const auto shown = std::find_if(windows.cbegin(), windows.cend(),
                                        [](const QWidget *w) { return w->isVisible(); });
        GridTableView *grid = shown == windows.cend() ? nullptr : table(*shown);
        // Row 2 is the third row, so the grid must have at least three. The test also covers a run
        // in which no window is visible.
        if (!grid || !grid->model() || !grid->selectionModel() || grid->model()->rowCount() <= 2)
            return;
        // Clears any earlier selection and takes the entire row, though the index names only its
        // first cell.
        grid->selectionModel()->select(grid->model()->index(2, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    });
}

} // namespace

// The order matters for steps that act at once, as a later one can override an earlier one.
// Started scenarios begin only after this function has returned, wherever they stand in the list:
// the row script, listed ninth, still begins after the sorting and chart calls below it have been
// made.
void run(Settings &settings)
{
    query(settings);
    type(settings);
    shelf(settings);
    model().renderSetUp();
    darkLists(settings);
    ask(settings);
    palette(settings);
    agents(settings);
    rows(settings);
    pick(settings);
    delimiter(settings);
    columns(settings);
    edit(settings);
    freezeDrag(settings);
    append(settings);
    freeze(settings);
    structure(settings);
    summary(settings);
    chart(settings);
    newTableWindow(settings);
    newTable(settings);
    rename(settings);
    cycle(settings);
    insight(settings);
    replace(settings);
    work(settings);
    ink(settings);
    sorting(settings);
    cellBlock(settings);
    changed(settings);
    rework(settings);
    review(settings);
    inspector(settings);
}

// Reads a comma-separated list in which a leading "-" or a trailing " desc" means descending:
// "city, -score, joined desc" gives city in the default direction, then score and joined
// descending. The order of the list is kept.
QList<Sort> sorts(const QString &text)
{
    QList<Sort> list;
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = trimBlanks(piece);
        Sort sort;
        // The minus is tested first, so "-score desc" is a descending sort on a column called
        // "score desc".
        if (trimmed.startsWith(u'-')) {
            sort.column = trimmed.mid(1);
            sort.ascending = false;
        } else if (trimmed.endsWith(QLatin1StringView(" desc"))) {
            // Five is the length of " desc" with its blank, so a column called simply "desc" isn't
            // mistaken for the mark.
            sort.column = trimmed.chopped(5);
            sort.ascending = false;
        } else {
            sort.column = trimmed;
        }
        list.append(sort);
    }
    return list;
}

// Pieces that aren't whole numbers are dropped before the count is tested: "1,2,x,4" leaves three
// and gives none, while "1,2,x,3,4" passes. Blanks aren't trimmed, so "1, 2, 3, 4" leaves only the
// 1 and gives none as well.
std::optional<std::array<int, 4>> cells(const QString &text)
{
    QList<int> numbers;
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        if (const std::optional<int> number = wholeNumber(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    return std::array<int, 4>{numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3)};
}

// Splits at the first "=" only: "a=b=c" gives "a" and "b=c", and "a=" gives "a" and an empty text.
// Without a "=" the list has one entry, so callers must check its size before reading a second.
QStringList pieces(const QString &text)
{
    const qsizetype mark = text.indexOf(u'=');
    if (mark < 0)
        return {text};
    return {text.left(mark), text.mid(mark + 1)};
}

NewTableDraft draft(const QString &variant)
{
    using Kind = NewTableDraft::Kind;
    const auto column = [](const char *name, Kind kind) {
        NewTableDraft::Column made;
        made.name = QString::fromLatin1(name);
        made.kind = kind;
        return made;
    };
    NewTableDraft made;
    // These three text columns and three rows are the starting point for every variant, and an
    // unknown variant keeps them unchanged.
    made.columns = {column("name", Kind::text), column("value", Kind::text),
                    column("notes", Kind::text)};
    made.rows = 3;
    if (variant == QLatin1StringView("json")) {
        // The columns are replaced, not added to, and cover each of the four kinds once; the three
        // rows stay.
        made.format = NewTableDraft::Format::json;
        made.columns = {column("name", Kind::text), column("age", Kind::number),
                        column("member", Kind::boolean), column("joined", Kind::date)};
    } else if (variant == QLatin1StringView("clipboard")) {
        // Only the source changes here. The pasted table itself has to be supplied by the caller,
        // as newTableWindow does.
        made.source = NewTableDraft::Source::clipboard;
    }
    return made;
}

// Builds the panel for the named tool, or returns null when the column doesn't suit it. The caller
// must test for null before drawing.
QWidget *reworkView(Sheet *sheet, const QString &tool, int column)
{
    const QList<ColumnInfo> columns = sheet->base().columns;
    if (tool == QLatin1StringView("replace")) {
        // The panel starts on a column by name: a position the table hasn't names none.
        if (column < 0 || column >= columns.size())
            return nullptr;
        return new ReplaceView(sheet, columns.at(column).name);
    }
    using Tool = Rework::Tool;
    Rework made;
    made.sheet = sheet;
    // Any name other than "split", "join" and "dates" ends up as the repeats tool, so a misspelt
    // name isn't refused.
    if (tool == QLatin1StringView("split"))
        made.kind = {Tool::split, column};
    else if (tool == QLatin1StringView("join"))
        made.kind = {Tool::join, column};
    else if (tool == QLatin1StringView("dates"))
        made.kind = {Tool::dates, column};
    else
        made.kind = {Tool::repeats, column >= 1 ? std::optional(column) : std::nullopt};
    // Refused as the table's own requests are.
    if (!made.kind.fits(columns.size()))
        return nullptr;
    return ReworkView::make(made);
}

// Searches depth first, beginning with root itself, and returns the first grid met, or null when
// the whole tree has none.
GridTableView *table(QWidget *root)
{
    if (auto *grid = qobject_cast<GridTableView *>(root))
        return grid;
    for (QWidget *child : Snapshot::subviews(root)) {
        if (GridTableView *found = table(child))
            return found;
    }
    return nullptr;
}

} // namespace SetUp
