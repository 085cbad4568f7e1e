#include "Model/Sheet.h"

#include "Model/AppModel.h"
#include "Platform/Defaults.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QStringList binsOf(const QList<Sheet::Change> &changes)
{
    QStringList tables;
    for (const Sheet::Change &change : Sheet::flat(changes)) {
        using K = Sheet::Change::Kind;
        if (change.kind == K::deleted || change.kind == K::columnDeleted ||
            change.kind == K::columnMade || change.kind == K::duplicated)
            tables.append(change.bin);
    }
    return tables;
}

bool automatic(const ReadOptions &options)
{
    return options == ReadOptions();
}

} // namespace

void Sheet::adopt(const QString &url)
{
    if (m_url && !automatic(m_options)) {
        keep(m_options, url);
        Defaults::standard().remove(QStringLiteral("readOptions:") + *m_url);
    }
    m_url = url;
    setTitle(QFileInfo(url).fileName());
    setUntitled(false);
    m_holdsRows = false;
    m_modified = modificationDate(url);
    if (m_structure && !m_showsStructure) {
        m_structure.reset();
        Q_EMIT structureChanged();
    }
    AppModel::shared().announce();
}

QCoro::Task<bool> Sheet::reload(std::optional<QString> from)
{
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self || !m_url)
        co_return false;
    if (m_saving || m_reloading || m_restructuring)
        co_return false;
    m_reloading = true;
    setRestructuring(true);
    const std::optional<QDateTime> written = modificationDate(*m_url);
    const QString source = from.value_or(*m_url);
    const ReadOptions options = from ? ReadOptions() : m_options;
    std::optional<QString> failure;
    std::optional<Relation> read;
    try {
        auto importing = m_engine.importFile(source, m_base.name, options);
        read = co_await std::move(importing);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return false;
    m_reloading = false;
    if (read)
        begin(*read, written, true);
    else
        setError(QCoreApplication::translate("Sheet", "%1 changed on disk and couldn't be read "
                                                      "again: %2")
                     .arg(QFileInfo(*m_url).fileName(), *failure));
    setRestructuring(false);
    co_return bool(read);
}

void Sheet::begin(const Relation &relation, std::optional<QDateTime> written, bool holding)
{
    const QStringList spent = binsOf(m_changes);
    setChanges({});
    forgetUndone();
    if (m_undoManager)
        m_undoManager->removeAllActions(this);
    dropTables(spent);
    m_moved = false;
    m_reshaped = false;
    QSet<QString> hidden;
    if (holding) {
        for (const ColumnInfo &column : relation.columns)
            if (m_hidden.contains(column.name))
                hidden.insert(column.name);
    }
    setHidden(hidden);
    m_slots.clear();
    m_fileNames.clear();
    for (int slot = 0; slot < relation.columns.size(); ++slot) {
        m_slots.append(slot);
        m_fileNames.append(relation.columns.at(slot).name);
    }
    m_copyStarts.clear();
    m_fileColumns = int(relation.columns.size());
    m_fileRows = relation.rowCount;
    m_modified = written;
    if (m_changedOnDisk) {
        m_changedOnDisk = false;
        Q_EMIT changedOnDiskChanged();
    }
    AppModel::shared().announce();
    replaceBase(relation, holding);
    setError(std::nullopt);
}

void Sheet::replaceBase(const Relation &relation, bool holding)
{
    forgetPicked(true);
    setBase(relation);
    findLabels();
    QSet<QString> names;
    for (const ColumnInfo &column : relation.columns)
        names.insert(column.name);
    QList<Filter> filters;
    for (const Filter &filter : m_filters)
        if (names.contains(filter.column))
            filters.append(filter);
    setFilters(filters);
    ensureFilterRow();
    QList<Sort> sorts;
    for (const Sort &sort : m_sorts)
        if (names.contains(sort.column))
            sorts.append(sort);
    if (sorts != m_sorts) {
        m_sorts = sorts;
        Q_EMIT sortsChanged();
    }
    if (holding) {
        m_held = {m_version + 1, m_version + 2};
        if (isFiltered() || !m_sorts.isEmpty()) {
            refresh();
            return;
        }
    } else {
        m_held.clear();
    }
    setShown(relation);
    raiseVersion();
    refresh();
}

QCoro::Task<void> Sheet::setTypes(QList<QPair<QString, QString>> types)
{
    QPointer<Sheet> self(this);
    try {
        auto typing = m_engine.setTypes(m_base.name, types);
        const Relation relation = co_await std::move(typing);
        if (self)
            replaceBase(relation, false);
    } catch (const EngineError &error) {
        if (self)
            setError(error.message);
    }
}

void Sheet::discard()
{
    QStringList tables = {viewTable(),
                          m_base.name,
                          originTable(),
                          keepTable(),
                          hideTable(),
                          copiesTable(),
                          QStringLiteral("_bin_") + identifier() + QStringLiteral("_spare")};
    tables += binsOf(m_changes);
    tables += binsOf(m_undone);
    tables.append(QStringLiteral("_repeats_") + identifier());
    dropTables(tables);
}

void Sheet::redrawLabels()
{
    ++m_labelsVersion;
    Q_EMIT labelsVersionChanged();
}
