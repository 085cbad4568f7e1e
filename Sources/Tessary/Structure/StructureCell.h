#pragma once

#include <QStyledItemDelegate>

class StructureOutline;

// Draws one row of the structure tree: the icon of the value's kind in its tint, then the
// row's styled line on one line, its tail cut. On a selected row of the focused tree both
// take the theme's selection ink.
class StructureCell final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit StructureCell(StructureOutline *outline);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int height = 24;

private:
    StructureOutline *m_outline;
};
