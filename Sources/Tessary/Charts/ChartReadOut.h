#pragma once

#include "Charts/ChartPlot.h"

#include <QGraphicsItem>

// The read-out box over a pointed group: its label and exact figure with its share of the
// whole, or, for a split plot, the group's figure and one line per part with the series'
// swatch. A window-coloured rounded box with a hairline and a soft shadow.
class ChartReadOut final : public QGraphicsItem {
public:
    struct Line {
        QColor swatch;
        QString name;
        QString figure;
    };
    // share: none when the figure has no share to give.
    ChartReadOut(const QString &label, const QString &figure, const std::optional<QString> &share,
                 const ChartInk &ink);
    ChartReadOut(const QString &label, const QString &figure, const QList<Line> &lines,
                 const ChartInk &ink);

    // The box, without its shadow.
    QSizeF size() const { return m_size; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Every text of the box, in reading order.
    QStringList texts() const;

private:
    void measure();
    // The rounded box, its hairline and its shadow.
    void paintBox(QPainter *painter) const;
    // The label over the figure and its share.
    void paintTexts(QPainter *painter) const;
    // The label and figure on one line, then a line per part.
    void paintSplitTexts(QPainter *painter) const;

    QString m_label;
    QString m_figure;
    std::optional<QString> m_share;
    QList<Line> m_lines;
    bool m_split = false;
    ChartInk m_ink;
    QSizeF m_size;
};
