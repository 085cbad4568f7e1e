#include "Model/App/AppModel.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/TemporaryFolder.h"
#include "Workbook/Workbook.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>

namespace {

// A file's identity: its absolute path with "." and ".." resolved (a file URL's path too).
QString standardized(const QString &url)
{
    QString path = url;
    if (path.startsWith(QLatin1StringView("file:")))
        path = QUrl(path).toLocalFile();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString fileName(const QString &url)
{
    return QFileInfo(url).fileName();
}

QString stem(const QString &url)
{
    return QFileInfo(url).completeBaseName();
}

QString arrow()
{
    return QStringLiteral(" \u203A ");
}

// Says that a file was read in an encoding the person didn't choose.
QString readAs(const QString &file, const ReadOptions &options)
{
    QString title = options.encoding.value_or(QString());
    for (const ReadOptions::Encoding &entry : ReadOptions::encodings())
        if (options.encoding == entry.name)
            title = entry.title;
    //: The notice after opening a file in another encoding; the end is the encoding's name
    return AppModel::tr("“%1” isn't UTF-8 text, so it was read as %2.").arg(file, title);
}

// A reader's failure in the person's words where the file tells more than the reader's sentence
// does; what the reader said stays in the detail.
EngineError inWords(const EngineError &error, const QString &path)
{
    const QString detail = error.detail.isEmpty() ? error.message : error.detail;
    // The reader only knows that it found nothing to read.
    if (!QFileInfo::exists(path))
        return EngineError(AppModel::tr("There's no file at %1.").arg(path), detail);
    const QString name = fileName(path);
    const QString extension = QFileInfo(path).suffix().toLower();
    // Only the sentences for a file not read at all: another one (a column's name the program
    // keeps for itself, a workbook's password) tells more.
    if ((extension == QLatin1StringView("parquet") || extension == QLatin1StringView("pq")) &&
        error.message == QCoreApplication::translate("Engine", "The file couldn't be read."))
        return EngineError(
            AppModel::tr("“%1” isn't a Parquet file Tessary can read: it may be cut short.")
                .arg(name),
            detail);
    if (!Workbook::isExcel(path) ||
        error.message !=
            QCoreApplication::translate("Workbook", "%1 isn't an Excel workbook Tessary can read.")
                .arg(name))
        return error;
    // A workbook's package, a zip or the older compound file, that couldn't be read whole.
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    if (head != QByteArrayView("PK\x03\x04") && head != QByteArrayView("\xd0\xcf\x11\xe0"))
        return error;
    return EngineError(AppModel::tr("The workbook can't be read: it may be damaged or cut short."),
                       detail);
}

// The notice names this many files of a hand-over, then counts the rest.
constexpr qsizetype namedInNotice = 3;

} // namespace

struct AppModel::HandOver {
    QStringList texts;
    QStringList details;
    qsizetype more = 0;
    // Reads not yet ended; the last file that opened; the file to show failed.
    qsizetype reading = 0;
    QPointer<Sheet> opened;
    bool unshown = false;
    // The sheets each file made, by the file's place in the hand-over, and the last place
    // that has any: a file read late lands before the sheets of the files given after it.
    QList<QList<QPointer<Sheet>>> landed;
    qsizetype lastLanded = -1;

