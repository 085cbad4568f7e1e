#include "Model/Sheet/FileWatch.h"

#include "Base/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaMethod>
#include <QMultiHash>
#include <QPointer>

#include <sys/stat.h>

namespace {

constexpr auto quiet = std::chrono::milliseconds(400);
constexpr auto again = std::chrono::seconds(1);
constexpr qint64 longest = 5000; // ms of continuous writing reported once
constexpr int tries = 10;

} // namespace

// The one system watcher of every watch, and the watches of each path.
class FileWatchers final {
public:
    static FileWatchers &shared()
    {
        static FileWatchers one;
        return one;
    }

    // Watches the path of a watch; renewed, a path watched before is watched anew, as it may
    // name another file now (a replacement), for every watch of the path.
    void watch(FileWatch *watch, bool renew)
    {
        // Qt tells only one of the paths that lead to a file of its change (a link and the file
        // it leads to), so each file is held by its own path, links followed, and all its
        // watches are told. A link may lead elsewhere by now.
        const QString canonical = QFileInfo(watch->m_url).canonicalFilePath();
        const QString path = canonical.isEmpty() ? watch->m_url : canonical;
        if (watch->m_held != path) {
            release(watch);
            watch->m_held = path;
        }
        QFileSystemWatcher *source = this->source();
        const bool known = m_watches.contains(path);
        if (!m_watches.contains(path, watch))
            m_watches.insert(path, watch);
        // Qt lets go of a file that is deleted or replaced; a path it still holds is watched.
        const bool held = known && source->files().contains(path);
        bool watched = held;
        if (!held || renew) {
            if (held)
                source->removePath(path);
            watched = source->addPath(path);
        }
        for (auto it = m_watches.find(path); it != m_watches.end() && it.key() == path; ++it)
            it.value()->m_attached = watched;
    }

    void release(FileWatch *watch)
    {
        const QString &path = watch->m_held;
        if (path.isEmpty())
            return;
        m_watches.remove(path, watch);
        if (m_watches.contains(path) || !m_source)
            return;
        if (m_source->files().contains(path))
            m_source->removePath(path);
    }

private:
    QFileSystemWatcher *source()
    {
        if (m_source)
            return m_source;
        // Goes with the application, whose event loop it needs.
        m_source = new QFileSystemWatcher(QCoreApplication::instance());
        QObject::connect(m_source, &QFileSystemWatcher::fileChanged, m_source,
                         [this](const QString &path) {
                             const QList<FileWatch *> watches = m_watches.values(path);
                             for (FileWatch *each : watches)
                                 if (m_watches.contains(path, each))
                                     each->stirred();
                         });
        return m_source;
    }

    QPointer<QFileSystemWatcher> m_source;
    QMultiHash<QString, FileWatch *> m_watches;
};

FileWatch::FileWatch(QString url, std::function<void()> changed, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_changed(std::move(changed))
{
    m_settling.setSingleShot(true);
    m_settling.setTimerType(Qt::PreciseTimer);
    connect(&m_settling, &QTimer::timeout, this, [this] {
        if (m_tries > 0)
            retry();
        else
            settled();
    });
    FileWatchers::shared().watch(this, false);
    // The model knows no GUI types: the application's state signal exists only when the
    // program runs as a GUI application, so it is found through the meta-object.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    const QMetaObject *meta = application->metaObject();
    const int signal = meta->indexOfSignal("applicationStateChanged(Qt::ApplicationState)");
    const int slot = metaObject()->indexOfSlot("stateChanged(Qt::ApplicationState)");
    if (signal >= 0 && slot >= 0)
        connect(application, meta->method(signal), this, metaObject()->method(slot));
}

FileWatch::~FileWatch()
{
    FileWatchers::shared().release(this);
}

std::optional<FileDate> FileWatch::date(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    const auto time = [](const struct timespec &at) {
        return FileDate::Time(std::chrono::seconds(at.tv_sec) +
                              std::chrono::nanoseconds(at.tv_nsec));
    };
    return FileDate{time(info.st_mtim), time(info.st_ctim), qint64(info.st_size),
                    quint64(info.st_dev), quint64(info.st_ino)};
}

void FileWatch::stateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        becameActive();
}

void FileWatch::becameActive()
{
    if (!m_attached)
        attach();
    m_changed();
}

void FileWatch::attach()
{
    // A path watched before names another file after a replacement, and the old file's
    // watch may still be held (or already dropped): always start over.
    FileWatchers::shared().watch(this, true);
}

void FileWatch::stirred()
{
    if (!m_began) {
        m_began.emplace();
        m_began->start();
    }
    if (m_began->elapsed() >= longest) {
        settled();
        return;
    }
    m_tries = 0;
    m_settling.start(quiet);
}

void FileWatch::settled()
{
    m_settling.stop();
    m_tries = 0;
    m_began.reset();
    attach();
    if (m_attached) {
        m_changed();
        return;
    }
    // The file is gone for now (a replacement in progress, or deleted): look again a few
    // times, then wait for the application to come to the front.
    m_tries = 1;
    m_settling.start(again);
    if (m_gone)
        m_gone();
}

void FileWatch::retry()
{
    attach();
    if (m_attached) {
        m_tries = 0;
        m_changed();
        return;
    }
    if (m_tries >= tries) {
        m_tries = 0;
        qCDebug(lcModel) << "stopped watching a file that stayed away:" << m_url;
        return;
    }
    ++m_tries;
    m_settling.start(again);
}
