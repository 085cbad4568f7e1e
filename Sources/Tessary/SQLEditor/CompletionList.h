#pragma once

#include "Engine/SQLComplete.h"

#include <QWidget>

#include <functional>

// The completion popup: a child of the editor's window laid over its content, never a window
// of its own, so it never takes the keyboard from the editor. Rows of 24 points under a margin
// of 5; a click picks the row under the mouse.
class CompletionList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 340;
    static constexpr int rowHeight = 24;
    static constexpr int margin = 5;
    // The popup's height for a number of items: its rows and the margins above and below.
    static int fittingHeight(qsizetype count) { return rowHeight * int(count) + 2 * margin; }

    explicit CompletionList(QWidget *parent = nullptr);

    const QList<SQLComplete::Item> &items() const { return m_items; }
    // New items, the first one selected.
    void setItems(const QList<SQLComplete::Item> &items);
    int selected() const { return m_selected; }
    void setSelected(int index);
    void setPick(std::function<void(int)> pick) { m_pick = std::move(pick); }

    // The row under a point of the popup, which may lie outside the items.
    static int row(const QPointF &point);
    // The rectangle of row i.
    QRectF rowRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QList<SQLComplete::Item> m_items;
    int m_selected = 0;
    std::function<void(int)> m_pick;
};
