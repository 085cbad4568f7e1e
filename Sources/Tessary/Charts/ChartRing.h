#pragma once

#include "Charts/ChartPlot.h"

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QScrollArea;
class QPieSeries;
class QVBoxLayout;

// The ring of shares: one slice per group and one for every smaller group together when the
// whole is known, the total (or the pointed slice) in its middle, and a legend beside it whose
// rows point at slices.
class RingPlot final : public ChartPlot {
    Q_OBJECT
public:
    RingPlot(const PlotInput &input, const ChartInk &ink, QWidget *parent = nullptr);

    struct Slice {
        QString label;
        double value = 0;
    };
    // The slices in order, "Other (5)" last when the whole holds more than the groups shown.
    static QList<Slice> slices(const PlotInput &input);

    void setPointed(const std::optional<QString> &label) override;
    void settle() override;
    void beStill() override;

    QPieSeries *series() const { return m_series; }
    // The big number and the small text in the middle.
    QString centreNumber() const;
    QString centreText() const;
    // The legend's rows: label, exact value and share.
    QList<QStringList> legend() const;
    // The opacity each slice is drawn at.
    QList<qreal> opacities() const;
    // The legend's rows on show, and the line after them that counts the rest ("and 12 more";
    // empty when every row shows); the legend itself scrolls.
    int legendRows() const;
    QString moreText() const;
    QScrollArea *legendArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Row;
    // The ring and the two lines in its hole.
    void makeChart();
    void makeView();
    // The legend's scrolling rows and the line that counts the rest.
    void makeLegend();
    void addLegendRows(QWidget *legend, QVBoxLayout *rows);
    void placeCentre();
    void fitLegend();

    QList<Slice> m_slices;
    double m_total = 0;
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QPieSeries *m_series = nullptr;
    QGraphicsSimpleTextItem *m_number = nullptr;
    QGraphicsSimpleTextItem *m_text = nullptr;
    QList<Row *> m_rows;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_more = nullptr;
    bool m_still = false;
    std::optional<QString> m_pointed;
};
