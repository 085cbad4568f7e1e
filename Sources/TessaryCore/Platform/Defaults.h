#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <optional>

// The application's user defaults: value types (Boolean, integer, double, text, date, data, and
// lists and maps of them) under keys of any text, file paths included. Kept in one JSON file.
class Defaults final {
public:
    // The store of the running user: $XDG_CONFIG_HOME/Tessary/Tessary.json.
    static Defaults &standard();

    explicit Defaults(QString path);

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Every key stored, in no order.
    QStringList keys() const;

    // Typed reads: the fallback when the key is absent or holds another type.
    bool boolean(const QString &key, bool fallback = false) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    double number(const QString &key, double fallback = 0) const;
    QString text(const QString &key, const QString &fallback = {}) const;
    // A data value (bytes, a QByteArray); absent for a missing key or a value of another kind.
    std::optional<QByteArray> data(const QString &key) const;

    QString path() const { return m_path; }
    // How many times the file was written: each write is the whole store.
    int saves() const
    {
        std::lock_guard guard(m_lock);
        return m_saves;
    }

private:
    void load();
    void save() const;

    QString m_path;
    mutable std::mutex m_lock;
    QHash<QString, QVariant> m_values;
    mutable int m_saves = 0;
};
