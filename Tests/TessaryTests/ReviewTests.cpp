/*
 * Runs the review client, the prompt and the form against an HTTPS server in the same process, so
 * that requests are judged by what arrives. A test gives ReviewServer its answers by path before
 * the call that needs them, then reads the recorded requests. Client calls are coroutines that
 * report trouble by throwing a Failure, which failureOf() turns into a value to compare. The form
 * is followed through phase(): loading while it asks about an earlier review, then sent if there
 * is one, else editing, sending and sent, or back to editing when a send fails.
 */
#include "Await.h"
#include "LookSupport.h"
#include "Review/ReviewClient.h"
#include "Review/ReviewForm.h"
#include "Review/ReviewPrompt.h"
#include "Review/ReviewStars.h"
#include "TestRegistry.h"
#include "TlsSupport.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslServer>
#include <QtTest>

namespace {

// A review server on 127.0.0.1 over HTTPS with a certificate of its own: it answers each path
// with the status and body it is given and keeps what it was sent.
class ReviewServer final : public TestTlsServer {
public:
    // A path with no entry in answers gets these defaults, 200 and an empty body, which submit()
    // takes as accepted.
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    struct Request {
        QString path;
        QJsonObject body;
    };

    using TestTlsServer::TestTlsServer;

    // The server's certificate is passed along as one to trust, since it is the server's own;
    // without it the handshake fails, as anUntrustedServerFailsInTheTransport() shows.
    ReviewClient client() const
    {
        return ReviewClient(ReviewClient::server(url(QStringLiteral("/")).toString()),
                            {certificate()});
    }

