#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// What tells one state of a file at a path from another: its modification and change times as
// the file system keeps them, to the nanosecond (two writes within one millisecond still read
// as two), its size, and which file it is. A file put in the path's place by a rename that kept
// the modification time (cp -p, rsync -t, tar x, a restore) is another file, or at least has
// another change time, so it reads as changed too.
struct FileDate {
    using Time = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;
    Time modified;
    Time changed;
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileDate &, const FileDate &) = default;
};

// Watches one file for another program's changes. A burst of events is reported once it has
// been quiet for 0.4 seconds (a file written without pause, every 5 seconds), and the watch
// follows the path across a replacement (a new file renamed over the old one), which drops the
// old file's watch. It also reports each time the application comes to the front; the owner
// compares dates (FileDate) and decides. Every watch shares one system watcher (one inotify
// instance: the system allows a user few), and a path is let go with its last watch. Lives on the
// GUI thread.
class FileWatch final : public QObject {
    Q_OBJECT

public:
    FileWatch(QString url, std::function<void()> changed, QObject *parent = nullptr);
    ~FileWatch() override;

    const QString &url() const { return m_url; }
    // Also told when a settled burst leaves no file at the path, before the watch looks again.
    void setGone(std::function<void()> gone) { m_gone = std::move(gone); }
    // A file is being watched at the path now.
    bool attached() const { return m_attached; }
    // The application came to the front: watch the path again if it had been lost, and report.
    void becameActive();

    // The date and identity of the file at a path, following a symbolic link; none when the
    // file can't be read.
    static std::optional<FileDate> date(const QString &path);

private Q_SLOTS:
    void stateChanged(Qt::ApplicationState state);

private:
    friend class FileWatchers;
    void attach();
    void stirred();
    void settled();
    void retry();

    const QString m_url;
    // The path the system watcher holds for it: the file's own, through any links.
    QString m_held;
    const std::function<void()> m_changed;
    std::function<void()> m_gone;
    bool m_attached = false;
    // The one pending wait: the settling pause, or the next try at a path that was gone.
    QTimer m_settling;
    int m_tries = 0;
    std::optional<QElapsedTimer> m_began;
};
