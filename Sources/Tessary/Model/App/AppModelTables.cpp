#include "Model/App/AppModel.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/HiddenSibling.h"
#include "Platform/TemporaryFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace {

// Two paths are one file only when they name the same device and inode.
bool sameFile(const QString &a, const QString &b)
{
    struct stat left {};
    struct stat right {};
    if (::stat(QFile::encodeName(a).constData(), &left) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &right) != 0)
        return false;
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

bool exists(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Puts a new table's private file at a destination. A new destination takes the file by a
// rename that never goes over another file; an existing one, and any destination on another
// file system, gets the bytes through a hidden sibling beside it that then takes its place (and
// the existing file's permission bits, owner and group), so the destination is either the old
// file or the whole new one. A new file is the person's document from then on: it gets the bits
// any new file of theirs gets, no longer the private ones of the table's own copy.
void place(const QString &from, const QString &to)
{
    if (!exists(to)) {
        const QByteArray target = QFile::encodeName(to);
        if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0) {
            if (::chmod(target.constData(), Platform::newFileMode()) != 0)
                qCWarning(lcModel) << "a saved table keeps its private bits:" << to;
            return;
        }
        if (errno != EXDEV)
            throw Platform::fileError(Platform::FileAction::move, to, errno);
    }
    const QFileInfo info(to);
    Platform::HiddenSibling sibling(to, info.completeBaseName(),
                                    info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
    Platform::copyPrivately(from, sibling.path());
    sibling.place();
    QFile::remove(from);
}

QString folderOf(const QString &file)
{
    return QFileInfo(file).absolutePath();
}

// The pasted text as UTF-8, a piece at a time. It is read once and removed at once, so it is
// written in place, without the wait for the disk an atomic save has.
void writePasted(const QString &text, const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EngineError(out.errorString());
    constexpr qsizetype piece = 8 << 20;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + piece);
        // A surrogate pair stays in one piece.
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            ++end;
        const QByteArray bytes = QStringView(text).sliced(at, end - at).toUtf8();
        if (out.write(bytes) != bytes.size())
            throw EngineError(out.errorString());
        at = end;
    }
    if (!out.flush())
        throw EngineError(out.errorString());
}

bool inside(const QString &folder, const QString &root)
{
    const QString prefix = QDir::cleanPath(root) + u'/';
    return QDir::cleanPath(folder).startsWith(prefix);
}

} // namespace

QString AppModel::untitledFolder()
{
    static const QString folder = [] {
        try {
            return QDir(Platform::temporaryDirectory())
                .filePath(QStringLiteral("Tessary Untitled"));
        } catch (const EngineError &error) {
            qCWarning(lcModel) << "No private temporary folder:" << error.message;
            return QString();
        }
    }();
    return folder;
}

void AppModel::clearOldUntitled()
{
    const QString folder = untitledFolder();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-86400);
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : items) {
        const QDateTime date = item.lastModified().toUTC();
        if (date.isValid() && date >= limit)
            continue;
        if (item.isDir() && !item.isSymLink())
            QDir(item.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(item.absoluteFilePath());
    }
}

void AppModel::startNewTable(bool fromClipboard)
{
    NewTableDraft draft;
    for (const QString &name :
         {QStringLiteral("name"), QStringLiteral("value"), QStringLiteral("notes")})
        draft.columns.append(
            NewTableDraft::Column{QUuid::createUuid(), name, NewTableDraft::Kind::text});
    draft.rows = 3;
    if (const std::optional<QString> text = m_dialogs.clipboardText())
        draft.pasted = PastedTable::from(*text);
    if (fromClipboard && draft.pasted)
        draft.source = NewTableDraft::Source::clipboard;
    setNewTable(draft);
}

