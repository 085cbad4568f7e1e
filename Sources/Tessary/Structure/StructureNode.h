#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class JSONNode;

// One row of the structure tree: an object's member, a list's item, or a group of a long
// list's items. Each row is made once, the first time the tree asks for it, and kept by its
// parent, so the same place always gives the same node. A list of more than 1000 items shows
// its items in at most 10 groups.
class StructureNode final {
public:
    // The items lo..<hi of a group.
    using Range = std::pair<qsizetype, qsizetype>;

    // Where a position of a list's items is: its group, when the list is grouped, and the item.
    struct Line {
        StructureNode *group = nullptr;
        StructureNode *item = nullptr;
    };

    // The node of the whole document.
    explicit StructureNode(std::shared_ptr<JSONNode> root);
    StructureNode(std::optional<QString> key, qsizetype index, std::shared_ptr<JSONNode> value,
                  QList<qsizetype> path, std::optional<Range> group, StructureNode *parent,
                  int row);
    ~StructureNode();
    StructureNode(const StructureNode &) = delete;
    StructureNode &operator=(const StructureNode &) = delete;

    // The member's name; none for items, groups and the whole document.
    const std::optional<QString> &key() const { return m_key; }
    // The place among the JSON parent's children over the whole list; a group's number.
    qsizetype index() const { return m_index; }
    // The value shown; a group holds its list.
    const std::shared_ptr<JSONNode> &value() const { return m_value; }
    // Child positions from the root; a group has its list's.
    const QList<qsizetype> &path() const { return m_path; }
    const std::optional<Range> &group() const { return m_group; }
    // The row above this one in the tree, and this one's place under it.
    StructureNode *parent() const { return m_parent; }
    int row() const { return m_row; }

    // The items a group of this list holds; none when the list is not grouped.
    std::optional<qsizetype> groupSize() const;
    // The rows directly under this one.
    qsizetype count() const;
    // The row at a position under this one; null past the end.
    StructureNode *child(qsizetype position);
    // The group and the node of an item position of this list; none when either is missing.
    std::optional<Line> line(qsizetype position);
    // Every row made under this one so far.
    QList<StructureNode *> made() const;

private:
    std::optional<QString> m_key;
    qsizetype m_index = 0;
    std::shared_ptr<JSONNode> m_value;
    QList<qsizetype> m_path;
    std::optional<Range> m_group;
    StructureNode *m_parent = nullptr;
    int m_row = 0;
    QHash<qsizetype, std::shared_ptr<StructureNode>> m_made;
    QHash<qsizetype, std::shared_ptr<StructureNode>> m_groups;
};
