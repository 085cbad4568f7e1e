#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Engine/SerialQueue.h"
#include "Engine/SideReads.h"
#include "Platform/Defaults.h"
#include "Platform/Files.h"
#include "Platform/TemporaryFolder.h"

#include <duckdb.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <future>
#include <malloc.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

QString limitStatement(int megabytes)
{
    return QStringLiteral("SET memory_limit = '%1MB'").arg(QString::number(megabytes));
}

// A configuration DuckDB opens with, let go after the open.
class OpenConfig final {
public:
    OpenConfig() { duckdb_create_config(&m_config); }
    ~OpenConfig() { duckdb_destroy_config(&m_config); }
    OpenConfig(const OpenConfig &) = delete;
    OpenConfig &operator=(const OpenConfig &) = delete;
    bool set(const QByteArray &name, const QByteArray &value)
    {
        return m_config &&
               duckdb_set_config(m_config, name.constData(), value.constData()) == DuckDBSuccess;
    }
    duckdb_config get() const { return m_config; }

private:
    duckdb_config m_config = nullptr;
};

} // namespace

Engine::Engine()
    : m_state(std::make_shared<EngineState>())
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("tessary.engine")))
    , m_views(std::make_shared<Views>())
    , m_pool(std::make_unique<QThreadPool>())
    , m_life(std::make_shared<const bool>(true))
{
    const QString pid = QString::number(::getpid());
    const QString piece = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    m_folder = Platform::temporaryDirectory() + QStringLiteral("/tessary-") + pid + u'-' + piece;
    if (!Platform::makePrivateFolder(m_folder))
        throw EngineError(
            QCoreApplication::translate("Engine", "The folder %1 can't be made.").arg(m_folder));

    applySettings(openDatabase());
    if (!inMemory())
        m_sideReads = std::make_unique<SideReads>(m_database.get());
}

QList<Engine::Setting> Engine::settings() const
{
    return {
        {"memory_limit", QByteArray::number(working()) + "MB"},
        {"temp_directory", QFile::encodeName(m_folder + QStringLiteral("/spill"))},
        {"autoinstall_known_extensions", "false"},
        {"autoload_known_extensions", "false"},
        // A sorted view's page then pushes its rowids into the base table's scan instead of
        // joining the whole table.
        {"dynamic_or_filter_threshold", "1000"},
    };
}

QList<Engine::Setting> Engine::openDatabase()
{
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/tessary.duckdb"));
    // Given at the open, the settings take no statement each and hold from the database's
    // start; those it refuses there are set after it.
    QList<Setting> left;
    OpenConfig config;
    for (const Setting &setting : settings())
        if (!config.set(setting.name, setting.value))
            left.append(setting);
    char *error = nullptr;
    bool opened =
        duckdb_open_ext(path.constData(), m_database.out(), config.get(), &error) == DuckDBSuccess;
    if (!opened) {
        // A value the open refuses leaves every setting for after a plain open.
        qCWarning(lcEngine) << "settings not taken at the open:" << QString::fromUtf8(error);
        if (error)
            duckdb_free(error);
        error = nullptr;
        left = settings();
        opened =
            duckdb_open_ext(path.constData(), m_database.out(), nullptr, &error) == DuckDBSuccess;
    }
    if (opened)
        opened = duckdb_connect(m_database.get(), m_link.out()) == DuckDBSuccess;
    if (!opened) {
        QString message = error && *error
                              ? QString::fromUtf8(error)
                              : QCoreApplication::translate("Engine", "DuckDB didn't open.");
        if (error)
            duckdb_free(error);
        throw EngineError(message);
    }
    if (error)
        duckdb_free(error);
    return left;
}

void Engine::applySettings(const QList<Setting> &left)
{
    const Connection connection{m_link.get(), m_state.get()};
    for (const Setting &setting : left) {
        const QString statement =
            QStringLiteral("SET %1 = %2")
                .arg(QString::fromLatin1(setting.name),
                     literal(setting.name == "temp_directory" ? QFile::decodeName(setting.value)
                                                              : QString::fromUtf8(setting.value)));
        try {
            connection.execute(statement);
        } catch (const EngineError &refused) {
            // DuckDB keeps its default for this setting.
            qCWarning(lcEngine) << "setting not taken:" << statement << refused.message;
        }
    }
}

Engine::~Engine()
{
    m_life.reset();
    m_pool->waitForDone();
    m_sideReads.reset();
    // The queue's last jobs may read the engine's folder and views.
    m_queue.reset();
    // The queue's end came with its last job: the interrupter lets go of the connection.
    if (m_interrupter.joinable())
        m_interrupter.join();
}

void Engine::stillOpen(const Life &life)
{
    if (life.expired())
        throw EngineError(EngineState::closedMessage());
}

QFuture<void> Engine::close()
{
    if (m_closed)
        return *m_closed;
    m_state->close();
    // Ahead of the database: an agent's read still running is stopped, and the connections
    // waiting for the next one go now.
    if (m_sideReads)
        m_sideReads->close();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_closed = done->future();
    // Every body queued ahead of this job has ended when it runs; those behind it are refused.
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> ended = reached->get_future();
    m_queue->submit([reached] { reached->set_value(); });
    m_interrupter = std::thread([this, done, ended = std::move(ended)] {
        // DuckDB forgets an interrupt as its next statement begins: asked again until the
        // queue is through.
        while (ended.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            duckdb_interrupt(m_link.get());
        // No body touches the connection again, so it and the database close here, ahead of
        // the folder holding their files.
        m_link.close();
        m_database.close();
        m_pool->waitForDone();
        done->finish();
    });
    return *m_closed;
}

void Engine::submit(std::function<void()> job)
{
    m_queue->submit(std::move(job));
}

std::exception_ptr Engine::translate(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EngineError &) {
        return error;
    } catch (const TooManyCells &) {
        return error;
    } catch (const std::exception &other) {
        return std::make_exception_ptr(EngineError(QString::fromUtf8(other.what())));
    } catch (...) {
        qCWarning(lcEngine) << "an operation failed with an unknown error";
        return std::make_exception_ptr(
            EngineError(QCoreApplication::translate("Engine", "The operation failed.")));
    }
}

