#pragma once

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppModel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class Switch;
class Updater;

// The About page: the application's name, version and build, the update controls (off unless
// the build names a feed and key), the welcome again, feedback by e-mail, the diagnostic
// report, the review form when the build names a review server, the product's links and the
// acknowledgements. The page stores nothing of its own.
class AboutSettings final : public QWidget {
    Q_OBJECT
public:
    // What the page tells of a build: its version and build number, and its four addresses,
    // each empty when the build names none.
    struct Facts {
        QString version;
        QString build;
        QString website;
        QString changelog;
        QString privacy;
        QString support; // an e-mail address
        // This build's own.
        static Facts ofBuild();
    };
    // One acknowledgement: what the build ships, and its licence.
    struct Credit {
        QString name;
        QString licence;
    };

    // How long "Copied" stays after the report is on the clipboard.
    static constexpr int copiedFor = 2500;

    // This build's version and build number, "–" when it names none.
    static QString version();
    static QString build();
    // A text of the build as the page shows and sends it: "–" for an empty one.
    static QString orDash(const QString &text);
    // Starts an e-mail to the address whose subject is "Tessary " and the version; nothing
    // when no address can be made of them.
    static void writeFeedback(const QString &address, const QString &version);
    // What the build links and ships, in order.
    static QList<Credit> credits();

    AboutSettings(AppModel &model, Updater &updater, const Facts &facts = Facts::ofBuild(),
                  QWidget *parent = nullptr);

    bool reportCopied() const { return m_reportCopied; }

    QLabel *versionLine() const { return m_versionLine; }
    QLabel *updateStatus() const { return m_status; }
    QPushButton *checkForUpdates() const { return m_check; }
    Switch *checksAutomatically() const { return m_checks; }
    Switch *installsAutomatically() const { return m_installs; }
    QLabel *whatsNew() const { return m_whatsNew; }
    QPushButton *showChangelog() const { return m_changelog; }
    QPushButton *showWelcome() const { return m_welcome; }
    // None when the build names no support address.
    QPushButton *write() const { return m_write; }
    QPushButton *copyReport() const { return m_copy; }
    // None when the build names no review server.
    QPushButton *review() const { return m_review; }
    QPushButton *acknowledgements() const { return m_credits; }
    // The acknowledgements while they are shown.
    QFrame *creditsPopup() const { return m_popup; }
    // The links shown, in order: those whose address the build names.
    QList<QWidget *> links() const { return m_links; }

Q_SIGNALS:
    void reportCopiedChanged(bool copied);

private:
    QWidget *hero();
    QList<QWidget *> updateRows();
    QList<QWidget *> helpRows();
    // The update's status line, and the switches a build without an updater greys out.
    QWidget *makeStatus();
    void makeSwitches(bool configured);
    // The diagnostic report's row, and the review's, whose text follows what was sent.
    QWidget *reportRow();
    QWidget *reviewRow();
    QWidget *linkRow();
    void addLinks(QWidget *row, QHBoxLayout *line, const QFont &font);
    void addCredits(QWidget *row, QHBoxLayout *line, const QFont &font);
    void followUpdater();
    void setReportCopied(bool copied);
    QCoro::Task<void> copying();
    void showCredits();

    AppModel &m_model;
    Updater &m_updater;
    Facts m_facts;
    bool m_reportCopied = false;
    QLabel *m_versionLine = nullptr;
    QWidget *m_statusMark = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_check = nullptr;
    Switch *m_checks = nullptr;
    Switch *m_installs = nullptr;
    QLabel *m_whatsNew = nullptr;
    QPushButton *m_changelog = nullptr;
    QPushButton *m_welcome = nullptr;
    QPushButton *m_write = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_review = nullptr;
    QLabel *m_reviewText = nullptr;
    QPushButton *m_credits = nullptr;
    QPointer<QFrame> m_popup;
    QList<QWidget *> m_links;
};
