/*
 * Draws single and split series as bars, columns, lines or areas with Qt Charts, and writes the
 * labels, legend and read-out itself as graphics items on the chart. The constructor builds series
 * and axes once; whatever depends on size is redone by relayout, on each resize and from settle.
 * Its order matters: the plot area is fixed first, because bar widths, texts and highlight are all
 * computed from it. Horizontal charts hold their categories in reverse, and the series builders,
 * at() and setPointed apply the same flip. Mouse moves only emit pointing; the highlight changes
 * when setPointed is called.
 */
#include "Charts/ChartBars.h"

#include "Charts/ChartReadOut.h"
#include "Charts/ChartWords.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHash>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPen>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Steps between 4 and 8 marks, each 1, 2, 2.5 or 5 times a power of ten.
double niceStep(double span)
{
    // The span must be above zero, which roundRange sees to, as the logarithm has no finite value
    // at zero. A span of 120 gives raw 24 and power 10; 10 and 20 are too small, so the step is
    // 25.
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

// The curve's slope at each point: the mean of its neighbouring secants, flat at a turn, and
// held back where it would overshoot (Fritsch and Carlson).
QList<double> monotoneTangents(const QList<QPointF> &points)
{
    // Needs at least two points with rising x, since each secant divides by the gap between
    // neighbours. The two end points take the slope of their only segment.
    const qsizetype n = points.size();
    QList<double> slope(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i)
        slope[i] = (points[i + 1].y() - points[i].y()) / (points[i + 1].x() - points[i].x());
    QList<double> tangent(n);
    tangent[0] = slope[0];
    tangent[n - 1] = slope[n - 2];
    // The product is zero or less both at a turn and beside a flat segment, so either gives a flat
    // tangent.
    for (qsizetype i = 1; i + 1 < n; ++i)
        tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0 : (slope[i - 1] + slope[i]) / 2;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // A flat segment must stay flat, so both its ends are levelled; this also keeps the
        // divisions below from dividing by zero.
        if (slope[i] == 0) {
            tangent[i] = tangent[i + 1] = 0;
            continue;
        }
        const double a = tangent[i] / slope[i];
        const double b = tangent[i + 1] / slope[i];
        const double sum = a * a + b * b;
        // With slopes 7, 1 and 5 the middle segment starts with tangents 4 and 3: the sum is 25, t
        // is 0.6, and they become 2.4 and 1.8. Limiting only shrinks a tangent, so segments
        // already handled stay within the bound.
        if (sum > 9) {
            const double t = 3 / std::sqrt(sum);
            tangent[i] = t * a * slope[i];
            tangent[i + 1] = t * b * slope[i];
        }
    }
    return tangent;
}

// A smooth curve through the points that never overshoots them (a monotone cubic), sampled
// for Qt Charts, whose area series draws straight segments only.
QList<QPointF> monotone(const QList<QPointF> &points)
{
    const qsizetype n = points.size();
    // Two points make a straight line anyway, and monotoneTangents can't work on an empty list.
    if (n < 3)
        return points;
    const QList<double> tangent = monotoneTangents(points);
    constexpr int samples = 12;
    QList<QPointF> curve;
    curve.reserve(n * samples);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double h = points[i + 1].x() - points[i].x();
        // Each segment gives 12 points from its start and stops short of its end, which is the
        // next one's start. The very last point is therefore added after the loop: 3 points become
        // 25.
        for (int s = 0; s < samples; ++s) {
            const double t = double(s) / samples;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const double y =
                (2 * t3 - 3 * t2 + 1) * points[i].y() + (t3 - 2 * t2 + t) * h * tangent[i] +
                (-2 * t3 + 3 * t2) * points[i + 1].y() + (t3 - t2) * h * tangent[i + 1];
            curve.append(QPointF(points[i].x() + t * h, y));
        }
    }
    curve.append(points.last());
    return curve;
}

QColor faded(QColor color, qreal alpha)
{
    // Scales the colour's own alpha instead of replacing it, so a colour that is already
    // translucent keeps its relation to the others: 0.55 faded by 0.4 gives 0.22.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QBrush barFill(const QColor &brand, bool horizontal, qreal alpha)
{
    // From the trailing edge to the leading one for bars, top to bottom for columns.
    QLinearGradient gradient =
        horizontal ? QLinearGradient(1, 0, 0, 0) : QLinearGradient(0, 0, 0, 1);
    // The coordinates run from 0 to 1 over each bar's own box, so a short bar shows the whole
    // gradient just as a long one does.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, faded(brand, 0.78 * alpha));
    gradient.setColorAt(1, faded(brand, alpha));
    return QBrush(gradient);
}

QGraphicsSimpleTextItem *textItem(QGraphicsItem *parent, const QString &text, const QFont &font,
                                  const QColor &color)
{
    auto *item = new QGraphicsSimpleTextItem(text, parent);
    item->setFont(font);
    item->setBrush(color);
    item->setPen(Qt::NoPen);
    // Stacking on the chart: the pointing guide is at 3, the average line at 4, texts at 5, the
    // pointed dot at 6 and the read-out at 10.
    item->setZValue(5);
    return item;
}

QString cut(const QString &label)
{
    // A label of 26 characters stays whole; one of 27 keeps 25 and gains the ellipsis, so no
    // result is longer than 26.
    return label.size() > 26 ? label.left(25) + QStringLiteral("…") : label;
}

} // namespace

