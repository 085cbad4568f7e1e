/*
 * Sets up a sheet from its Setup, publishes its state through setters, and supplies the waiting
 * that keeps its commands in order. Most setters go through assign, which signals real changes
 * alone; those for the selection, cells and figure column also ask for new figures. Three waits
 * are kept apart: m_queued for undo and redo, m_working with m_idle for commands under way, and
 * m_turn for the line in which commands run. Coroutines here can outlive the sheet, so those that
 * touch it after a wait hold a QPointer and check it first.
 */
#include "Model/Sheet/Sheet.h"

#include "Base/Log.h"
#include "Model/App/AppModel.h"
#include "Model/Structure/StructureModel.h"
#include "Platform/Defaults.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString optionsPrefix = QStringLiteral("readOptions:");

// Below this many rows a first row edit pins the rowids in a blink by itself.
constexpr qint64 prepareFrom = 1000000;
// Milliseconds between the sheet's construction and the pinning of its rowids.
constexpr int prepareAfter = 2000;

} // namespace

Sheet::Sheet(Setup setup, QObject *parent)
    : QObject(parent)
    , m_kind(setup.kind)
    , m_url(std::move(setup.url))
    , m_engine(setup.engine)
    , m_title(std::move(setup.title))
    , m_base(setup.base)
    , m_shown(setup.base)
    , m_isPart(setup.isPart)
{
    for (const ColumnInfo &column : m_base.columns)
        m_fileNames.append(column.name);
    if (m_url)
        m_modified = modificationDate(*m_url);
    m_fileRows = m_base.rowCount;
    // Slots start out equal to positions: three columns give 0, 1, 2 and m_fileColumns 3. The
    // change log names columns by slot, so an edit still finds its column after others have moved.
    for (int slot = 0; slot < m_base.columns.size(); ++slot)
        m_slots.append(slot);
    m_fileColumns = int(m_base.columns.size());
    if (m_kind == Kind::file && m_url)
        m_options = keptOptions(*m_url);
    if (const std::optional<QString> key = frozenKey(); key && !AppModel::rendering()) {
        const qint64 stored = Defaults::standard().integer(*key);
        // The last column can't be frozen: with 5 columns a stored 9 becomes 4. The outer max
        // keeps the upper bound at 0 for a table without columns, as std::clamp needs bounds in
        // order. setFrozen then stores the clamped number in place of the old one.
        const qint64 most = std::max<qint64>(m_base.columns.size() - 1, 0);
        setFrozen(int(std::clamp<qint64>(stored, 0, most)));
    }
    findLabels();
    watchFile();
    // Behind the table on show and the other files opening with it.
    if (m_kind == Kind::file && savingKind() && m_base.rowCount >= prepareFrom)
        QTimer::singleShot(prepareAfter, this, [this] { prepareRows(); });
}

QCoro::Task<void> Sheet::prepareRows()
{
    // Checked when the timer fires, not when it is set: by then the person may have changed the
    // table or begun a save, and the pinning is simply given up.
    if (m_moved || m_restructuring || m_saving)
        co_return;
    auto task = m_engine.prepareRows(m_base.name, originTable());
    co_await std::move(task);
}

Sheet::~Sheet()
{
    // A view's build in flight would only be thrown away.
    stopBuilding();
}

// The member is written before the signal goes out, so a slot that reads the sheet finds the new
// value. An equal value emits nothing, which also ends loops between two sides that set each
// other.
template <typename T> void Sheet::assign(T &member, const T &value, void (Sheet::*signal)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*signal)();
}

QString Sheet::identifier() const
{
    return m_id.toString(QUuid::WithoutBraces).remove(u'-').toLower();
}

QString Sheet::viewTable() const
{
    return QStringLiteral("_view_") + identifier();
}

QString Sheet::originTable() const
{
    return QStringLiteral("_origin_") + identifier();
}

QString Sheet::keepTable() const
{
    return QStringLiteral("_keep_") + identifier();
}

QString Sheet::hideTable() const
{
    return QStringLiteral("_hide_") + identifier();
}

QString Sheet::copiesTable() const
{
    return QStringLiteral("_copies_") + identifier();
}

