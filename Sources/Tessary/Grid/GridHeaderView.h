#pragma once

#include "Grid/GridView.h"

#include <QHeaderView>
#include <QPointer>

#include <optional>

struct ColumnInfo;

// The column heading of a grid table: each title with its type glyph, the sort arrows, and in
// a theme of its own the theme's ground and separators.
class GridHeaderView final : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeaderView(QWidget *parent = nullptr);

    QPointer<GridView::Coordinator> grid;
    bool isPinned = false;

    // A sort arrow: a chevron up or down, with its place in the sort order when given.
    static QPixmap arrow(bool ascending, std::optional<int> place);
    // What assistive technology reads for an arrow.
    static QString arrowDescription(bool ascending);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintGround(QPainter *painter, const QRect &rect, int logicalIndex) const;
    // rightTitle: where a title set to the right begins.
    void paintArrow(QPainter *painter, const QRect &rect, int logicalIndex,
                    std::optional<qreal> rightTitle) const;
};
