#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Settings;

// The history of the queries run: newest first, at most 200, one entry per text; and the
// queries saved under a name. Both stored in the settings outside automation mode.
class QueryLibrary final : public QObject {
    Q_OBJECT

public:
    struct Run {
        QString sql;
        std::optional<qint64> rows;
        double seconds = 0;
        bool failed = false;
        friend bool operator==(const Run &, const Run &) = default;
    };

    static QueryLibrary &shared();
    explicit QueryLibrary(Settings &settings, QObject *parent = nullptr);

    // Records a run at the head; an empty text is ignored. Never fails.
    void ran(const QString &sql, std::optional<qint64> rows, double seconds, bool failed);
    QList<Run> history() const { return m_history; }

    struct Saved {
        QString name;
        QString sql;
        friend bool operator==(const Saved &, const Saved &) = default;
    };
    QList<Saved> saved() const { return m_saved; }
    // Stores the trimmed text under the trimmed name, in place of one of that name (ignoring
    // case). Returns false, storing nothing, when either is blank.
    bool save(const QString &sql, const QString &name);
    // A name to propose for saving: the first table the text names (ignoring case), else
    // "Query"; with " 2", " 3" … added while a saved query has it (ignoring case).
    QString freshName(const QString &sql, const QStringList &tables) const;

Q_SIGNALS:
    void historyChanged();
    void savedChanged();

private:
    void store() const;

    Settings &m_settings;
    QList<Run> m_history;
    QList<Saved> m_saved;
};
