#pragma once

#include "Model/Sheet/FileWatch.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class JSONDocument;
class JSONNode;

// The structure of one JSON or JSON Lines file, shared by the views of a table's structure. It
// reads the file away from the GUI thread, reads it again when another program changes it,
// searches keys and values as the person types, and holds what the views share: the selected
// value, the match on show and the requests to reveal it or to open or close everything. Lives
// on the GUI thread; every published member has its …Changed signal.
class StructureModel final : public QObject {
    Q_OBJECT

public:
    // Child positions from the root: a member's place in its object, an item's in its list.
    using Path = QList<qsizetype>;

    struct State {
        enum class Kind { reading, ready, failed };
        Kind kind = Kind::reading;
        std::shared_ptr<JSONNode> root; // ready: the document's root
        QString failure;                // failed: the sentence to show
    };

    // The work that runs away from the GUI thread, and how long the find text must rest before
    // it is searched. Tests give slower or counted jobs and a shorter pause.
    struct Jobs {
        std::function<std::shared_ptr<JSONDocument>(const QString &path)> read;
        std::function<QList<Path>(const JSONDocument &document, const QString &query,
                                  qsizetype limit, const std::function<bool()> &stop)>
            find;
        std::chrono::milliseconds pause{200};

        static Jobs standard();
    };

    // The most matches kept: one more than the screen counts, to say there are more.
    static constexpr qsizetype limit = 1001;

    explicit StructureModel(QString url, QObject *parent = nullptr);
    StructureModel(QString url, Jobs jobs, QObject *parent = nullptr);
    ~StructureModel() override;

    const QString &url() const { return m_url; }
    const State &state() const { return m_state; }
    // Successful reads so far; a viewer is made again for each.
    int generation() const { return m_generation; }
    // The list the sheet's table is made of, from the last successful read.
    const std::optional<Path> &tablePath() const { return m_tablePath; }
    const std::shared_ptr<JSONDocument> &document() const { return m_document; }

    const QString &find() const { return m_find; }
    // A different text searches again once it has rested for the pause.
    void setFind(const QString &text);
    const QList<Path> &matches() const { return m_matches; }
    bool searching() const { return m_searching; }
    int current() const { return m_current; }
    // Each increase asks the viewers to select and reveal target().
    int shows() const { return m_shows; }
    // The match on show, if any.
    std::optional<Path> target() const;
    // Moves through the matches by one, either way, wrapping, and asks for a reveal.
    void step(int by);

    const std::optional<Path> &selected() const { return m_selected; }
    void setSelected(const std::optional<Path> &path);
    // Each increase asks the tree to open (opensAll) or close every object and list.
    int opens() const { return m_opens; }
    void setOpens(int value);
    bool opensAll() const { return m_opensAll; }
    void setOpensAll(bool value) { m_opensAll = value; }

    // How the views name a place in the file: items[1].name, ["a-b"], [2]; "the whole file"
    // for the root; empty while there is no document on show.
    QString name(const Path &path) const;
    // What the find text searches for: spaces and tabs trimmed at both ends (line breaks stay),
    // in small letters.
    static QString query(const QString &find);

Q_SIGNALS:
    void stateChanged();
    void generationChanged();
    void findChanged();
    void matchesChanged();
    void searchingChanged();
    void currentChanged();
    void showsChanged();
    void selectedChanged();
    void opensChanged();

private:
    QCoro::Task<void> read();
    void changed();
    void gone();
    void rewatch();
    void search();
    QCoro::Task<void> scan(qint64 ticket, std::shared_ptr<JSONDocument> document, QString query);
    void setState(State state);
    void setMatches(const QList<Path> &value);
    void setSearching(bool value);
    void setCurrent(int value);
    void setShows(int value);

    const QString m_url;
    const Jobs m_jobs;
    State m_state;
    int m_generation = 0;
    std::optional<Path> m_tablePath;
    std::shared_ptr<JSONDocument> m_document;
    QString m_find;
    QList<Path> m_matches;
    bool m_searching = false;
    int m_current = 0;
    int m_shows = 0;
    // The newest search (GUI thread), and the same ticket for the scan under way to poll.
    qint64 m_asked = 0;
    std::shared_ptr<std::atomic<qint64>> m_latest = std::make_shared<std::atomic<qint64>>(0);
    // The find text's rest before a search; restarted by each change.
    QTimer m_pause;
    // The newest read: only its result is applied, so a slow older read never wins.
    qint64 m_reads = 0;
    // The file's date when the newest read began: a report with the same date reads nothing.
    std::optional<FileDate> m_date;
    // A child, so that it goes with the model.
    QPointer<FileWatch> m_watch;
    std::optional<Path> m_selected;
    int m_opens = 0;
    bool m_opensAll = true;
};
