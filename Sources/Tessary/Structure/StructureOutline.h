#pragma once

#include "Model/Structure/StructureModel.h"

#include <QPointer>
#include <QTreeView>

#include <memory>

class AppModel;
class JSONNode;
class QMenu;
class Sheet;
class StructureItems;
class StructureNode;

// The tree of one reading of a JSON table's file. At first it opens down to the list the table
// shows; it reveals the search's match each time the model asks, mirrors its selection into
// the model, opens or closes everything on request, and copies values, keys and places, opens
// links and opens lists of records as tables of their own.
class StructureOutline final : public QTreeView {
    Q_OBJECT

public:
    using Path = StructureModel::Path;

    StructureOutline(AppModel &app, StructureModel &model, Sheet *sheet,
                     std::shared_ptr<JSONNode> root, QWidget *parent = nullptr);
    ~StructureOutline() override;

    StructureItems &items() const { return *m_items; }
    // The rows opening everything opens at most.
    static constexpr qsizetype budget = 20000;

    // Opens every row on the way to a place, the place's own included; its node, or null.
    StructureNode *open(const Path &path);
    // Opens the way to a place and makes its row the only one selected, in view.
    void select(const Path &path);
    // The context menu of an item row; none for a group or no row.
    std::unique_ptr<QMenu> menu(const QModelIndex &row);
    // The item row the actions are about: the selected one (a menu selects its row first);
    // null for a group.
    StructureNode *clicked() const;
    // Edit › Copy: a row is selected.
    Q_INVOKABLE bool canCopy() const;

public Q_SLOTS:
    // Edit › Copy: the selected row's value.
    void copy();
    void copyValue();
    void copyKey();
    void copyPath();
    void openLink();
    // Opens the row and everything under it, without a budget.
    void expandInside();
    // Closes the row and everything under it.
    void collapseInside();
    void openAsTable();
    void activate(const QModelIndex &row);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void openFirst();
    void showMatch();
    void openOrCloseAll();
    // Opens a row and its rows below, depth first, each ahead of its own, until the budget
    // of rows is spent; the row that spends it still opens.
    void openAll(StructureNode *from, qsizetype *left);
    void setClipboard(const QString &text);

    AppModel &m_app;
    StructureModel &m_model;
    QPointer<Sheet> m_sheet;
    StructureItems *m_items = nullptr;
    // The model's request counters as last acted on.
    int m_shown = 0;
    int m_opened = 0;
    bool m_made = false;
};