    QHash<QString, Answer> answers;
    QList<Request> requests;

private:
    void serve(QTcpSocket *socket) override
    {
        // Data comes in pieces of any size, so the bytes gather here until a whole request is in.
        // The lambda holds the buffer, which therefore lasts as long as the connection to this
        // socket.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end).toLower();
            const qsizetype length = head.indexOf("content-length:");
            // Takes what stands between the 15 characters of "content-length:" and the end of that
            // line, so "content-length: 42" gives 42. Without the header the body counts as empty.
            // The head was lowered first because header names may come in any case.
            const qsizetype size =
                length < 0 ? 0
                           : head.mid(length + 15, head.indexOf('\r', length) - length - 15)
                                 .trimmed()
                                 .toLongLong();
            // The 4 is for the line breaks that end the head. With 200 bytes of head and 42 of
            // body nothing is answered before 246 bytes are in; returning early keeps the buffer
            // for the next readyRead.
            if (buffer->size() < end + 4 + size)
                return;
            // A request line is method, path and version parted by spaces, so word 1 is the path.
            // A body that is not a JSON object is recorded as an empty one.
            const QString path = QString::fromLatin1(buffer->split(' ').value(1));
            requests.append({path, QJsonDocument::fromJson(buffer->mid(end + 4, size)).object()});
            const Answer answer = answers.value(path);
            socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                          " Answer\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + answer.body);
            // The connection closes only after the written bytes are out, and the disconnected
            // signal then deletes the socket.
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

const QString mine = QStringLiteral("/v1/reviews/mine");
const QString reviews = QStringLiteral("/v1/reviews");

// A form over its own server, settings and prompt, as the program shows it.
struct FormRun {
    // The members stand in the order they need: the server takes dir, the prompt takes settings,
    // and the form, which is given a pointer to the prompt, comes last so that it is destroyed
    // first.
    QTemporaryDir dir;
    ReviewServer server{dir};
    TestSettings settings;
    ReviewPrompt prompt{*settings.settings};
    int closed = 0;
    std::unique_ptr<ReviewForm> form;

    explicit FormRun(const QByteArray &earlier, ReviewServer::Answer submitted = {})
    {
        // Both answers are in place before the form exists, because it asks about an earlier
        // review before it allows editing. With submitted left out, a send is accepted.
        server.answers.insert(QStringLiteral("/v1/reviews/mine"), {200, earlier});
        server.answers.insert(QStringLiteral("/v1/reviews"), submitted);
        form = std::make_unique<ReviewForm>(
            QStringLiteral("id"), server.client(), [this] { ++closed; }, &prompt);
    }
};

std::optional<ReviewClient::Failure> failureOf(QCoro::Task<void> &&task)
{
    // Catches the client's own Failure and nothing else, so another exception is not taken for an
    // expected one. An empty result means that the task finished.
    try {
        await(std::move(task));
    } catch (const ReviewClient::Failure &failure) {
        return failure;
    }
    return std::nullopt;
}

// Turns a question with an answer into a task without one, which is what failureOf() takes. The
// client comes by value, so the coroutine keeps its own copy while suspended; answer has to
// outlive the task and is left as it was when the call throws.
QCoro::Task<void> asking(ReviewClient client, bool *answer)
{
    *answer = co_await client.myReview(QStringLiteral("an-identity"));
}

} // namespace

// The review client against a local TLS server that trusts only its own root, the prompt that
// remembers a sent review, the stars' keys and the form through its controls.
class ReviewTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aBlankCreditSendsFiveMembers()
    {
        QTemporaryDir dir;
        ReviewServer server(dir);
        Review review;
        review.rating = 4;
        review.body = QStringLiteral("  hello\n");
        review.role = QStringLiteral("   ");
        review.profile = QStringLiteral("\t");
        // The unset name, the spaces in role and the tab in profile come to nothing after
        // trimming, and such members are left out rather than sent empty. That leaves the five
        // keys below.
        await(server.client().submit(review, QStringLiteral("id-1"), QStringLiteral("0.1.0")));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].path, reviews);
        const QJsonObject sent = server.requests[0].body;
        QStringList keys = sent.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"appVersion", "body", "installation", "mayPublish", "rating"}));
        QCOMPARE(sent.value(QStringLiteral("body")).toString(), QStringLiteral("hello"));
        QCOMPARE(sent.value(QStringLiteral("rating")).toInt(), 4);
        QCOMPARE(sent.value(QStringLiteral("installation")).toString(), QStringLiteral("id-1"));
        // Compared as a JSON value, because toBool() would also give false for a missing member.
        QCOMPARE(sent.value(QStringLiteral("mayPublish")), QJsonValue(false));
    }

    void aCreditIsSentTrimmed()
    {
        const Review review{5,
                            QStringLiteral("ok"),
                            QStringLiteral(" Ana "),
                            QStringLiteral("Data lead\n"),
                            QStringLiteral(" @ana"),
                            true};
        const QJsonObject body =
            ReviewClient::submission(review, QStringLiteral("id"), QStringLiteral("1.2"));
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Ana"));
        QCOMPARE(body.value(QStringLiteral("role")).toString(), QStringLiteral("Data lead"));
        QCOMPARE(body.value(QStringLiteral("profile")).toString(), QStringLiteral("@ana"));
        QCOMPARE(body.value(QStringLiteral("mayPublish")), QJsonValue(true));
        QCOMPARE(body.value(QStringLiteral("appVersion")).toString(), QStringLiteral("1.2"));
    }

    void anEarlierReview_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // 1 has a review, 0 has none, -1 malformed, -2 a refusal.
        QTest::addColumn<int>("outcome");
        // On 200 the outer value has to be an object, else the answer is malformed. Inside it, an
        // object under review means that there is one; null, 5 or no member at all mean none,
        // without being an error.
        QTest::newRow("an object") << 200 << QByteArray(R"({"review":{}})") << 1;
        QTest::newRow("with members") << 200 << QByteArray(R"({"review":{"rating":5}})") << 1;
        QTest::newRow("null") << 200 << QByteArray(R"({"review":null})") << 0;
        QTest::newRow("a number") << 200 << QByteArray(R"({"review":5})") << 0;
        QTest::newRow("no review") << 200 << QByteArray("{}") << 0;
        QTest::newRow("an array") << 200 << QByteArray(R"([{"review":{}}])") << -1;
        QTest::newRow("empty") << 200 << QByteArray() << -1;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << -1;
        // A 500 is a refusal if its body is an object to take the message from; with plain words
        // it is malformed instead, whatever the status says.
        QTest::newRow("a refusal") << 500 << QByteArray(R"({"message":"down"})") << -2;
        QTest::newRow("a refusal without an object") << 500 << QByteArray("oops") << -1;
    }

    void anEarlierReview()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        ReviewServer server(dir);
        server.answers.insert(mine, {status, answer});
        bool found = false;
        const std::optional<ReviewClient::Failure> failure =
            failureOf(asking(server.client(), &found));
        QCOMPARE(server.requests.size(), 1);
        // The whole body is compared, so the question may carry the installation and nothing more.
        QCOMPARE(server.requests[0].body,
                 (QJsonObject{{QStringLiteral("installation"), QStringLiteral("an-identity")}}));
        switch (outcome) {
        case 1:
        case 0:
            QVERIFY(!failure);
            QCOMPARE(found, outcome == 1);
            break;
        case -1:
            QVERIFY(failure);
            QCOMPARE(failure->kind, ReviewClient::Failure::Kind::malformed);
            break;
        case -2:
            QVERIFY(failure);
            QCOMPARE(failure->kind, ReviewClient::Failure::Kind::refusal);
            QCOMPARE(failure->status, 500);
            QVERIFY(failure->description.contains(QStringLiteral("down")));
            break;
        }
    }

    void aSubmission_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind"); // -1 success
        // An accepted send does not depend on its body, so an empty or unreadable one is still a
        // success, unlike the question about an earlier review. For a refused one, an object gives
        // refusal and plain words give malformed.
        QTest::newRow("accepted, empty") << 200 << QByteArray() << -1;
        QTest::newRow("accepted, unreadable") << 200 << QByteArray("<html>") << -1;
        QTest::newRow("refused") << 500 << QByteArray(R"({"error":"busy"})")
                                 << int(ReviewClient::Failure::Kind::refusal);
        QTest::newRow("refused in words")
            << 409 << QByteArray("taken") << int(ReviewClient::Failure::Kind::malformed);
    }

    void aSubmission()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        QTemporaryDir dir;
        ReviewServer server(dir);
        server.answers.insert(reviews, {status, answer});
        const std::optional<ReviewClient::Failure> failure =
            failureOf(server.client().submit(Review{3, QStringLiteral("fine"), {}, {}, {}, false},
                                             QStringLiteral("id"), QStringLiteral("0.1.0")));
        QCOMPARE(failure ? int(failure->kind) : -1, kind);
        if (failure)
            QVERIFY(!failure->description.isEmpty());
    }

    void anUntrustedServerFailsInTheTransport()
    {
        QTemporaryDir dir;
        ReviewServer server(dir);
        // The address is the same, but the server's certificate is not passed. The handshake fails
        // before any HTTP is sent, so the kind is transport and the server has recorded nothing.
        const ReviewClient untrusting(server.client().base());
        const std::optional<ReviewClient::Failure> failure =
            failureOf(untrusting.submit(Review{1, QStringLiteral("x"), {}, {}, {}, false}, {}, {}));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ReviewClient::Failure::Kind::transport);
        QVERIFY(server.requests.isEmpty());
    }

    void onlyHttpsAddressesAreServers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        // What passes is https with a host, with or without a path. Three slashes leave the host
        // empty; a query, or a user and password in the address, are turned down too.
        QTest::newRow("https") << QStringLiteral("https://reviews.example.org") << true;
        QTest::newRow("with a path") << QStringLiteral("https://example.org/api/") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("plain http") << QStringLiteral("http://reviews.example.org") << false;
        QTest::newRow("no host") << QStringLiteral("https:///v1") << false;
        QTest::newRow("a query") << QStringLiteral("https://example.org/?a=1") << false;
        QTest::newRow("credentials") << QStringLiteral("https://me:pw@example.org") << false;
    }

    void onlyHttpsAddressesAreServers()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QCOMPARE(ReviewClient::server(text).has_value(), server);
    }

    void theBuildNamesNoServer()
    {
        QVERIFY(!ReviewClient::isConfigured());
        // A client without a server refuses before anything goes out.
        QVERIFY(failureOf(ReviewClient().submit(Review{}, {}, {})));
    }

    void theServerIsAskedOncePerRun()
    {
        QTemporaryDir dir;
        ReviewServer server(dir);
        server.answers.insert(mine, {200, R"({"review":{}})"});
        TestSettings settings;
        ReviewPrompt prompt(*settings.settings);
        QSignalSpy revised(&prompt, &ReviewPrompt::revisionChanged);
        // The first call has no identity: it still uses the run's one ask.
        await(prompt.syncWithServer(std::nullopt, server.client()));
        // The one ask belongs to the prompt object, and a new ReviewPrompt over the same settings
        // stands for a new run. This one spent its ask on the call without an identity, so even a
        // given id sends nothing.
        await(prompt.syncWithServer(QStringLiteral("id"), server.client()));
        QVERIFY(server.requests.isEmpty());
        QVERIFY(!prompt.wasSent());

        ReviewPrompt asking(*settings.settings);
        // Two calls make one request. The yes is written to the settings as reviewSent, which is
        // how the next prompt knows without asking.
        await(asking.syncWithServer(QStringLiteral("id"), server.client()));
        await(asking.syncWithServer(QStringLiteral("id"), server.client()));
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(asking.wasSent());
        QCOMPARE(settings.reread().value(QStringLiteral("reviewSent")), QVariant(true));

        // Once sent, a new run asks nothing.
        ReviewPrompt later(*settings.settings);
        await(later.syncWithServer(QStringLiteral("id"), server.client()));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(revised.size(), 0);
    }

    void markingSentTellsEvenWhenAlreadySent()
    {
        TestSettings settings;
        ReviewPrompt prompt(*settings.settings);
        QSignalSpy revised(&prompt, &ReviewPrompt::revisionChanged);
        // The second call changes nothing in wasSent(), yet it raises revision() and signals
        // again, so listeners hear of each call.
        prompt.markSent();
        prompt.markSent();
        QCOMPARE(revised.size(), 2);
        QCOMPARE(prompt.revision(), 2);
        QVERIFY(prompt.wasSent());
    }

    void theIdentityIsKeptAndNoneInAutomation()
    {
        TestSettings settings;
        ReviewPrompt prompt(*settings.settings);
        // The first call makes a UUID and stores it under reviewIdentity; a later call must give
        // the same one again.
        const std::optional<QString> identity = prompt.identity();
        QVERIFY(identity);
        QVERIFY(!QUuid::fromString(*identity).isNull());
        QCOMPARE(prompt.identity(), identity);
        QCOMPARE(settings.reread().text(QStringLiteral("reviewIdentity")), *identity);

        TestSettings automation({QStringLiteral("-renderWindow"), QStringLiteral("a.png")});
        ReviewPrompt rendering(*automation.settings);
        // With these arguments no identity is given and none is written, so a rendering run leaves
        // none behind in the store.
        QVERIFY(!rendering.identity());
        QVERIFY(!automation.store->contains(QStringLiteral("reviewIdentity")));
    }

    void starKeys_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("passedOn");
        // Arrows keep the rating within 1 to 5. With nothing chosen both arrows give 1; left on 1
        // and right on 5 change nothing but still use up the key.
        QTest::newRow("right on none") << 0 << int(Qt::Key_Right) << 1 << false;
        QTest::newRow("left on none") << 0 << int(Qt::Key_Left) << 1 << false;
        QTest::newRow("right on 5") << 5 << int(Qt::Key_Right) << 5 << false;
        QTest::newRow("left on 1") << 1 << int(Qt::Key_Left) << 1 << false;
        QTest::newRow("left on 4") << 4 << int(Qt::Key_Left) << 3 << false;
        QTest::newRow("digit 3") << 1 << int(Qt::Key_3) << 3 << false;
        // 7 and 0 name no star, so like a letter they leave the rating alone and go on to the
        // parent.
        QTest::newRow("digit 7") << 2 << int(Qt::Key_7) << 2 << true;
        QTest::newRow("digit 0") << 2 << int(Qt::Key_0) << 2 << true;
        QTest::newRow("a letter") << 2 << int(Qt::Key_A) << 2 << true;
    }

    void starKeys()
    {
        QFETCH(int, rating);
        QFETCH(int, key);
        QFETCH(int, after);
        QFETCH(bool, passedOn);

        // The form's own parent sees what the stars pass on.
        struct Catcher final : QWidget {
            int keys = 0;
            // Qt hands a key press to the parent when the child leaves it unaccepted, so a count
            // above 0 means that the stars did not use the key.
            void keyPressEvent(QKeyEvent *event) override
            {
                ++keys;
                event->accept();
            }
        } window;
        auto *stars = new ReviewStars(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        stars->setRating(rating);
        stars->setFocus();
        QTest::keyClick(stars, Qt::Key(key), Qt::NoModifier);
        QCOMPARE(stars->rating(), after);
        QCOMPARE(window.keys > 0, passedOn);
    }

    void starWordsAndClicks()
    {
        QCOMPARE(ReviewStars::words(),
                 (QStringList{QStringLiteral("Choose a rating"), QStringLiteral("Poor"),
                              QStringLiteral("Not great"), QStringLiteral("It\u2019s fine"),
                              QStringLiteral("Good"), QStringLiteral("Love it")}));
        QCOMPARE(ReviewStars::valueText(0), QStringLiteral("Not set"));
        QCOMPARE(ReviewStars::valueText(4), QStringLiteral("4 out of 5"));

        QWidget window;
        auto *stars = new ReviewStars(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Hovering previews without choosing; leaving the stars ends the preview.
        QTest::mouseMove(stars, stars->starFrame(3).center().toPoint());
        // With no rating, shown() follows the pointer while rating() stays 0. Once 4 is chosen,
        // hovering star 2 is still noted in hovered(), but shown() keeps to 4.
        QTRY_COMPARE(stars->shown(), 3);
        QCOMPARE(stars->rating(), 0);
        QTest::mouseClick(stars, Qt::LeftButton, {}, stars->starFrame(4).center().toPoint());
        QCOMPARE(stars->rating(), 4);
        QVERIFY(stars->hasFocus());
        QTest::mouseMove(stars, stars->starFrame(2).center().toPoint());
        QTRY_COMPARE(stars->hovered(), 2);
        QCOMPARE(stars->shown(), 4);
        QCOMPARE(stars->accessibleDescription(), QStringLiteral("4 out of 5"));
    }

    void theFormAsksFirstWithEverythingOff()
    {
        FormRun run(R"({"review":{"rating":4}})");
        ReviewForm &form = *run.form;
        // Read before show() and before the event loop runs, so no answer can have come yet: the
        // form starts out locked, Cancel included.
        QCOMPARE(form.phase(), ReviewForm::Phase::loading);
        QVERIFY(!form.editingBlock()->isEnabled());
        QVERIFY(!form.cancelButton()->isEnabled());
        form.show();
        // An earlier review skips editing: the form ends in sent and marks the prompt, with the
        // question as its single request.
        QTRY_COMPARE(form.phase(), ReviewForm::Phase::sent);
        QVERIFY(form.alreadyReviewed());
        QVERIFY(run.prompt.wasSent());
        QVERIFY(form.thanksText()->text().contains(QStringLiteral("already")));
        QCOMPARE(run.server.requests.size(), 1);
        form.doneButton()->click();
        QCOMPARE(run.closed, 1);
    }

    void theFormSendsWhatWasThereWhenSendWasPressed()
    {
        FormRun run("{}");
        ReviewForm &form = *run.form;
        form.show();
        QTRY_COMPARE(form.phase(), ReviewForm::Phase::editing);
        QVERIFY(form.cancelButton()->isEnabled());

        // Labels follow the rating; only spaces keep Send off.
        QCOMPARE(form.bodyLabel()->text(), QStringLiteral("In your words"));
        form.stars()->setRating(2);
        QCOMPARE(form.bodyLabel()->text(), QStringLiteral("What should be better?"));
        QCOMPARE(form.bodyEditor()->placeholderText(), QStringLiteral("What got in your way?"));
        // A rating is already set, so the blank text is what holds Send back.
        form.bodyEditor()->setPlainText(QStringLiteral("  \n "));
        QVERIFY(!form.sendButton()->isEnabled());
        form.stars()->setRating(5);
        QCOMPARE(form.bodyEditor()->placeholderText(),
                 QStringLiteral("What does it do for you? What changed?"));
        form.bodyEditor()->setPlainText(QStringLiteral(" Fast on big files. "));
        QTest::keyClicks(form.nameField(), QStringLiteral("Ana"));
        form.publishBox()->click();
        QVERIFY(form.sendButton()->isEnabled());

        // The click takes the review and changes the phase before it returns, so what is typed
        // from here on misses it. That is why role is absent from the recorded body while name is
        // there.
        form.sendButton()->click();
        QCOMPARE(form.phase(), ReviewForm::Phase::sending);
        QCOMPARE(form.sendButton()->text(), QStringLiteral("Sending…"));
        QVERIFY(!form.sendButton()->isEnabled());
        // Edits made while it goes are not sent.
        QTest::keyClicks(form.roleField(), QStringLiteral("Lead"));
        QTRY_COMPARE(form.phase(), ReviewForm::Phase::sent);
        const QJsonObject sent = run.server.requests.last().body;
        QCOMPARE(run.server.requests.last().path, reviews);
        QCOMPARE(sent.value(QStringLiteral("body")).toString(),
                 QStringLiteral("Fast on big files."));
        QCOMPARE(sent.value(QStringLiteral("name")).toString(), QStringLiteral("Ana"));
        QVERIFY(!sent.contains(QStringLiteral("role")));
        QCOMPARE(sent.value(QStringLiteral("mayPublish")), QJsonValue(true));
        QVERIFY(run.prompt.wasSent());
        // The thanks depend on the publish box: ticked here, they speak of publication; left off
        // in aFailedSendKeepsEverything(), they say that there will be none.
        QVERIFY(form.thanksText()->text().contains(QStringLiteral("If it\u2019s published")));
    }

    void aFailedSendKeepsEverything()
    {
        FormRun run("{}", {503, R"({"message":"Try later"})"});
        ReviewForm &form = *run.form;
        form.show();
        QTRY_COMPARE(form.phase(), ReviewForm::Phase::editing);
        form.stars()->setRating(3);
        form.bodyEditor()->setPlainText(QStringLiteral("Slow"));
        form.sendButton()->click();
        // The click puts the phase at sending before it returns, so this waits for the send to
        // come back and is not met by the editing phase before it.
        QTRY_COMPARE(form.phase(), ReviewForm::Phase::editing);
        QVERIFY(form.failure());
        QVERIFY(form.failureLabel()->isVisible());
        // The server's own words from the 503 body reach the reader. The text and Send stay as
        // they were and the prompt is not marked, so the same review can be sent again.
        QVERIFY(form.failureLabel()->text().contains(QStringLiteral("Try later")));
        QCOMPARE(form.bodyEditor()->toPlainText(), QStringLiteral("Slow"));
        QVERIFY(form.sendButton()->isEnabled());
        QVERIFY(!run.prompt.wasSent());

        // The next send clears the text first.
        run.server.answers.insert(reviews, {200, {}});
        form.sendButton()->click();
        QVERIFY(!form.failureLabel()->isVisible());
        QTRY_COMPARE(form.phase(), ReviewForm::Phase::sent);
        QVERIFY(form.thanksText()->text().contains(QStringLiteral("won\u2019t be published")));
    }

    void aPreviewShowsItsReviewAtOnce()
    {
        const Review sample{4,
                            QStringLiteral("Opens my files in a second."),
                            QStringLiteral("Ana Duarte"),
                            QStringLiteral("Analyst"),
                            {},
                            true};
        // Built from a review alone, with no client or prompt, so there is no question to wait for
        // and the form starts in editing with its fields filled. review() must read the same
        // values back, the empty profile too.
        ReviewForm form(sample);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.phase(), ReviewForm::Phase::editing);
        QCOMPARE(form.review(), sample);
        QCOMPARE(form.width(), ReviewForm::formWidth);
        QVERIFY(form.publishBox()->isChecked());
        QCOMPARE(form.stars()->rating(), 4);
        QVERIFY(form.editingBlock()->isEnabled());
        QVERIFY(form.sendButton()->isEnabled());
    }
};

TESSARY_TEST(ReviewTests);

#include "ReviewTests.moc"
