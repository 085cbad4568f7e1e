/*
 * Finds and replaces text in one editable column of a sheet, keeping a live count of the matching
 * cells and allowing a replace only when that count is above zero. Edits of the column, the text
 * or the options go through changed() to count(), whose coroutine pauses before it asks the sheet;
 * replaceAll() starts another that replaces and then counts again. m_counting is a ticket that
 * tells the newest count from older ones. Results land in m_found, m_problem and m_done, and
 * reconcile() draws the dialog from them and m_working.
 */
#include "Workspace/ReplaceView.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Views/FigureLabel.h"
#include "Views/Shade.h"
#include "Views/ToolHeading.h"

#include "Icons.h"

#include <QCoro/QCoroTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>

namespace {

DynamicColor ink(ReplaceView::Tone tone)
{
    switch (tone) {
    case ReplaceView::Tone::secondary: return SystemColor::secondaryLabel();
    case ReplaceView::Tone::red: return SystemColor::red();
    case ReplaceView::Tone::green: return SystemColor::green();
    case ReplaceView::Tone::tint: return Brand::tint();
    }
    return SystemColor::secondaryLabel();
}

} // namespace

ReplaceView::ReplaceView(Sheet *sheet, std::optional<QString> start, QWidget *parent)
    : ToolDialog(Icons::search(), tr("Find and Replace"), 4, parent)
    , m_sheet(sheet)
    , m_start(std::move(start))
{
    setObjectName(QStringLiteral("replaceView"));
    addFields(AppFont::interface(AppFont::TextStyle::callout));
    addStatusAndButtons();
    // Filled before follow() connects the picker. The column to work on is settled later, by
    // begin() on the first show.
    fillColumns();
    follow(sheet);
    reconcile();
}

void ReplaceView::addFields(const QFont &callout)
{
    m_columnPicker = new QComboBox(this);
    m_columnPicker->setAccessibleName(tr("Column"));
    m_columnPicker->setFont(callout);
    m_columnPicker->setMaximumWidth(240);
    m_columnPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addRow(tr("In column"), m_columnPicker);

    m_findField = new QLineEdit(this);
    m_findField->setFont(callout);
    addRow(tr("Find"), m_findField, true);

    m_replacementField = new QLineEdit(this);
    m_replacementField->setFont(callout);
    addRow(tr("Replace with"), m_replacementField, true);

    addRow(QString(), makeOptions(callout));
}

QHBoxLayout *ReplaceView::makeOptions(const QFont &callout)
{
    auto *options = new QHBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(16);
    m_caseBox = new QCheckBox(tr("Match case"), this);
    m_wholeBox = new QCheckBox(tr("Whole cell"), this);
    m_patternBox = new QCheckBox(tr("Regex"), this);
    m_patternBox->setToolTip(tr("Find by a regular expression. In what replaces it, $1 is what "
                                "the first pair of brackets matched."));
    for (QCheckBox *box : {m_caseBox, m_wholeBox, m_patternBox}) {
        box->setFont(callout);
        options->addWidget(box);
    }
    options->addStretch(1);
    return options;
}

void ReplaceView::addStatusAndButtons()
{
    body()->addSpacing(14);
    // Two widgets share the place of the status line and reconcile() shows one at a time: this
    // label for hints and pattern problems, the FigureLabel for the outcome of a count or a
    // replace.
    m_statusText = text(QString(), true);
    m_statusText->setObjectName(QStringLiteral("replaceStatus"));
    m_statusText->setWordWrap(true);
    m_statusText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statusFigures = new FigureLabel({}, SystemColor::label(), this);
    m_statusFigures->setObjectName(QStringLiteral("replaceFigures"));
    m_statusFigures->setFont(AppFont::interface(AppFont::TextStyle::caption));
    body()->addWidget(m_statusText);
    body()->addWidget(m_statusFigures);

    body()->addSpacing(18);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    m_close = new QPushButton(tr("Close"), this);
    // Otherwise Close would become the default button while it has the focus, and Return would
    // close the dialog instead of replacing.
    m_close->setAutoDefault(false);
    m_replace = new QPushButton(tr("Replace All"), this);
    m_replace->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(spinner());
    buttons->addWidget(m_close);
    buttons->addWidget(m_replace);
    body()->addLayout(buttons);

    errorLine()->setObjectName(QStringLiteral("replaceError"));
    body()->addWidget(errorLine());
}

void ReplaceView::follow(Sheet *sheet)
{
    connect(m_columnPicker, &QComboBox::currentIndexChanged, this, [this](int at) {
        const QString name = m_columnPicker->itemData(at).toString();
        // begin() sets m_column before it moves the picker, so the handler ends here and the count
        // is started once, by begin() itself.
        if (name == m_column)
            return;
        m_column = name;
        changed();
    });
    connect(m_findField, &QLineEdit::textChanged, this, &ReplaceView::changed);
    for (QCheckBox *box : {m_caseBox, m_wholeBox, m_patternBox})
        connect(box, &QCheckBox::toggled, this, &ReplaceView::changed);
    // The replacement alone starts no count.
    connect(m_replacementField, &QLineEdit::textChanged, this, &ReplaceView::reconcile);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_replace, &QPushButton::clicked, this, &ReplaceView::replaceAll);
    if (sheet) {
        connect(sheet, &Sheet::baseChanged, this, [this] {
            fillColumns();
            reconcile();
        });
        for (auto signal :
             {&Sheet::titleChanged, &Sheet::errorChanged, &Sheet::filtersChanged,
              &Sheet::searchChanged, &Sheet::keptRowsChanged, &Sheet::hiddenRowsChanged})
            connect(sheet, signal, this, &ReplaceView::reconcile);
    }
}

