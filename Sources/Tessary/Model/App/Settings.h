#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class Defaults;

// The application's settings as the program reads them. The automation keys ("render…" and
// "logGrid") come from the launch arguments alone and are never written, so a scripted run
// changes nothing the person keeps and a stored one never makes a later launch scripted; every
// other key is the person's, read from and written to the stored defaults alone. Lives on the
// GUI thread; every write and removal through it is announced by the key.
class Settings final : public QObject {
    Q_OBJECT

public:
    // The running program's settings over Defaults::standard(), with the launch arguments of
    // the process (read when first used).
    static Settings &shared();

    explicit Settings(Defaults &store, QObject *parent = nullptr);

    // Takes the automation keys of a launch (LaunchArguments), in place of any taken before.
    void setLaunchArguments(const QStringList &arguments);

    // An automation key's launch value (a text) or nothing; any other key's stored value.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    // A stored value stays of its own type; a launch text, since launch arguments are all
    // text, reads as LaunchArguments::boolean and LaunchArguments::number read it. The
    // fallback answers for a key that isn't there.
    bool boolean(const QString &key, bool fallback = false) const;
    double number(const QString &key, double fallback = 0) const;
    QString text(const QString &key, const QString &fallback = {}) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Automation mode: "renderWindow" was given at launch. Read once, at the first question.
    bool rendering() const;

    Defaults &store() const { return m_store; }

Q_SIGNALS:
    // The key was written or removed here, also when its value stayed the same, so a view bound
    // to it follows a change made anywhere else.
    void valueChanged(const QString &key);

private:
    Defaults &m_store;
    QHash<QString, QString> m_launch;
    mutable int m_rendering = -1;
};
