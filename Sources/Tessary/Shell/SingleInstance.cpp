#include "Shell/SingleInstance.h"

#include "Base/Log.h"
#include "TessaryWire/Wire.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

enum class Reach { nobody, connected, full };

// Connects to the socket. The kernel takes a connection into a live listener's queue even
// while the process is stopped or busy, so a connection says only that an instance lives;
// nobody listens on a socket left by a run that ended.
Reach dial(const QString &path, const QDeadlineTimer &deadline, int &descriptor)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    if (size_t(name.size()) >= sizeof address.sun_path)
        return Reach::nobody;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return Reach::nobody;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            descriptor = fd;
            return Reach::connected;
        }
        const int error = errno;
        ::close(fd);
        // A full queue of waiting connections: the listener lives, it only takes its time.
        if (error != EAGAIN)
            return Reach::nobody;
        if (deadline.hasExpired())
            return Reach::full;
        QThread::msleep(20);
    }
}

int remaining(const QDeadlineTimer &deadline)
{
    return int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
}

// Whether nobody serves the socket any more before the deadline, as after an instance ended.
bool gone(const QString &path, const QDeadlineTimer &deadline)
{
    while (!deadline.hasExpired()) {
        QThread::msleep(50);
        int next = -1;
        const Reach reach = dial(path, QDeadlineTimer(0), next);
        if (next >= 0)
            ::close(next);
        if (reach == Reach::nobody)
            return true;
    }
    return false;
}

// The paths of a hand-over line, or none when it can't be read.
std::optional<QStringList> readRequest(const QByteArray &line, QString &problem)
{
    QJsonParseError error = {};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError) {
        problem = error.errorString();
        return std::nullopt;
    }
    const QJsonValue list = document.object().value(QStringLiteral("open"));
    if (!document.isObject() || !list.isArray()) {
        problem = QStringLiteral("no list of files to open");
        return std::nullopt;
    }
    QStringList paths;
    for (const QJsonValue &value : list.toArray()) {
        const QString path = value.toString();
        if (!value.isString() || !QDir::isAbsolutePath(path)) {
            problem = QStringLiteral("an entry that is not an absolute path");
            return std::nullopt;
        }
        paths.append(QDir::cleanPath(path));
    }
    return paths;
}

void answer(QLocalSocket *socket, const QByteArray &line)
{
    // One request a connection.
    QObject::disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
    socket->write(line + '\n');
    socket->flush();
    socket->disconnectFromServer();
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

SingleInstance::HandOver SingleInstance::handOver(const QStringList &paths, int waitMilliseconds)
{
    m_refusal.clear();
    if (!socketIsOurs(m_path))
        return HandOver::nobody;
    const QDeadlineTimer deadline(waitMilliseconds);
    int descriptor = -1;
    switch (dial(m_path, deadline, descriptor)) {
    case Reach::nobody: return HandOver::nobody;
    case Reach::full: return HandOver::busy;
    case Reach::connected: break;
    }
    if (!peerIsThisUser(descriptor)) {
        ::close(descriptor);
        qCWarning(lcViews) << "the instance socket is served by another user; not handing over";
        m_refusal = tr("it runs as another user");
        return HandOver::refused;
    }
    QLocalSocket socket;
    if (!socket.setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        m_refusal = socket.errorString();
        return HandOver::refused;
    }
    sendOpen(socket, paths, deadline);
    if (const std::optional<HandOver> unanswered = waitForAnswer(socket, deadline))
        return *unanswered;
    return answered(socket, deadline);
}

void SingleInstance::sendOpen(QLocalSocket &socket, const QStringList &paths,
                              const QDeadlineTimer &deadline)
{
    QJsonArray list;
    for (const QString &path : paths)
        list.append(QFileInfo(path).absoluteFilePath());
    socket.write(
        QJsonDocument(QJsonObject{{QStringLiteral("open"), list}}).toJson(QJsonDocument::Compact) +
        '\n');
    // A long list fills the socket's buffer, which only a reading instance empties.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(deadline)))
            break;
    }
}

std::optional<SingleInstance::HandOver>
SingleInstance::waitForAnswer(QLocalSocket &socket, const QDeadlineTimer &deadline)
{
    while (!socket.canReadLine()) {
        if (socket.state() != QLocalSocket::ConnectedState) {
            // An instance that ended as the request arrived closes without answering.
            const int left = remaining(deadline);
            if (gone(m_path, QDeadlineTimer(left < 0 ? 2000 : std::min(left, 2000))))
                return HandOver::nobody;
            m_refusal = tr("it closed the connection without an answer");
            return HandOver::refused;
        }
        if (deadline.hasExpired())
            return HandOver::busy;
        socket.waitForReadyRead(remaining(deadline));
    }
    return std::nullopt;
}

SingleInstance::HandOver SingleInstance::answered(QLocalSocket &socket,
                                                  const QDeadlineTimer &deadline)
{
    const QByteArray answer = socket.readLine().trimmed();
    if (answer == "ok")
        return HandOver::taken;
    if (answer == "quitting") {
        socket.abort();
        // Its socket goes as it ends, in a second or two.
        return gone(m_path, deadline) ? HandOver::nobody : HandOver::busy;
    }
    m_refusal = tr("it couldn't read what this launch sent");
    return HandOver::refused;
}

bool SingleInstance::listen()
{
    if (!prepareFolder(QFileInfo(m_path).absolutePath()))
        return false;
    if (QFileInfo::exists(m_path)) {
        // A live instance is never replaced, even while it doesn't answer; a socket left by a
        // run that ended without removing it is.
        int descriptor = -1;
        const Reach reach = dial(m_path, QDeadlineTimer(0), descriptor);
        if (descriptor >= 0)
            ::close(descriptor);
        if (reach != Reach::nobody)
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
            qCWarning(lcViews) << "refused a hand-over longer than" << largestRequest << "bytes";
            answer(socket, "error: too long");
            return;
        }
        if (!socket->canReadLine())
            return;
        QString problem;
        const std::optional<QStringList> paths = readRequest(socket->readLine(), problem);
        if (!paths) {
            qCWarning(lcViews) << "refused a hand-over that can't be read:" << problem;
            answer(socket, "error: unreadable");
            return;
        }
        // Files handed to a program on its way out would go unopened.
        if (m_quitting) {
            answer(socket, "quitting");
            return;
        }
        answer(socket, "ok");
        Q_EMIT opened(*paths);
    });
}
