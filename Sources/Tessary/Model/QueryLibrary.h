#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Settings;

// The history of the queries run: newest first, at most 200, one entry per text. Stored in
// the settings outside automation mode.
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

Q_SIGNALS:
    void historyChanged();

private:
    void store() const;

    Settings &m_settings;
    QList<Run> m_history;
};
