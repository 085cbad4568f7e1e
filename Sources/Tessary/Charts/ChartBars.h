#pragma once

#include "Charts/ChartPlot.h"

#include <QChartView>

#include <functional>

class QAbstractSeries;
class QBarSet;
class QChart;
class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QScatterSeries;
class ChartReadOut;

// The bars plot: columns, horizontal bars, a line or a filled line of one series, or the parts
// of a split chart stacked, side by side or as one line per series. Qt Charts draws the marks
// and the grid; the labels, annotations, the average rule, the legend and the read-out are our
// own items, placed with QChart::mapToPosition over a plot area we lay out ourselves.
class BarsPlot final : public ChartPlot {
    Q_OBJECT
public:
    BarsPlot(const PlotInput &input, const ChartInk &ink, QWidget *parent = nullptr);
    ~BarsPlot() override;

    void setPointed(const std::optional<QString> &label) override;
    std::optional<QString> labelAt(const QPointF &at) const override;
    void settle() override;

    QChart *chart() const { return m_chart; }
    QRectF plotArea() const;
    bool horizontal() const { return m_horizontal; }
    bool split() const { return m_split; }
    // The values written along the value axis.
    QList<double> valueTicks() const { return m_ticks; }
    // The category labels written along the category axis, in order.
    QStringList categoryLabels() const;
    bool showsAverage() const { return m_showsAverage; }
    // The bar sets, one per series in the data's order (one for a single series).
    QList<QBarSet *> sets() const { return m_sets; }
    // The values written at the ends of bars or over columns, in the point list's order; a
    // value with no room beside its neighbour's is left out.
    QStringList annotations() const { return m_annotations; }
    // Where the category labels and the values are written, in the chart's coordinates.
    QList<QRectF> categoryBoxes() const { return m_categoryBoxes; }
    QList<QRectF> annotationBoxes() const { return m_annotationBoxes; }
    // How thick a bar or column of the first series is along its category axis, in points.
    double barThickness() const;
    // The read-out on show, or none.
    const ChartReadOut *readOut() const;
    // Milliseconds the last setPointed took to bring every item up to date.
    double lastPointing() const { return m_lastPointing; }

private:
    struct Part {
        QString label;
        QString series;
        double value = 0;
    };
    void build();
    void buildSingle();
    void addSingleBars();
    // The smooth line through the points, its dots up to 40 points, and under an area its fill.
    void addSingleLine();
    void addSingleArea(const QList<QPointF> &curve);
    void buildSplit();
    // The parts of a split in the order of their categories, then of their series, and the
    // series' colours; the place of each category.
    QHash<QString, int> gatherParts();
    void findSplitRange(const QHash<QString, int> &order);
    void addSplitBars(const QHash<QString, int> &order);
    void addSplitLines(const QHash<QString, int> &order);
    void buildAxes();
    // Widens the value range to whole steps and lists its marks; the step.
    double roundRange();
    void relayout();
    // Whether values are written at the ends of bars or over columns: single bars, and
    // columns up to 14.
    bool annotated() const;
    // The legend of a split, its entries in lines across the width.
    qreal legendHeight(qreal width) const;
    // The plot area in a view of this size, the room for the texts around it left out.
    QRectF plotFor(const QSizeF &size) const;
    // Above the plot: room for the values over columns, the average's text and the legend.
    qreal roomAbove(qreal width) const;
    // The bars' widths for their band, after the plot area changed.
    void sizeBars();
    void placeTexts();
    // A text of the chart, removed with the others when they are placed again.
    QGraphicsSimpleTextItem *addText(const QString &text, const QFont &font, const QColor &color);
    // Takes back the text added last, which found no room.
    void dropLastText();
    void placeValueAxis();
    // The categories beside bars, each shortened to the room left of the plot.
    void placeBarLabels();
    // The categories under columns, thinned to those that have room.
    void placeColumnLabels();
    void placeAxisTitle();
    void placeValues();
    void placeAverage();
    void placeLegend();
    void placeHighlight();
    // A line's guide through the pointed point, and its dot when the line is single.
    void markPointed(QPointF mark, const QRectF &plot);
    ChartReadOut *readOutFor(const Chart::Point &point) const;
    // Over the pointed row or column, kept inside the view.
    void placeReadOut(QPointF mark, const QRectF &plot);
    // The scene position of a category (its place in the point list) at a value.
    QPointF at(double category, double value) const;
    // The category's band along the category axis, in scene coordinates.
    double bandStart(int category) const;
    double band() const;
    QColor seriesColor(qsizetype series) const;
    std::optional<int> pointedIndex() const;
    void clearTexts();

    class View;
    View *m_view = nullptr;
    QChart *m_chart = nullptr;
    QAbstractSeries *m_anchor = nullptr;
    bool m_horizontal = false;
    bool m_lineLike = false;
    bool m_split = false;
    bool m_stacking = false;
    double m_lo = 0;
    double m_hi = 1;
    QList<double> m_ticks;
    double m_average = 0;
    bool m_showsAverage = false;
    QList<Part> m_parts;
    QList<QBarSet *> m_sets;
    QList<QColor> m_seriesColors;
    QScatterSeries *m_dots = nullptr;
    QList<QGraphicsItem *> m_texts;
    QStringList m_categoryLabels;
    QStringList m_annotations;
    QList<QRectF> m_categoryBoxes;
    QList<QRectF> m_annotationBoxes;
    QGraphicsLineItem *m_guide = nullptr;
    QGraphicsEllipseItem *m_dot = nullptr;
    ChartReadOut *m_readOut = nullptr;
    std::optional<QString> m_pointed;
    double m_lastPointing = 0;
};
