#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class Settings;

// The history of the statements run (newest first, at most 200, one entry per text) and the
// statements saved under a name (a newly named one first). Both are stored whole after every
// change as JSON data under "queryHistory" and "savedQueries", outside automation mode, where
// neither is read either. Lives on the GUI thread.
class QueryLibrary final : public QObject {
    Q_OBJECT

public:
    struct Run {
        QUuid id;
        QString sql;
        QDateTime date;
        std::optional<qint64> rows;
        double seconds = 0;
        bool failed = false;
        friend bool operator==(const Run &, const Run &) = default;
    };

    struct Saved {
        QUuid id;
        QString name;
        QString sql;
        friend bool operator==(const Saved &, const Saved &) = default;
    };

    // The running program's library, over the shared settings, loaded when first used.
    static QueryLibrary &shared();
    // A library over settings of its own (the tests'), loaded at once.
    explicit QueryLibrary(Settings &settings, QObject *parent = nullptr);

    QList<Run> history() const { return m_history; }
    void setHistory(const QList<Run> &value);
    QList<Saved> saved() const { return m_saved; }
    void setSaved(const QList<Saved> &value);

    // Records a run at the head, in place of any entry of the same text; a blank text, or one
    // that creates a secret, is not recorded.
    void ran(const QString &sql, std::optional<qint64> rows, double seconds, bool failed);
    // Saves the statement under the name, or replaces the statement of the entry with that
    // name in any case, which keeps its id, name and place. A blank statement or name (spaces
    // and tabs) changes nothing.
    void save(const QString &sql, const QString &name);
    void remove(const Saved &entry);
    void forget(const Run &entry);
    // A name to propose for saving: the first table whose name the text holds (ignoring case),
    // else "Query"; with " 2", " 3" … added while a saved query has it (ignoring case).
    QString freshName(const QString &sql, const QStringList &tables) const;
    // Fills both lists with the sample entries automation mode shows; stores nothing.
    void sample();

    // The stored forms: compact JSON arrays, members in a fixed order, upper-case ids, "\/"
    // for a slash, numbers in their shortest form and dates in seconds since 2001. Encoding
    // fails (none) only on a duration or date that is no finite number.
    static std::optional<QByteArray> encoded(const QList<Run> &history);
    static std::optional<QByteArray> encoded(const QList<Saved> &saved);
    // None when the bytes aren't such an array: a missing member, one of another JSON type or an
    // id that isn't a UUID in any one entry spoils the whole list.
    static std::optional<QList<Run>> decodedHistory(const QByteArray &bytes);
    static std::optional<QList<Saved>> decodedSaved(const QByteArray &bytes);

Q_SIGNALS:
    void historyChanged();
    void savedChanged();

private:
    // The shelf empties the history itself and then has it stored.
    friend class QueryShelf;
    // Stores both lists, history first; a list that can't be encoded removes its key.
    void keep();

    Settings &m_settings;
    QList<Run> m_history;
    QList<Saved> m_saved;
};
