#include "Model/App/AppModel.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Base/SQLText.h"
#include "Model/App/Settings.h"
#include "Model/Diagnostics/CrashLog.h"
#include "Model/Sheet/Sheet.h"
#include "Text/ValueDisplay.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPromise>
#include <QTimer>

namespace {

AppModel *first = nullptr;
int models = 0;

// Finished once the sheet's first page is asked, once it or the context goes, or after the
// milliseconds given.
QFuture<void> pageAsked(Sheet *sheet, QObject *context, int milliseconds)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const auto finish = [promise] {
        if (!promise->future().isFinished())
            promise->finish();
    };
    QObject::connect(sheet, &Sheet::firstPageAsked, context, finish);
    QObject::connect(sheet, &QObject::destroyed, context, finish);
    QTimer::singleShot(milliseconds, context, finish);
    return promise->future();
}

const QString openFilesKey = QStringLiteral("openFiles");
const QString frontTableKey = QStringLiteral("frontTable");
const QString recentFilesKey = QStringLiteral("recentFiles");
constexpr qsizetype recentsKept = 8;

} // namespace

AppModel &AppModel::shared()
{
    if (!first) {
        static NoDialogs none;
        // Kept for the life of the process.
        new AppModel(Settings::shared(), none);
    }
    return *first;
}

int AppModel::made()
{
    return models;
}

bool AppModel::rendering()
{
    return Settings::shared().value(QStringLiteral("renderWindow")).typeId() == QMetaType::QString;
}

namespace {

// The last run's statement, unless it holds a secret's credential: one stored by an earlier
// run goes.
QString lastQuery(Settings &settings)
{
    const QString sql = settings.text(QStringLiteral("lastQuery"));
    if (!SQLText::createsSecret(sql))
        return sql;
    settings.remove(QStringLiteral("lastQuery"));
    return QString();
}

// Automation names its own crash log, or none.
void installCrashLog(const Settings &settings)
{
    if (!settings.rendering()) {
        CrashLog::install(CrashLog::url());
        return;
    }
    const QString log = settings.text(QStringLiteral("renderCrashLog"));
    if (!log.isEmpty())
        CrashLog::install(log);
}

} // namespace

