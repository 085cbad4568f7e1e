/*
 * Runs a separately built program against a throwaway folder and tells when it is ready for a
 * test. Its folders are made on construction, start hands their paths to the child through the
 * environment, and waitUntilRunning polls the files the child leaves there. Call start first, with
 * the same QProcess, because the wait looks for that process's id. The object must outlive the
 * process, since QTemporaryDir removes the folder when it is destroyed.
 */
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

// The tessary executable run in a home of its own (HOME, XDG_* and TMPDIR), drawing offscreen.
struct ProgramHome {
    QTemporaryDir dir;

    ProgramHome()
    {
        for (const char *folder : {"config", "cache", "data", "state", "runtime", "tmp"})
            QDir().mkpath(dir.filePath(QString::fromLatin1(folder)));
        // The XDG rules ask for a runtime folder only its owner can enter, and Qt checks this too.
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner |
                                                                           QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment() const
    {
        // Starts from the caller's environment, so variables such as PATH stay and only the ones
        // below are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           dir.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // Starts a tessary with these arguments.
    void start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(TESSARY_EXECUTABLE), arguments);
        process.waitForStarted();
    }

    QString socket() const
    {
        // This path lies under HOME, not under the folder XDG_DATA_HOME names.
        return dir.filePath(QStringLiteral(".local/share/Tessary/instance.sock"));
    }

    // The engine folders in the private temporary folder, one for each copy with a model.
    QStringList engineFolders() const
    {
        return QDir(dir.filePath(QStringLiteral("cache/Tessary/tmp")))
            .entryList({QStringLiteral("tessary-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Waits until a started copy serves its socket and has its engine: true when it does.
    bool waitUntilRunning(QProcess &process, int milliseconds = 15000) const
    {
        // The closing dash keeps process 412 from matching a folder of process 4120.
        const QString mine = QStringLiteral("tessary-%1-").arg(process.processId());
        QElapsedTimer clock;
        clock.start();
        // A process that exits, or never started, ends the wait at once instead of using up the
        // time.
        while (clock.elapsed() < milliseconds && process.state() == QProcess::Running) {
            const QStringList folders = engineFolders();
            const bool engine = std::any_of(folders.cbegin(), folders.cend(),
                                            [&](const QString &f) { return f.startsWith(mine); });
            // The socket's path is the same for every copy in this home, so the folder with the
            // process id is what ties readiness to this one.
            if (engine && QFile::exists(socket()))
                return true;
            QTest::qWait(50);
        }
        qWarning("not running: %s", process.readAllStandardError().constData());
        return false;
    }
};
