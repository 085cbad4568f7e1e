#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;

// One running Tessary per user: the first launch serves a private socket ("instance.sock", mode
// 0600, in the user's Tessary folder of mode 0700) and every later launch hands its files to it
// and exits. Both ends check that the other is the same user.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // What became of files offered to a running instance.
    enum class HandOver {
        nobody,  // no instance serves the socket: none, or one left by a run that ended
        taken,   // the running instance took them
        refused, // it answered that it couldn't read them, or it runs as another user
        busy,    // it is there but didn't answer in time: busy, or stopped
    };

    // $HOME/.local/share/Tessary/instance.sock.
    static QString socketPath();

    explicit SingleInstance(QString path = socketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Offers absolute paths (maybe none) to a running instance, waiting at most that long for
    // its answer. An instance that is quitting takes none: once it has stopped serving (within
    // the wait) there is nobody, also when it ended without answering.
    HandOver handOver(const QStringList &paths, int waitMilliseconds = 3000);
    // Why the last hand-over was refused, in words.
    QString refusal() const { return m_refusal; }
    // Serves the socket, replacing one left by a run that ended; false when it can't, or when a
    // live instance holds it, however slow to answer.
    bool listen();
    // The program is quitting: later launches are told so, and start on their own once it
    // has gone.
    void setQuitting() { m_quitting = true; }

Q_SIGNALS:
    // Another launch handed these paths over.
    void opened(const QStringList &paths);

private:
    void serve(QLocalSocket *socket);
    // The steps of a hand-over once connected: the paths sent, the wait for the answer line
    // (what came of the hand-over when none comes), and what the answer says.
    void sendOpen(QLocalSocket &socket, const QStringList &paths, const QDeadlineTimer &deadline);
    std::optional<HandOver> waitForAnswer(QLocalSocket &socket, const QDeadlineTimer &deadline);
    HandOver answered(QLocalSocket &socket, const QDeadlineTimer &deadline);

    QString m_path;
    QString m_refusal;
    QLocalServer *m_server = nullptr;
    bool m_quitting = false;
};

// Whether the peer of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor);