// Only the last extension counts, in any case: "Report.CSV" is delimited, while "data.csv.gz" ends
// in "gz" and has no way of saving. None here also makes canChangeRows refuse.
std::optional<Sheet::Saving> Sheet::savingKind() const
{
    if (m_kind != Kind::file || !m_url || m_isPart)
        return std::nullopt;
    const QString extension = QFileInfo(*m_url).suffix().toLower();
    static const QHash<QString, Saving> kinds = {
        {QStringLiteral("csv"), Saving::delimited},   {QStringLiteral("tsv"), Saving::delimited},
        {QStringLiteral("tab"), Saving::delimited},   {QStringLiteral("txt"), Saving::delimited},
        {QStringLiteral("psv"), Saving::delimited},   {QStringLiteral("json"), Saving::json},
        {QStringLiteral("jsonl"), Saving::json},      {QStringLiteral("ndjson"), Saving::json},
        {QStringLiteral("parquet"), Saving::parquet}, {QStringLiteral("pq"), Saving::parquet},
        {QStringLiteral("xlsx"), Saving::workbook},   {QStringLiteral("xlsm"), Saving::workbook},
        {QStringLiteral("xls"), Saving::workbook},
    };
    const auto found = kinds.constFind(extension);
    if (found == kinds.constEnd())
        return std::nullopt;
    return *found;
}

bool Sheet::canChangeRows() const
{
    // A refresh in flight doesn't refuse: a change waits for it or starts one of its own.
    return savingKind() && !m_restructuring && (!m_busy || m_refreshing) && !m_saving;
}

QString Sheet::pending() const
{
    // The singular has its own text because "%n changes" without a loaded plural translation would
    // read "1 changes". Entries of the log are counted, so a group or a pasted block is one change
    // however many cells it holds.
    if (m_changes.size() == 1)
        return tr("1 change");
    return tr("%n changes", nullptr, int(m_changes.size()));
}

bool Sheet::isJSON() const
{
    if (m_kind != Kind::file || !m_url)
        return false;
    const QString extension = QFileInfo(*m_url).suffix().toLower();
    return extension == QLatin1StringView("json") || extension == QLatin1StringView("jsonl") ||
           extension == QLatin1StringView("ndjson");
}

ReadOptions Sheet::keptOptions(const QString &path)
{
    const QVariant value = Defaults::standard().value(optionsPrefix + path);
    QByteArray json;
    // Text and raw bytes are both accepted as JSON; a missing key or another type gives the
    // default options, and so does JSON that doesn't parse.
    if (value.typeId() == QMetaType::QString)
        json = value.toString().toUtf8();
    else if (value.typeId() == QMetaType::QByteArray)
        json = value.toByteArray();
    else
        return {};
    return ReadOptions::fromJson(json).value_or(ReadOptions());
}

void Sheet::keep(const ReadOptions &options, const QString &path)
{
    Defaults::standard().setValue(optionsPrefix + path, QString::fromUtf8(options.toJson()));
}

void Sheet::setTitle(const QString &value)
{
    assign(m_title, value, &Sheet::titleChanged);
}

void Sheet::setBase(const Relation &value)
{
    assign(m_base, value, &Sheet::baseChanged);
}

void Sheet::setShown(const Relation &value)
{
    assign(m_shown, value, &Sheet::shownChanged);
}

void Sheet::setFilters(const QList<Filter> &value)
{
    assign(m_filters, value, &Sheet::filtersChanged);
}

void Sheet::setError(const std::optional<QString> &value)
{
    assign(m_error, value, &Sheet::errorChanged);
}

void Sheet::setSelection(const QList<qint64> &value)
{
    const bool wasEmpty = m_selection.isEmpty();
    if (value == m_selection)
        return;
    m_selection = value;
    // Asked for before the signal, once the new selection is in place, since the figures are
    // worked out from it.
    findFigures();
    Q_EMIT selectionChanged();
    // Announced only when the selection turns from empty to filled or back: going from one row to
    // two says nothing more. The call is queued with the sheet as its context, so it runs after
    // the current work and is dropped if the sheet goes first.
    if (wasEmpty != m_selection.isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT announced(); }, Qt::QueuedConnection);
}

