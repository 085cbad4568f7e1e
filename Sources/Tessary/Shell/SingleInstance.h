#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running Tessary per user: the first launch serves a private socket ("instance.sock", mode
// 0600, in the user's Tessary folder of mode 0700) and every later launch hands its files to it
// and exits. Both ends check that the other is the same user.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // $HOME/.local/share/Tessary/instance.sock.
    static QString socketPath();

    explicit SingleInstance(QString path = socketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Offers absolute paths (maybe none) to a running instance; true when one took them.
    bool handOver(const QStringList &paths, int waitMilliseconds = 3000);
    // Serves the socket, replacing a stale one; false when it can't.
    bool listen();

Q_SIGNALS:
    // Another launch handed these paths over.
    void opened(const QStringList &paths);

private:
    void serve(QLocalSocket *socket);

    QString m_path;
    QLocalServer *m_server = nullptr;
};

// Whether the peer of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor);