// Passes resizes, mouse moves and leaving on to the plot through callbacks. They are set after
// construction, so each is tested before it is called.
class BarsPlot::View final : public QChartView {
public:
    View(QChart *chart, QWidget *parent)
        : QChartView(chart, parent)
    {
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame);
        // Without tracking, moves would arrive only while a button is held. The viewport is the
        // widget that receives them, so it needs the setting too.
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        setBackgroundBrush(Qt::NoBrush);
        setStyleSheet(QStringLiteral("background: transparent"));
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    std::function<void()> resized;
    std::function<void(QPointF)> moved;
    std::function<void()> left;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base class goes first: it gives the chart the new size, which the callback's layout
        // then builds on.
        QChartView::resizeEvent(event);
        if (resized)
            resized();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QChartView::mouseMoveEvent(event);
        if (moved)
            moved(event->position());
    }
    void leaveEvent(QEvent *event) override
    {
        QChartView::leaveEvent(event);
        if (left)
            left();
    }
};

BarsPlot::BarsPlot(const PlotInput &input, const ChartInk &ink, QWidget *parent)
    : ChartPlot(input, ink, parent)
{
    setObjectName(QStringLiteral("barsPlot"));
    // The view takes the chart in its constructor, so the chart must be built first. Texts are not
    // placed yet: that waits for a layout, which needs the view's size.
    build();
    m_view = new View(m_chart, this);
    auto *fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_view);
    m_view->resized = [this] { relayout(); };
    // The position is in the viewport's coordinates. They can be compared with the plot area
    // directly because the chart fills the view from its top left corner.
    m_view->moved = [this](QPointF at) { Q_EMIT pointing(labelAt(at)); };
    m_view->left = [this] { Q_EMIT pointing(std::nullopt); };
}

BarsPlot::~BarsPlot() = default;

void BarsPlot::build()
{
    const ChartSetup &setup = m_input.setup;
    m_chart = new QChart;
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    // Without margins or padding the rectangle from plotFor, reckoned in the view's size, can be
    // set as the plot area unchanged.
    m_chart->setMargins(QMargins());
    m_chart->setBackgroundRoundness(0);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);

    const Chart::Kind kind = m_input.kind;
    // Only the bar kind lies on its side. A donut is drawn here as an area while it has a single
    // series, but as stacked or grouped columns once it is split.
    m_horizontal = kind == Chart::Kind::bar;
    m_split = !m_input.data.parts.isEmpty();
    m_lineLike = m_split ? kind == Chart::Kind::line || kind == Chart::Kind::area
                         : kind == Chart::Kind::line || kind == Chart::Kind::area ||
                               kind == Chart::Kind::donut;
    using Measure = Engine::ChartSpec::Measure;
    // Counts and sums add up to a meaningful total, so their parts may be stacked. Other measures,
    // such as an average, are set side by side instead.
    m_stacking = !setup.value || setup.measure == Measure::count || setup.measure == Measure::sum;
    if (m_split)
        buildSplit();
    else
        buildSingle();
    // Comes last: it rounds the range the builders found and attaches the axes to the series they
    // added.
    buildAxes();
}

void BarsPlot::buildSingle()
{
    const QList<Chart::Point> &points = m_input.points;
    const qsizetype n = points.size();
    double sum = 0;
    // The range starts from zero on both sides, so the axis includes the baseline: values of 40
    // and 60 give 0 to 60, not 40 to 60.
    m_lo = 0;
    m_hi = 0;
    for (const Chart::Point &point : points) {
        sum += point.value;
        m_lo = std::min(m_lo, point.value);
        m_hi = std::max(m_hi, point.value);
    }
    m_average = n > 0 ? sum / double(n) : 0;
    // Under 4 points there is no average line. With 4 or 5 it is left out when the data is marked
    // single, from 6 on that no longer counts, and a summary hides it at any size.
    m_showsAverage = n >= 4 && !(n <= 5 && m_input.data.single) && !m_input.summary;
    if (m_lineLike)
        addSingleLine();
    else
        addSingleBars();
}

void BarsPlot::addSingleBars()
{
    const QList<Chart::Point> &points = m_input.points;
    const qsizetype n = points.size();
    QAbstractBarSeries *series =
        m_horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries) : new QBarSeries;
    auto *set = new QBarSet(m_input.measured);
    // Qt puts the first category of a horizontal chart at the bottom. Three points are therefore
    // appended as 2, 1, 0, which leaves the first at the top.
    for (qsizetype c = 0; c < n; ++c)
        set->append(points.at(m_horizontal ? n - 1 - c : c).value);
    set->setPen(Qt::NoPen);
    set->setBrush(barFill(m_ink.brand, m_horizontal, 1));
    // Pointing fades the set's brush but not this colour, so the selected bar stands out in full.
    set->setSelectedColor(m_ink.brand);
    series->append(set);
    m_sets.append(set);
    m_chart->addSeries(series);
}

