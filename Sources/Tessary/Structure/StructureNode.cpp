/*
 * Builds the rows of the structure tree lazily over a JSON value. A node asks its value for
 * children as positions are requested and keeps what it made, so pointers to rows hold as long as
 * their parent does. A long list puts group nodes between itself and its items; a group shares the
 * list's value and path and differs only in its range. Code that has a position in the whole list
 * goes through line, which hides whether groups exist.
 */
#include "Structure/StructureNode.h"

#include "JSON/JSONNode.h"

#include <algorithm>

namespace {

constexpr qsizetype grouped = 1000; // a list of more items shows groups
constexpr qsizetype groupsAtMost = 10;

} // namespace

StructureNode::StructureNode(std::shared_ptr<JSONNode> root)
    : m_value(std::move(root))
{
}

StructureNode::StructureNode(std::optional<QString> key, qsizetype index,
                             std::shared_ptr<JSONNode> value, QList<qsizetype> path,
                             std::optional<Range> group, StructureNode *parent, int row)
    : m_key(std::move(key))
    , m_index(index)
    , m_value(std::move(value))
    , m_path(std::move(path))
    , m_group(group)
    , m_parent(parent)
    , m_row(row)
{
}

StructureNode::~StructureNode() = default;

// The size grows in whole thousands so that ten groups are enough: 25,000 items round up to 3
// thousands, giving groups of 3,000 and 9 of them. A group itself is never split again.
std::optional<qsizetype> StructureNode::groupSize() const
{
    if (m_group || m_value->kind() != JSONNode::Kind::array)
        return std::nullopt;
    const qsizetype items = m_value->count().value_or(0);
    if (items <= grouped)
        return std::nullopt;
    const qsizetype thousands = (items + groupsAtMost * grouped - 1) / (groupsAtMost * grouped);
    return std::max(grouped, thousands * grouped);
}

qsizetype StructureNode::count() const
{
    if (m_group)
        return m_group->second - m_group->first;
    if (const std::optional<qsizetype> size = groupSize()) {
        const qsizetype items = m_value->count().value_or(0);
        return (items + *size - 1) / *size;
    }
    return m_value->count().value_or(0);
}

// The position counts rows, not items: groups under a grouped list, items counted from the group's
// start under a group. Negative positions and those past the end give null.
StructureNode *StructureNode::child(qsizetype position)
{
    if (position < 0)
        return nullptr;
    if (const std::optional<qsizetype> size = groupSize()) {
        if (const auto made = m_groups.constFind(position); made != m_groups.cend())
            return made->get();
        const qsizetype items = m_value->count().value_or(0);
        const qsizetype lo = position * *size;
        if (lo >= items)
            return nullptr;
        const qsizetype hi = std::min((position + 1) * *size, items);
        auto node = std::make_shared<StructureNode>(std::nullopt, position, m_value, m_path,
                                                    Range{lo, hi}, this, int(position));
        m_groups.insert(position, node);
        return node.get();
    }
    qsizetype absolute = position;
    if (m_group) {
        if (position >= m_group->second - m_group->first)
            return nullptr;
        // A group turns its row into a place in the whole list, so row 5 of the group 3,000 to
        // 6,000 is item 3,005. The index and the path use that number, while the row stays 5.
        absolute = m_group->first + position;
    }
    if (const auto made = m_made.constFind(absolute); made != m_made.cend())
        return made->get();
    const JSONNode::Child child = m_value->child(absolute);
    if (!child.node)
        return nullptr;
    QList<qsizetype> path = m_path;
    path.append(absolute);
    auto node = std::make_shared<StructureNode>(child.key, absolute, child.node, std::move(path),
                                                std::nullopt, this, int(position));
    m_made.insert(absolute, node);
    return node.get();
}

// With groups of 3,000, position 7,500 is item 1,500 of group 2. A negative position ends in a
// null child and so in no line.
std::optional<StructureNode::Line> StructureNode::line(qsizetype position)
{
    if (const std::optional<qsizetype> size = groupSize()) {
        StructureNode *group = child(position / *size);
        StructureNode *item = group ? group->child(position % *size) : nullptr;
        if (!item)
            return std::nullopt;
        return Line{group, item};
    }
    StructureNode *item = child(position);
    if (!item)
        return std::nullopt;
    return Line{nullptr, item};
}

// The order is that of the hashes, so callers can't rely on it.
QList<StructureNode *> StructureNode::made() const
{
    QList<StructureNode *> all;
    for (const auto &node : m_groups)
        all.append(node.get());
    for (const auto &node : m_made)
        all.append(node.get());
    return all;
}
