/*
 * Builds the form's widgets once and then moves them through the phases: loading to editing or
 * sent, editing to sending, and from there to sent or back to editing. Edits flow from the
 * widgets' signals into m_review, and refresh works out what is shown from the phase, the review
 * and the failure. setPhase is the way to change phase after construction, as it refreshes and
 * then signals. The first show starts load and the Send button starts send; both are coroutines
 * that may outlast the form, so they test a guarded pointer before touching it again.
 */
#include "Review/ReviewForm.h"

#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Model/App/AppInfo.h"
#include "Review/ReviewPrompt.h"
#include "Review/ReviewStars.h"
#include "Views/Shade.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QLabel *text(const QString &words, const QFont &font, const DynamicColor &color, QWidget *parent,
             bool wraps = false)
{
    auto *label = new QLabel(words, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(wraps);
    Shade::follow(label, color);
    return label;
}

QFont caption(QFont::Weight weight = QFont::Normal)
{
    return AppFont::interface(AppFont::size(AppFont::TextStyle::caption), weight);
}

QFont callout()
{
    return AppFont::interface(AppFont::TextStyle::callout);
}

QFont headline()
{
    return AppFont::interface(AppFont::size(AppFont::TextStyle::body), QFont::Bold);
}

// A label over its content.
QWidget *field(const QString &title, QWidget *content, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // The title is the one label addReview later finds inside the holder, so that it can change
    // with the rating.
    column->addWidget(text(title, caption(QFont::DemiBold), SystemColor::secondaryLabel(), holder));
    column->addWidget(content);
    return holder;
}

// A green disc with a white check.
class ThanksMark final : public QWidget {
public:
    explicit ThanksMark(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The widget is 40 square, so the disc is 34 wide starting at 3, and the check runs from
        // about (12.5, 20.7) through (18, 26.1) to (27.8, 14.9).
        const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SystemColor::green().resolve(palette()));
        painter.drawEllipse(disc);
        QPainterPath check;
        check.moveTo(disc.left() + disc.width() * 0.28, disc.top() + disc.height() * 0.52);
        check.lineTo(disc.left() + disc.width() * 0.44, disc.top() + disc.height() * 0.68);
        check.lineTo(disc.left() + disc.width() * 0.73, disc.top() + disc.height() * 0.35);
        QPen pen(Qt::white, 3.2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }
};

// The product's web site as the publish box names it: host and path, no scheme.
QString website()
{
    const QUrl site(AppInfo::website());
    // An address written without its scheme reads as a path with no host and gives an empty text;
    // addConsent then names no site.
    if (!site.isValid() || site.host().isEmpty())
        return {};
    QString shown = site.host() + site.path();
    while (shown.endsWith(u'/'))
        shown.chop(1);
    return shown;
}

} // namespace

ReviewForm::ReviewForm(QString identity, ReviewClient client, std::function<void()> close,
                       ReviewPrompt *prompt, QWidget *parent)
    : ReviewForm(std::move(identity), std::move(client), std::move(close), prompt, Phase::loading,
                 parent)
{
}

// Starting in editing keeps showEvent from asking the server. The client is still needed, as
// addConsent names its host.
ReviewForm::ReviewForm(const Review &preview, QWidget *parent)
    : ReviewForm(
          QString(), ReviewClient(), [] {}, nullptr, Phase::editing, parent)
{
    // The whole review is stored first; the setters then write their values back through the
    // signals. The refresh at the end covers the fields whose handlers don't call it.
    m_review = preview;
    m_stars->setRating(preview.rating);
    m_body->setPlainText(preview.body);
    m_name->setText(preview.name);
    m_role->setText(preview.role);
    m_profile->setText(preview.profile);
    m_publish->setChecked(preview.mayPublish);
    refresh();
}

ReviewForm::ReviewForm(QString identity, ReviewClient client, std::function<void()> close,
                       ReviewPrompt *prompt, Phase phase, QWidget *parent)
    : QWidget(parent)
    , m_identity(std::move(identity))
    , m_client(std::move(client))
    , m_close(std::move(close))
    , m_prompt(prompt ? prompt : &ReviewPrompt::shared())
    , m_phase(phase)
{
    setFixedWidth(formWidth);
    setFont(AppFont::interface(AppFont::TextStyle::body));
    // build comes first, as refresh uses the widgets it makes. The members above are set by then,
    // which addConsent needs to read the client's address.
    build();
    refresh();
}