namespace {

// The reading options stored for a new delimited table, by which it opens as it was made; none
// for JSON.
std::optional<ReadOptions> keptOptions(NewTableDraft::Format format)
{
    if (format == NewTableDraft::Format::json)
        return std::nullopt;
    ReadOptions kept;
    kept.delimiter =
        format == NewTableDraft::Format::csv ? QStringLiteral(",") : QStringLiteral("\t");
    kept.header = true;
    return kept;
}

Engine::ExportFormat exportFormat(NewTableDraft::Format format)
{
    return format == NewTableDraft::Format::csv   ? Engine::ExportFormat::csv
           : format == NewTableDraft::Format::tsv ? Engine::ExportFormat::tsv
                                                  : Engine::ExportFormat::json;
}

// A table without pasted rows: the draft's empty file, its owner's alone.
void writeEmptyFile(const NewTableDraft &draft, const QString &path)
{
    QSaveFile out(path);
    const QByteArray bytes = draft.emptyFile().toUtf8();
    if (!out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(bytes) != bytes.size() || !out.commit())
        throw EngineError(out.errorString());
}

// The column types of a new JSON table, whose empty file can't say them.
QList<QPair<QString, QString>> jsonTypes(const NewTableDraft &draft)
{
    QList<QPair<QString, QString>> types;
    const QStringList names = draft.names();
    for (qsizetype at = 0; at < names.size(); ++at)
        types.append({names.at(at), NewTableDraft::type(draft.columns.at(at).kind)});
    return types;
}

// The table's file and its folders are the person's data: private, like the folder they live
// in.
void makeFolder(const QString &root, const QString &folder)
{
    if (root.isEmpty() || !Platform::makePrivateFolder(folder))
        throw Platform::fileError(Platform::FileAction::create, folder,
                                  errno != 0 ? errno : EACCES);
}

} // namespace

QString AppModel::untitledName() const
{
    //: The name of a new table that hasn't been saved; its file name too
    const QString base = tr("Untitled");
    qsizetype count = 0;
    for (const Sheet *sheet : std::as_const(m_sheets))
        if (sheet->isUntitled() && sheet->title().startsWith(base))
            ++count;
    //: The name of a second, third… new table that hasn't been saved
    return count == 0 ? base : tr("Untitled %1").arg(count + 1);
}

QCoro::Task<void> AppModel::createTable(NewTableDraft draft)
{
    if (!m_engine)
        co_return;
    QPointer<AppModel> self(this);
    const QString file = untitledName() + u'.' + NewTableDraft::fileExtension(draft.format);
    const QString root = untitledFolder();
    const QString folder =
        QDir(root).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const bool pasting = draft.source == NewTableDraft::Source::clipboard && draft.pasted;
    Sheet *made = nullptr;
    try {
        makeFolder(root, folder);
        auto making = makeTable(draft, folder, file);
        made = co_await std::move(making);
    } catch (const EngineError &error) {
        QDir(folder).removeRecursively();
        if (self)
            setNotice(tr("The table couldn't be made: %1").arg(error.message));
        co_return;
    }
    if (!self || !made)
        co_return;
    auto settling = settleNew(made, std::move(draft), pasting);
    co_await std::move(settling);
}

QCoro::Task<void> AppModel::settleNew(Sheet *made, NewTableDraft draft, bool pasting)
{
    QPointer<AppModel> self(this);
    made->setUntitled(true);
    made->setHoldsRows(pasting);
    // The list stored when the sheet was added held its temporary file; untitled tables aren't
    // reopened.
    remember();
    if (draft.format == NewTableDraft::Format::json && !pasting) {
        QPointer<Sheet> typed(made);
        auto typing = made->setTypes(jsonTypes(draft));
        co_await std::move(typing);
        if (!self || !typed)
            co_return;
    }
    setShowsAgents(false);
    setNotice(std::nullopt);
}

QCoro::Task<Sheet *> AppModel::makeTable(NewTableDraft draft, QString folder, QString file)
{
    Engine &engine = *m_engine;
    QPointer<AppModel> self(this);
    const QString path = QDir(folder).filePath(file);
    const std::optional<ReadOptions> kept = keptOptions(draft.format);
    std::optional<Relation> relation;
    if (draft.source == NewTableDraft::Source::clipboard && draft.pasted) {
        auto making = makePasted(draft, folder, file, kept);
        relation = co_await std::move(making);
    } else {
        writeEmptyFile(draft, path);
    }
    if (!self)
        co_return nullptr;
    if (kept)
        Sheet::keep(*kept, path);
    if (!relation) {
        auto opening = openFile(path, true, false);
        co_return co_await std::move(opening);
    }
    auto *made = new Sheet({.kind = Sheet::Kind::file,
                            .title = file,
                            .url = path,
                            .base = *relation,
                            .engine = engine});
    append(made);
    setSelection(made->id());
    co_return made;
}

