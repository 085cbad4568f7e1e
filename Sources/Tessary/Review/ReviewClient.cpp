/*
 * Posts JSON to the review server and turns each reply into a plain result or a thrown Failure.
 * Both requests go through send, which joins the base address and a path, waits, and hands back
 * the bytes with the HTTP status, whatever that is; having no server or getting no HTTP response
 * ends there as a transport failure. myReview and submit then judge the answer and throw malformed
 * or refusal. They work on copies held by the coroutine, so the caller's client need not outlive
 * the wait.
 */
#include "Review/ReviewClient.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcReview, "tessary.review", QtInfoMsg)

QString tr(const char *text)
{
    // ReviewClient is no QObject and has no tr of its own, so the translation context is given by
    // hand.
    return QCoreApplication::translate("ReviewClient", text);
}

// The object the answer reads as, or none.
std::optional<QJsonObject> object(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON is not enough: an array such as [] parses without error yet gives none. Empty
    // bytes are a parse error and give none too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

std::optional<QUrl> ReviewClient::server(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // A path and a port are allowed, since send adds its own path to the base's. User info is
    // refused, so the address can't bring credentials along.
    if (text.isEmpty() || !url.isValid() || url.scheme() != QLatin1StringView("https") ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> ReviewClient::buildServer()
{
    return server(QStringLiteral(TESSARY_REVIEW_SERVER));
}

bool ReviewClient::isConfigured()
{
    return buildServer().has_value();
}

ReviewClient::ReviewClient(std::optional<QUrl> base, QList<QSslCertificate> roots)
    : m_base(std::move(base))
    , m_roots(std::move(roots))
{
}

QJsonObject ReviewClient::submission(const Review &review, const QString &identity,
                                     const QString &appVersion)
{
    QJsonObject body{{QStringLiteral("installation"), identity},
                     {QStringLiteral("rating"), review.rating},
                     {QStringLiteral("body"), review.body.trimmed()},
                     {QStringLiteral("mayPublish"), review.mayPublish},
                     {QStringLiteral("appVersion"), appVersion}};
    const std::pair<QString, QString> optional[] = {{QStringLiteral("name"), review.name},
                                                    {QStringLiteral("role"), review.role},
                                                    {QStringLiteral("profile"), review.profile}};
    // A name of two spaces trims to nothing, and its key is left out rather than sent empty.
    for (const auto &[key, value] : optional)
        if (const QString trimmed = value.trimmed(); !trimmed.isEmpty())
            body.insert(key, trimmed);
    return body;
}

ReviewClient::Failure ReviewClient::malformed()
{
    return {Failure::Kind::malformed,
            0,
            {},
            tr("The review server sent an answer Tessary can't read.")};
}

ReviewClient::Failure ReviewClient::refusal(int status, const QJsonObject &answer)
{
    // The server may say why in its own words; they are shown as plain text.
    QString reason;
    // The first usable text wins, message before error. A missing key or a value that is not a
    // string reads as empty, so an empty message with the error "Too long" gives "Too long".
    // simplified() folds line breaks into single spaces.
    for (const QString &key : {QStringLiteral("message"), QStringLiteral("error")}) {
        reason = answer.value(key).toString().simplified();
        if (!reason.isEmpty())
            break;
    }
    Failure failure{Failure::Kind::refusal, status, answer, {}};
    failure.description =
        reason.isEmpty()
            //: The number is the HTTP status
            ? tr("The review server turned the review down (status %1).").arg(status)
            //: The end is the review server's own reason
            : tr("The review server turned the review down: %1").arg(reason.left(300));
    return failure;
}

namespace {

// A request that carries nothing over and goes nowhere else: no redirect, cache or cookie,
// trusting the given roots too.
QNetworkRequest privateRequest(const QUrl &url, const QList<QSslCertificate> &roots, int timeout)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeout);
    // A redirect could carry the identity elsewhere: none is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    if (!roots.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // setCaCertificates replaces the whole list, so the given roots are added to the current
        // ones first.
        QList<QSslCertificate> all = tls.caCertificates();
        all.append(roots);
        tls.setCaCertificates(all);
        request.setSslConfiguration(tls);
    }
    return request;
}

} // namespace

QCoro::Task<ReviewClient::Answer> ReviewClient::send(QString path, QJsonObject body) const
{
    if (!m_base)
        throw Failure{Failure::Kind::transport,
                      0,
                      {},
                      tr("This copy of Tessary has no review server to send to.")};
    QUrl url = *m_base;
    QString basePath = url.path();
    // The paths passed in start with a slash, so the base's trailing ones go: "/api/" and
    // "/v1/reviews" make "/api/v1/reviews", and a bare "/" leaves just "/v1/reviews".
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);

    // A manager of its own for each request, so nothing carries over from one to the next.
    auto network = std::make_unique<QNetworkAccessManager>();
    network->setStrictTransportSecurityEnabled(true);
    const QNetworkRequest request = privateRequest(url, m_roots, timeout);

    // Declared after the manager so that it is destroyed first: the manager owns its replies and
    // would otherwise delete this one before the pointer does.
    std::unique_ptr<QNetworkReply> reply(
        network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    // Waiting for a finished signal that has already been emitted would never end.
    if (!reply->isFinished()) {
        auto finished = qCoro(reply.get(), &QNetworkReply::finished);
        co_await std::move(finished);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP response came. A 404 or 500 has one and is passed on as an
    // answer, although Qt reports an error for it as well.
    if (!status.isValid()) {
        qCInfo(lcReview) << "a request to the review server failed:" << reply->error();
        // The transfer time-out reads as a cancel; say what happened.
        const QString description =
            reply->error() == QNetworkReply::OperationCanceledError
                ? tr("The review server didn't answer within %1 seconds.").arg(timeout / 1000)
                : reply->errorString();
        throw Failure{Failure::Kind::transport, 0, {}, description};
    }
    // An unfollowed redirect arrives here too, and its status makes the caller throw.
    co_return Answer{reply->readAll(), status.toInt()};
}

QCoro::Task<bool> ReviewClient::myReview(QString identity) const
{
    // A copy on this frame: the caller's client may be gone when the answer comes.
    const ReviewClient self = *this;
    auto sending =
        self.send(QStringLiteral("/v1/reviews/mine"), {{QStringLiteral("installation"), identity}});
    const Answer answer = co_await std::move(sending);
    // Whatever the status, the answer must be an object.
    const std::optional<QJsonObject> read = object(answer.bytes);
    if (!read)
        throw malformed();
    if (answer.status != 200)
        throw refusal(answer.status, *read);
    // A missing or null "review" means there is none: {"review": null} gives false.
    co_return read->value(QStringLiteral("review")).isObject();
}

QCoro::Task<void> ReviewClient::submit(Review review, QString identity, QString appVersion) const
{
    const ReviewClient self = *this;
    auto sending =
        self.send(QStringLiteral("/v1/reviews"), submission(review, identity, appVersion));
    const Answer answer = co_await std::move(sending);
    // The body of a 200 is not read, so an empty one still counts as sent. Other success codes
    // don't: a 204 without a body ends as malformed.
    if (answer.status == 200)
        co_return;
    const std::optional<QJsonObject> read = object(answer.bytes);
    if (!read)
        throw malformed();
    throw refusal(answer.status, *read);
}