QString ReviewForm::label(int rating)
{
    // 1 to 3 stars ask what to improve; 4, 5 and the unset 0 get the neutral wording. placeholder
    // splits at the same values and must stay in step.
    return rating >= 1 && rating <= 3 ? tr("What should be better?") : tr("In your words");
}

QString ReviewForm::placeholder(int rating)
{
    return rating >= 1 && rating <= 3 ? tr("What got in your way?")
                                      : tr("What does it do for you? What changed?");
}

QString ReviewForm::appVersion()
{
    const QString version = AppInfo::version();
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

void ReviewForm::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(0);
    // Both blocks are made at once and share the layout; refresh shows one of them, and the hidden
    // one takes no room.
    outer->addWidget(makeEditing());
    outer->addWidget(makeThanks());
}

QWidget *ReviewForm::makeEditing()
{
    m_editing = new QWidget(this);
    auto *editing = new QVBoxLayout(m_editing);
    editing->setContentsMargins(0, 0, 0, 0);
    editing->setSpacing(14);
    addHeading(editing);
    addReview(editing);
    addCredit(editing);
    addConsent(editing);
    addButtons(editing);
    return m_editing;
}

void ReviewForm::addHeading(QVBoxLayout *editing)
{
    auto *heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(
        text(tr("How’s Tessary working for you?"), headline(), SystemColor::label(), m_editing));
    heading->addWidget(text(tr("Your review goes straight to Ilvo, who makes Tessary."), callout(),
                            SystemColor::secondaryLabel(), m_editing, true));
    editing->addLayout(heading);
}

void ReviewForm::addReview(QVBoxLayout *editing)
{
    m_stars = new ReviewStars(m_editing);
    editing->addWidget(m_stars, 0, Qt::AlignLeft);
    connect(m_stars, &ReviewStars::ratingChanged, this, [this](int rating) {
        m_review.rating = rating;
        refresh();
    });

    m_body = new QPlainTextEdit(m_editing);
    m_body->setFixedHeight(96);
    m_body->setTabChangesFocus(true);
    m_body->setAccessibleName(tr("Your review"));
    // Send depends on the text, so each change refreshes. Setting the placeholder there doesn't
    // change the text, so this can't loop.
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] {
        m_review.body = m_body->toPlainText();
        refresh();
    });
    auto *bodyField = field(label(0), m_body, m_editing);
    m_bodyLabel = bodyField->findChild<QLabel *>();
    editing->addWidget(bodyField);
}

QLineEdit *ReviewForm::makeLine(const QString &placeholder, QString Review::*member)
{
    auto *line = new QLineEdit(m_editing);
    line->setPlaceholderText(placeholder);
    // The member pointer lets one handler serve name, role and profile. The text is stored as
    // typed, as submission trims it, and no refresh follows because nothing refresh shows depends
    // on these.
    connect(line, &QLineEdit::textChanged, this,
            [this, member](const QString &value) { m_review.*member = value; });
    return line;
}

void ReviewForm::addCredit(QVBoxLayout *editing)
{
    m_name = makeLine(tr("Optional"), &Review::name);
    m_role = makeLine(tr("Optional"), &Review::role);
    auto *credit = new QHBoxLayout;
    credit->setSpacing(10);
    credit->addWidget(field(tr("Name"), m_name, m_editing), 1, Qt::AlignTop);
    credit->addWidget(field(tr("Role or company"), m_role, m_editing), 1, Qt::AlignTop);
    editing->addLayout(credit);

    m_profile = makeLine(tr("@handle, or a link to your profile"), &Review::profile);
    auto *profile = new QWidget(m_editing);
    auto *profileColumn = new QVBoxLayout(profile);
    profileColumn->setContentsMargins(0, 0, 0, 0);
    profileColumn->setSpacing(5);
    profileColumn->addWidget(m_profile);
    profileColumn->addWidget(text(tr("Used to credit you if your review is published."), caption(),
                                  SystemColor::secondaryLabel(), profile, true));
    editing->addWidget(field(tr("X or LinkedIn"), profile, m_editing));
}