void Engine::discard()
{
    // A body still running would write into a folder gone under it.
    close().waitForFinished();
    QDir(m_folder).removeRecursively();
}

void Engine::sweep()
{
    QString root;
    try {
        root = Platform::temporaryDirectory();
    } catch (const EngineError &error) {
        qCWarning(lcEngine) << "no sweep:" << error.message;
        return;
    }
    const QStringList entries =
        QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const qint64 self = ::getpid();
    for (const QString &entry : entries) {
        if (!entry.startsWith(QLatin1StringView("tessary-")))
            continue;
        const QStringList pieces = entry.split(u'-', Qt::SkipEmptyParts);
        if (pieces.size() != 3)
            continue;
        bool isNumber = false;
        const int pid = pieces[1].toInt(&isNumber);
        if (!isNumber || pid == self)
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const QString path = root + u'/' + entry;
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

qint64 Engine::storageBytes() const
{
    qint64 total = 0;
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void Engine::makeRoom(const Connection &connection)
{
    try {
        connection.execute(limitStatement(opening()));
    } catch (const EngineError &error) {
        qCWarning(lcEngine) << "memory limit not raised:" << error.message;
    }
}

void Engine::takeRoomBack(const Connection &connection)
{
    try {
        connection.execute(limitStatement(working()));
    } catch (const EngineError &error) {
        qCWarning(lcEngine) << "memory limit not set back:" << error.message;
    }
}

void Engine::letGo(const Connection &connection)
{
    if (inMemory())
        return;
    // The database evicts down to a lowered limit, below one block, and hands what it freed
    // back to the system; the working limit then holds again for what comes next.
    try {
        connection.execute(QStringLiteral("SET memory_limit = '1KB'"));
    } catch (const EngineError &error) {
        qCDebug(lcEngine) << "blocks kept:" << error.message;
    }
    takeRoomBack(connection);
    // What the process's own allocator kept of the work just done goes back too.
    ::malloc_trim(0);
}

namespace {

std::atomic<int> checkpointsRun = 0;

} // namespace

int Engine::checkpoints()
{
    return checkpointsRun.load();
}

void Engine::checkpoint(const Connection &on)
{
    if (inMemory())
        return;
    try {
        ++checkpointsRun;
        on.execute(QStringLiteral("CHECKPOINT"));
    } catch (const EngineError &error) {
        // A checkpoint that failed on a full disk invalidated the database: the connection's
        // state knows it now, and the next step says so.
        qCWarning(lcEngine) << "no checkpoint:" << error.message << error.detail;
    }
}

namespace {

// A file's name without its last suffix, lower-cased.
QString lowerStem(const QString &path)
{
    QString stem = QFileInfo(path).fileName();
    const qsizetype dot = stem.lastIndexOf(u'.');
    if (dot > 0)
        stem.truncate(dot);
    return stem.toLower();
}

// Each letter or digit of a text kept, anything else an underscore, by whole user-perceived
// characters: a letter with its combining marks stays one letter.
QString wordCharacters(const QString &text)
{
    QString name;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        finder.setPosition(start);
        qsizetype end = finder.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QStringView cluster = QStringView(text).mid(start, end - start);
        const char32_t first = cluster.toUcs4().value(0);
        if (QChar::isLetterOrNumber(first))
            name += cluster;
        else
            name += u'_';
        start = end;
    }
    return name;
}

// Runs of underscores made one, none at either end; "table" for an empty name, and a name that
// starts with a digit after "t_".
QString tidiedName(QString name)
{
    while (name.contains(QLatin1StringView("__")))
        name.replace(QLatin1StringView("__"), QLatin1StringView("_"));
    while (name.startsWith(u'_'))
        name.remove(0, 1);
    while (name.endsWith(u'_'))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("table");
    if (QChar::isNumber(name.toUcs4().value(0)))
        name.prepend(QLatin1StringView("t_"));
    return name;
}

} // namespace

QString Engine::tableName(const QString &path, const QSet<QString> &taken)
{
    const QString name = tidiedName(wordCharacters(lowerStem(path)));
    if (!taken.contains(name))
        return name;
    for (int counter = 2;; ++counter) {
        const QString candidate = name + u'_' + QString::number(counter);
        if (!taken.contains(candidate))
            return candidate;
    }
}

bool Engine::inMemory()
{
    static const bool value = Defaults::standard().boolean(QStringLiteral("tablesInMemory")) ||
                              qEnvironmentVariableIsSet("TESSARY_IN_MEMORY");
    return value;
}

QString Engine::table()
{
    return inMemory() ? QStringLiteral("TEMP TABLE") : QStringLiteral("TABLE");
}

int Engine::openingLimit(quint64 physicalBytes)
{
    const quint64 floor = quint64(4) << 30;
    return int(std::max(physicalBytes, floor) >> 22);
}

int Engine::opening()
{
    static const int value = [] {
        struct sysinfo info {};
        quint64 bytes = 0;
        if (::sysinfo(&info) == 0)
            bytes = quint64(info.totalram) * info.mem_unit;
        return openingLimit(bytes);
    }();
    return value;
}

int Engine::working()
{
    return inMemory() ? opening() : 400;
}