// A position in this list isn't a position in the table, because columns that can't be edited are
// left out; index() gives the latter.
QList<ColumnInfo> ReplaceView::columns() const
{
    QList<ColumnInfo> offered;
    if (!m_sheet)
        return offered;
    const QList<ColumnInfo> all = m_sheet->base().columns;
    for (int at = 0; at < all.size(); ++at)
        if (m_sheet->canEdit(at))
            offered.append(all.at(at));
    return offered;
}

// Looks the name up among all the base's columns, since the sheet counts and replaces by position
// there. With id, name and city, of which id can't be edited, columns() offers two, yet city gives
// 2 and not 1. The answer is empty when the base has no column of that name.
std::optional<int> ReplaceView::index() const
{
    if (!m_sheet)
        return std::nullopt;
    const QList<ColumnInfo> all = m_sheet->base().columns;
    for (int at = 0; at < all.size(); ++at)
        if (all.at(at).name == m_column)
            return at;
    return std::nullopt;
}

QString ReplaceView::find() const
{
    return m_findField->text();
}

QString ReplaceView::replacement() const
{
    return m_replacementField->text();
}

bool ReplaceView::matchesCase() const
{
    return m_caseBox->isChecked();
}

bool ReplaceView::wholeCell() const
{
    return m_wholeBox->isChecked();
}

bool ReplaceView::isPattern() const
{
    return m_patternBox->isChecked();
}

Engine::TextMatch ReplaceView::match() const
{
    return {.find = find(),
            .matchesCase = matchesCase(),
            .wholeCell = wholeCell(),
            .isPattern = isPattern()};
}

void ReplaceView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        begin();
    }
}

// Takes the column asked for at construction if it is offered, else the first offered, else none.
// changed() is called outright because the picker's handler finds m_column already set and does
// nothing.
void ReplaceView::begin()
{
    const QList<ColumnInfo> offered = columns();
    const bool listed =
        m_start && std::any_of(offered.begin(), offered.end(),
                               [&](const ColumnInfo &c) { return c.name == *m_start; });
    m_column = listed ? *m_start : offered.isEmpty() ? QString() : offered.first().name;
    m_columnPicker->setCurrentIndex(m_columnPicker->findData(m_column));
    changed();
    m_findField->setFocus(Qt::OtherFocusReason);
}

void ReplaceView::fillColumns()
{
    // clear() and addItem() move the current index, and the handler in follow() would take that
    // for a choice and overwrite m_column. With signals blocked the name is kept and selected
    // again; if it is no longer offered, findData() gives -1 and the picker shows nothing chosen.
    const QSignalBlocker quiet(m_columnPicker);
    m_columnPicker->clear();
    for (const ColumnInfo &info : columns())
        m_columnPicker->addItem(info.name, info.name);
    m_columnPicker->setCurrentIndex(m_columnPicker->findData(m_column));
}

// An edit makes the last result line out of date, so it is dropped first. replaceIn() calls
// count() directly, because there the result must stay.
void ReplaceView::changed()
{
    m_done = std::nullopt;
    count();
}

void ReplaceView::count()
{
    // Raised before the test for an empty text, so emptying the field also voids a count still
    // waiting. Clearing m_found keeps Replace All disabled until the new count arrives.
    const int ticket = ++m_counting;
    m_found = std::nullopt;
    m_problem = std::nullopt;
    reconcile();
    // A text of spaces is a text to look for; only no text at all is none.
    if (find().isEmpty())
        return;
    const std::optional<int> column = index();
    if (!column || !m_sheet)
        return;
    QCoro::connect(countLater(this, m_sheet, ticket, match(), *column), this, [] {});
}

QCoro::Task<void> ReplaceView::countLater(QPointer<ReplaceView> view, QPointer<Sheet> sheet,
                                          int ticket, Engine::TextMatch match, int column)
{
    // Never cancelled: a stale count wakes, sees a newer ticket and stops before the database.
    auto pausing = QCoro::sleepFor(std::chrono::milliseconds(pause));
    co_await std::move(pausing);
    // Three quick keystrokes that raise m_counting from 4 to 7 leave three coroutines pausing;
    // those with tickets 5 and 6 stop here and 7 goes on. view and sheet are tested after each
    // await, as either may have been deleted during it.
    if (!view || !sheet || view->m_counting != ticket)
        co_return;
    // A pattern is checked before it is counted. A problem becomes the red status text and no
    // count follows, so m_found stays empty and Replace All disabled.
    if (match.isPattern) {
        auto checking = sheet->engine().problem(match.find);
        const std::optional<QString> problem = co_await std::move(checking);
        if (!view || !sheet)
            co_return;
        if (problem) {
            if (view->m_counting == ticket) {
                view->m_problem = problem;
                view->reconcile();
            }
            co_return;
        }
    }
    ++view->m_counted;
    auto counting = sheet->count(match, column);
    const qint64 found = co_await std::move(counting);
    if (!view || !sheet || view->m_counting != ticket)
        co_return;
    view->m_found = found;
    view->reconcile();
}