void Sheet::setCells(const std::optional<Cells> &value)
{
    // The figures take their rows from the selection; only other columns ask for new ones.
    const bool otherColumns = (m_cells ? std::optional(m_cells->columns) : std::nullopt) !=
                              (value ? std::optional(value->columns) : std::nullopt);
    // The columns were compared above because this call overwrites the old ones. Moving from rows
    // 1–3 to rows 4–6 of the same column signals the change but asks for no figures.
    assign(m_cells, value, &Sheet::cellsChanged);
    if (otherColumns)
        findFigures();
}

void Sheet::setHidden(const QSet<QString> &value)
{
    assign(m_hidden, value, &Sheet::hiddenChanged);
}

void Sheet::setOptions(const ReadOptions &value)
{
    assign(m_options, value, &Sheet::optionsChanged);
}

void Sheet::setSaving(bool value)
{
    assign(m_saving, value, &Sheet::savingChanged);
}

void Sheet::setSearch(const QString &value)
{
    assign(m_search, value, &Sheet::searchChanged);
}

void Sheet::setInspected(const std::optional<Inspected> &value)
{
    assign(m_inspected, value, &Sheet::inspectedChanged);
}

void Sheet::setCopy(const std::optional<QString> &value)
{
    assign(m_copy, value, &Sheet::copyChanged);
}

void Sheet::setUntitled(bool value)
{
    assign(m_isUntitled, value, &Sheet::isUntitledChanged);
}

void Sheet::setShowsStructure(bool value)
{
    if (m_showsStructure == value)
        return;
    Q_EMIT announced();
    // Made on the first showing and kept: hiding and showing again keeps the search.
    if (value && !m_structure && m_url) {
        // Needs a file: without one the flag below still changes, but structure() stays null. The
        // model is in place and signalled before showsStructureChanged, so a slot of that signal
        // can use it.
        m_structure = std::make_shared<StructureModel>(*m_url);
        Q_EMIT structureChanged();
    }
    assign(m_showsStructure, value, &Sheet::showsStructureChanged);
}

void Sheet::setShowsChart(bool value)
{
    if (m_showsChart == value)
        return;
    Q_EMIT announced();
    assign(m_showsChart, value, &Sheet::showsChartChanged);
}

void Sheet::setInsightColumn(const std::optional<QString> &value)
{
    assign(m_insightColumn, value, &Sheet::insightColumnChanged);
}

void Sheet::setFigureColumn(const std::optional<QString> &value)
{
    if (m_figureColumn == value)
        return;
    m_figureColumn = value;
    findFigures();
    Q_EMIT figureColumnChanged();
}

void Sheet::setFilterFocus(const std::optional<QUuid> &value)
{
    assign(m_filterFocus, value, &Sheet::filterFocusChanged);
}

void Sheet::setFiltersOpen(bool value)
{
    assign(m_filtersOpen, value, &Sheet::filtersOpenChanged);
}

void Sheet::setFrozen(int value)
{
    if (m_frozen == value)
        return;
    m_frozen = value;
    storeFrozen();
    Q_EMIT frozenChanged();
}

// Freezing nothing removes the entry instead of storing a 0. Automation mode stores nothing, just
// as the constructor reads nothing in it.
void Sheet::storeFrozen()
{
    const std::optional<QString> key = frozenKey();
    if (!key || AppModel::rendering())
        return;
    if (m_frozen < 1)
        Defaults::standard().remove(*key);
    else
        Defaults::standard().setValue(*key, qint64(m_frozen));
}

void Sheet::raiseVersion()
{
    ++m_version;
    Q_EMIT versionChanged();
}

void Sheet::raiseContentVersion()
{
    ++m_contentVersion;
    Q_EMIT contentVersionChanged();
}

void Sheet::setBusy(bool value)
{
    // Busy for anything but a refresh (a reopen) refuses changes until it ends.
    m_refreshing = false;
    assign(m_busy, value, &Sheet::busyChanged);
}

// Can't go through setBusy, which clears m_refreshing. Both flags are set before the signal,
// because takeTurn wakes on busyChanged and then asks refreshing(), which reads the two together.
void Sheet::setRefreshing(bool value)
{
    const bool was = m_busy;
    m_refreshing = value;
    m_busy = value;
    if (was != value)
        Q_EMIT busyChanged();
}

