/*
 * Looks for a newer version, downloads it, checks its signature, keeps the file and announces it.
 * Control runs from checkForUpdates through fetchFeed to download, the last two going on in the
 * finished handlers of their replies. m_checking is raised when a check begins and lowered
 * wherever it ends, just before checked() goes out, so one check runs at a time. Without a
 * configuration no request is made, and the network manager is created by the first check.
 */
#include "Updates/Updater.h"

#include "Base/Log.h"
#include "Model/App/AppInfo.h"
#include "Platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QVersionNumber>

#include <openssl/evp.h>

namespace {

const QString checksKey = QStringLiteral("SUEnableAutomaticChecks");
const QString downloadsKey = QStringLiteral("SUAutomaticallyUpdate");
// 536,870,912 bytes, held against the running count while the download comes in.
constexpr qint64 largestDownload = 512LL * 1024 * 1024;
constexpr qint64 largestFeed = 1024 * 1024;

} // namespace

std::optional<Updater::Configuration> Updater::configuration(const QString &feedText,
                                                             const QString &keyText)
{
    const QUrl feed(feedText, QUrl::StrictMode);
    // Text that isn't proper base64 decodes to an empty array here, so the size test below refuses
    // it along with keys of the wrong length.
    const QByteArray key =
        QByteArray::fromBase64(keyText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (feedText.isEmpty() || !feed.isValid() || feed.scheme() != QLatin1StringView("https") ||
        feed.host().isEmpty() || key.size() != 32)
        return std::nullopt;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME counts as unset, as it would otherwise depend on the working
    // directory; both cases fall back to .cache in the home folder.
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return Configuration{
        feed, key, cache + QStringLiteral("/Tessary/updates"), AppInfo::version(), {}};
}

Updater &Updater::shared()
{
    // Kept by pointer and not deleted, so its timer and network manager aren't torn down among the
    // statics, after the application object has gone.
    static Updater *instance = new Updater(buildConfiguration());
    return *instance;
}

std::optional<Updater::Configuration> Updater::buildConfiguration()
{
    return configuration(QStringLiteral(TESSARY_UPDATE_FEED), QStringLiteral(TESSARY_UPDATE_KEY));
}

bool Updater::isConfigured()
{
    return buildConfiguration().has_value();
}

Updater::Updater(std::optional<Configuration> configuration, QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
{
    m_daily.setInterval(24 * 60 * 60 * 1000);
    connect(&m_daily, &QTimer::timeout, this, &Updater::checkForUpdates);
}

Updater::~Updater() = default;

void Updater::startUpdater()
{
    if (!m_configuration || !automaticallyChecksForUpdates())
        return;
    m_daily.start();
    // The daily timer first fires after a whole day, so this single shot gives a check one minute
    // after the start.
    QTimer::singleShot(60 * 1000, this, &Updater::checkForUpdates);
}

bool Updater::automaticallyChecksForUpdates() const
{
    return Defaults::standard().boolean(checksKey, true);
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    Defaults::standard().setValue(checksKey, on);
    if (!on)
        m_daily.stop();
}

bool Updater::automaticallyDownloadsUpdates() const
{
    return Defaults::standard().boolean(downloadsKey, false);
}

void Updater::setAutomaticallyDownloadsUpdates(bool on)
{
    Defaults::standard().setValue(downloadsKey, on);
}

void Updater::setAvailableVersion(const std::optional<QString> &version)
{
    // Listeners hear of changes only: finding the same version on two days running signals once,
    // and clearing an empty value signals nothing.
    if (m_availableVersion == version)
        return;
    m_availableVersion = version;
    Q_EMIT availableVersionChanged();
}

void Updater::willHandleShowingUpdate(bool handleShowing, const QString &version)
{
    setAvailableVersion(handleShowing ? std::nullopt : std::optional<QString>(version));
}

void Updater::didReceiveUserAttention()
{
    setAvailableVersion(std::nullopt);
}

void Updater::willFinishUpdateSession()
{
    setAvailableVersion(std::nullopt);
}

void Updater::fail(const QString &problem)
{
    // The state is settled before checked() is emitted, so a slot can read problem() or begin
    // another check at once.
    m_problem = problem;
    m_checking = false;
    qCWarning(lcViews) << "update check:" << problem;
    Q_EMIT checked();
}

void Updater::checkForUpdates()
{
    // The timers and a direct call can overlap; a call during a check is dropped, and no checked()
    // of its own follows.
    if (!m_configuration || m_checking)
        return;
    m_checking = true;
    m_problem.clear();
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setStrictTransportSecurityEnabled(true);
    }
    fetchFeed();
}

namespace {

QNetworkRequest requestFor(const QUrl &url, const QList<QSslCertificate> &roots)
{
    QNetworkRequest request(url);
    // Redirects may only stay on HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!roots.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // setCaCertificates replaces the whole list, so the default authorities are taken first
        // and the extra roots added; otherwise only the extra ones would be accepted.
        QList<QSslCertificate> all = tls.caCertificates();
        all.append(roots);
        tls.setCaCertificates(all);
        request.setSslConfiguration(tls);
    }
    return request;
}

} // namespace

