#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class JSONNode;

// A JSON or JSON Lines file opened for browsing. A private copy of the file is mapped into
// memory and checked once; nodes then work out their children, ends and texts only when asked,
// so files of any size open without being parsed whole. A document and its nodes may be used
// from several threads at once.
class JSONDocument final {
public:
    // The mapped bytes, the starts of a JSON Lines run's values and the lock over every node's
    // caches: what the nodes share with their document, and keep alive while they live.
    struct Storage;

    // Opens the file at a path. Throws EngineError: "The file is empty.", the reader's sentence
    // for JSON that doesn't read, or the system's sentence when the file can't be read.
    explicit JSONDocument(const QString &path);
    ~JSONDocument();
    JSONDocument(const JSONDocument &) = delete;
    JSONDocument &operator=(const JSONDocument &) = delete;

    // A single value, or for JSON Lines a list of the values of the run.
    std::shared_ptr<JSONNode> root() const { return m_root; }
    // The path of the list the file's table is made of; empty for the whole file, absent when
    // there is none.
    const std::optional<QList<qsizetype>> &tablePath() const { return m_tablePath; }
    qsizetype size() const;

    // Paths from the root of values whose key or text holds the query, in file order, at most
    // limit of them; stop is asked now and then whether to give up. Never fails.
    QList<QList<qsizetype>> find(const QString &text, qsizetype limit,
                                 const std::function<bool()> &stop) const;

private:
    std::shared_ptr<Storage> m_storage;
    std::shared_ptr<JSONNode> m_root;
    std::optional<QList<qsizetype>> m_tablePath;
};