// With m_found at 3 a replace may start; at 0, or empty while a count is under way, it may not.
// m_working keeps a second replace from starting during the first.
bool ReplaceView::ready() const
{
    return m_sheet && !m_working && !find().isEmpty() && m_found && *m_found > 0 &&
           index().has_value();
}

void ReplaceView::replaceAll()
{
    const std::optional<int> column = index();
    if (!ready() || !column)
        return;
    m_working = true;
    reconcile();
    QCoro::connect(replaceIn(this, m_sheet, match(), replacement(), *column), this, [] {});
}

QCoro::Task<void> ReplaceView::replaceIn(QPointer<ReplaceView> view, QPointer<Sheet> sheet,
                                         Engine::TextMatch match, QString with, int column)
{
    // The table records the replace whether or not this dialog is still open when it ends.
    auto replacing = sheet->replace(match, with, column);
    const std::optional<qint64> changed = co_await std::move(replacing);
    if (!view)
        co_return;
    // An empty answer leaves m_done empty, which lets reconcile() show the sheet's error.
    // m_working is cleared before count(), whose reconcile() would otherwise keep the spinner up
    // and that error hidden.
    view->m_done = changed;
    view->m_working = false;
    // What still matches is counted again; the result line stays meanwhile.
    view->count();
}

QString ReplaceView::foundLine(qint64 count, bool filtered)
{
    if (count == 0)
        //: Find and Replace: nothing matches
        return tr("No cell holds it.");
    if (filtered) {
        if (count == 1)
            //: Find and Replace: how many cells match
            return tr("1 cell holds it, in the rows on show.");
        //: Find and Replace: how many cells match
        return tr("%1 cells hold it, in the rows on show.").arg(QLocale().toString(count));
    }
    if (count == 1)
        //: Find and Replace: how many cells match
        return tr("1 cell holds it.");
    //: Find and Replace: how many cells match
    return tr("%1 cells hold it.").arg(QLocale().toString(count));
}

// The first state that applies wins: a finished replace, no text to find, a pattern problem, a
// count under way, then the count itself. So "3 cells changed" stays up during the recount that
// follows, though m_found is empty then. The last member chooses the widget, true for the
// FigureLabel.
ReplaceView::Status ReplaceView::status() const
{
    if (m_done) {
        if (*m_done == 0)
            //: Find and Replace: no cell was changed
            return {tr("Nothing changed."), Tone::secondary, true};
        if (*m_done == 1)
            return {tr("1 cell changed. Undo takes it back."), Tone::green, true};
        return {tr("%1 cells changed. Undo takes it back.").arg(QLocale().toString(*m_done)),
                Tone::green, true};
    }
    const bool filtered = m_sheet && m_sheet->isFiltered();
    if (find().isEmpty())
        return {filtered ? tr("Only the rows on show are looked at.")
                         : tr("Every row of the column is looked at."),
                Tone::secondary, false};
    if (m_problem)
        return {*m_problem, Tone::red, false};
    if (!m_found)
        return {tr("Counting…"), Tone::secondary, false};
    return {foundLine(*m_found, filtered), *m_found > 0 ? Tone::tint : Tone::secondary, true};
}

void ReplaceView::reconcile()
{
    if (m_sheet)
        heading()->setSubtitle(m_sheet->title());
    if (isPattern()) {
        // The two samples belong together: on "blue, dark" the groups match blue and dark, and $2
        // $1 turns them into "dark blue".
        m_findField->setPlaceholderText(QStringLiteral("(\\w+), (\\w+)"));
        m_replacementField->setPlaceholderText(QStringLiteral("$2 $1"));
    } else {
        //: Placeholder of Find and Replace's Find field
        m_findField->setPlaceholderText(tr("Text to look for"));
        //: Placeholder of Find and Replace's Replace field
        m_replacementField->setPlaceholderText(tr("Nothing: the text is taken out"));
    }
    const Status line = status();
    m_statusFigures->setVisible(line.figures);
    m_statusText->setVisible(!line.figures);
    if (line.figures) {
        m_statusFigures->set(line.text, ink(line.tone));
    } else {
        m_statusText->setText(line.text);
        Shade::follow(m_statusText, ink(line.tone));
    }
    spinner()->setVisible(m_working);
    m_replace->setEnabled(ready());
    const std::optional<QString> error = m_sheet ? m_sheet->error() : std::nullopt;
    errorLine()->setText(error.value_or(QString()));
    // Held back while a replace runs and once one has reported its number of cells, so an error
    // never stands beside a result line.
    errorLine()->setVisible(error && !m_done && !m_working);
}
