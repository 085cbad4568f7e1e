#pragma once

#include "Look/AttributedText.h"
#include "Structure/StructureNode.h"

#include <QAbstractItemModel>

#include <memory>

class JSONNode;
class StructureModel;

// The structure tree's item model over one reading of the file: each index's internal pointer
// is its StructureNode, made when the tree first asks for the row. It also words a row: its
// styled line, open or closed, and its tool tip.
class StructureItems final : public QAbstractItemModel {
    Q_OBJECT

public:
    StructureItems(StructureModel &model, std::shared_ptr<JSONNode> root,
                   QObject *parent = nullptr);
    ~StructureItems() override;

    StructureModel &model() const { return m_model; }
    // The whole document: the rows at the top are its members or items.
    StructureNode &top() const { return *m_top; }
    // The node of an index; the top for an invalid one.
    StructureNode *node(const QModelIndex &index) const;
    // The index of a node; invalid for the top.
    QModelIndex indexOf(const StructureNode *node) const;

    // A row's line: its name and, for an object or list, its size, whether it is the table on
    // show or a list of records, and while it is closed a preview of what it holds; for a
    // scalar its value. A group shows its range and how many items it holds.
    AttributedText text(const StructureNode &node, bool open) const;
    // A long string itself, else where the row is in the file; none for a group.
    QString tip(const StructureNode &node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    // The closed line as plain text, and the tool tip.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    // A group of a long list's items: "1,000 … 1,999  1,000 items"; end is past its last.
    static AttributedText groupText(qsizetype first, qsizetype end);

    StructureModel &m_model;
    std::unique_ptr<StructureNode> m_top;
};
