/*
 * Keeps two facts in the settings: whether a review was sent, and the random id that stands for
 * this installation. syncWithServer ties them together by asking the server about an id and
 * calling markSent when a review is found. In rendering mode nothing is written and no id is
 * handed out.
 */
#include "Review/ReviewPrompt.h"

#include "Model/App/Settings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUuid>

namespace {

const QString sentKey = QStringLiteral("reviewSent");
const QString identityKey = QStringLiteral("reviewIdentity");

} // namespace

ReviewPrompt &ReviewPrompt::shared()
{
    static ReviewPrompt *prompt =
        new ReviewPrompt(Settings::shared(), QCoreApplication::instance());
    return *prompt;
}

ReviewPrompt::ReviewPrompt(Settings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

bool ReviewPrompt::wasSent() const
{
    return m_settings.boolean(sentKey);
}

void ReviewPrompt::markSent()
{
    // Rendering mode skips only the write: the revision still rises and the signal still goes out,
    // but wasSent() reads the stored value as before.
    if (!m_settings.rendering())
        m_settings.setValue(sentKey, true);
    ++m_revision;
    Q_EMIT revisionChanged();
}

std::optional<QString> ReviewPrompt::identity()
{
    if (m_settings.rendering())
        return std::nullopt;
    const QString stored = m_settings.text(identityKey);
    // Text that is missing or not a UUID parses to the null UUID, so it is replaced by a fresh id.
    if (!QUuid::fromString(stored).isNull())
        return stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_settings.setValue(identityKey, made);
    return made;
}

QCoro::Task<void> ReviewPrompt::syncWithServer(std::optional<QString> identity, ReviewClient client)
{
    if (m_askedServer)
        co_return;
    // Set before the wait, so a second call during the request returns at once.
    m_askedServer = true;
    if (wasSent() || !identity || identity->isEmpty())
        co_return;
    // The object may be destroyed while the coroutine waits, so it is reached only through this
    // pointer afterwards.
    QPointer<ReviewPrompt> self(this);
    try {
        auto asking = client.myReview(*identity);
        const bool found = co_await std::move(asking);
        if (found && self)
            self->markSent();
    } catch (const ReviewClient::Failure &) {
        // The form asks again when it opens; nothing to tell anyone here.
    }
}