AppModel::AppModel(Settings &settings, Dialogs &dialogs, bool installsCrashLog, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_dialogs(dialogs)
{
    ++models;
    if (!first)
        first = this;
    const bool automation = m_settings.rendering();
    m_showsFilters = m_settings.boolean(QStringLiteral("showsFilters"), true);
    m_showsEditor = !automation && m_settings.boolean(QStringLiteral("showsEditor"));
    m_groupsDigits = m_settings.boolean(QStringLiteral("groupsDigits"), true);
    ValueDisplay::groupsDigits = m_groupsDigits;
    m_showsInspector = !automation && m_settings.boolean(QStringLiteral("showsInspector"));
    for (const QVariant &path : m_settings.value(recentFilesKey).toList())
        if (!path.toString().isEmpty())
            m_recents.append(path.toString());
    if (!automation) {
        m_sql = lastQuery(m_settings);
        clearOldUntitled();
    }
    if (installsCrashLog)
        installCrashLog(m_settings);

    Engine::sweep();
    try {
        m_engine = std::make_unique<Engine>();
    } catch (const EngineError &error) {
        m_notice = tr("Tessary couldn't start its database: %1").arg(error.message);
    }
    watchEngine();
}

AppModel::~AppModel()
{
    // The engine may outlive this part of the model by the work it still ends.
    if (m_engine)
        m_engine->setOnInvalidated({});
    // Reads still going end here: what they held back is written now.
    m_opening.clear();
    settle();
    if (first == this)
        first = nullptr;
}

bool AppModel::reopens() const
{
    const QVariant value = m_settings.value(QStringLiteral("reopenFiles"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A launch argument is text.
    return m_settings.boolean(QStringLiteral("reopenFiles"), true);
}

void AppModel::setSheets(const QList<Sheet *> &value)
{
    if (m_sheets == value)
        return;
    m_sheets = value;
    Q_EMIT sheetsChanged();
    remember();
}

void AppModel::append(Sheet *sheet, std::optional<qsizetype> at)
{
    sheet->setParent(this);
    connect(sheet, &Sheet::announced, this, &AppModel::announce);
    connect(sheet, &Sheet::filtersWanted, this, [this] { setShowsFilters(true); });
    connect(sheet, &Sheet::reloadWanted, this, [this, sheet] { reload(sheet, true); });
    QList<Sheet *> list = m_sheets;
    if (at && *at >= 0 && *at < list.size())
        list.insert(*at, sheet);
    else
        list.append(sheet);
    setSheets(list);
}

void AppModel::setSelection(const std::optional<QUuid> &value)
{
    if (m_selection == value)
        return;
    m_selection = value;
    Q_EMIT selectionChanged();
    remember();
}

void AppModel::setNotice(const std::optional<QString> &value, const QString &detail)
{
    const QString kept = value ? detail : QString();
    if (m_notice == value && m_noticeDetail == kept)
        return;
    m_notice = value;
    m_noticeDetail = kept;
    Q_EMIT noticeChanged();
}

void AppModel::setShowsFilters(bool value)
{
    if (m_showsFilters == value)
        return;
    m_showsFilters = value;
    if (!m_settings.rendering())
        m_settings.setValue(QStringLiteral("showsFilters"), value);
    Q_EMIT showsFiltersChanged();
}

void AppModel::setShowsEditor(bool value)
{
    if (m_showsEditor == value)
        return;
    m_showsEditor = value;
    if (!m_settings.rendering())
        m_settings.setValue(QStringLiteral("showsEditor"), value);
    Q_EMIT showsEditorChanged();
}

void AppModel::setShowsAgents(bool value)
{
    if (m_showsAgents == value)
        return;
    m_showsAgents = value;
    Q_EMIT showsAgentsChanged();
}

void AppModel::setSettingOptions(Sheet *value)
{
    if (m_settingOptions == value)
        return;
    m_settingOptions = value;
    Q_EMIT settingOptionsChanged();
}

void AppModel::setReplacing(const std::optional<ReplaceRequest> &value)
{
    m_replacing = value;
    Q_EMIT replacingChanged();
}

void AppModel::setReworking(const std::optional<Rework> &value)
{
    m_reworking = value;
    Q_EMIT reworkingChanged();
}

void AppModel::setGroupsDigits(bool value)
{
    if (m_groupsDigits == value)
        return;
    m_groupsDigits = value;
    // Stored in automation mode too: the scenarios draw both ways.
    m_settings.setValue(QStringLiteral("groupsDigits"), value);
    ValueDisplay::groupsDigits = value;
    for (Sheet *sheet : std::as_const(m_sheets))
        sheet->redrawLabels();
    Q_EMIT groupsDigitsChanged();
}

void AppModel::setShowsInspector(bool value)
{
    if (m_showsInspector == value)
        return;
    m_showsInspector = value;
    if (!m_settings.rendering())
        m_settings.setValue(QStringLiteral("showsInspector"), value);
    Q_EMIT showsInspectorChanged();
}

bool AppModel::structureGraph() const
{
    return m_settings.boolean(QStringLiteral("structureGraph"));
}

void AppModel::setStructureGraph(bool value)
{
    if (structureGraph() == value)
        return;
    m_settings.setValue(QStringLiteral("structureGraph"), value);
    Q_EMIT structureGraphChanged();
}

void AppModel::loadSql(const QString &value)
{
    if (!m_running)
        setQueryError(std::nullopt);
    setSql(value);
}

void AppModel::setSql(const QString &value)
{
    if (m_sql == value)
        return;
    m_sql = value;
    // The same rule as the history's: a statement that creates a secret is never stored.
    if (!m_settings.rendering()) {
        if (SQLText::createsSecret(value))
            m_settings.remove(QStringLiteral("lastQuery"));
        else
            m_settings.setValue(QStringLiteral("lastQuery"), value);
    }
    Q_EMIT sqlChanged();
}

void AppModel::setRestoring(bool value)
{
    if (m_restoring == value)
        return;
    m_restoring = value;
    Q_EMIT restoringChanged();
}

void AppModel::setQueryError(const std::optional<QString> &value)
{
    if (m_queryError == value)
        return;
    m_queryError = value;
    Q_EMIT queryErrorChanged();
}

void AppModel::setQueryNote(const std::optional<QString> &value)
{
    if (m_queryNote == value)
        return;
    m_queryNote = value;
    Q_EMIT queryNoteChanged();
}

void AppModel::setRunning(bool value)
{
    if (m_running == value)
        return;
    m_running = value;
    Q_EMIT runningChanged();
}

void AppModel::setNewTable(const std::optional<NewTableDraft> &value)
{
    if (m_newTable == value)
        return;
    m_newTable = value;
    Q_EMIT newTableChanged();
}

void AppModel::setRenaming(const std::optional<QUuid> &value)
{
    if (m_renaming == value)
        return;
    m_renaming = value;
    Q_EMIT renamingChanged();
}

void AppModel::setRecents(const QStringList &value)
{
    if (m_recents == value)
        return;
    m_recents = value;
    Q_EMIT recentsChanged();
}

Sheet *AppModel::current() const
{
    if (!m_selection)
        return nullptr;
    for (Sheet *sheet : m_sheets)
        if (sheet->id() == *m_selection)
            return sheet;
    return nullptr;
}

QList<Sheet *> AppModel::files() const
{
    QList<Sheet *> list;
    for (Sheet *sheet : m_sheets)
        if (sheet->kind() == Sheet::Kind::file)
            list.append(sheet);
    return list;
}

Sheet *AppModel::sheet(const QString &url) const
{
    for (Sheet *sheet : m_sheets)
        if (sheet->url() == url)
            return sheet;
    return nullptr;
}

void AppModel::remember()
{
    if (m_restoring || m_settings.rendering())
        return;
    // While files are being read the settings are written once, when the last read ends: each
    // write is the whole store, so one per file would take the square of their number.
    if (!m_opening.isEmpty()) {
        m_remembering = true;
        return;
    }
    m_remembering = false;
    QStringList paths;
    for (const Sheet *sheet : std::as_const(m_sheets)) {
        if (sheet->kind() != Sheet::Kind::file || sheet->isUntitled() || !sheet->url())
            continue;
        if (!paths.contains(*sheet->url()))
            paths.append(*sheet->url());
    }
    m_settings.setValue(openFilesKey, paths);
    if (const Sheet *front = current())
        m_settings.setValue(frontTableKey, front->title());
    else
        m_settings.remove(frontTableKey);
}

namespace {

// Whether the file at path is the one the table of this title was read from: its name alone,
// or before a workbook sheet's name.
bool showedTitle(const QString &path, const QString &title)
{
    const QString name = QFileInfo(path).fileName();
    return title == name || title.startsWith(name + QStringLiteral(" "));
}

// Moves the file of the table that was on show to the front of the order; whether there was one.
bool putFrontFirst(QStringList &order, const QVariant &front)
{
    const auto shown = std::find_if(order.begin(), order.end(), [&](const QString &path) {
        return front.isValid() && showedTitle(path, front.toString());
    });
    if (shown == order.end())
        return false;
    std::rotate(order.begin(), shown, shown + 1);
    return true;
}

} // namespace

QCoro::Task<void> AppModel::restore()
{
    const QStringList paths = m_settings.value(openFilesKey).toStringList();
    if (!reopens() || paths.isEmpty())
        co_return;
    const QVariant front = m_settings.value(frontTableKey);
    setRestoring(true);
    QPointer<AppModel> self(this);
    QStringList order = paths;
    // The table on show opens first and shows its first page; the others are read behind it.
    const bool frontFirst = putFrontFirst(order, front);
    qsizetype next = 0;
    if (frontFirst) {
        ++next;
        if (QFileInfo::exists(order.front())) {
            auto opening = openFront(order.front(), front);
            co_await std::move(opening);
            if (!self)
                co_return;
        }
    }
    // Read together, so the database is written out once, after the last of them.
    std::vector<QCoro::Task<Sheet *>> opening;
    for (; next < order.size(); ++next)
        if (QFileInfo::exists(order[next]))
            opening.push_back(openFile(order[next], false, true));
    for (QCoro::Task<Sheet *> &each : opening) {
        try {
            co_await std::move(each);
        } catch (const EngineError &error) {
            qCInfo(lcModel) << "A table of the last run didn't open again:" << error.message;
        }
        if (!self)
            co_return;
        placeRestored(paths);
    }
    placeRestored(paths);
    setRestoring(false);
    showFront(front);
    remember();
}

QCoro::Task<void> AppModel::openFront(QString path, QVariant front)
{
    QPointer<AppModel> self(this);
    try {
        auto opening = openFile(path, false, true);
        co_await std::move(opening);
    } catch (const EngineError &error) {
        qCInfo(lcModel) << "A table of the last run didn't open again:" << error.message;
    }
    if (!self)
        co_return;
    // Its first page is asked as the window shows it, and read ahead of the other files;
    // with no window to ask, they don't wait long.
    Sheet *sheet = showFront(front) ? current() : nullptr;
    if (sheet && !sheet->pageAsked()) {
        QFuture<void> asked = pageAsked(sheet, this, 1000);
        co_await asked;
    }
}

void AppModel::placeRestored(const QStringList &paths)
{
    // Restored tables take the places of their files in the last run's list, however their
    // reads end.
    QList<Sheet *> list = m_sheets;
    QList<Sheet *> restored;
    QList<qsizetype> places;
    for (qsizetype at = 0; at < list.size(); ++at) {
        if (list[at]->url() && paths.contains(*list[at]->url())) {
            restored.append(list[at]);
            places.append(at);
        }
    }
    std::stable_sort(restored.begin(), restored.end(), [&](const Sheet *a, const Sheet *b) {
        return paths.indexOf(*a->url()) < paths.indexOf(*b->url());
    });
    for (qsizetype at = 0; at < places.size(); ++at)
        list[places[at]] = restored[at];
    setSheets(list);
}

bool AppModel::showFront(const QVariant &front)
{
    // Files the person opened meanwhile stay on show.
    if (m_asked || !front.isValid())
        return false;
    for (Sheet *sheet : std::as_const(m_sheets)) {
        if (sheet->title() == front.toString()) {
            setSelection(sheet->id());
            return true;
        }
    }
    return false;
}

void AppModel::noteRecent(const QString &url)
{
    QStringList list = m_recents;
    list.removeAll(url);
    list.prepend(url);
    if (list.size() > recentsKept)
        list.resize(recentsKept);
    setRecents(list);
    if (m_settings.rendering())
        return;
    // The system's list is read and written whole at each note: a burst of opens notes, at its
    // end, only the files the model still keeps among its recents.
    if (!m_opening.isEmpty()) {
        m_recentsWaiting = true;
        return;
    }
    m_dialogs.noteRecentDocument(url);
    m_settings.setValue(recentFilesKey, m_recents);
}

void AppModel::settle()
{
    if (!m_opening.isEmpty())
        return;
    if (std::exchange(m_recentsWaiting, false)) {
        for (auto url = m_recents.crbegin(); url != m_recents.crend(); ++url)
            m_dialogs.noteRecentDocument(*url);
        m_settings.setValue(recentFilesKey, m_recents);
    }
    if (m_remembering)
        remember();
}

void AppModel::clearRecents()
{
    setRecents({});
    m_settings.remove(recentFilesKey);
    m_dialogs.clearRecentDocuments();
}

void AppModel::show(Sheet *sheet)
{
    if (!sheet)
        return;
    setSelection(sheet->id());
    setShowsAgents(false);
}

void AppModel::rework(Sheet *sheet, Rework::Kind kind)
{
    if (!sheet || !sheet->savingKind())
        return;
    // Positions come from menus, the palette and automation's settings: one that names no
    // column of the table, or a column tool without a column, opens nothing.
    if (!kind.fits(sheet->base().columns.size()))
        return;
    sheet->setError(std::nullopt);
    Rework made;
    made.sheet = sheet;
    made.kind = kind;
    setReworking(made);
}

namespace {

// Conditions as "column|operation|value", separated by ";"; one the list can't read is left out.
QList<Filter> filtersFromText(const QString &text)
{
    QList<Filter> filters;
    for (const QString &condition : text.split(u';')) {
        const QStringList parts = condition.split(u'|');
        if (parts.size() < 2)
            continue;
        const std::optional<Filter::Operation> operation = Filter::operationFor(parts.at(1));
        if (!operation)
            continue;
        const QString value = parts.size() > 2 ? parts.mid(2).join(u'|') : QString();
        filters.append(Filter(parts.at(0), *operation, value));
    }
    return filters;
}

} // namespace

void AppModel::renderSetUp()
{
    renderPlacement();
    Sheet *front = current();
    if (!front)
        return;
    if (m_settings.contains(QStringLiteral("renderSearch"))) {
        front->setSearch(m_settings.text(QStringLiteral("renderSearch")));
        front->applySearch();
    }
    if (m_settings.contains(QStringLiteral("renderFilters"))) {
        front->setFilters(filtersFromText(m_settings.text(QStringLiteral("renderFilters"))));
        front->refresh();
    }
    if (m_settings.boolean(QStringLiteral("renderFilter")) && front->base().columns.size() >= 2) {
        const auto &columns = front->base().columns;
        const QString column = columns.at(std::min<qsizetype>(3, columns.size() - 1)).name;
        front->setFilters({Filter(column, Filter::Operation::contains, QStringLiteral("on"))});
        front->refresh();
    }
}

void AppModel::renderPlacement()
{
    if (m_settings.contains(QStringLiteral("renderOrder"))) {
        const QStringList order =
            m_settings.text(QStringLiteral("renderOrder")).split(u',', Qt::KeepEmptyParts);
        QList<Sheet *> list = m_sheets;
        // Titles the list doesn't name keep their order after every named one.
        std::stable_sort(list.begin(), list.end(), [&](const Sheet *a, const Sheet *b) {
            const qsizetype left = order.indexOf(a->title());
            const qsizetype right = order.indexOf(b->title());
            return (left < 0 ? order.size() : left) < (right < 0 ? order.size() : right);
        });
        setSheets(list);
        remember();
    }
    if (m_settings.contains(QStringLiteral("renderFront"))) {
        const QString title = m_settings.text(QStringLiteral("renderFront"));
        for (Sheet *sheet : std::as_const(m_sheets)) {
            if (sheet->title() == title) {
                setSelection(sheet->id());
                break;
            }
        }
        remember();
    }
}
