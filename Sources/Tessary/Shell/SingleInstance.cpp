#include "Shell/SingleInstance.h"

#include "Base/Log.h"
#include "TessaryWire/Wire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 largestRequest = 4 * 1024 * 1024;

// The folder the socket lives in is the user's own and closed to others.
bool prepareFolder(const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray name = QFile::encodeName(folder);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid())
        return false;
    if ((status.st_mode & 0077) != 0)
        return ::chmod(name.constData(), 0700) == 0;
    return true;
}

bool socketIsOurs(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

} // namespace

bool peerIsThisUser(qintptr descriptor)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

QString SingleInstance::socketPath()
{
    // In the same folder as the agent socket, worked out the same way.
    return QFile::decodeName(QByteArray::fromStdString(Wire::supportDirectory())) +
           QStringLiteral("/instance.sock");
}

SingleInstance::SingleInstance(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::handOver(const QStringList &paths, int waitMilliseconds)
{
    if (!socketIsOurs(m_path))
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(waitMilliseconds))
        return false;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        qCWarning(lcViews) << "the instance socket is served by another user; not handing over";
        return false;
    }
    QJsonArray list;
    for (const QString &path : paths)
        list.append(QFileInfo(path).absoluteFilePath());
    socket.write(
        QJsonDocument(QJsonObject{{QStringLiteral("open"), list}}).toJson(QJsonDocument::Compact) +
        '\n');
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(waitMilliseconds))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

bool SingleInstance::listen()
{
    if (!prepareFolder(QFileInfo(m_path).absolutePath()))
        return false;
    if (QFileInfo::exists(m_path)) {
        // A live instance answers; a socket left by a run that ended without removing it does
        // not, and is replaced.
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(500))
            return false;
        QLocalServer::removeServer(m_path);
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path))
        return false;
    ::chmod(QFile::encodeName(m_path).constData(), 0600);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
        qCWarning(lcViews) << "refused a hand-over from another user";
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->bytesAvailable() > largestRequest) {
            socket->abort();
            return;
        }
        if (!socket->canReadLine())
            return;
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        QStringList paths;
        for (const QJsonValue &value : request.value(QStringLiteral("open")).toArray()) {
            const QString path = value.toString();
            if (QDir::isAbsolutePath(path))
                paths.append(QDir::cleanPath(path));
        }
        socket->write("ok\n");
        socket->flush();
        socket->disconnectFromServer();
        Q_EMIT opened(paths);
    });
}