void BarsPlot::addSingleLine()
{
    const QList<Chart::Point> &points = m_input.points;
    const qsizetype n = points.size();
    QList<QPointF> through;
    // The x is the point's index, which is where the category axis centres that category, so lines
    // and columns share their positions.
    for (qsizetype i = 0; i < n; ++i)
        through.append(QPointF(double(i), points.at(i).value));
    const QList<QPointF> curve = monotone(through);
    if (m_input.kind == Chart::Kind::area || m_input.kind == Chart::Kind::donut)
        addSingleArea(curve);
    auto *line = new QLineSeries;
    line->append(curve);
    QPen pen(m_ink.brand, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    line->setPen(pen);
    m_chart->addSeries(line);
    // Dots sit on the real points, not on the curve's samples, and are dropped above 40 points,
    // where they would crowd the line.
    if (n <= 40) {
        m_dots = new QScatterSeries;
        m_dots->append(through);
        m_dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        m_dots->setMarkerSize(5.1);
        m_dots->setColor(m_ink.brand);
        m_dots->setBorderColor(Qt::transparent);
        m_chart->addSeries(m_dots);
    }
}

void BarsPlot::addSingleArea(const QList<QPointF> &curve)
{
    auto *upper = new QLineSeries;
    upper->append(curve);
    auto *lower = new QLineSeries;
    // The lower edge is the zero line. It is straight, so its two ends are enough; values below
    // zero fill up towards it.
    if (!curve.isEmpty()) {
        lower->append(curve.first().x(), 0);
        lower->append(curve.last().x(), 0);
    }
    auto *area = new QAreaSeries(upper, lower);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, faded(m_ink.brand, 0.30));
    gradient.setColorAt(1, faded(m_ink.brand, 0.02));
    area->setBrush(gradient);
    area->setPen(Qt::NoPen);
    m_chart->addSeries(area);
    // The chart owns the area, and the area neither of its lines: they go with it. (Made
    // before the chart took it, the area is a child of its upper line.)
    upper->setParent(area);
    lower->setParent(area);
}

void BarsPlot::buildSplit()
{
    // gatherParts must run first: the range and the series are both worked out from the m_parts it
    // fills and sorts.
    const QHash<QString, int> order = gatherParts();
    findSplitRange(order);
    if (m_lineLike)
        addSplitLines(order);
    else
        addSplitBars(order);
}

QHash<QString, int> BarsPlot::gatherParts()
{
    const QList<Chart::Point> &points = m_input.points;
    const Chart::Data &data = m_input.data;
    QHash<QString, int> order;
    // Maps each label to its place among the points; when a label occurs twice, the first place
    // counts.
    for (qsizetype i = 0; i < points.size(); ++i)
        if (!order.contains(points.at(i).label))
            order.insert(points.at(i).label, int(i));
    // A part whose label is not among the points has no band to be drawn in and is left out.
    for (const Engine::ChartData::Part &part : data.parts) {
        const QString label = Chart::shown(part.label, data);
        if (order.contains(label))
            m_parts.append({label, part.series, part.value});
    }
    auto seriesAt = [&](const QString &name) {
        // A series name that isn't listed gives -1 and is sorted as if it were the first.
        return std::max<qsizetype>(0, data.series.indexOf(name));
    };
    // Sorted by point, then by series. addSplitLines relies on this for points with rising x, and
    // readOutFor for lines in the legend's order.
    std::stable_sort(m_parts.begin(), m_parts.end(), [&](const Part &a, const Part &b) {
        const int pa = order.value(a.label);
        const int pb = order.value(b.label);
        if (pa != pb)
            return pa < pb;
        return seriesAt(a.series) < seriesAt(b.series);
    });
    // One colour for each series at the same index, so the list can be read by series number. The
    // collected rest gets a translucent grey instead of a colour from the ink.
    for (qsizetype i = 0; i < data.series.size(); ++i)
        m_seriesColors.append(data.series.at(i) == Engine::otherSeries()
                                  ? QColor::fromRgbF(0.56f, 0.56f, 0.58f, 0.55f)
                                  : m_ink.at(i));
    return order;
}

void BarsPlot::findSplitRange(const QHash<QString, int> &order)
{
    // Stacked groups reach as far as their parts added up, on either side.
    const qsizetype n = m_input.points.size();
    // Positive and negative parts pile up on their own sides of zero: 5, 3 and -2 reach from -2 to
    // 8, although they add up to 6. Lines and bars side by side reach only as far as their largest
    // single part.
    QList<double> above(n, 0);
    QList<double> below(n, 0);
    m_lo = 0;
    m_hi = 0;
    for (const Part &part : std::as_const(m_parts)) {
        const int at = order.value(part.label);
        if (m_stacking && !m_lineLike) {
            (part.value >= 0 ? above : below)[at] += part.value;
            m_lo = std::min(m_lo, below[at]);
            m_hi = std::max(m_hi, above[at]);
        } else {
            m_lo = std::min(m_lo, part.value);
            m_hi = std::max(m_hi, part.value);
        }
    }
}

void BarsPlot::addSplitBars(const QHash<QString, int> &order)
{
    const Chart::Data &data = m_input.data;
    const qsizetype n = m_input.points.size();
    QAbstractBarSeries *series = nullptr;
    if (m_horizontal)
        series = m_stacking ? static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries)
                            : new QHorizontalBarSeries;
    else
        series =
            m_stacking ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries) : new QBarSeries;
    for (qsizetype s = 0; s < data.series.size(); ++s) {
        // Each set needs one value for every category to stay aligned, so a missing part counts as
        // 0 and parts with the same label and series are added up.
        QList<double> values(n, 0);
        for (const Part &part : std::as_const(m_parts))
            if (part.series == data.series.at(s))
                values[order.value(part.label)] += part.value;
        auto *set = new QBarSet(data.series.at(s));
        for (qsizetype c = 0; c < n; ++c)
            set->append(values.at(m_horizontal ? n - 1 - c : c));
        set->setPen(Qt::NoPen);
        set->setColor(m_seriesColors.at(s));
        set->setSelectedColor(m_seriesColors.at(s));
        m_sets.append(set);
    }
    // Side by side, Qt draws the first set lowest in a band of horizontal bars: the
    // series then read from the top in their order.
    const bool upward = m_horizontal && !m_stacking;
    // Only the order in the Qt series is turned round. m_sets keeps the order of the data, because
    // setPointed pairs its index with seriesColor.
    for (qsizetype s = 0; s < m_sets.size(); ++s)
        series->append(m_sets.at(upward ? m_sets.size() - 1 - s : s));
    m_chart->addSeries(series);
}

