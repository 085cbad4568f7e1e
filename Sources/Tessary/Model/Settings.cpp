/*
 * Answers settings from two layers: words given at launch, held in memory, come first, and the
 * platform's store second. Writing and removing reach the store alone, so a launch value lasts as
 * long as this object and is never saved.
 */
#include "Model/Settings.h"

#include "Platform/Defaults.h"

Settings &Settings::shared()
{
    static Settings settings(Defaults::standard());
    return settings;
}

Settings::Settings(Defaults &store)
    : m_store(store)
{
}

void Settings::setLaunchArguments(const QStringList &arguments)
{
    for (qsizetype at = 0; at + 1 < arguments.size(); ++at) {
        const QString &word = arguments.at(at);
        if (word.size() < 2 || !word.startsWith(u'-') || word.startsWith(QLatin1StringView("--")))
            continue;
        const QString &next = arguments.at(at + 1);
        // A next word that looks like a key isn't a value, so in "-a -b 1" only b is set. A minus
        // before a digit is a number: "-offset -5" sets offset to "-5".
        if (next.startsWith(u'-') && next.size() > 1 && !next.at(1).isDigit())
            continue;
        m_launch.insert(word.mid(1), next);
        ++at;
    }
}

QVariant Settings::value(const QString &key) const
{
    const auto given = m_launch.constFind(key);
    if (given != m_launch.constEnd())
        return *given;
    return m_store.value(key);
}

bool Settings::contains(const QString &key) const
{
    return m_launch.contains(key) || m_store.contains(key);
}

bool Settings::boolean(const QString &key, bool fallback) const
{
    const auto given = m_launch.constFind(key);
    if (given == m_launch.constEnd())
        return m_store.boolean(key, fallback);
    // A launch word that is neither yes nor no gives the fallback, without asking the store.
    const QString &word = *given;
    if (word == QLatin1StringView("YES") || word == QLatin1StringView("true") ||
        word == QLatin1StringView("1"))
        return true;
    if (word == QLatin1StringView("NO") || word == QLatin1StringView("false") ||
        word == QLatin1StringView("0"))
        return false;
    return fallback;
}

QString Settings::text(const QString &key, const QString &fallback) const
{
    const auto given = m_launch.constFind(key);
    if (given != m_launch.constEnd())
        return *given;
    return m_store.text(key, fallback);
}

// A launch value for the same key still hides what is written here.
void Settings::setValue(const QString &key, const QVariant &value)
{
    m_store.setValue(key, value);
}

void Settings::remove(const QString &key)
{
    m_store.remove(key);
}

bool Settings::rendering() const
{
    // A negative value means not asked yet. The first answer is kept for good, so launch arguments
    // must be set before anyone asks.
    if (m_rendering < 0)
        m_rendering = contains(QStringLiteral("renderWindow")) ? 1 : 0;
    return m_rendering == 1;
}