void Updater::fetchFeed()
{
    QNetworkReply *reply =
        m_network->get(requestFor(m_configuration->feed, m_configuration->roots));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The handler runs inside the reply's own signal, so deletion has to wait for the event
        // loop.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return fail(tr("The update feed couldn't be read: %1").arg(reply->errorString()));
        // One byte past the limit is asked for to tell a full feed from an oversized one:
        // 1,048,576 bytes pass, 1,048,577 don't.
        const QByteArray bytes = reply->read(largestFeed + 1);
        if (bytes.size() > largestFeed)
            return fail(tr("The update feed is too large."));
        const QJsonObject feed = QJsonDocument::fromJson(bytes).object();
        const QString version = feed.value(QStringLiteral("version")).toString();
        const QUrl url(feed.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        const QByteArray signature =
            QByteArray::fromBase64(feed.value(QStringLiteral("signature")).toString().toLatin1(),
                                   QByteArray::AbortOnBase64DecodingErrors);
        // Broken JSON gives an empty object and a missing field an empty string, so both end here.
        // An Ed25519 signature is 64 bytes long.
        if (version.isEmpty() || !url.isValid() || url.scheme() != QLatin1StringView("https") ||
            signature.size() != 64)
            return fail(tr("The update feed isn't one Tessary can read."));
        // An equal or older version ends the check normally, with problem() left empty.
        if (!isNewer(version, m_configuration->version)) {
            m_checking = false;
            Q_EMIT checked();
            return;
        }
        download(url, version, signature);
    });
}

void Updater::download(const QUrl &url, const QString &version, const QByteArray &signature)
{
    QNetworkReply *reply = m_network->get(requestFor(url, m_configuration->roots));
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // Aborting makes the reply finish with an error, so the handler below reports the failure
        // and lowers m_checking.
        if (received > largestDownload)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, version, signature] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return fail(tr("The update couldn't be downloaded: %1").arg(reply->errorString()));
        const QByteArray bytes = reply->readAll();
        // The bytes are checked in memory, before anything is written to the folder.
        if (!verifies(bytes, signature, m_configuration->publicKey))
            return fail(tr("The update's signature didn't verify, so it was thrown away."));
        QDir().mkpath(m_configuration->folder);
        // Only the last part of the path is used: "/files/app.tar" gives "app.tar". A path ending
        // in a slash gives no name, and one such as ".." begins with a dot, so both take the name
        // made from the version.
        QString name = QFileInfo(url.path()).fileName();
        if (name.isEmpty() || name.startsWith(u'.'))
            name = QStringLiteral("Tessary-") + version;
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
        // leaves an earlier file of that name whole.
        QSaveFile file(m_configuration->folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return fail(tr("The update couldn't be kept: %1").arg(file.errorString()));
        QFile::setPermissions(m_configuration->folder + u'/' + name,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_checking = false;
        // There is no installer window of ours: the program announces the update itself.
        willHandleShowingUpdate(false, version);
        Q_EMIT checked();
    });
}

bool Updater::verifies(const QByteArray &bytes, const QByteArray &signature, const QByteArray &key)
{
    if (key.size() != 32 || signature.size() != 64)
        return false;
    EVP_PKEY *publicKey = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
        size_t(key.size()));
    if (!publicKey)
        return false;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    bool good = false;
    // Ed25519 takes no separate digest, hence the null type, and verifies the message in one call.
    // Success is exactly 1; a mismatch gives 0 and other errors may be negative, so a plain truth
    // test would be wrong.
    if (context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, publicKey) == 1)
        good = EVP_DigestVerify(context,
                                reinterpret_cast<const unsigned char *>(signature.constData()),
                                size_t(signature.size()),
                                reinterpret_cast<const unsigned char *>(bytes.constData()),
                                size_t(bytes.size())) == 1;
    // Freeing a null context does nothing, so a failed allocation can come this way too.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(publicKey);
    return good;
}

bool Updater::isNewer(const QString &a, const QString &b)
{
    // Segments compare as numbers, so 1.10 is newer than 1.9. Parsing stops at the first part that
    // isn't numeric: "2.0-beta" reads as 2.0 and isn't newer than 2.0.
    return QVersionNumber::compare(QVersionNumber::fromString(a), QVersionNumber::fromString(b)) >
           0;
}
