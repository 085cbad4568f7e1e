/*
 * Gives tests an HTTPS server on the local machine. TestTls runs openssl to write a key and a
 * self-signed certificate into the given directory and loads both; TestTlsServer puts them into a
 * QSslServer, listens, and passes sockets to the subclass's serve(). A client needs certificate()
 * for its roots and url() for the port in use.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

// A certificate for 127.0.0.1 made for one test by openssl, and the server side that shows it.
// Clients trust it by taking the certificate as an extra root; checks stay on.
struct TestTls {
    QSslCertificate certificate;
    QSslKey key;

    explicit TestTls(const QTemporaryDir &dir)
    {
        const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
        const QString certificatePath = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        // -nodes leaves the key without a passphrase, so QSslKey can read it as it is. The
        // subjectAltName entry carries the address that clients check the host against.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath,
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-days"), QStringLiteral("2")});
        openssl.waitForFinished(60000);
        // value(0) gives a null certificate when the file holds none, where an index would assert.
        certificate = QSslCertificate::fromPath(certificatePath).value(0);
        QFile keyFile(keyPath);
        keyFile.open(QIODevice::ReadOnly);
        key = QSslKey(keyFile.readAll(), QSsl::Rsa);
    }

    QSslConfiguration server() const
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate);
        tls.setPrivateKey(key);
        return tls;
    }
};

// A server on 127.0.0.1 over HTTPS with such a certificate; serve() takes each connection.
class TestTlsServer : public QObject {
public:
    explicit TestTlsServer(const QTemporaryDir &dir)
        : m_tls(dir)
    {
        m_server.setSslConfiguration(m_tls.server());
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left.
        connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // No port is named, so the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    QSslCertificate certificate() const { return m_tls.certificate; }

protected:
    virtual void serve(QTcpSocket *socket) = 0;

private:
    TestTls m_tls;
    QSslServer m_server;
};
