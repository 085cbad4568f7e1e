/*
 * Runs the updater against a small HTTPS feed living in the test's own process. The feed answers
 * from an in-memory map of paths, a freshly made Ed25519 key signs the archive, and the feed's
 * JSON ties version, address and signature together. A check has to be set up in that order: sign,
 * fill the map, configure the updater, then ask and wait for its signal. The remaining tests call
 * the updater directly, to pin which settings count as complete and how an offer comes and goes.
 */
#include "TestRegistry.h"
#include "TlsSupport.h"
#include "Updates/Updater.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/evp.h>

namespace {

// A feed served over HTTPS on 127.0.0.1 with a certificate made for the test.
class Feed final : public TestTlsServer {
public:
    using TestTlsServer::TestTlsServer;

    // Goes up once a request head is complete, whether the path is found or not, so a zero means
    // nothing was asked.
    int requests = 0;
    // Keyed by the path as it stands in the request line, with its leading slash. A path missing
    // here is answered with 404.
    QHash<QString, QByteArray> files;

private:
    void serve(QTcpSocket *socket) override
    {
        // A request head may arrive in several reads, so the bytes gathered so far are held by the
        // lambda and live as long as its connection.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A blank line ends the head. Before that the path could still be cut short, so wait
            // for the next read.
            if (!buffer->contains("\r\n\r\n"))
                return;
            ++requests;
            // "GET /feed.json HTTP/1.1" split at spaces has the path at index 1; value() gives an
            // empty array if there is no such part.
            const QString path = QString::fromLatin1(buffer->split(' ').value(1));
            const bool found = files.contains(path);
            const QByteArray body = files.value(path);
            socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                          QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            // Qt closes the connection after the pending bytes are written, so the body still goes
            // out whole.
            socket->disconnectFromHost();
        });
        // The signal comes from the socket itself, so deletion has to wait until control is back
        // in the event loop.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

struct Signer {
    Signer()
    {
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        // Key generation must be initialised first. The key pointer is null at this point, which
        // makes OpenSSL allocate the key that the destructor frees.
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key);
        EVP_PKEY_CTX_free(context);
    }
    ~Signer() { EVP_PKEY_free(key); }
    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        // A raw Ed25519 public key is 32 bytes. The size goes in as the room available and comes
        // back as the length written.
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(raw.data()), &size);
        return raw;
    }
    QByteArray sign(const QByteArray &bytes) const
    {
        QByteArray signature(64, '\0');
        size_t size = 64;
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        // Ed25519 does its own hashing, so no digest is named, and the message must be signed in
        // one call rather than fed in parts.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       size_t(bytes.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }
    EVP_PKEY *key = nullptr;
};

QByteArray feedText(const QString &version, const QUrl &url, const QByteArray &signature)
{
    // Passing the three values to one arg() call replaces the markers in a single pass, so a
    // percent sign inside the address is not taken for a marker. The values go in without JSON
    // escaping, so they must hold no quotes or backslashes.
    return QStringLiteral(R"({"version":"%1","url":"%2","signature":"%3"})")
        .arg(version, url.toString(), QString::fromLatin1(signature.toBase64()))
        .toUtf8();
}

} // namespace

class UpdaterTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void configurations_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("configured");
        // 32 bytes is the length of a raw Ed25519 public key; the "short key" row decodes to 8
        // bytes and must be refused.
        const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
        QTest::newRow("both") << QStringLiteral("https://example.org/feed.json") << key << true;
        QTest::newRow("no feed") << QString() << key << false;
        QTest::newRow("only a key") << QString() << key << false;
        QTest::newRow("no key") << QStringLiteral("https://example.org/feed.json") << QString()
                                << false;
        QTest::newRow("plain http")
            << QStringLiteral("http://example.org/feed.json") << key << false;
        // QUrl accepts "12" as a relative address, so being parseable is not enough: it has
        // neither scheme nor host.
        QTest::newRow("not an address") << QStringLiteral("12") << key << false;
        QTest::newRow("short key") << QStringLiteral("https://example.org/f")
                                   << QString::fromLatin1(QByteArray(8, 'k').toBase64()) << false;
    }

    void configurations()
    {
        QFETCH(QString, feed);
        QFETCH(QString, key);
        QFETCH(bool, configured);
        QCOMPARE(Updater::configuration(feed, key).has_value(), configured);
    }

    void theBuildHasNoFeed() { QVERIFY(!Updater::isConfigured()); }

    void checks_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("goodSignature");
        QTest::addColumn<QString>("offered");
        QTest::newRow("newer, signed")
            << QStringLiteral("9.1.0") << true << QStringLiteral("9.1.0");
        QTest::newRow("newer, bad signature") << QStringLiteral("9.1.0") << false << QString();
        // The configuration below states 0.1.0 as the running version, so 0.0.1 is older and 9.1.0
        // newer. The signature is good here, so age alone must hold the offer back.
        QTest::newRow("not newer") << QStringLiteral("0.0.1") << true << QString();
    }

    void checks()
    {
        QFETCH(QString, version);
        QFETCH(bool, goodSignature);
        QFETCH(QString, offered);
        QTemporaryDir dir;
        Feed feed(dir);
        Signer signer;
        const QByteArray archive("the new version's archive");
        QByteArray signature = signer.sign(archive);
        // Flipping one bit keeps the length at 64 bytes, so the refusal has to come from verifying
        // the signature and not from its size.
        if (!goodSignature)
            signature[0] = char(signature[0] ^ 1);
        feed.files.insert(QStringLiteral("/Tessary-new.tar.gz"), archive);
        feed.files.insert(
            QStringLiteral("/feed.json"),
            feedText(version, feed.url(QStringLiteral("/Tessary-new.tar.gz")), signature));

        // The certificate was made for this test and no system store knows it, so it travels with
        // the configuration.
        Updater::Configuration configuration{feed.url(QStringLiteral("/feed.json")),
                                             signer.publicKey(),
                                             dir.filePath(QStringLiteral("updates")),
                                             QStringLiteral("0.1.0"),
                                             {feed.certificate()}};
        Updater updater(configuration);
        // The spy must be listening before the check starts, or a signal sent early would be lost.
        QSignalSpy checked(&updater, &Updater::checked);
        updater.checkForUpdates();
        QVERIFY(checked.wait(20000));
        QCOMPARE(updater.availableVersion().value_or(QString()), offered);
        const QString kept = dir.filePath(QStringLiteral("updates/Tessary-new.tar.gz"));
        // The archive stays in the updates folder exactly when it is offered: neither a bad
        // signature nor an older version may leave a file behind.
        QCOMPARE(QFileInfo::exists(kept), !offered.isEmpty());
        if (!goodSignature)
            QVERIFY(updater.problem().contains(QStringLiteral("signature")));

        // The person attends to it, or the session ends: the offer goes.
        updater.didReceiveUserAttention();
        QVERIFY(!updater.availableVersion());
    }

    void anUnconfiguredUpdaterSendsNothing()
    {
        QTemporaryDir dir;
        Feed feed(dir);
        Updater updater(std::nullopt);
        updater.startUpdater();
        updater.checkForUpdates();
        // Keeps the event loop running for a moment, so that work queued by the two calls gets its
        // chance before the count is read.
        QTest::qWait(200);
        QCOMPARE(feed.requests, 0);
        QVERIFY(!updater.availableVersion());
    }

    void offers()
    {
        Updater updater(std::nullopt);
        QSignalSpy changed(&updater, &Updater::availableVersionChanged);
        QVERIFY(updater.supportsGentleScheduledUpdateReminders());
        QVERIFY(updater.shouldHandleShowingScheduledUpdate(true));
        QVERIFY(!updater.shouldHandleShowingScheduledUpdate(false));
        // With true as the first argument no offer is recorded; with false the version becomes the
        // one on offer.
        updater.willHandleShowingUpdate(true, QStringLiteral("2.0"));
        QVERIFY(!updater.availableVersion());
        updater.willHandleShowingUpdate(false, QStringLiteral("2.0"));
        updater.willHandleShowingUpdate(false, QStringLiteral("2.0"));
        QCOMPARE(*updater.availableVersion(), QStringLiteral("2.0"));
        QCOMPARE(changed.size(), 1); // the same value again tells no one
        updater.willFinishUpdateSession();
        QVERIFY(!updater.availableVersion());
    }
};

TESSARY_TEST(UpdaterTests);

#include "UpdaterTests.moc"