void Sheet::setSeconds(std::optional<double> value)
{
    assign(m_seconds, value, &Sheet::secondsChanged);
}

void Sheet::setRestructuring(bool value)
{
    assign(m_restructuring, value, &Sheet::restructuringChanged);
}

void Sheet::setKeptRows(std::optional<qint64> value)
{
    assign(m_keptRows, value, &Sheet::keptRowsChanged);
}

void Sheet::setHiddenRows(qint64 value)
{
    assign(m_hiddenRows, value, &Sheet::hiddenRowsChanged);
}

void Sheet::setChanges(const QList<Change> &value)
{
    assign(m_changes, value, &Sheet::changesChanged);
}

void Sheet::findLabels()
{
    findLabelsTask(m_base);
}

// The relation is taken by value, as a coroutine's reference parameter could dangle once it waits.
// Labels equal to the present ones leave labelsVersion alone, so nothing is drawn again for them.
QCoro::Task<void> Sheet::findLabelsTask(Relation of)
{
    QPointer<Sheet> self(this);
    auto task = m_engine.labels(of.name, of.columns);
    const Engine::Labels labels = co_await std::move(task);
    if (!self || labels == m_labels)
        co_return;
    m_labels = labels;
    Q_EMIT labelsChanged();
    ++m_labelsVersion;
    Q_EMIT labelsVersionChanged();
}

QFuture<void> Sheet::queued() const
{
    if (m_queued)
        return *m_queued;
    return QtFuture::makeReadyFuture();
}

bool Sheet::working() const
{
    return !queued().isFinished() || !idle().isFinished();
}

QCoro::Task<void> Sheet::whenIdle(QList<QPointer<Sheet>> sheets)
{
    return untilIdle(std::move(sheets));
}

QCoro::Task<void> Sheet::afterQueued()
{
    if (!m_queued)
        co_return;
    // A copy, since m_queued may be replaced by a later step during the wait. Only work queued up
    // to this moment is waited for.
    QFuture<void> last = *m_queued;
    co_await last;
}

// Counts the commands under way. The first makes a new promise, as a finished one can't be used
// again; commands that overlap share it. With two of them the count goes 1, 2, 1, 0, and idle()
// finishes at the 0.
Sheet::Working::Working(Sheet *sheet)
    : m_sheet(sheet)
{
    if (sheet->m_working++ > 0)
        return;
    sheet->m_idle = std::make_shared<QPromise<void>>();
    sheet->m_idle->start();
}

Sheet::Working::~Working()
{
    // The sheet may have been destroyed while the command waited; the QPointer is then null and
    // there is no count left to lower.
    if (m_sheet && --m_sheet->m_working == 0)
        m_sheet->m_idle->finish();
}

QFuture<void> Sheet::idle() const
{
    if (m_idle)
        return m_idle->future();
    return QtFuture::makeReadyFuture();
}

Sheet::Turn::Turn(std::shared_ptr<QPromise<void>> done)
    : m_done(std::move(done))
{
}

// A Turn that was moved from holds no promise, so passing one along doesn't end it. The next
// command in line starts when the last holder goes, whether its command returned or threw.
Sheet::Turn::~Turn()
{
    if (m_done)
        m_done->finish();
}

QCoro::Task<Sheet::Turn> Sheet::takeTurn(bool waiting)
{
    QPointer<Sheet> self(this);
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Puts this command's future at the end of the line before anything is waited for, so the
    // order is that of the calls. Asked as A, B, C: B waits for A's future and C for B's.
    const std::optional<QFuture<void>> before = std::exchange(m_turn, done->future());
    // Made before the wait, so that a coroutine that ends early still finishes its promise;
    // otherwise every command behind it would wait forever.
    Turn turn(done);
    if (before)
        co_await *before;
    // The rows on show are the view's first rows until its table is built; positions read
    // through it wait for the table.
    while (waiting && self && refreshing())
        co_await qCoro(this, &Sheet::busyChanged);
    // Handed over unfinished: the caller must keep it until its command is done, as dropping it
    // lets the next one in.
    co_return turn;
}