    void add(const QString &text, const QString &detail)
    {
        if (texts.size() == namedInNotice) {
            ++more;
            return;
        }
        texts.append(text);
        if (!detail.isEmpty())
            details.append(detail);
    }
    QString text() const
    {
        QString all = texts.join(QStringLiteral(" · "));
        if (more > 0)
            //: After the first files a hand-over couldn't open, or read in another encoding
            all += QStringLiteral(" · ") + AppModel::tr("%n more", nullptr, int(more));
        return all;
    }
};

QStringList AppModel::openableExtensions()
{
    return {QStringLiteral("csv"),    QStringLiteral("tsv"),  QStringLiteral("tab"),
            QStringLiteral("txt"),    QStringLiteral("psv"),  QStringLiteral("parquet"),
            QStringLiteral("pq"),     QStringLiteral("json"), QStringLiteral("jsonl"),
            QStringLiteral("ndjson"), QStringLiteral("xlsx"), QStringLiteral("xlsm"),
            QStringLiteral("xls")};
}

QSet<QString> AppModel::taken() const
{
    QSet<QString> names = m_reserved;
    names.insert(QStringLiteral("query_result"));
    for (const Sheet *sheet : m_sheets)
        names.insert(sheet->base().name);
    return names;
}

bool AppModel::isTaken(const QString &name) const
{
    if (m_reserved.contains(name) || name == QLatin1StringView("query_result"))
        return true;
    return std::any_of(m_sheets.cbegin(), m_sheets.cend(),
                       [&name](const Sheet *sheet) { return sheet->base().name == name; });
}

QString AppModel::nameFor(QString base, const QString &extension) const
{
    base.replace(u'/', u' ');
    return Engine::tableName(QStringLiteral("/") + base + u'.' + extension, taken());
}

void AppModel::open(const QStringList &urls)
{
    m_asked = true;
    setShowsAgents(false);
    // The last file handed over is the one shown; selecting each in turn would rebuild the
    // table area once per file.
    const auto said = std::make_shared<HandOver>();
    said->reading = urls.size();
    said->landed.resize(urls.size());
    for (qsizetype at = 0; at < urls.size(); ++at)
        openOne(urls[at], Place{said, at}, at == urls.size() - 1);
}

qsizetype AppModel::landing(const Place &place) const
{
    qsizetype at = m_sheets.size();
    if (!place.said || place.said->lastLanded <= place.index)
        return at;
    const QList<QList<QPointer<Sheet>>> &landed = place.said->landed;
    for (qsizetype later = place.index + 1; later <= place.said->lastLanded; ++later)
        for (const QPointer<Sheet> &sheet : landed[later])
            if (const qsizetype found = sheet ? m_sheets.indexOf(sheet.data()) : -1; found >= 0)
                at = std::min(at, found);
    return at;
}

void AppModel::land(Sheet *sheet, const Place &place, qsizetype at)
{
    append(sheet, at);
    if (!place.said)
        return;
    place.said->landed[place.index].append(sheet);
    place.said->lastLanded = std::max(place.said->lastLanded, place.index);
}

QCoro::Task<void> AppModel::openOne(QString url, Place place, bool select)
{
    QPointer<AppModel> self(this);
    const std::shared_ptr<HandOver> said = place.said;
    std::optional<QString> text;
    QString detail;
    try {
        auto opening = openNoting(url, select, true, place);
        const Opened opened = co_await std::move(opening);
        text = opened.note;
        said->opened = opened.sheet;
    } catch (const EngineError &error) {
        //: A file that couldn't be opened, then why
        text = tr("%1: %2").arg(fileName(url), error.message);
        detail = error.detail;
        said->unshown = said->unshown || select;
    }
    if (!self)
        co_return;
    // The file to show couldn't be opened: the last one that could is shown instead.
    if (--said->reading == 0 && said->unshown && said->opened)
        setSelection(said->opened->id());
    // A file read later doesn't take the notice from one of the same hand-over that failed.
    if (text)
        said->add(*text, detail);
    if (said->texts.isEmpty())
        setNotice(std::nullopt);
    else
        setNotice(said->text(), said->details.join(QStringLiteral("\n")));
}

QCoro::Task<void> AppModel::chooseFiles()
{
    Dialogs::OpenPanel panel;
    panel.extensions = openableExtensions();
    panel.multiple = true;
    panel.folders = false;
    auto asking = m_dialogs.open(panel);
    const QStringList chosen = co_await std::move(asking);
    if (!chosen.isEmpty())
        open(chosen);
}

QCoro::Task<Sheet *> AppModel::openFile(QString url, bool select, bool recent)
{
    QPointer<AppModel> self(this);
    auto opening = openNoting(url, select, recent);
    const Opened opened = co_await std::move(opening);
    if (self && opened.note)
        setNotice(opened.note);
    co_return opened.sheet;
}

namespace {

// A folder holds no table, and a pipe's read may never end, nor the program's quit after it;
// an empty file needs no reader to say it holds none.
void refuseUnreadable(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw EngineError(
            AppModel::tr("“%1” isn't a file: Tessary reads files, not folders, pipes or devices.")
                .arg(fileName(path)));
    if (info.isFile() && info.size() == 0)
        throw EngineError(AppModel::tr("The file is empty (0 bytes), so there's no table in it."));
}

QCoro::Task<Engine::Imported> readGuessing(Engine &engine, QString path, QString name,
                                           ReadOptions kept)
{
    try {
        auto importing = engine.importGuessing(path, name, kept);
        co_return co_await std::move(importing);
    } catch (const EngineError &error) {
        throw inWords(error, path);
    }
}

// A workbook's sheets as CSV files, or why it can't be read in the person's words.
QCoro::Task<QList<Workbook::Sheet>> convertInWords(Engine &engine, QString url)
{
    try {
        auto converting = engine.convertWorkbook(url);
        co_return co_await converting;
    } catch (const EngineError &error) {
        throw inWords(error, url);
    }
}

} // namespace

QCoro::Task<AppModel::Opened> AppModel::openNoting(QString url, bool select, bool recent,
                                                   Place place)
{
    if (!m_engine)
        throw EngineError(tr("Tessary's database didn't start."));
    Engine &engine = *m_engine;
    const QString path = standardized(url);
    if (Sheet *open = sheet(path)) {
        if (select)
            setSelection(open->id());
        co_return Opened{open};
    }
    refuseUnreadable(path);

    // Thousands of files handed over at once are reserved together: only a name in use asks
    // for the set of every name, and the list of files being read changes in place.
    const QString plain = Engine::tableName(path, {});
    const QString name = isTaken(plain) ? Engine::tableName(path, taken()) : plain;
    const QString file = fileName(path);
    m_reserved.insert(name);
    m_opening.append(file);
    Q_EMIT openingChanged();
    QPointer<AppModel> self(this);
    auto release = qScopeGuard([&] {
        if (!self)
            return;
        m_reserved.remove(name);
        // Reads end in the order they began, so the name is found at the front.
        m_opening.removeOne(file);
        Q_EMIT openingChanged();
        settle();
    });

    if (Workbook::isExcel(path)) {
        m_reserved.remove(name);
        auto opening = openWorkbook(path, engine, select, place);
        Sheet *first = co_await std::move(opening);
        co_return Opened{first};
    }
    auto reading = readFile(engine, path, name, place, select, recent);
    co_return co_await std::move(reading);
}

QCoro::Task<AppModel::Opened> AppModel::readFile(Engine &engine, QString path, QString name,
                                                 Place place, bool select, bool recent)
{
    QPointer<AppModel> self(this);
    const ReadOptions kept = Sheet::keptOptions(path);
    auto importing = readGuessing(engine, path, name, kept);
    const Engine::Imported imported = co_await std::move(importing);
    if (!self)
        co_return Opened{};
    // Another open of the same file may have finished while this one read.
    if (Sheet *open = sheet(path)) {
        engine.drop(imported.relation.name);
        co_return Opened{open};
    }
    const Opened opened = landFile(engine, path, imported, kept, place, select);
    if (recent)
        noteRecent(path);
    co_return opened;
}

AppModel::Opened AppModel::landFile(Engine &engine, const QString &path,
                                    const Engine::Imported &imported, const ReadOptions &kept,
                                    const Place &place, bool select)
{
    const QString file = fileName(path);
    auto *made = new Sheet({.kind = Sheet::Kind::file,
                            .title = file,
                            .url = path,
                            .base = imported.relation,
                            .engine = engine});
    Opened opened{made};
    // An encoding the engine chose is the table's until the person chooses another, so a save
    // writes the file as it was read; it isn't kept for the file. One the file's byte order mark
    // names is no guess to tell of.
    if (imported.options != kept) {
        made->setOptions(imported.options);
        if (!imported.marked)
            opened.note = readAs(file, imported.options);
    }
    land(made, place, landing(place));
    if (select || !m_selection)
        setSelection(made->id());
    return opened;
}

// The sheets of a workbook, read before any lands; the names they hold until then.
struct AppModel::BookRead {
    QList<std::pair<QString, Relation>> read;
    QStringList names;
    std::optional<EngineError> failure;
    bool single = false; // the workbook has one sheet with rows, named by the file alone
};

QCoro::Task<Sheet *> AppModel::openWorkbook(QString url, Engine &engine, bool select, Place place)
{
    QPointer<AppModel> self(this);
    auto waiting = waitForOtherOpen(url);
    co_await std::move(waiting);
    if (!self)
        co_return nullptr;
    if (Sheet *open = sheet(url))
        co_return open;
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    m_books.insert(url, ended->future());
    QList<Workbook::Sheet> converted;
    auto done = qScopeGuard([&] {
        for (const Workbook::Sheet &part : std::as_const(converted))
            QFile::remove(part.csv);
        if (self)
            m_books.remove(url);
        ended->finish();
    });

    auto converting = convertInWords(engine, url);
    converted = co_await std::move(converting);
    if (!self)
        co_return nullptr;
    if (converted.isEmpty())
        throw EngineError(tr("The workbook has no sheet with rows in it."));
    if (Sheet *open = sheet(url))
        co_return open;

    auto importing = importBook(url, converted, engine);
    const BookRead book = co_await std::move(importing);
    if (!self)
        co_return nullptr;
    const QList<Sheet *> made = landBook(url, book, engine, place);
    for (const QString &name : std::as_const(book.names))
        m_reserved.remove(name);
    if (made.isEmpty())
        throw book.failure.value_or(EngineError(tr("The workbook couldn't be read.")));
    noteRecent(url);
    if (select || !m_selection)
        setSelection(made.first()->id());
    co_return made.first();
}

QCoro::Task<void> AppModel::waitForOtherOpen(QString url)
{
    QPointer<AppModel> self(this);
    // A workbook being opened is not opened twice: a second open waits for the first and
    // then finds its tables.
    while (m_books.contains(url)) {
        QFuture<void> first = m_books.value(url);
        co_await first;
        if (!self)
            co_return;
    }
}

QCoro::Task<AppModel::BookRead> AppModel::importBook(QString url, QList<Workbook::Sheet> converted,
                                                     Engine &engine)
{
    QPointer<AppModel> self(this);
    const QString base = stem(url);
    // The sheets land together once all are read, so the sidebar never shows another file
    // among them; their names stay reserved until then.
    BookRead book;
    book.single = converted.size() == 1;
    for (const Workbook::Sheet &part : std::as_const(converted)) {
        const QString text = book.single ? base : base + u' ' + part.name;
        const QString name = nameFor(text, QStringLiteral("csv"));
        m_reserved.insert(name);
        book.names.append(name);
        std::optional<Relation> relation;
        try {
            auto importing = engine.importFile(part.csv, name, ReadOptions());
            relation = co_await std::move(importing);
        } catch (const EngineError &error) {
            if (!book.failure)
                book.failure = error;
        }
        if (!self)
            co_return book;
        if (relation)
            book.read.append({part.name, *relation});
    }
    co_return book;
}

QList<Sheet *> AppModel::landBook(const QString &url, const BookRead &book, Engine &engine,
                                  const Place &place)
{
    QList<Sheet *> made;
    qsizetype at = landing(place);
    for (const auto &[part, relation] : book.read) {
        const QString title = book.single ? fileName(url) : fileName(url) + arrow() + part;
        auto *sheet = new Sheet({.kind = Sheet::Kind::file,
                                 .title = title,
                                 .url = url,
                                 .base = relation,
                                 .engine = engine});
        sheet->setWorkbookSheet(part);
        land(sheet, place, at++);
        made.append(sheet);
    }
    return made;
}

QCoro::Task<void> AppModel::reload(Sheet *asking, bool quietly)
{
    if (!m_engine || !asking || !asking->url())
        co_return;
    QPointer<Sheet> sheet(asking);
    if (sheet->savingKind() != Sheet::Saving::workbook) {
        auto reading = sheet->reload(std::nullopt, quietly);
        co_await std::move(reading);
        co_return;
    }
    const QString url = *sheet->url();
    if (m_rereading.contains(url))
        co_return;
    m_rereading.insert(url);
    QPointer<AppModel> self(this);
    QList<Workbook::Sheet> converted;
    auto done = qScopeGuard([&] {
        for (const Workbook::Sheet &part : std::as_const(converted))
            QFile::remove(part.csv);
        if (self)
            m_rereading.remove(url);
    });
    try {
        auto converting = m_engine->convertWorkbook(url);
        converted = co_await converting;
    } catch (const EngineError &error) {
        if (sheet)
            sheet->setError(tr("%1 changed on disk and couldn't be read again: %2")
                                .arg(fileName(url), error.message));
        co_return;
    }
    if (!self)
        co_return;
    auto reading = reloadBook(url, converted, sheet, quietly);
    co_await std::move(reading);
}

QCoro::Task<void> AppModel::reloadBook(QString url, QList<Workbook::Sheet> converted,
                                       QPointer<Sheet> asking, bool quietly)
{
    const QList<QPointer<Sheet>> open(m_sheets.cbegin(), m_sheets.cend());
    for (const QPointer<Sheet> &each : open) {
        if (!each || each->url() != url || each->savingKind() != Sheet::Saving::workbook)
            continue;
        if (each != asking && !each->changes().isEmpty())
            continue;
        if (!each->workbookSheet())
            continue;
        const auto part = std::find_if(converted.cbegin(), converted.cend(), [&](const auto &p) {
            return p.name == *each->workbookSheet();
        });
        if (part == converted.cend())
            continue;
        auto reading = each->reload(part->csv, quietly && each == asking);
        co_await std::move(reading);
    }
}

void AppModel::openList(QByteArray bytes, const QString &name, Sheet *from)
{
    if (!m_engine || !from || !from->url())
        return;
    const QString url = *from->url();
    const QString title = fileName(url) + arrow() + name;
    for (Sheet *sheet : std::as_const(m_sheets)) {
        if (sheet->title() == title && sheet->url() == url) {
            setSelection(sheet->id());
            remember();
            return;
        }
    }
    readList(std::move(bytes), name, url, title);
}

namespace {

// In the private temporary folder: the list's rows are nobody else's to read.
QString listCopyPath()
{
    return QDir(Platform::temporaryDirectory())
        .filePath(QStringLiteral("tessary-list-") +
                  QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                  QStringLiteral(".json"));
}

// Writes a file that mustn't exist yet, whole.
void writeNew(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw EngineError(file.errorString());
}

} // namespace

QCoro::Task<void> AppModel::readList(QByteArray bytes, QString name, QString url, QString title)
{
    QPointer<AppModel> self(this);
    QString copy;
    auto removing = qScopeGuard([&] {
        if (!copy.isEmpty())
            QFile::remove(copy);
    });
    try {
        copy = listCopyPath();
        writeNew(copy, bytes);
    } catch (const EngineError &error) {
        //: A list inside a JSON file that couldn't be opened, then why
        setNotice(tr("%1: %2").arg(name, error.message));
        co_return;
    }
    const QString table = nameFor(stem(url) + u' ' + name, QStringLiteral("json"));
    m_reserved.insert(table);
    std::optional<Relation> relation;
    try {
        auto importing = m_engine->importFile(copy, table, ReadOptions());
        relation = co_await std::move(importing);
    } catch (const EngineError &error) {
        if (self) {
            m_reserved.remove(table);
            setNotice(tr("%1: %2").arg(name, error.message), error.detail);
        }
        co_return;
    }
    if (!self)
        co_return;
    m_reserved.remove(table);
    auto *sheet = new Sheet({.kind = Sheet::Kind::file,
                             .title = title,
                             .url = url,
                             .base = *relation,
                             .engine = *m_engine,
                             .isPart = true});
    append(sheet);
    remember();
    setSelection(sheet->id());
    remember();
    setNotice(std::nullopt);
}
