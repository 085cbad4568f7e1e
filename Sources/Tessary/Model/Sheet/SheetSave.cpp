#include "Model/Sheet/Sheet.h"

#include "Base/Log.h"
#include "Model/Structure/StructureModel.h"
#include "Platform/Defaults.h"

#include <QCoro/QCoroFuture>

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString optionsPrefix = QStringLiteral("readOptions:");

QString fileName(const QString &url)
{
    return QFileInfo(url).fileName();
}

// The rewrite reads and writes the whole file: off the GUI thread.
QFuture<void> rewriting(QString file, qsizetype rows, QList<JSONRewrite::Step> steps,
                        QList<qint64> order, QStringList keys, bool reorder)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([=] {
        try {
            JSONRewrite::rewrite(file, rows, steps, order, keys, reorder);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// The file's owner has no write bit, or this user may not write it: root may write anything,
// yet a 0444 file is meant to stay.
bool readOnly(const QString &url)
{
    const QByteArray path = QFile::encodeName(url);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return false;
    return (info.st_mode & S_IWUSR) == 0 ||
           ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0;
}

} // namespace

bool Sheet::isPending() const
{
    return !m_changes.isEmpty() || (m_isUntitled && m_holdsRows);
}

bool Sheet::needsDestination() const
{
    return savingKind() == Saving::workbook && !m_copy;
}

QCoro::Task<void> Sheet::untilIdle(QList<QPointer<Sheet>> sheets)
{
    for (bool waited = true; waited;) {
        waited = false;
        for (const QPointer<Sheet> &sheet : sheets) {
            if (sheet && !sheet->queued().isFinished()) {
                QFuture<void> queued = sheet->queued();
                co_await queued;
                waited = true;
            }
            if (sheet && !sheet->idle().isFinished()) {
                QFuture<void> idle = sheet->idle();
                co_await idle;
                waited = true;
            }
        }
    }
}

namespace {

// Marks sheets as saving for as long as it lives, on every way out of the save; sheets gone by
// then are passed over.
class SavingMarks final {
public:
    explicit SavingMarks(QList<QPointer<Sheet>> sheets)
        : m_sheets(std::move(sheets))
    {
        m_sheets.removeIf([](const QPointer<Sheet> &sheet) { return !sheet; });
        for (const QPointer<Sheet> &sheet : std::as_const(m_sheets))
            sheet->setSaving(true);
    }
    ~SavingMarks()
    {
        for (const QPointer<Sheet> &sheet : std::as_const(m_sheets))
            if (sheet)
                sheet->setSaving(false);
    }
    Q_DISABLE_COPY_MOVE(SavingMarks)

private:
    QList<QPointer<Sheet>> m_sheets;
};

bool anySaving(const QList<QPointer<Sheet>> &sheets)
{
    return std::any_of(sheets.cbegin(), sheets.cend(),
                       [](const QPointer<Sheet> &sheet) { return sheet && sheet->saving(); });
}

} // namespace

// The sheets of the book that are still there, in its order; this one alone for no book.
QList<QPointer<Sheet>> Sheet::bookOrSelf(const QList<Sheet *> &book)
{
    QList<QPointer<Sheet>> written;
    for (Sheet *sheet : book)
        if (sheet)
            written.append(sheet);
    if (written.isEmpty())
        written = {this};
    return written;
}

std::optional<QString> Sheet::saveRefusal(Saving kind, const QString &url) const
{
    // The tables of a database that stopped working can't be trusted to hold the edits.
    if (m_engine.invalidated())
        return tr("%1 wasn't saved: Tessary's database stopped working, so the edits can't be "
                  "written. Read the file again to go on.")
            .arg(fileName(url));
    // A workbook is written to its copy, whatever became of the workbook itself.
    if (kind == Saving::workbook)
        return std::nullopt;
    // A file deleted while open is no file another app changed: there is nothing to save into.
    if (!QFileInfo::exists(url))
        return tr("“%1” is no longer there, so it wasn't saved. Use Export to keep your edits in "
                  "a new file.")
            .arg(fileName(url));
    // A save replaces the file by a rename, which the folder allows whatever the file's own
    // mode: a file its owner may not write is left as it is, as editors leave it.
    if (readOnly(url))
        return tr("“%1” is read-only, so it wasn't saved. Use Export to keep your edits in a "
                  "new file.")
            .arg(fileName(url));
    if (modificationDate(url) != m_modified)
        return tr("%1 was changed by another app since you opened it, so it wasn't saved. Use "
                  "Export to keep your edits in a new file.")
            .arg(fileName(url));
    return std::nullopt;
}

QCoro::Task<bool> Sheet::save(QList<Sheet *> book)
{
    QPointer<Sheet> self(this);
    // A command still under way when Save is chosen may be the first change: wait for it
    // before asking whether anything is pending.
    auto waiting = untilIdle(QList<QPointer<Sheet>>{self});
    co_await std::move(waiting);
    if (!self)
        co_return false;
    if (!m_url || !isPending() || m_saving || !savingKind()) {
        // Nothing to write is a save done: an earlier refusal is no longer the news.
        if (!isPending())
            setError(std::nullopt);
        co_return !isPending();
    }
    const Saving kind = *savingKind();
    if (kind == Saving::workbook && !m_copy)
        co_return false;

    const QList<QPointer<Sheet>> written = bookOrSelf(book);
    QList<QPointer<Sheet>> others = written;
    others.removeAll(self);
    auto saving = saveIdle(kind, written, others);
    co_return co_await std::move(saving);
}

QCoro::Task<bool> Sheet::saveIdle(Saving kind, QList<QPointer<Sheet>> written,
                                  QList<QPointer<Sheet>> others)
{
    QPointer<Sheet> self(this);
    const QList<QPointer<Sheet>> holding = QList<QPointer<Sheet>>{self} + others;
    // Waiting for the others may let this sheet's own queue grow again: wait for all at once.
    auto waiting = untilIdle(holding);
    co_await std::move(waiting);
    if (!self)
        co_return false;
    // From here on to the marks nothing suspends, so the checks still hold when they are set.
    if (!m_url || !isPending() || anySaving(holding))
        co_return !isPending();
    const QString url = *m_url;
    if (const std::optional<QString> refusal = saveRefusal(kind, url)) {
        setError(refusal);
        co_return false;
    }
    // A workbook's copy holds every open sheet of it: none of them may change while it is
    // written, so all of them count as saving.
    const SavingMarks marks(kind == Saving::workbook ? holding : QList<QPointer<Sheet>>{self});

    auto writing = writeAndNote(kind, url, written, others);
    co_return co_await std::move(writing);
}

QCoro::Task<bool> Sheet::writeAndNote(Saving kind, QString url, QList<QPointer<Sheet>> written,
                                      QList<QPointer<Sheet>> others)
{
    QPointer<Sheet> self(this);
    const Ledger ledger = this->ledger();
    std::optional<QString> failure;
    try {
        auto writing = write(ledger, written);
        co_await std::move(writing);
    } catch (const std::exception &error) {
        // An EngineError's sentence, or what the file system said.
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return false;
    if (failure) {
        setError(failure);
        co_return false;
    }
    if (kind == Saving::workbook) {
        auto marking = othersSaved(others, url);
        co_await std::move(marking);
        if (!self)
            co_return false;
    }
    auto starting = saved(ledger.spent, url);
    co_await std::move(starting);
    co_return true;
}

QCoro::Task<void> Sheet::othersSaved(QList<QPointer<Sheet>> others, QString url)
{
    // The workbook's copy now holds the other sheets' changes too.
    for (const QPointer<Sheet> &other : std::as_const(others)) {
        if (!other)
            continue;
        other->setCopy(m_copy);
        if (!other->isPending())
            continue;
        auto starting = other->saved(other->ledger().spent, url);
        co_await std::move(starting);
    }
}

QCoro::Task<void> Sheet::write(Ledger ledger, QList<QPointer<Sheet>> sheets)
{
    const QString url = *m_url;
    switch (*savingKind()) {
    case Saving::delimited: {
        auto saving = saveDelimited(url, std::move(ledger));
        co_await std::move(saving);
        co_return;
    }
    case Saving::json: {
        auto saving = saveJSON(url);
        co_await std::move(saving);
        co_return;
    }
    case Saving::parquet: {
        auto writing = m_engine.write(m_base.name, url, Engine::ExportFormat::parquet);
        co_await std::move(writing);
        co_return;
    }
    case Saving::workbook: {
        QList<Engine::WorkbookSheet> entries;
        for (const QPointer<Sheet> &sheet : std::as_const(sheets))
            if (sheet)
                entries.append({sheet->m_workbookSheet.value_or(QStringLiteral("Sheet1")),
                                sheet->m_base.name});
        auto writing = m_engine.writeWorkbook(entries, *m_copy);
        co_await std::move(writing);
        co_return;
    }
    }
}

std::optional<QList<Engine::SaveColumn>> Sheet::savedLayout() const
{
    if (!m_reshaped)
        return std::nullopt;
    QList<Engine::SaveColumn> layout;
    for (int i = 0; i < m_base.columns.size(); ++i) {
        const int slot = m_slots.value(i, -1);
        layout.append(
            {m_base.columns[i].name, slot >= 0 ? std::optional<qint64>(slot) : std::nullopt});
    }
    return layout;
}

QCoro::Task<void> Sheet::saveDelimited(QString url, Ledger ledger)
{
    QList<Engine::SaveEdit> edits;
    edits.reserve(ledger.edits.size());
    for (const Ledger::Entry &entry : std::as_const(ledger.edits))
        edits.append({entry.row, entry.column, entry.text});
    const std::optional<QString> table =
        m_moved || m_reshaped ? std::optional(m_base.name) : std::nullopt;
    const std::optional<QString> origin = m_moved ? std::optional(originTable()) : std::nullopt;
    auto saving = m_engine.save({.file = url,
                                 .edits = edits,
                                 .rows = m_fileRows,
                                 .columns = m_fileColumns,
                                 .table = table,
                                 .origin = origin,
                                 .layout = savedLayout(),
                                 .options = m_options,
                                 .copies = copiesTable()});
    co_await std::move(saving);
}

QCoro::Task<void> Sheet::saved(QStringList spent, QString url)
{
    QPointer<Sheet> self(this);
    setChanges({});
    forgetUndone();
    // The log is empty: the window's steps of this table would find nothing left to take back.
    if (m_undoManager)
        m_undoManager->removeAllActions(this);
    QStringList tables = spent;
    tables.append(copiesTable());
    // After the save a row's identity is its place in the saved file. Kept and hidden rows are
    // listed by identity, so the lists follow and the origin table is made again at once;
    // without them it is made again when a row edit next needs it.
    if (m_keptRows || m_hiddenRows != 0) {
        auto renumbering =
            m_engine.renumber({keepTable(), hideTable()}, originTable(), m_base.name);
        co_await std::move(renumbering);
        if (!self)
            co_return;
    } else {
        tables.append(originTable());
    }
    for (const QString &table : std::as_const(tables)) {
        auto dropping = m_engine.drop(table);
        co_await std::move(dropping);
        if (!self)
            co_return;
    }
    asSavedFile(url);
}

void Sheet::asSavedFile(const QString &url)
{
    m_moved = false;
    m_reshaped = false;
    m_copyStarts.clear();
    m_slots.clear();
    m_fileNames.clear();
    for (int slot = 0; slot < m_base.columns.size(); ++slot) {
        m_slots.append(slot);
        m_fileNames.append(m_base.columns[slot].name);
    }
    m_fileColumns = int(m_base.columns.size());
    m_fileRows = m_base.rowCount;
    m_modified = modificationDate(url);
    renewStructure();
    setError(std::nullopt);
}

void Sheet::adopt(const QString &url)
{
    if (m_url && !m_options.isGuess()) {
        keep(m_options, url);
        Defaults::standard().remove(optionsPrefix + *m_url);
    }
    m_url = url;
    setTitle(fileName(url));
    setUntitled(false);
    m_holdsRows = false;
    m_modified = modificationDate(url);
    watchFile();
    renewStructure();
    Q_EMIT announced();
}

void Sheet::renewStructure()
{
    if (!m_structure)
        return;
    if (m_showsStructure && m_url)
        m_structure = std::make_shared<StructureModel>(*m_url);
    else
        m_structure.reset();
    Q_EMIT structureChanged();
}

QCoro::Task<void> Sheet::saveJSON(QString url)
{
    QPointer<Sheet> self(this);
    auto reading = m_engine.copies(copiesTable());
    const QHash<qint64, qint64> duplicates = co_await std::move(reading);
    if (!self)
        co_return;
    JSONPlan planned =
        plan(flat(m_changes), m_fileNames, m_base.columns, m_slots, m_copyStarts, duplicates);
    auto listing = fileOrder();
    const QList<qint64> order = co_await std::move(listing);
    if (!self)
        co_return;
    QStringList keys;
    for (const ColumnInfo &column : m_base.columns)
        keys.append(column.name);
    auto adding = withMadeColumns(std::move(planned), order);
    const std::optional<JSONPlan> whole = co_await std::move(adding);
    if (!self || !whole)
        co_return;
    QFuture<void> done = rewriting(url, m_fileRows, whole->steps, order, keys, whole->reorder);
    co_await done;
}

QCoro::Task<QList<qint64>> Sheet::fileOrder()
{
    if (m_moved) {
        auto listing = m_engine.identities(originTable());
        co_return co_await std::move(listing);
    }
    QList<qint64> order;
    order.reserve(m_fileRows);
    for (qint64 id = 0; id < m_fileRows; ++id)
        order.append(id);
    co_return order;
}

QCoro::Task<std::optional<Sheet::JSONPlan>> Sheet::withMadeColumns(JSONPlan planned,
                                                                   QList<qint64> order)
{
    QPointer<Sheet> self(this);
    const Relation base = m_base;
    for (int position : std::as_const(planned.made)) {
        const ColumnInfo column = base.columns.value(position);
        QList<Engine::RowRange> all;
        if (base.rowCount > 0)
            all.append({0, base.rowCount - 1});
        auto values = m_engine.rows(base.name, all, {column.name}, base.rowCount);
        const Rows rows = co_await std::move(values);
        if (!self)
            co_return std::nullopt;
        TESSARY_CHECK(qsizetype(rows.size()) == order.size(), continue);
        for (qsizetype i = 0; i < order.size(); ++i)
            planned.steps.append(JSONRewrite::Step::set(
                order[i], column.name, JSONRewrite::value(rows[size_t(i)].at(0), column.type)));
        if (!m_fileNames.contains(column.name))
            planned.reorder = true;
    }
    co_return planned;
}

namespace {

using Change = Sheet::Change;
using Step = JSONRewrite::Step;

// A JSON save's plan, made one change of the log at a time: the keys' names the file has by
// each change, and the columns made since it was read, which it never held.
class JSONPlanning final {
public:
    JSONPlanning(const QList<Change> &changes, const QStringList &fileNames,
                 const QList<ColumnInfo> &columns, const QList<int> &slots)
        : m_columns(columns)
        , m_slots(slots)
    {
        for (int slot = 0; slot < fileNames.size(); ++slot)
            m_keyNames.insert(slot, fileNames[slot]);
        QSet<int> madeKeys;
        for (const Change &change : changes)
            if (const auto *made = change.as<Change::ColumnMade>())
                madeKeys.insert(made->key);
        for (int i = 0; i < columns.size(); ++i)
            if (i < slots.size() && madeKeys.contains(slots[i])) {
                planned.made.append(i);
                m_madeNames.insert(columns[i].name);
            }
    }

    void set(const Sheet::Edit &edit)
    {
        const auto key = m_keyNames.constFind(edit.column);
        if (key != m_keyNames.constEnd())
            planned.steps.append(
                Step::set(edit.id, *key, JSONRewrite::value(edit.text, typeOf(edit.column))));
    }
    void add(const Change::Added &added)
    {
        for (qint64 k = 0; k < added.count; ++k)
            planned.steps.append(Step::add(added.id - k));
    }
    void duplicate(const Change::Duplicated &duplicated, const QHash<QString, qint64> &copyStarts,
                   const QHash<qint64, qint64> &duplicates)
    {
        const auto start = copyStarts.constFind(duplicated.bin);
        if (start == copyStarts.constEnd())
            return;
        for (qint64 j = *start; j < *start + duplicated.count; ++j) {
            const auto source = duplicates.constFind(-j);
            planned.steps.append(source != duplicates.constEnd() ? Step::copy(-j, *source)
                                                                 : Step::add(-j));
        }
    }
    void addColumn(const Change::ColumnAdded &added) { m_keyNames.insert(added.key, added.name); }
    void deleteColumn(const Change::ColumnDeleted &deleted)
    {
        if (!m_madeNames.contains(deleted.name) && m_keyNames.contains(deleted.key))
            planned.steps.append(Step::removeKey(deleted.name));
        m_keyNames.remove(deleted.key);
    }
    void makeColumn(const Change::ColumnMade &made)
    {
        if (!m_madeNames.contains(made.name))
            planned.reorder = true;
    }
    void renameColumn(const Change::ColumnRenamed &renamed)
    {
        planned.steps.append(Step::renameKey(renamed.fromName, renamed.toName));
        for (QString &name : m_keyNames)
            if (name == renamed.fromName)
                name = renamed.toName;
    }
    void moveColumn() { planned.reorder = true; }

    Sheet::JSONPlan planned;

private:
    QString typeOf(int slot) const
    {
        const qsizetype at = m_slots.indexOf(slot);
        return at >= 0 && at < m_columns.size() ? m_columns[at].type : QStringLiteral("VARCHAR");
    }

    const QList<ColumnInfo> &m_columns;
    const QList<int> &m_slots;
    QHash<int, QString> m_keyNames;
    QSet<QString> m_madeNames;
};

} // namespace

Sheet::JSONPlan Sheet::plan(const QList<Change> &changes, const QStringList &fileNames,
                            const QList<ColumnInfo> &columns, const QList<int> &slots,
                            const QHash<QString, qint64> &copyStarts,
                            const QHash<qint64, qint64> &duplicates)
{
    using K = Change::Kind;
    JSONPlanning planning(changes, fileNames, columns, slots);
    for (const Change &change : changes) {
        switch (change.kind()) {
        case K::cell: planning.set(change.get<Change::Cell>().edit); break;
        case K::cells:
            for (const Edit &edit : change.get<Change::Cells>().edits)
                planning.set(edit);
            break;
        case K::added: planning.add(change.get<Change::Added>()); break;
        case K::deleted: break;
        case K::duplicated:
            planning.duplicate(change.get<Change::Duplicated>(), copyStarts, duplicates);
            break;
        case K::columnAdded: planning.addColumn(change.get<Change::ColumnAdded>()); break;
        case K::columnDeleted: planning.deleteColumn(change.get<Change::ColumnDeleted>()); break;
        case K::columnMade: planning.makeColumn(change.get<Change::ColumnMade>()); break;
        case K::columnRenamed: planning.renameColumn(change.get<Change::ColumnRenamed>()); break;
        case K::columnMoved: planning.moveColumn(); break;
        case K::group: qCWarning(lcChecks) << "a group reached the JSON save unflattened"; break;
        }
    }
    return planning.planned;
}
