/*
 * Offers a JSON text as a tree without parsing it up front: a node holds its document, a byte
 * position and a kind, and scans for its children or its end when first asked. Going down, child()
 * takes a position from children() and makes the node there, and a path repeats that step. Going
 * out, view() cuts the bytes from the start to ending(), and the whole-value readers work from
 * that cut. The caches of a document's nodes share the document's one lock, and a method lets go
 * of it before calling another that takes it.
 */
#include "JSON/JSONNode.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "JSON/JSONDocumentStorage.h"

#include <vector>

namespace {

// Judges by one byte without checking the rest, so "-5" is a number, and so is a stray "x".
JSONNode::Kind kindOf(char first)
{
    switch (first) {
    case '{': return JSONNode::Kind::object;
    case '[': return JSONNode::Kind::array;
    case '"': return JSONNode::Kind::string;
    case 't':
    case 'f': return JSONNode::Kind::boolean;
    case 'n': return JSONNode::Kind::null;
    default: return JSONNode::Kind::number;
    }
}

} // namespace

JSONNode::JSONNode(std::shared_ptr<JSONDocument::Storage> document, qsizetype start,
                   std::optional<QList<qsizetype>> list)
    : m_document(std::move(document))
    , m_start(start)
{
    if (list) {
        // The records have no enclosing bracket to scan, so the kind, the child positions and the
        // end are all set here.
        m_kind = Kind::array;
        m_starts = std::move(list);
        m_ending = m_document->size;
    } else {
        m_kind =
            start >= 0 && start < m_document->size ? kindOf(m_document->data[start]) : Kind::null;
    }
}

// Nodes made deep down a long chain are let go one by one, not by recursion.
JSONNode::~JSONNode()
{
    std::vector<std::shared_ptr<JSONNode>> pending;
    for (auto &child : m_made)
        pending.push_back(std::move(child));
    m_made.clear();
    while (!pending.empty()) {
        std::shared_ptr<JSONNode> node = std::move(pending.back());
        pending.pop_back();
        // A count of 1 means that only this local holds the node, so its children can be moved out
        // before it dies and its own destructor finds none. A node held elsewhere keeps its
        // children.
        if (node.use_count() == 1) {
            for (auto &child : node->m_made)
                pending.push_back(std::move(child));
            node->m_made.clear();
        }
    }
}

// The caller must hold the document's lock. A scalar gets an empty list.
QList<qsizetype> JSONNode::childrenLocked() const
{
    if (m_starts)
        return *m_starts;
    QList<qsizetype> starts;
    QList<JSONScan::Range> keys;
    const JSONScan scan = m_document->scan();
    try {
        if (m_kind == Kind::array) {
            scan.items(m_start,
                       [&starts](const JSONScan::Range &item) { starts.append(item.start); });
        } else if (m_kind == Kind::object) {
            scan.members(m_start, [&](const JSONScan::Member &member) {
                starts.append(member.value);
                keys.append(member.key);
            });
        }
    } catch (const EngineError &error) {
        // Listed after all, the node has no children.
        qCDebug(lcFormats) << "a node's children don't read:" << error.message;
        // Children gathered before the error go too, so a container damaged after its third item
        // shows none, not three.
        starts.clear();
        keys.clear();
    }
    // A failed scan is kept as well, so it isn't repeated. Entry i of both lists belongs to the
    // same member; an array leaves the keys empty.
    m_starts = starts;
    m_keys = keys;
    return starts;
}

QList<qsizetype> JSONNode::children() const
{
    const std::lock_guard guard(m_document->lock);
    return childrenLocked();
}

qsizetype JSONNode::ending() const
{
    {
        const std::lock_guard guard(m_document->lock);
        if (m_ending)
            return *m_ending;
    }
    // The scan runs without the lock, so two threads may both do it; the first result stored is
    // the one both return.
    qsizetype end = m_document->size;
    try {
        end = m_document->scan().end(m_start);
    } catch (const EngineError &error) {
        // A value cut off by damage runs to the end of the file.
        qCDebug(lcFormats) << "a node's end isn't found:" << error.message;
    }
    const std::lock_guard guard(m_document->lock);
    if (!m_ending)
        m_ending = end;
    return *m_ending;
}

