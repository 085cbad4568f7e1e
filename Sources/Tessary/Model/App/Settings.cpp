/*
 * Answers for a setting from one of two sources, chosen by its key: the launch words in m_launch
 * for keys that launchOnly() accepts, the Defaults store for the others. The readers share that
 * split and differ in how they convert a launch text. Writes go to the store and are then
 * announced.
 */
#include "Model/App/Settings.h"

#include "Model/App/LaunchArguments.h"
#include "Platform/Defaults.h"

#include <QCoreApplication>

Settings &Settings::shared()
{
    static Settings settings(Defaults::standard());
    // The process's own launch arguments, as the program was started.
    static const bool given = [] {
        // Tried once, at the first call of shared(), so the application object has to exist by
        // then for the launch keys to count. mid(1) drops the program's own name.
        if (QCoreApplication::instance())
            settings.setLaunchArguments(QCoreApplication::arguments().mid(1));
        return true;
    }();
    Q_UNUSED(given);
    return settings;
}

Settings::Settings(Defaults &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

void Settings::setLaunchArguments(const QStringList &arguments)
{
    m_launch = LaunchArguments::read(arguments).settings;
}

QVariant Settings::value(const QString &key) const
{
    if (!LaunchArguments::launchOnly(key))
        return m_store.value(key);
    const auto given = m_launch.constFind(key);
    // A key that wasn't given yields an invalid QVariant, which differs from one holding an empty
    // text.
    return given == m_launch.constEnd() ? QVariant() : QVariant(*given);
}

bool Settings::contains(const QString &key) const
{
    return LaunchArguments::launchOnly(key) ? m_launch.contains(key) : m_store.contains(key);
}

bool Settings::boolean(const QString &key, bool fallback) const
{
    if (!LaunchArguments::launchOnly(key))
        return m_store.boolean(key, fallback);
    const auto given = m_launch.constFind(key);
    return given == m_launch.constEnd() ? fallback : LaunchArguments::boolean(*given);
}

double Settings::number(const QString &key, double fallback) const
{
    if (!LaunchArguments::launchOnly(key))
        return m_store.number(key, fallback);
    const auto given = m_launch.constFind(key);
    return given == m_launch.constEnd() ? fallback : LaunchArguments::number(*given);
}

QString Settings::text(const QString &key, const QString &fallback) const
{
    if (!LaunchArguments::launchOnly(key))
        return m_store.text(key, fallback);
    return m_launch.value(key, fallback);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    m_store.setValue(key, value);
    // Emitted after the write, so a slot that reads the key back doesn't run ahead of it.
    Q_EMIT valueChanged(key);
}

void Settings::remove(const QString &key)
{
    m_store.remove(key);
    Q_EMIT valueChanged(key);
}

bool Settings::rendering() const
{
    // -1 means not asked yet; setLaunchArguments() has to come before the first call to affect the
    // answer.
    if (m_rendering < 0)
        m_rendering = contains(QStringLiteral("renderWindow")) ? 1 : 0;
    return m_rendering == 1;
}
