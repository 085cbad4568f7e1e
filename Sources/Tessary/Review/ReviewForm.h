#pragma once

#include "Review/Review.h"
#include "Review/ReviewClient.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class ReviewPrompt;
class ReviewStars;

// The review form, 440 wide: stars, a few lines, an optional credit, whether it may be
// published, and Send. When it comes on screen it first asks the server, everything dimmed
// and off (Cancel too), whether this identity wrote a review already; then it thanks. A sent
// or an earlier review is recorded in the prompt.
class ReviewForm final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, editing, sending, sent };

    static constexpr int formWidth = 440;

    // The form as the program shows it: identity and client for the two requests, close to
    // dismiss whatever shows it (Cancel and Done call it); the prompt records a sent review,
    // the shared one when none is given.
    ReviewForm(QString identity, ReviewClient client, std::function<void()> close,
               ReviewPrompt *prompt = nullptr, QWidget *parent = nullptr);
    // A form showing a review, editing at once; it never contacts the server.
    explicit ReviewForm(const Review &preview, QWidget *parent = nullptr);

    Phase phase() const { return m_phase; }
    Review review() const { return m_review; }
    bool alreadyReviewed() const { return m_alreadyReviewed; }
    std::optional<QString> failure() const { return m_failure; }
    // A rating, a text that isn't only white space, and not busy.
    bool canSend() const;

    // The earlier-review check; asks only while loading.
    QCoro::Task<void> load();
    // Sends a copy of the review as it is now; edits made meanwhile are not sent.
    QCoro::Task<void> send();

    // The text field's label and placeholder for a rating.
    static QString label(int rating);
    static QString placeholder(int rating);
    // The version sent with a review.
    static QString appVersion();

    ReviewStars *stars() const { return m_stars; }
    QPlainTextEdit *bodyEditor() const { return m_body; }
    QLabel *bodyLabel() const { return m_bodyLabel; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *roleField() const { return m_role; }
    QLineEdit *profileField() const { return m_profile; }
    QCheckBox *publishBox() const { return m_publish; }
    QLabel *failureLabel() const { return m_failureLabel; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *doneButton() const { return m_done; }
    QLabel *thanksText() const { return m_thanksText; }
    QWidget *editingBlock() const { return m_editing; }
    QWidget *thanksBlock() const { return m_thanks; }

Q_SIGNALS:
    void phaseChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ReviewForm(QString identity, ReviewClient client, std::function<void()> close,
               ReviewPrompt *prompt, Phase phase, QWidget *parent);
    void build();
    // The form being filled in, and the thanks that take its place once it is sent.
    QWidget *makeEditing();
    QWidget *makeThanks();
    // The parts of the form, top to bottom.
    void addHeading(QVBoxLayout *editing);
    void addReview(QVBoxLayout *editing);
    void addCredit(QVBoxLayout *editing);
    void addConsent(QVBoxLayout *editing);
    void addButtons(QVBoxLayout *editing);
    // A line field that writes its text into the review.
    QLineEdit *makeLine(const QString &placeholder, QString Review::*member);
    void setPhase(Phase phase);
    void refresh();
    void startSend();

    QString m_identity;
    ReviewClient m_client;
    std::function<void()> m_close;
    ReviewPrompt *m_prompt;
    Review m_review;
    bool m_alreadyReviewed = false;
    Phase m_phase;
    std::optional<QString> m_failure;
    bool m_asking = false;

    QWidget *m_editing = nullptr;
    QWidget *m_thanks = nullptr;
    ReviewStars *m_stars = nullptr;
    QLabel *m_bodyLabel = nullptr;
    QPlainTextEdit *m_body = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_role = nullptr;
    QLineEdit *m_profile = nullptr;
    QCheckBox *m_publish = nullptr;
    QLabel *m_failureLabel = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_done = nullptr;
    QLabel *m_thanksText = nullptr;
};
