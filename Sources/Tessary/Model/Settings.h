#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class Defaults;

// The application's settings as the program reads them: the values given as launch arguments
// ("-key value" pairs) lie over the stored defaults in memory and are never written, so a
// scripted run changes nothing the person keeps. Writes go to the stored defaults alone.
class Settings final {
public:
    // The running program's settings over Defaults::standard().
    static Settings &shared();

    explicit Settings(Defaults &store);

    // Reads "-key value" pairs; a key without a value, or a word without a hyphen, is skipped.
    void setLaunchArguments(const QStringList &arguments);

    // The launch value when one was given (a text), else the stored one.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    // A stored value stays of its own type; a launch text reads as true for "YES", "true"
    // and "1" and as false for "NO", "false" and "0", since launch arguments are all text.
    bool boolean(const QString &key, bool fallback = false) const;
    QString text(const QString &key, const QString &fallback = {}) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Automation mode: "renderWindow" is present. Read once, at the first question.
    bool rendering() const;

    Defaults &store() const { return m_store; }

private:
    Defaults &m_store;
    QHash<QString, QString> m_launch;
    mutable int m_rendering = -1;
};
