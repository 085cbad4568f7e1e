#pragma once

#include "JSON/JSONDocument.h"
#include "JSON/JSONScan.h"
#include "JSON/JSONValue.h"

#include <QByteArray>
#include <QHash>

// One value of a JSON document. It knows its position and kind; its children, end and text are
// worked out the first time they are asked for and kept. Every member takes the document's lock
// itself, and the same child position always gives the same node.
class JSONNode final : public std::enable_shared_from_this<JSONNode> {
public:
    enum class Kind { object, array, string, number, boolean, null };

    // What a node shows without its children: the decoded text of a string, the text of a
    // number as written, the value of a boolean, or just the kind.
    struct Shallow {
        Kind kind = Kind::null;
        QString text;
        bool flag = false;

        friend bool operator==(const Shallow &, const Shallow &) = default;
    };

    // The member's key (absent in a list) and the child node (null out of range).
    struct Child {
        std::optional<QString> key;
        std::shared_ptr<JSONNode> node;
    };

    // A node at a position; list is given only for the root of a JSON Lines document.
    JSONNode(std::shared_ptr<JSONDocument::Storage> document, qsizetype start,
             std::optional<QList<qsizetype>> list = std::nullopt);
    ~JSONNode();
    JSONNode(const JSONNode &) = delete;
    JSONNode &operator=(const JSONNode &) = delete;

    Kind kind() const { return m_kind; }
    qsizetype start() const { return m_start; }
    // The number of members or items; absent for a scalar.
    std::optional<qsizetype> count() const;
    Child child(qsizetype at) const;
    // The node a path of child positions leads to, or null.
    std::shared_ptr<JSONNode> value(const QList<qsizetype> &path) const;
    // A list with at least one item, every item an object.
    bool isRecords() const;
    Shallow shallow() const;
    // The node's own bytes, copied out of the document.
    QByteArray bytes() const;
    // The node read whole. Throws the reader's EngineError.
    JSONValue value() const;
    // The node written again, compact or with two spaces per level; its raw text when it
    // doesn't read.
    QString text(bool pretty) const;

private:
    friend class JSONDocument; // fills in the root's children when opening has seen them

    QList<qsizetype> children() const;
    QList<qsizetype> childrenLocked() const;
    qsizetype ending() const;
    QByteArrayView view() const;

    std::shared_ptr<JSONDocument::Storage> m_document;
    qsizetype m_start;
    Kind m_kind;
    // Filled at most once each, under the document's lock.
    mutable std::optional<QList<qsizetype>> m_starts;
    mutable QList<JSONScan::Range> m_keys;
    mutable QHash<qsizetype, std::shared_ptr<JSONNode>> m_made;
    mutable std::optional<Shallow> m_plain;
    mutable std::optional<qsizetype> m_ending;
};