void ReviewForm::addConsent(QVBoxLayout *editing)
{
    const QString site = website();
    m_publish = new QCheckBox(site.isEmpty() ? tr("It’s OK to publish this")
                                             : tr("It’s OK to publish this on %1").arg(site),
                              m_editing);
    // No refresh is needed here: the choice changes only the thanks text, which is worked out
    // again when the phase becomes sent.
    connect(m_publish, &QCheckBox::toggled, this, [this](bool on) { m_review.mayPublish = on; });
    editing->addWidget(m_publish);

    const std::optional<QUrl> server = m_client.base();
    const QString host = server ? server->host() : QString();
    editing->addWidget(text(
        //: The name is the review server's
        tr("Your rating, what you typed and a random number that stands for this installation "
           "go to the review server at %1. Nothing about your computer or your files is sent.")
            .arg(host.isEmpty() ? tr("the maker’s site") : host),
        caption(), SystemColor::secondaryLabel(), m_editing, true));

    m_failureLabel = text(QString(), callout(), SystemColor::red(), m_editing, true);
    m_failureLabel->hide();
    editing->addWidget(m_failureLabel);
}

void ReviewForm::addButtons(QVBoxLayout *editing)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), m_editing);
    // In a dialog, an auto-default button could be pressed by Return in a line field.
    m_cancel->setAutoDefault(false);
    // A shortcut works while its button is visible and enabled, so Escape does nothing during
    // loading or once the thanks show.
    m_cancel->setShortcut(Qt::Key_Escape);
    // An empty close would throw here, so callers must pass a callable one; the preview passes one
    // that does nothing.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_close(); });
    buttons->addWidget(m_cancel);
    m_send = new QPushButton(tr("Send Review"), m_editing);
    m_send->setAutoDefault(false);
    connect(m_send, &QPushButton::clicked, this, &ReviewForm::startSend);
    buttons->addWidget(m_send);
    editing->addLayout(buttons);
}

QWidget *ReviewForm::makeThanks()
{
    m_thanks = new QWidget(this);
    auto *thanks = new QVBoxLayout(m_thanks);
    thanks->setContentsMargins(0, 18, 0, 18);
    thanks->setSpacing(10);
    thanks->addWidget(new ThanksMark(m_thanks), 0, Qt::AlignHCenter);
    thanks->addWidget(text(tr("Thank you"), headline(), SystemColor::label(), m_thanks), 0,
                      Qt::AlignHCenter);
    m_thanksText = text(QString(), font(), SystemColor::secondaryLabel(), m_thanks, true);
    m_thanksText->setAlignment(Qt::AlignHCenter);
    thanks->addWidget(m_thanksText);
    thanks->addSpacing(6);
    m_done = new QPushButton(tr("Done"), m_thanks);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, [this] { m_close(); });
    // Return and the keypad's Enter are separate keys. A default button answers them only in a
    // dialog, so these shortcuts click it wherever the focus is in the window.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, m_thanks);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_done, &QPushButton::click);
    }
    thanks->addWidget(m_done, 0, Qt::AlignHCenter);
    return m_thanks;
}

bool ReviewForm::canSend() const
{
    // The phase check also stops a second send while one is running.
    return m_review.rating > 0 && !m_review.body.trimmed().isEmpty() && m_phase == Phase::editing;
}

void ReviewForm::setPhase(Phase phase)
{
    // An unchanged phase refreshes nothing, so a change to m_failure has to come with a change of
    // phase, as it does in send.
    if (phase == m_phase)
        return;
    m_phase = phase;
    refresh();
    // Emitted last, so listeners find the widgets already matching the new phase.
    Q_EMIT phaseChanged();
}