QCoro::Task<std::optional<Relation>> AppModel::makePasted(NewTableDraft draft, QString folder,
                                                          QString file,
                                                          std::optional<ReadOptions> kept)
{
    Engine &engine = *m_engine;
    QPointer<AppModel> self(this);
    const QString path = QDir(folder).filePath(file);
    const QString pasted = QDir(folder).filePath(QStringLiteral("pasted.txt"));
    auto removing = qScopeGuard([&] { QFile::remove(pasted); });
    writePasted(draft.pasted->text, pasted);
    Engine::NewFile request;
    request.text = pasted;
    request.options.delimiter = QString(draft.pasted->delimiter);
    request.work = QStringLiteral("_pasted_") +
                   QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    request.to = path;
    request.format = exportFormat(draft.format);
    request.kept = kept;
    request.as = Engine::tableName(path, taken());
    // The table is read as the file would be opened: its name taken, its file shown as being
    // read.
    m_reserved.insert(request.as);
    m_opening.append(file);
    Q_EMIT openingChanged();
    auto release = qScopeGuard([&] {
        if (!self)
            return;
        m_reserved.remove(request.as);
        m_opening.removeOne(file);
        Q_EMIT openingChanged();
    });
    auto making = engine.makeFile(request);
    std::optional<Relation> relation = co_await std::move(making);
    // The database writes it as any new file.
    if (::chmod(QFile::encodeName(path).constData(), 0600) != 0)
        throw Platform::fileError(Platform::FileAction::create, path, errno);
    co_return relation;
}

namespace {

// The panel that asks where a new table is saved: the documents folder, its name and kind.
Dialogs::SavePanel untitledPanel(const Sheet &sheet, const QString &from)
{
    Dialogs::SavePanel panel;
    const QString extension = QFileInfo(from).suffix();
    if (!extension.isEmpty())
        panel.extensions = {extension};
    panel.name = sheet.title();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        panel.folder = documents;
    //: The save panel's button
    panel.prompt = AppModel::tr("Save");
    return panel;
}

} // namespace

QCoro::Task<bool> AppModel::saveUntitled(Sheet *untitled)
{
    QPointer<Sheet> sheet(untitled);
    QPointer<AppModel> self(this);
    if (!sheet || !sheet->url())
        co_return false;
    const QString from = *sheet->url();
    const Dialogs::SavePanel panel = untitledPanel(*sheet, from);
    auto asking = m_dialogs.save(panel);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!self || !sheet || !chosen)
        co_return false;
    const QString destination = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    if (!sheet->changes().isEmpty()) {
        // The sheet's own save writes its edits into the untitled file first.
        auto saving = write(sheet, {});
        const bool saved = co_await std::move(saving);
        if (!self || !sheet || !saved)
            co_return false;
    }
    const QString folder = folderOf(from);
    try {
        place(from, destination);
    } catch (const EngineError &error) {
        sheet->setError(
            tr("%1 couldn't be saved: %2").arg(QFileInfo(destination).fileName(), error.message));
        co_return false;
    }
    // A file saved inside the table's own folder keeps that folder.
    if (inside(folder, untitledFolder()) && !inside(destination, folder))
        QDir(folder).removeRecursively();
    sheet->adopt(destination);
    noteRecent(destination);
    remember();
    co_return true;
}

bool AppModel::pendingWork(const Sheet *sheet)
{
    if (sheet->engine().invalidated())
        return false;
    return !sheet->changes().isEmpty() || (sheet->isUntitled() && sheet->holdsRows());
}

namespace {

// A table named by its file renames the file; a workbook's sheets and the tables made in the
// program only change their titles.
bool renamesFile(const Sheet &sheet)
{
    const std::optional<QString> url = sheet.url();
    return url && sheet.kind() == Sheet::Kind::file && !sheet.isPart() &&
           sheet.title() == QFileInfo(*url).fileName() &&
           sheet.savingKind() != Sheet::Saving::workbook;
}

QString keepingExtension(const QString &name, const QString &url)
{
    const QString extension = QFileInfo(url).suffix();
    if (QFileInfo(name).suffix().toLower() != extension.toLower() && !extension.isEmpty())
        return name + u'.' + extension;
    return name;
}

// Renames the file at url to target, named name, of the table titled title; why it didn't,
// or nothing.
std::optional<QString> renameFile(const QString &url, const QString &target, const QString &name,
                                  const QString &title)
{
    if (exists(target) && !sameFile(target, url))
        return AppModel::tr("There is already a file called %1 in that folder.").arg(name);
    const QByteArray from = QFile::encodeName(url);
    const QByteArray to = QFile::encodeName(target);
    // The same file under another spelling (a folder that ignores letter case) is renamed in
    // place; anything else never goes over an existing file.
    const int status = exists(target) ? ::rename(from.constData(), to.constData())
                                      : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD,
                                                    to.constData(), RENAME_NOREPLACE);
    if (status == 0)
        return std::nullopt;
    const int error = errno;
    if (error == EEXIST)
        return AppModel::tr("There is already a file called %1 in that folder.").arg(name);
    return AppModel::tr("%1 couldn't be renamed: %2")
        .arg(title, Platform::fileError(Platform::FileAction::move, target, error).message);
}

} // namespace

