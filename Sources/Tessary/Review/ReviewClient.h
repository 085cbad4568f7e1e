#pragma once

#include "Review/Review.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <optional>

// Tessary's only contact with the review server: two JSON POSTs over HTTPS, each carrying the
// sender's identity as "installation". Nothing is kept between requests: no cache, no cookies,
// no credentials. Neither the identity nor a review's text is ever logged.
class ReviewClient final {
public:
    // What a request throws: the transport's own failure (no connection, time-out, a refused
    // certificate), an answer that is not a JSON object, or a refusal by the server.
    struct Failure {
        enum class Kind { transport, malformed, refusal };
        Kind kind = Kind::transport;
        int status = 0;     // the HTTP status of a refusal
        QJsonObject answer; // the object a refusal came with
        QString description;
    };

    // A request gives up after this long without an answer.
    static constexpr int timeout = 15000;

    // The server this build names (TESSARY_REVIEW_SERVER); none when it names no usable one.
    static std::optional<QUrl> buildServer();
    // Whether the build names a server: without one the review form is offered nowhere.
    static bool isConfigured();
    // A base address from its text: only an https address with a host, without query or
    // fragment, makes one.
    static std::optional<QUrl> server(const QString &text);

    // roots: extra trusted roots (tests serve their own); the system's stay trusted too.
    explicit ReviewClient(std::optional<QUrl> base = buildServer(),
                          QList<QSslCertificate> roots = {});

    std::optional<QUrl> base() const { return m_base; }

    // Whether the server holds an earlier review by this identity.
    QCoro::Task<bool> myReview(QString identity) const;
    QCoro::Task<void> submit(Review review, QString identity, QString appVersion) const;

    // The body submit sends: the texts trimmed, name, role and profile only when not empty.
    static QJsonObject submission(const Review &review, const QString &identity,
                                  const QString &appVersion);

private:
    struct Answer {
        QByteArray bytes;
        int status = 0;
    };
    QCoro::Task<Answer> send(QString path, QJsonObject body) const;
    static Failure malformed();
    static Failure refusal(int status, const QJsonObject &answer);

    std::optional<QUrl> m_base;
    QList<QSslCertificate> m_roots;
};
