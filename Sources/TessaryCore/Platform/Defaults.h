#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// The application's user defaults: value types (Boolean, integer, double, text, date, data, and
// lists and maps of them) under keys of any text, file paths included. Kept in one JSON file.
//
// A change is in the store at once and goes to the file on a writer thread of the store's own:
// the atomic write (synced to the disk before it takes the file's place) takes milliseconds the
// GUI thread should not wait for. Changes made while a write runs go together in the next one.
// flush() and the destructor wait for the file to hold every change; a store opened on the same
// file in this process first waits for the writes of the others.
class Defaults final {
public:
    // The store of the running user: $XDG_CONFIG_HOME/Tessary/Tessary.json.
    static Defaults &standard();

    explicit Defaults(QString path);
    ~Defaults();
    Defaults(const Defaults &) = delete;
    Defaults &operator=(const Defaults &) = delete;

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

    // Waits until the file holds every change made so far.
    void flush();

    QString path() const { return m_path; }
    // How many times a change asked for the file to be written: each write is the whole store.
    int saves() const
    {
        std::lock_guard guard(m_lock);
        return m_saves;
    }

private:
    void load();
    // Hands the store to the writer; the lock is held.
    void changed();
    void write();

    QString m_path;
    mutable std::mutex m_lock;
    QHash<QString, QVariant> m_values;
    int m_saves = 0;
    // The last change the file holds, and whether the writer should end once it holds all.
    int m_written = 0;
    bool m_ending = false;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::thread m_writer;
};
