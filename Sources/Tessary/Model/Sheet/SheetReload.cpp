#include "Model/Sheet/Sheet.h"

#include "Model/App/AppModel.h"
#include "Platform/Defaults.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString optionsPrefix = QStringLiteral("readOptions:");

// The spare tables of a log: what its deletes, copies and made columns keep for undo.
QStringList spareTables(const QList<Sheet::Change> &changes)
{
    QStringList tables;
    for (const Sheet::Change &change : Sheet::flat(changes))
        if (const std::optional<QString> bin = change.bin())
            tables.append(*bin);
    return tables;
}

// The person's choice of how to read the file is kept for it; a guess forgets the one kept.
void keepChoice(const ReadOptions &options, const QString &url)
{
    if (AppModel::rendering())
        return;
    if (options.isGuess())
        Defaults::standard().remove(optionsPrefix + url);
    else
        Sheet::keep(options, url);
}

} // namespace

QCoro::Task<bool> Sheet::reload(std::optional<QString> from, bool quietly)
{
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self || !m_url)
        co_return false;
    if (m_saving || m_reloading || m_restructuring)
        co_return false;
    // The watch found no edits, but one may have been made, or a cell editor opened, while
    // this waited: reading the file now would lose it.
    if (quietly && (!m_changes.isEmpty() || m_gathering || m_typing)) {
        setChangedOnDisk(true);
        co_return false;
    }
    m_reloading = true;
    setRestructuring(true);
    const std::optional<FileDate> written = modificationDate(*m_url);
    const QString source = from.value_or(*m_url);
    const ReadOptions options = from ? ReadOptions() : m_options;
    std::optional<Relation> read;
    QString failure;
    try {
        auto importing = m_engine.importFile(source, m_base.name, options);
        read = co_await std::move(importing);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return false;
    if (read)
        begin(*read, written, true);
    else
        setError(tr("%1 changed on disk and couldn't be read again: %2")
                     .arg(QFileInfo(*m_url).fileName(), failure));
    m_reloading = false;
    setRestructuring(false);
    co_return bool(read);
}

QCoro::Task<bool> Sheet::reopen(ReadOptions options)
{
    QPointer<Sheet> self(this);
    co_await afterQueued();
    if (!self || !m_url)
        co_return false;
    if (savingKind() != Saving::delimited || !m_changes.isEmpty() ||
        (m_isUntitled && m_holdsRows) || m_saving)
        co_return false;
    setBusy(true);
    const QString url = *m_url;
    const std::optional<FileDate> written = modificationDate(url);
    std::optional<Engine::Imported> read;
    QString failure;
    try {
        // Read as opening reads: without an encoding chosen, the engine's guess may fall back
        // to another one.
        auto importing = m_engine.importGuessing(url, m_base.name, options);
        read = co_await std::move(importing);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return false;
    if (!read) {
        setError(failure);
        setBusy(false);
        co_return false;
    }
    // The encoding the engine chose is the table's, so a save writes the file as it was read;
    // what is kept for the file is the person's choice.
    setOptions(read->options);
    keepChoice(options, url);
    begin(read->relation, written, false);
    setBusy(false);
    co_return true;
}

void Sheet::begin(const Relation &relation, std::optional<FileDate> written, bool holding)
{
    const QStringList spent = spareTables(m_changes);
    setChanges({});
    forgetUndone();
    if (m_undoManager)
        m_undoManager->removeAllActions(this);
    dropTables(spent);
    m_moved = false;
    m_reshaped = false;
    QSet<QString> hidden;
    if (holding)
        for (const ColumnInfo &column : relation.columns)
            if (m_hidden.contains(column.name))
                hidden.insert(column.name);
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
    setChangedOnDisk(false);
    Q_EMIT announced();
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
    for (const Filter &filter : std::as_const(m_filters))
        if (names.contains(filter.column))
            filters.append(filter);
    setFilters(filters);
    ensureFilterRow();
    QList<Sort> sorts;
    for (const Sort &sort : std::as_const(m_sorts))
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
    std::optional<Relation> typed;
    QString failure;
    try {
        auto typing = m_engine.setTypes(m_base.name, types);
        typed = co_await std::move(typing);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    if (!self)
        co_return;
    if (typed)
        replaceBase(*typed, false);
    else
        setError(failure);
}

void Sheet::discard()
{
    // A refresh in flight lands on nothing, and its view table is not built.
    ++m_asked;
    stopBuilding();
    setBusy(false);
    const QString id = identifier();
    QStringList tables = {viewTable(),
                          m_base.name,
                          originTable(),
                          keepTable(),
                          hideTable(),
                          copiesTable(),
                          QStringLiteral("_bin_") + id + QStringLiteral("_spare")};
    tables += spareTables(m_changes);
    tables += spareTables(m_undone);
    tables.append(QStringLiteral("_repeats_") + id);
    m_watch.reset();
    dropTables(tables);
}
