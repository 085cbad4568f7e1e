#include "Model/FileWatch.h"

#include "Base/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMetaMethod>

#include <sys/stat.h>

namespace {

constexpr auto quiet = std::chrono::milliseconds(400);
constexpr auto again = std::chrono::seconds(1);
constexpr qint64 longest = 5000; // ms of continuous writing reported once
constexpr int tries = 10;

} // namespace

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
    attach();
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

FileWatch::~FileWatch() = default;

std::optional<FileDate> FileWatch::date(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    const auto since =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    return FileDate(std::chrono::duration_cast<std::chrono::nanoseconds>(since));
}

void FileWatch::stateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        becameActive();
}

void FileWatch::becameActive()
{
    if (!m_source)
        attach();
    m_changed();
}

void FileWatch::attach()
{
    // A path watched before names another file after a replacement, and the old file's
    // watch may still be held (or already dropped): always start over. The old watcher may be
    // the one whose signal brought us here, so it goes once that signal is done.
    if (m_source) {
        m_source->disconnect(this);
        m_source.release()->deleteLater();
    }
    auto source = std::make_unique<QFileSystemWatcher>();
    if (!source->addPath(m_url))
        return;
    connect(source.get(), &QFileSystemWatcher::fileChanged, this, [this] { stirred(); });
    m_source = std::move(source);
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
    if (m_source) {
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
    if (m_source) {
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