void AppModel::rename(Sheet *sheet, const QString &requested)
{
    if (!sheet)
        return;
    QString name = requested.trimmed();
    name.replace(u'/', u'-').replace(u':', u'-');
    if (name.isEmpty() || name == sheet->title())
        return;
    if (!renamesFile(*sheet)) {
        sheet->setTitle(name);
        announce();
        return;
    }
    const QString url = *sheet->url();
    name = keepingExtension(name, url);
    if (sheet->isUntitled()) {
        sheet->setTitle(name);
        announce();
        return;
    }
    const QString target = QDir(folderOf(url)).filePath(name);
    if (target == url)
        return;
    if (const std::optional<QString> refusal = renameFile(url, target, name, sheet->title())) {
        setNotice(*refusal);
        return;
    }
    QStringList list = m_recents;
    list.removeAll(url);
    setRecents(list);
    sheet->adopt(QDir::cleanPath(target));
    noteRecent(QDir::cleanPath(target));
    remember();
}

namespace {

Dialogs::Alert closeAlert(const Sheet &sheet)
{
    Dialogs::Alert alert;
    const qsizetype changes = sheet.changes().size();
    if (sheet.isUntitled()) {
        alert.message = AppModel::tr("Do you want to save %1?").arg(sheet.title());
        alert.informative =
            AppModel::tr("It hasn't been saved yet, and will be lost if you don't save it.");
    } else {
        alert.message = AppModel::tr("Do you want to save the changes to %1?").arg(sheet.title());
        alert.informative =
            changes == 1 ? AppModel::tr("1 change will be lost if you don't save.")
                         : AppModel::tr("%1 changes will be lost if you don't save.").arg(changes);
    }
    //: The save panel's button
    alert.buttons = {AppModel::tr("Save"), AppModel::tr("Cancel"), AppModel::tr("Don't Save")};
    return alert;
}

} // namespace

QCoro::Task<void> AppModel::close(Sheet *asking)
{
    QPointer<Sheet> sheet(asking);
    QPointer<AppModel> self(this);
    if (!sheet || m_closing.contains(sheet->id()))
        co_return;
    // A cell still being typed into ends as Return would end it, and an edit typed a moment
    // ago may still wait for its turn: it counts once it has landed. A second close asked
    // meanwhile finds this one under way.
    sheet->endTyping();
    if (sheet->working()) {
        const QUuid id = sheet->id();
        m_closing.insert(id);
        auto waiting = Sheet::whenIdle({sheet});
        co_await std::move(waiting);
        if (!self)
            co_return;
        m_closing.remove(id);
        if (!sheet)
            co_return;
    }
    if (!pendingWork(sheet)) {
        discard(sheet);
        co_return;
    }
    auto asked = m_dialogs.alert(closeAlert(*sheet));
    const int answer = co_await std::move(asked);
    if (!self || !sheet)
        co_return;
    if (answer == 0) {
        auto saving = save(sheet);
        const bool saved = co_await std::move(saving);
        if (self && sheet && saved)
            discard(sheet);
    } else if (answer == 2) {
        discard(sheet);
    }
}

QCoro::Task<void> AppModel::closeAll()
{
    const QList<QPointer<Sheet>> open(m_sheets.cbegin(), m_sheets.cend());
    QPointer<AppModel> self(this);
    for (const QPointer<Sheet> &sheet : open) {
        if (!self)
            co_return;
        if (!sheet)
            continue;
        auto closing = close(sheet);
        co_await std::move(closing);
    }
}

void AppModel::discard(Sheet *sheet)
{
    if (sheet->isUntitled() && sheet->url()) {
        const QString folder = folderOf(*sheet->url());
        if (!untitledFolder().isEmpty() && inside(folder, untitledFolder()))
            QDir(folder).removeRecursively();
    }
    sheet->discard();
    const bool selected = m_selection == sheet->id();
    QList<Sheet *> list = m_sheets;
    list.removeAll(sheet);
    setSheets(list);
    if (selected)
        setSelection(list.isEmpty() ? std::nullopt : std::optional<QUuid>(list.last()->id()));
    if (m_settingOptions == sheet)
        setSettingOptions(nullptr);
    if (m_reworking && m_reworking->sheet == sheet)
        setReworking(std::nullopt);
    if (m_replacing && m_replacing->sheet == sheet)
        setReplacing(std::nullopt);
    sheet->deleteLater();
}