void ReviewForm::refresh()
{
    const bool sent = m_phase == Phase::sent;
    m_editing->setVisible(!sent);
    m_thanks->setVisible(sent);

    const bool loading = m_phase == Phase::loading;
    m_editing->setEnabled(!loading);
    if (loading) {
        if (!m_editing->graphicsEffect()) {
            auto *dim = new QGraphicsOpacityEffect(m_editing);
            dim->setOpacity(0.5);
            m_editing->setGraphicsEffect(dim);
        }
    } else if (m_editing->graphicsEffect()) {
        m_editing->setGraphicsEffect(nullptr);
    }

    m_bodyLabel->setText(label(m_review.rating));
    m_body->setPlaceholderText(placeholder(m_review.rating));
    m_send->setText(m_phase == Phase::sending ? tr("Sending…") : tr("Send Review"));
    m_send->setEnabled(canSend());
    m_failureLabel->setText(m_failure.value_or(QString()));
    m_failureLabel->setVisible(m_failure.has_value());

    // This case comes first: after the earlier-review check mayPublish is still false, and the
    // last text would wrongly say that the review won't be published.
    if (m_alreadyReviewed)
        //: After the review form learns that this installation sent a review before
        m_thanksText->setText(tr("This installation has sent a review already. Thanks for "
                                 "writing it."));
    else if (m_review.mayPublish)
        m_thanksText->setText(
            tr("Your review is on its way. If it’s published, it helps other people find "
               "Tessary."));
    else
        m_thanksText->setText(tr("Your review is on its way. It won’t be published."));
    // These act on the whole window, so they are on just while the thanks show.
    for (QShortcut *key : m_thanks->findChildren<QShortcut *>())
        key->setEnabled(sent);
    if (sent && isVisible())
        m_done->setFocus(Qt::OtherFocusReason);
}

void ReviewForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_asking keeps a form that is hidden and shown again during the wait from asking twice.
    if (m_phase == Phase::loading && !m_asking) {
        m_asking = true;
        // The answer is dropped with the form: load() checks that it still lives.
        load();
    }
}

QCoro::Task<void> ReviewForm::load()
{
    if (m_phase != Phase::loading)
        co_return;
    QPointer<ReviewForm> self(this);
    // Stays false on failure, so a failed check and no earlier review both lead to editing.
    bool found = false;
    try {
        auto asking = m_client.myReview(m_identity);
        found = co_await std::move(asking);
    } catch (const ReviewClient::Failure &) {
        // Whatever went wrong, the person simply gets the empty fields.
    }
    // Nothing of the form may be touched before this test, since it may have been deleted during
    // the wait.
    if (!self)
        co_return;
    m_asking = false;
    if (found) {
        m_prompt->markSent();
        // Set before the phase changes, because refresh picks the thanks text by it.
        m_alreadyReviewed = true;
        setPhase(Phase::sent);
    } else {
        setPhase(Phase::editing);
    }
}

void ReviewForm::startSend()
{
    // Not tied to the form: a send still under way when it closes completes.
    send();
}

QCoro::Task<void> ReviewForm::send()
{
    if (!canSend())
        co_return;
    // Cleared before the phase changes, so that the refresh hides the last failure.
    m_failure.reset();
    setPhase(Phase::sending);
    // What is needed after the wait is copied to the coroutine, as the form may be gone by then.
    // The prompt is kept as a bare pointer and must outlive the request.
    const Review copy = m_review;
    const ReviewClient client = m_client;
    const QString identity = m_identity;
    ReviewPrompt *prompt = m_prompt;
    QPointer<ReviewForm> self(this);
    std::optional<QString> failed;
    try {
        auto submitting = client.submit(copy, identity, appVersion());
        co_await std::move(submitting);
    } catch (const ReviewClient::Failure &failure) {
        failed = failure.description;
    }
    // Recorded before the form is checked: a review that arrived counts even if the form was
    // closed meanwhile.
    if (!failed)
        prompt->markSent();
    if (!self)
        co_return;
    if (failed) {
        // Going back to editing shows the reason and keeps what was typed, so Send can be tried
        // again.
        m_failure = failed;
        setPhase(Phase::editing);
    } else {
        setPhase(Phase::sent);
    }
}