void BarsPlot::addSplitLines(const QHash<QString, int> &order)
{
    const Chart::Data &data = m_input.data;
    for (qsizetype s = 0; s < data.series.size(); ++s) {
        // Unlike in bars, a missing part is not a zero here: the line runs straight on to the next
        // point it has. A series without parts gets no line at all.
        QList<QPointF> through;
        for (const Part &part : std::as_const(m_parts))
            if (part.series == data.series.at(s))
                through.append(QPointF(order.value(part.label), part.value));
        if (through.isEmpty())
            continue;
        auto *line = new QLineSeries;
        line->setName(data.series.at(s));
        line->append(monotone(through));
        QPen pen(m_seriesColors.at(s), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        line->setPen(pen);
        m_chart->addSeries(line);
        if (m_input.points.size() <= 24) {
            auto *dots = new QScatterSeries;
            dots->append(through);
            dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            dots->setMarkerSize(4.5);
            dots->setColor(m_seriesColors.at(s));
            dots->setBorderColor(Qt::transparent);
            m_chart->addSeries(dots);
        }
    }
}

void BarsPlot::buildAxes()
{
    const qsizetype n = m_input.points.size();
    auto *categories = new QBarCategoryAxis;
    for (qsizetype c = 0; c < n; ++c)
        categories->append(m_input.points.at(m_horizontal ? n - 1 - c : c).label);
    // The axes map positions, and the value axis also draws the grid lines. Their own labels stay
    // hidden because placeTexts writes them.
    categories->setLabelsVisible(false);
    categories->setGridLineVisible(false);
    categories->setLineVisible(false);

    // Has to come before the range is set, as it widens m_lo and m_hi to whole steps and fills
    // m_ticks.
    const double step = roundRange();
    auto *values = new QValueAxis;
    values->setRange(m_lo, m_hi);
    values->setTickType(QValueAxis::TicksDynamic);
    // Anchored at the low end with the same step, the grid lines fall exactly on the values in
    // m_ticks, where placeValueAxis writes its labels.
    values->setTickAnchor(m_lo);
    values->setTickInterval(step);
    values->setMinorTickCount(0);
    values->setLabelsVisible(false);
    values->setLineVisible(false);
    values->setGridLineColor(faded(m_ink.label, 0.07));
    values->setShadesVisible(false);

    m_chart->addAxis(categories, m_horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    m_chart->addAxis(values, m_horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    // An empty series on both axes, so positions map the same whatever marks are drawn.
    auto *anchor = new QLineSeries;
    m_chart->addSeries(anchor);
    m_anchor = anchor;
    // A series can be attached only to an axis the chart already has, so this follows both addAxis
    // calls. It also covers the anchor series, which at() maps through.
    for (QAbstractSeries *series : m_chart->series()) {
        series->attachAxis(categories);
        series->attachAxis(values);
    }
}

double BarsPlot::roundRange()
{
    // Data that is all zero, or no data, has no span; one unit is added so that niceStep gets a
    // positive value.
    if (m_hi <= m_lo)
        m_hi = m_lo + 1;
    const double step = niceStep(m_hi - m_lo);
    // A range of 0 to 87 has step 20 and ends at 100. The tiny shifts absorb rounding, so a limit
    // that already lies on a step isn't pushed out by another one.
    m_lo = std::floor(m_lo / step + 1e-9) * step;
    m_hi = std::ceil(m_hi / step - 1e-9) * step;
    if (m_hi <= m_lo)
        m_hi = m_lo + step;
    m_ticks.clear();
    // Adding the step repeatedly gathers rounding errors: the slack keeps the last tick from being
    // lost, and a tick that is almost zero is made exactly 0 so that its label reads as zero.
    for (double tick = m_lo; tick <= m_hi + step / 1000; tick += step)
        m_ticks.append(std::fabs(tick) < step / 1000 ? 0 : tick);
    return step;
}

QRectF BarsPlot::plotArea() const
{
    return m_chart->plotArea();
}

QPointF BarsPlot::at(double category, double value) const
{
    // Turns a point's index and a value into a position on the chart. Horizontally the axes swap
    // and the index is flipped: with 4 points, index 0 maps to category 3, the top one. The result
    // holds only for the current plot area.
    const double n = double(m_input.points.size());
    if (m_horizontal)
        return m_chart->mapToPosition(QPointF(value, n - 1 - category), m_anchor);
    return m_chart->mapToPosition(QPointF(category, value), m_anchor);
}

double BarsPlot::band() const
{
    const qsizetype n = std::max<qsizetype>(1, m_input.points.size());
    const QRectF plot = plotArea();
    return (m_horizontal ? plot.height() : plot.width()) / double(n);
}

double BarsPlot::bandStart(int category) const
{
    const QRectF plot = plotArea();
    // Counted from the top or left edge in the points' order. No flip is needed, as pixels already
    // run down from the first bar.
    return (m_horizontal ? plot.top() : plot.left()) + band() * category;
}

QColor BarsPlot::seriesColor(qsizetype series) const
{
    // A chart without a split has no series colours and uses the brand colour. Otherwise numbers
    // past the end start over, and -1, from a failed search, counts as the first.
    if (m_seriesColors.isEmpty())
        return m_ink.brand;
    return m_seriesColors.at(std::max<qsizetype>(0, series) % m_seriesColors.size());
}

std::optional<int> BarsPlot::pointedIndex() const
{
    // The label is kept, not an index. One that is not among the points gives none, just as no
    // pointing does.
    if (!m_pointed)
        return std::nullopt;
    for (qsizetype i = 0; i < m_input.points.size(); ++i)
        if (m_input.points.at(i).label == *m_pointed)
            return int(i);
    return std::nullopt;
}

std::optional<QString> BarsPlot::labelAt(const QPointF &at) const
{
    const qsizetype n = m_input.points.size();
    const QRectF plot = plotArea();
    if (n == 0 || plot.isEmpty())
        return std::nullopt;
    // Measured from the top or left, so the band number is the point's index without a flip. With
    // 4 points over 200 pixels a band is 50 wide, and an offset of 120 falls in index 2.
    const double offset = m_horizontal ? at.y() - plot.top() : at.x() - plot.left();
    const double length = m_horizontal ? plot.height() : plot.width();
    if (offset < 0 || offset >= length)
        return std::nullopt;
    const auto index = qsizetype(offset / (length / double(n)));
    // The division may round up to n at the far edge, so the index is held at the last point.
    return m_input.points.at(std::min(index, n - 1)).label;
}

void BarsPlot::settle()
{
    // Gives the chart its size directly, without waiting for a resize event, so positions read
    // after this call are up to date.
    m_chart->resize(m_view->size());
    relayout();
}

void BarsPlot::relayout()
{
    const QSizeF size = m_view->size();
    // A view without a size has no room to lay out; the texts stay as they are until it gets one.
    if (size.isEmpty())
        return;
    m_chart->setPlotArea(plotFor(size));
    // The axes take the new area at once, not at the next turn of the event loop.
    m_chart->layout()->invalidate();
    m_chart->layout()->activate();
    // Bar widths are fractions of a band and texts are placed through at(), so these steps can run
    // only after the plot area has taken effect.
    sizeBars();
    placeTexts();
    placeHighlight();
}

bool BarsPlot::annotated() const
{
    return !m_split && !m_lineLike && (m_horizontal || m_input.points.size() <= 14);
}

qreal BarsPlot::legendHeight(qreal width) const
{
    // Entries flow in lines across the width.
    const QFontMetricsF entry(PlotFont::of(10.5));
    // Must break lines just as placeLegend does, with the same entry width and the same test, or
    // the legend would run into the plot. At width 200, entries of 90 end at 90 and 180, and the
    // third starts a new line. An entry wider than the view still gets a line of its own.
    qreal x = 0;
    int lines = 1;
    for (const QString &name : m_input.data.series) {
        const qreal entryWidth = 8 + 5 + entry.horizontalAdvance(name) + 14;
        if (x > 0 && x + entryWidth > width) {
            ++lines;
            x = 0;
        }
        x += entryWidth;
    }
    return lines * (entry.height() + 2) + 8;
}

qreal BarsPlot::roomAbove(qreal width) const
{
    const QFontMetricsF note(PlotFont::of(10, QFont::Normal, true));
    qreal top = 6;
    // Values over columns and the average's label over bars never occur together, so the larger
    // need is enough; the legend's height is added on top.
    if (annotated() && !m_horizontal)
        top = std::max(top, note.height() + 6);
    if (m_showsAverage && m_horizontal)
        top = std::max(top, QFontMetricsF(PlotFont::of(9.5)).height() + 4);
    if (m_split)
        top += legendHeight(width);
    return top;
}

QRectF BarsPlot::plotFor(const QSizeF &size) const
{
    const QFontMetricsF category(PlotFont::of(10.5));
    const QFontMetricsF value(PlotFont::of(10, QFont::Normal, true));
    const QFontMetricsF note(PlotFont::of(10, QFont::Normal, true));
    // A split chart has no axis title, so it keeps no room for one.
    const qreal titleRoom =
        m_split ? 0 : QFontMetricsF(PlotFont::of(10.5, QFont::Medium)).height() + 4;
    const qreal top = roomAbove(size.width());
    // Beside and under: the category labels or the value axis, the values at bars' ends.
    qreal left = 0;
    qreal right = 10;
    qreal bottom = 0;
    if (m_horizontal) {
        qreal widest = 0;
        for (const Chart::Point &point : m_input.points)
            widest = std::max(widest, category.horizontalAdvance(cut(point.label)));
        // Labels get at most 40 percent of the width. At 300 that is 120, plus 10 for the gap, and
        // placeBarLabels shortens its text to the same 120 by taking the 10 off again.
        left = std::min(widest, size.width() * 0.4) + 10;
        if (annotated()) {
            qreal notes = 0;
            for (const Chart::Point &point : m_input.points)
                notes = std::max(
                    notes, note.horizontalAdvance(Chart::shortened(point.value, m_input.unit)));
            right = notes + 12;
        }
        bottom = value.height() + 6 + titleRoom;
    } else {
        qreal valueWidth = 0;
        for (double tick : std::as_const(m_ticks))
            valueWidth =
                std::max(valueWidth, value.horizontalAdvance(Chart::scale(tick, m_input.unit)));
        left = valueWidth + 8;
        bottom = category.height() + 6 + titleRoom;
    }
    // At least 1 each way, so that band() stays above zero: sizeBars divides by it.
    return QRectF(left, top, std::max<qreal>(1, size.width() - left - right),
                  std::max<qreal>(1, size.height() - top - bottom));
}

void BarsPlot::sizeBars()
{
    const qsizetype n = m_input.points.size();
    const double width = band();
    for (QAbstractSeries *series : m_chart->series()) {
        auto *bars = qobject_cast<QAbstractBarSeries *>(series);
        if (!bars)
            continue;
        // Qt takes the width as a fraction of the band, so sizes in pixels are divided by it. Ten
        // horizontal bars aim at 15 pixels, which is 0.5 of a 30 pixel band. Up to eight columns
        // aim at 84: a 120 pixel band gives 0.7, while 90 would give 0.93 and is held at 0.8. Bars
        // side by side keep 0.8 for the whole group.
        double ratio = 0.8;
        const bool stacked = !m_split || m_stacking;
        if (m_horizontal && stacked)
            ratio = std::clamp(150.0 / double(std::max<qsizetype>(n, 1)), 6.0, 22.0) / width;
        else if (!m_horizontal && stacked)
            ratio = n <= 8 ? 84 / width : 0.7;
        // Neighbours keep a gap of a fifth of their band, however many share the plot.
        bars->setBarWidth(std::clamp(ratio, 0.01, 0.8));
    }
}

void BarsPlot::clearTexts()
{
    // The list also holds the average line and the legend's swatches. Deleting an item takes it
    // off the chart, and the label and box lists are emptied along with it so that they describe
    // the current layout only.
    for (QGraphicsItem *item : std::as_const(m_texts))
        delete item;
    m_texts.clear();
    m_categoryLabels.clear();
    m_annotations.clear();
    m_categoryBoxes.clear();
    m_annotationBoxes.clear();
}

double BarsPlot::barThickness() const
{
    // All bars are in one series, so the first found will do; a line chart has none and gives 0.
    // In a grouped chart this is the thickness of the group, not of one bar.
    for (QAbstractSeries *series : m_chart->series())
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            return bars->barWidth() * band();
    return 0;
}

QStringList BarsPlot::categoryLabels() const
{
    return m_categoryLabels;
}

QGraphicsSimpleTextItem *BarsPlot::addText(const QString &text, const QFont &font,
                                           const QColor &color)
{
    QGraphicsSimpleTextItem *item = textItem(m_chart, text, font, color);
    m_texts.append(item);
    return item;
}

void BarsPlot::dropLastText()
{
    // Valid only right after addText, while the unwanted item is still the last in the list.
    delete m_texts.takeLast();
}

void BarsPlot::placeTexts()
{
    // Every layout writes its texts anew, so the old ones go first.
    clearTexts();
    placeValueAxis();
    // The category axis: thinned labels under columns, every label beside bars, none closer
    // to the last one written than six points.
    if (m_horizontal)
        placeBarLabels();
    else
        placeColumnLabels();
    if (!m_split)
        placeAxisTitle();
    // Values at the ends of single bars and over columns up to 14.
    if (annotated())
        placeValues();
    if (!m_split && m_showsAverage)
        placeAverage();
    if (m_split)
        placeLegend();
}

void BarsPlot::placeValueAxis()
{
    const QRectF plot = plotArea();
    const QFont valueFont = PlotFont::of(10, QFont::Normal, true);
    for (double tick : std::as_const(m_ticks)) {
        QGraphicsSimpleTextItem *item =
            addText(Chart::scale(tick, m_input.unit), valueFont, m_ink.label);
        const QRectF box = item->boundingRect();
        // Only the coordinate along the value axis is used; category 0 merely completes the point.
        const QPointF mark = at(0, tick);
        if (m_horizontal)
            item->setPos(mark.x() - box.width() / 2, plot.bottom() + 4);
        else
            item->setPos(plot.left() - 6 - box.width(), mark.y() - box.height() / 2);
    }
}

void BarsPlot::placeBarLabels()
{
    const QRectF plot = plotArea();
    const QFont categoryFont = PlotFont::of(10.5);
    // Far outside the chart, so the first label is written whatever its position.
    qreal reached = -1e9;
    for (qsizetype i = 0; i < m_input.points.size(); ++i) {
        const QString label = cut(m_input.points.at(i).label);
        QGraphicsSimpleTextItem *item = addText(label, categoryFont, m_ink.label);
        const QRectF box = item->boundingRect();
        const qreal y = at(double(i), 0).y() - box.height() / 2;
        // The item has to exist before its box can be measured, so a label that would overlap the
        // last one written is made and then removed. Its bar stays without a label.
        if (y < reached) {
            dropLastText();
            continue;
        }
        const qreal widest = plot.left() - 10;
        // Shortening changes the width, so the box is measured again below to keep the label's end
        // 8 pixels from the plot.
        if (box.width() > widest)
            item->setText(QFontMetricsF(categoryFont).elidedText(label, Qt::ElideRight, widest));
        item->setPos(plot.left() - 8 - item->boundingRect().width(), y);
        reached = y + box.height();
        m_categoryLabels.append(item->text());
        m_categoryBoxes.append(item->mapRectToScene(item->boundingRect()));
    }
}

void BarsPlot::placeColumnLabels()
{
    const QRectF plot = plotArea();
    const QSizeF size = m_view->size();
    const QFont categoryFont = PlotFont::of(10.5);
    QStringList labels;
    for (const Chart::Point &point : m_input.points)
        labels.append(point.label);
    // Chart::ticks chooses which labels to try; the map then finds each one's index, since its
    // place in the shorter list no longer tells the column.
    const QStringList kept = Chart::ticks(labels);
    QHash<QString, qsizetype> place;
    for (qsizetype i = 0; i < labels.size(); ++i)
        place.insert(labels.at(i), i);
    qreal reached = -1e9;
    for (const QString &label : kept) {
        QGraphicsSimpleTextItem *item = addText(label, categoryFont, m_ink.label);
        const QRectF box = item->boundingRect();
        qreal x = at(double(place.value(label)), 0).x() - box.width() / 2;
        // Labels at the edges are moved inwards so that they aren't cut off. The inner maximum
        // keeps the bounds in order when a label is wider than the view; it then starts at 0.
        x = std::clamp(x, 0.0, std::max(0.0, size.width() - box.width()));
        // If the last label ended at 80, the next must start at 86 or later. The test follows the
        // clamp, because moving a label inwards can bring it too close.
        if (x < reached + 6) {
            dropLastText();
            continue;
        }
        item->setPos(x, plot.bottom() + 4);
        reached = x + box.width();
        m_categoryLabels.append(label);
        m_categoryBoxes.append(item->mapRectToScene(box));
    }
}

// The axis title under the plot, below the labels of the axis there.
void BarsPlot::placeAxisTitle()
{
    const QRectF plot = plotArea();
    // The title names the axis that runs along the bottom: the measured value under bars, the
    // group and its grouping under columns.
    QString title = m_input.measured;
    if (!m_horizontal) {
        title = m_input.setup.group;
        if (m_input.data.grouping)
            title += QStringLiteral(", ") + Chart::grouped(*m_input.data.grouping);
    }
    QGraphicsSimpleTextItem *item =
        addText(title, PlotFont::of(10.5, QFont::Medium), m_ink.secondary);
    const QRectF box = item->boundingRect();
    const QFont labelFont =
        m_horizontal ? PlotFont::of(10, QFont::Normal, true) : PlotFont::of(10.5);
    const qreal labels = QFontMetricsF(labelFont).height();
    // Fits the room plotFor keeps below the plot: 8 plus both text heights are used here, and 10
    // plus both heights are reserved.
    item->setPos(plot.center().x() - box.width() / 2, plot.bottom() + 4 + labels + 4);
}

void BarsPlot::placeValues()
{
    // One that would touch a value already written is left out, so many thin bars carry every
    // second or third value.
    const QFont noteFont = PlotFont::of(10, QFont::Normal, true);
    QList<QRectF> written;
    for (qsizetype i = 0; i < m_input.points.size(); ++i) {
        const double v = m_input.points.at(i).value;
        QGraphicsSimpleTextItem *item =
            addText(Chart::shortened(v, m_input.unit), noteFont, m_ink.secondary);
        const QRectF box = item->boundingRect();
        const QPointF end = at(double(i), v);
        // The value stands beyond the bar's end, so for a negative one it moves to the left of the
        // bar or below the column.
        if (m_horizontal)
            item->setPos(v >= 0 ? end.x() + 5 : end.x() - 5 - box.width(),
                         end.y() - box.height() / 2);
        else
            item->setPos(end.x() - box.width() / 2,
                         v >= 0 ? end.y() - 4 - box.height() : end.y() + 4);
        // Compared only after the item has its position, as the box in the scene depends on it.
        // Values must stay more than about 2 pixels apart sideways and 1 up and down.
        const QRectF placed = item->mapRectToScene(box);
        const bool touches = std::any_of(written.begin(), written.end(), [&](const QRectF &r) {
            return r.adjusted(-2, -1, 2, 1).intersects(placed);
        });
        if (touches) {
            dropLastText();
            continue;
        }
        written.append(placed);
        m_annotations.append(item->text());
        m_annotationBoxes.append(placed);
    }
}

// The dashed rule at the average, its value beside it.
void BarsPlot::placeAverage()
{
    const QRectF plot = plotArea();
    QPen dash(faded(m_ink.label, 0.28), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Setting a pattern turns the solid pen into a dashed one; the lengths are multiples of the
    // pen's width, which is 1.
    dash.setDashPattern({3, 3});
    const QPointF mark = at(0, m_average);
    auto *line =
        m_horizontal
            ? new QGraphicsLineItem(mark.x(), plot.top(), mark.x(), plot.bottom(), m_chart)
            : new QGraphicsLineItem(plot.left(), mark.y(), plot.right(), mark.y(), m_chart);
    line->setPen(dash);
    line->setZValue(4);
    // Listed with the texts so that clearTexts removes the line at the next layout.
    m_texts.append(line);
    //: Beside a chart's dashed line at the average; the value is the average
    const QString text = tr("average %1").arg(Chart::shortened(m_average, m_input.unit));
    QGraphicsSimpleTextItem *item = addText(text, PlotFont::of(9.5), m_ink.secondary);
    const QRectF box = item->boundingRect();
    if (m_horizontal)
        item->setPos(mark.x() - box.width() / 2, plot.top() - 2 - box.height());
    else
        item->setPos(plot.right() - box.width(), mark.y() - 2 - box.height());
}

// The split's legend, above the plot from the leading edge.
void BarsPlot::placeLegend()
{
    const QSizeF size = m_view->size();
    const QFont entryFont = PlotFont::of(10.5);
    const QFontMetricsF entry(entryFont);
    qreal x = 0;
    qreal y = 0;
    for (qsizetype s = 0; s < m_input.data.series.size(); ++s) {
        const QString &name = m_input.data.series.at(s);
        // Swatch 8, gap 5, the name, then 14 before the next entry. Any change here must be made
        // in legendHeight too, which reserves the room above the plot.
        const qreal width = 8 + 5 + entry.horizontalAdvance(name) + 14;
        if (x > 0 && x + width > size.width()) {
            x = 0;
            y += entry.height() + 2;
        }
        auto *swatch = new QGraphicsEllipseItem(x, y + entry.height() / 2 - 4, 8, 8, m_chart);
        swatch->setBrush(seriesColor(s));
        swatch->setPen(Qt::NoPen);
        m_texts.append(swatch);
        QGraphicsSimpleTextItem *item = addText(name, entryFont, m_ink.secondary);
        item->setPos(x + 13, y);
        x += width;
    }
}

void BarsPlot::setPointed(const std::optional<QString> &label)
{
    QElapsedTimer clock;
    clock.start();
    // Fades every bar while something is pointed at and selects the one that is meant, which shows
    // its full selected colour. A label without a point fades all and selects none; no label
    // brings back full strength. Line charts have no bar sets, so for them only the highlight
    // changes.
    m_pointed = label;
    const std::optional<int> index = pointedIndex();
    const qsizetype n = m_input.points.size();
    for (qsizetype s = 0; s < m_sets.size(); ++s) {
        QBarSet *set = m_sets.at(s);
        const qreal alpha = m_pointed ? 0.4 : 1;
        if (m_split)
            set->setColor(faded(seriesColor(s), alpha));
        else
            set->setBrush(barFill(m_ink.brand, m_horizontal, alpha));
        // Selection adds up in a bar set, so the bar pointed at before has to be released first.
        set->deselectAllBars();
        if (index)
            set->selectBar(int(m_horizontal ? n - 1 - *index : *index));
    }
    placeHighlight();
    // Nanoseconds to milliseconds, covering both the recolouring and the new highlight.
    m_lastPointing = double(clock.nsecsElapsed()) / 1e6;
}

const ChartReadOut *BarsPlot::readOut() const
{
    return m_readOut;
}

void BarsPlot::placeHighlight()
{
    // The highlight is rebuilt from m_pointed each time, so it follows a resize as well as a new
    // label. The pointers are reset at once because the early return below would otherwise leave
    // them pointing at deleted items.
    delete m_readOut;
    m_readOut = nullptr;
    delete m_guide;
    m_guide = nullptr;
    delete m_dot;
    m_dot = nullptr;
    const std::optional<int> index = pointedIndex();
    const QRectF plot = plotArea();
    if (!index || plot.isEmpty())
        return;
    const Chart::Point &point = m_input.points.at(*index);
    const QPointF mark = at(double(*index), point.value);
    if (m_lineLike)
        markPointed(mark, plot);
    // The read-out comes without a parent; making it a child of the chart puts it in the scene and
    // hands over its ownership.
    m_readOut = readOutFor(point);
    m_readOut->setParentItem(m_chart);
    m_readOut->setZValue(10);
    placeReadOut(mark, plot);
}

void BarsPlot::markPointed(QPointF mark, const QRectF &plot)
{
    m_guide = new QGraphicsLineItem(mark.x(), plot.top(), mark.x(), plot.bottom(), m_chart);
    m_guide->setPen(QPen(faded(m_ink.label, 0.18), 1));
    m_guide->setZValue(3);
    // A split has several lines at this x and no single value to mark, so it gets the guide alone.
    if (m_split)
        return;
    m_dot = new QGraphicsEllipseItem(mark.x() - 4.5, mark.y() - 4.5, 9, 9, m_chart);
    m_dot->setBrush(m_ink.brand);
    m_dot->setPen(Qt::NoPen);
    m_dot->setZValue(6);
}

ChartReadOut *BarsPlot::readOutFor(const Chart::Point &point) const
{
    if (!m_split)
        return new ChartReadOut(point.label, Chart::exact(point.value, m_input.unit),
                                Chart::share(point.value, m_input.data, m_input.summary), m_ink);
    // m_parts is sorted by series within a point, so the lines come in the legend's order. A
    // series without a part at this point has no line.
    QList<ChartReadOut::Line> lines;
    for (const Part &part : std::as_const(m_parts))
        if (part.label == point.label)
            lines.append({seriesColor(m_input.data.series.indexOf(part.series)), part.series,
                          Chart::exact(part.value, m_input.unit)});
    return new ChartReadOut(point.label, Chart::exact(point.value, m_input.unit), lines, m_ink);
}

void BarsPlot::placeReadOut(QPointF mark, const QRectF &plot)
{
    const QSizeF box = m_readOut->size();
    QPointF place;
    if (m_horizontal)
        // Over the pointed row's middle, its trailing end at the plot's, overlapping by 4.
        place = QPointF(plot.right() - box.width(), mark.y() + 4 - box.height());
    else
        place = QPointF(mark.x() - box.width() / 2, plot.top() - 2 - box.height());
    const QSizeF size = m_view->size();
    // Kept inside the view: at width 300 a box of 100 centred on x 20 would start at -30 and is
    // moved to 0. One larger than the view starts at 0 and runs over the far edge.
    place.setX(std::clamp(place.x(), 0.0, std::max(0.0, size.width() - box.width())));
    place.setY(std::clamp(place.y(), 0.0, std::max(0.0, size.height() - box.height())));
    m_readOut->setPos(place);
}
