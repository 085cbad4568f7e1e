#pragma once

#include "Charts/ChartPlan.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class Sheet;

// The colours a plot draws in, resolved once against the palette it is made in, so the same
// plot follows a change of theme or appearance only by being made again.
struct ChartInk {
    QColor label;
    QColor secondary;
    QColor brand;
    QColor window;
    QList<QColor> palette;
    bool dark = false;

    static ChartInk of(const QWidget *widget);
    // Colour i of the palette, counting round.
    QColor at(qsizetype i) const;
    friend bool operator==(const ChartInk &, const ChartInk &) = default;
};

// What every plot reads of the pane when it is made: the point list, the data, the effective
// setup and the shape, and the texts that do not change while it is on screen.
struct PlotInput {
    QList<Chart::Point> points;
    Chart::Data data;
    ChartSetup setup;
    Chart::Kind kind = Chart::Kind::column;
    bool summary = false;
    QString measured;
    QString unit;

    static PlotInput of(const Sheet &sheet, const Chart::Data &data);
    friend bool operator==(const PlotInput &, const PlotInput &) = default;
};

// One drawing of loaded chart data: the ring of shares or a bars plot. The group under the
// pointer is the pane's; a plot reports where the pointer is and draws what it is told.
class ChartPlot : public QWidget {
    Q_OBJECT
public:
    // The drawing the data asks for: the ring when the shape is a donut whose values can form
    // one, else the bars plot (split when the data has parts).
    static ChartPlot *make(const PlotInput &input, const ChartInk &ink, QWidget *parent = nullptr);

    const PlotInput &input() const { return m_input; }
    const ChartInk &ink() const { return m_ink; }
    virtual void setPointed(const std::optional<QString> &label) = 0;
    // The group at a position of the plot's own coordinates, by bands of the plot area; none
    // outside them and for the ring, which is pointed at through its legend.
    virtual std::optional<QString> labelAt(const QPointF &at) const;
    // Brings the chart's own items up to date at once, before a picture is taken.
    virtual void settle() {}
    // The plot is drawn into a picture: nothing on it can scroll.
    virtual void beStill() {}

Q_SIGNALS:
    // The pointer moved (to a group, or to none).
    void pointing(const std::optional<QString> &label);

protected:
    ChartPlot(PlotInput input, ChartInk ink, QWidget *parent);

    PlotInput m_input;
    ChartInk m_ink;
};

// Text fonts of the plots, in the look's interface font.
namespace PlotFont {
QFont of(qreal size, QFont::Weight weight = QFont::Normal, bool monospaced = false);
} // namespace PlotFont
