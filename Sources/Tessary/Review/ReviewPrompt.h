#pragma once

#include "Review/ReviewClient.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>

#include <optional>

class Settings;

// Whether this installation has sent a review ("reviewSent", which only ever turns true), and
// the installation's review identity. The place that offers the review form reads wasSent();
// every markSent() tells it through revisionChanged, also when the flag was already set.
class ReviewPrompt final : public QObject {
    Q_OBJECT
public:
    // Made on first use over the program's settings.
    static ReviewPrompt &shared();

    explicit ReviewPrompt(Settings &settings, QObject *parent = nullptr);

    bool wasSent() const;
    int revision() const { return m_revision; }
    void markSent();

    // The installation's identity as the server knows it: a random UUID made on first use and
    // kept under "reviewIdentity"; none in automation mode, which sends nothing.
    std::optional<QString> identity();

    // Asks the server once per run whether this identity has a review, and marks it sent when
    // it has. Later calls, a review already sent, no identity and every failure do nothing.
    QCoro::Task<void> syncWithServer(std::optional<QString> identity, ReviewClient client);

Q_SIGNALS:
    void revisionChanged();

private:
    Settings &m_settings;
    int m_revision = 0;
    bool m_askedServer = false;
};
