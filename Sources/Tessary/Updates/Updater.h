#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// The one updater of the program. With no feed and key built in it never starts and never
// sends a request. A found update is downloaded, its Ed25519 signature checked, and only then
// offered: it lands in the updates folder for the person to install; nothing is run.
class Updater final : public QObject {
    Q_OBJECT

public:
    struct Configuration {
        QUrl feed;                    // an https address of the feed
        QByteArray publicKey;         // the raw 32-byte Ed25519 key
        QString folder;               // where verified downloads are kept
        QString version;              // the running version
        QList<QSslCertificate> roots; // extra trusted roots (tests serve their own)
    };

    // The build's own updater.
    static Updater &shared();
    // Whether the build names a feed and a key, read anew on each call.
    static bool isConfigured();
    // The build's configuration, or nothing when it names no usable feed and key.
    static std::optional<Configuration> buildConfiguration();
    // A configuration from a feed address and a base64 key: only an https feed with a host and
    // a 32-byte key make one.
    static std::optional<Configuration> configuration(const QString &feed, const QString &key);

    explicit Updater(std::optional<Configuration> configuration, QObject *parent = nullptr);
    ~Updater() override;

    std::optional<QString> availableVersion() const { return m_availableVersion; }
    // The last check's problem, in words; empty when it went well.
    QString problem() const { return m_problem; }

    // Starts the daily checks when configured and automatic checks are on.
    void startUpdater();
    // Checks now; does nothing unless configured.
    void checkForUpdates();
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool on);

    // The answers the update flow asks of the program.
    bool supportsGentleScheduledUpdateReminders() const { return true; }
    bool shouldHandleShowingScheduledUpdate(bool immediateFocus) const { return immediateFocus; }
    void willHandleShowingUpdate(bool handleShowing, const QString &version);
    void didReceiveUserAttention();
    void willFinishUpdateSession();

    // Whether a signature over bytes verifies with a raw Ed25519 key.
    static bool verifies(const QByteArray &bytes, const QByteArray &signature,
                         const QByteArray &key);
    // Whether version a is newer than b, comparing dotted numbers.
    static bool isNewer(const QString &a, const QString &b);

Q_SIGNALS:
    void availableVersionChanged();
    // A check has ended, offered or not.
    void checked();

private:
    void setAvailableVersion(const std::optional<QString> &version);
    void fail(const QString &problem);
    void fetchFeed();
    void download(const QUrl &url, const QString &version, const QByteArray &signature);

    std::optional<Configuration> m_configuration;
    QNetworkAccessManager *m_network = nullptr;
    QTimer m_daily;
    std::optional<QString> m_availableVersion;
    QString m_problem;
    bool m_checking = false;
};