QByteArrayView JSONNode::view() const
{
    // Keeps the cut inside the data and its length from going negative: with 10 bytes and a start
    // of 12, both bounds become 10 and the view is empty.
    const qsizetype from = std::clamp<qsizetype>(m_start, 0, m_document->size);
    const qsizetype to = std::clamp<qsizetype>(ending(), from, m_document->size);
    return m_document->data.sliced(from, to - from);
}

std::optional<qsizetype> JSONNode::count() const
{
    if (m_kind != Kind::object && m_kind != Kind::array)
        return std::nullopt;
    // A container that doesn't read counts 0, while a scalar has no count at all.
    return children().size();
}

JSONNode::Child JSONNode::child(qsizetype at) const
{
    const QList<qsizetype> starts = children();
    if (at < 0 || at >= starts.size())
        return {};
    Child child;
    const std::lock_guard guard(m_document->lock);
    if (at < m_keys.size())
        child.key = m_document->scan().text(m_keys.at(at));
    // The entry is created null on the first request and filled under the same lock, so two
    // threads can't make two nodes for one position.
    std::shared_ptr<JSONNode> &made = m_made[at];
    if (!made)
        made = std::make_shared<JSONNode>(m_document, starts.at(at));
    child.node = made;
    return child;
}

std::shared_ptr<JSONNode> JSONNode::value(const QList<qsizetype> &path) const
{
    // An empty path gives this node itself, which must already be owned by a shared_ptr. For {2,
    // 0} the loop goes to the third child, then to that child's first.
    std::shared_ptr<JSONNode> current = std::const_pointer_cast<JSONNode>(shared_from_this());
    for (const qsizetype at : path) {
        current = current->child(at).node;
        if (!current)
            return nullptr;
    }
    return current;
}

bool JSONNode::isRecords() const
{
    if (m_kind != Kind::array)
        return false;
    const QList<qsizetype> starts = children();
    if (starts.isEmpty())
        return false;
    const QByteArrayView data = m_document->data;
    // Looks only at each item's first byte, so an object damaged further in still passes.
    return std::all_of(starts.begin(), starts.end(), [&data](qsizetype at) {
        return at >= 0 && at < data.size() && data[at] == '{';
    });
}

JSONNode::Shallow JSONNode::shallow() const
{
    Shallow plain;
    plain.kind = m_kind;
    if (m_kind == Kind::boolean) {
        // In range without a check, as only a byte read at this position can have made the kind
        // boolean.
        plain.flag = m_document->data[m_start] == 't';
        return plain;
    }
    if (m_kind != Kind::string && m_kind != Kind::number)
        return plain;
    {
        const std::lock_guard guard(m_document->lock);
        if (m_plain)
            return *m_plain;
    }
    // Worked out before the lock is taken again, because ending() and view() lock for themselves.
    const qsizetype end = ending();
    if (m_kind == Kind::string)
        plain.text = m_document->scan().text({m_start, end});
    else
        plain.text = QString::fromUtf8(view());
    const std::lock_guard guard(m_document->lock);
    if (!m_plain)
        m_plain = plain;
    return *m_plain;
}

QByteArray JSONNode::bytes() const
{
    return view().toByteArray();
}

JSONValue JSONNode::value() const
{
    return JSONValue::parse(view(), m_document->data);
}

QString JSONNode::text(bool pretty) const
{
    const QByteArrayView bytes = view();
    try {
        return JSONValue::parse(bytes).text(pretty);
    } catch (const EngineError &error) {
        qCDebug(lcFormats) << "a node shows as its bytes:" << error.message;
        return QString::fromUtf8(bytes);
    }
}
