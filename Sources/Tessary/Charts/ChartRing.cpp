/*
 * Shows grouped values as a ring chart with a legend beside it. The constructor turns the input
 * into slices once, and the pie slices, legend rows and ink colours then share the index of that
 * list, so their order must stay the same. Hovering a legend row only emits pointing; what is lit,
 * dimmed or written in the middle changes in setPointed. The legend is fitted to the widget's
 * height, while the centre texts are placed again whenever the view changes size or the pointed
 * label is set.
 */
#include "Charts/ChartRing.h"

#include "Charts/ChartWords.h"
#include "Charts/Numbers.h"
#include "Look/FigureFont.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Multiplies the alpha the colour already has instead of replacing it, so opacities() can divide
// it out again.
QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// The chart's own view, told when it changes size.
class RingView final : public QChartView {
public:
    using QChartView::QChartView;
    // Empty until makeView assigns it, hence the check before the call.
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base class passes the new size on to the chart, so it runs before the callback,
        // which measures the plot area.
        QChartView::resizeEvent(event);
        if (resized)
            resized();
    }
};

} // namespace

// One legend row: swatch, label, exact value and share; pointing at it points at its slice.
class RingPlot::Row final : public QWidget {
public:
    // The texts must be label, exact value and share, in that order: painting and hovering read
    // them by position without checking the count.
    Row(RingPlot *plot, int index, QStringList texts, QColor swatch)
        : QWidget(plot)
        , m_plot(plot)
        , m_index(index)
        , m_texts(std::move(texts))
        , m_swatch(swatch)
    {
        setFixedHeight(26);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }
    QStringList texts() const { return m_texts; }
    void setLit(bool lit)
    {
        // setPointed calls this on every row, so rows whose state stays the same skip the repaint.
        if (m_lit == lit)
            return;
        m_lit = lit;
        update();
    }
    // The fixed parts add up to 108: margins, swatch, gaps and the 52 wide share. A label of 100
    // and a figure of 60 give 268. These numbers repeat the ones in paintEvent and must change
    // together with them; past 440 the label is elided.
    QSize sizeHint() const override
    {
        const QFontMetricsF label(PlotFont::of(12));
        const QFontMetricsF figure(PlotFont::of(12, QFont::Normal, true));
        const qreal width = 8 + 10 + 9 + label.horizontalAdvance(m_texts.at(0)) + 12 +
                            figure.horizontalAdvance(m_texts.at(1)) + 9 + 52 + 8;
        return QSize(int(std::min<qreal>(std::ceil(width), 440)), 26);
    }

protected:
    void enterEvent(QEnterEvent *) override { Q_EMIT m_plot->pointing(m_texts.at(0)); }
    void leaveEvent(QEvent *) override
    {
        // Clears the pointing only while this row's label is still the pointed one, so a late
        // leave can't undo a newer choice.
        if (m_plot->m_pointed == m_texts.at(0))
            Q_EMIT m_plot->pointing(std::nullopt);
    }
    // Lays the row out from the right: share, then the figure at its full width, then the label in
    // what is left. In a row 440 wide the share takes 380 to 432, a figure of 60 takes 311 to 371,
    // and the label gets 27 to 299.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ChartInk &ink = m_plot->m_ink;
        if (m_lit) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(faded(ink.label, 0.06));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        const QRectF inner = QRectF(rect()).adjusted(8, 0, -8, 0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_swatch);
        painter.drawRoundedRect(QRectF(inner.left(), inner.center().y() - 5, 10, 10), 3, 3);
        const QFont labelFont = PlotFont::of(12);
        const QFont figureFont = PlotFont::of(12, QFont::Normal, true);
        const QFont shareFont = PlotFont::of(12, QFont::Medium, true);
        const QRectF shareBox(inner.right() - 52, inner.top(), 52, inner.height());
        painter.setFont(shareFont);
        painter.setPen(ink.label);
        painter.drawText(shareBox, Qt::AlignRight | Qt::AlignVCenter, m_texts.at(2));
        const qreal figureWidth = QFontMetricsF(figureFont).horizontalAdvance(m_texts.at(1));
        const QRectF figureBox(shareBox.left() - 9 - figureWidth, inner.top(), figureWidth,
                               inner.height());
        painter.setFont(figureFont);
        painter.setPen(ink.secondary);
        painter.drawText(figureBox, Qt::AlignRight | Qt::AlignVCenter, m_texts.at(1));
        // The 19 is the swatch (10) and its gap (9). A very wide figure would make the width
        // negative, so it stops at zero.
        const QRectF labelBox(inner.left() + 19, inner.top(),
                              std::max<qreal>(0, figureBox.left() - 12 - inner.left() - 19),
                              inner.height());
        painter.setFont(labelFont);
        painter.setPen(ink.label);
        painter.drawText(
            labelBox, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(labelFont).elidedText(m_texts.at(0), Qt::ElideRight, labelBox.width()));
    }

private:
    RingPlot *m_plot;
    int m_index;
    QStringList m_texts;
    QColor m_swatch;
    bool m_lit = false;
};

// The remainder becomes a slice only when groups were left out, the whole is known and something
// is left over. Points of 50 and 30 with a whole of 100 and 5 more groups give a last slice "Other
// (5)" of 20.
QList<RingPlot::Slice> RingPlot::slices(const PlotInput &input)
{
    QList<Slice> list;
    double sum = 0;
    for (const Chart::Point &point : input.points) {
        list.append({point.label, point.value});
        sum += point.value;
    }
    const Chart::Data &data = input.data;
    if (data.more > 0 && data.whole && *data.whole - sum > 0)
        //: A chart's slice of every smaller group together; the value is how many groups
        list.append({tr("Other (%1)").arg(Numbers::count(data.more)), *data.whole - sum});
    return list;
}

RingPlot::RingPlot(const PlotInput &input, const ChartInk &ink, QWidget *parent)
    : ChartPlot(input, ink, parent)
    , m_slices(slices(input))
{
    setObjectName(QStringLiteral("ringPlot"));
    // The total includes the "Other" slice, and has to be ready before makeLegend works out the
    // shares.
    for (const Slice &slice : std::as_const(m_slices))
        m_total += slice.value;
    // The view needs the finished chart, so makeChart goes first.
    makeChart();
    makeView();
    makeLegend();
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(28);
    line->addStretch(1);
    line->addWidget(m_view);
    line->addWidget(m_scroll, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // Comes last because it touches the pie slices, the legend rows, the centre texts and the
    // view.
    setPointed(std::nullopt);
}

void RingPlot::makeChart()
{
    // Has no owner until makeView hands it to the chart view, which takes it over.
    m_chart = new QChart;
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setMargins(QMargins());
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_series = new QPieSeries;
    // Both sizes are fractions of the plot area, not of each other. On a 230 px square the hole is
    // about 143 px across, which leaves room for centre texts of up to 120 px.
    m_series->setHoleSize(0.62);
    m_series->setPieSize(0.96);
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        auto *slice = m_series->append(m_slices.at(i).label, m_slices.at(i).value);
        slice->setColor(m_ink.at(i));
        // A hairline of the ground between neighbours.
        slice->setBorderColor(m_ink.window);
        slice->setBorderWidth(1.5);
        slice->setLabelVisible(false);
    }
    m_chart->addSeries(m_series);
    // As children of the chart, both texts use its coordinates, the same ones plotArea() is given
    // in, and are deleted with it.
    m_number = new QGraphicsSimpleTextItem(m_chart);
    m_number->setFont(PlotFont::of(20, QFont::DemiBold, true));
    m_number->setBrush(m_ink.label);
    m_text = new QGraphicsSimpleTextItem(m_chart);
    m_text->setFont(PlotFont::of(AppFont::size(AppFont::TextStyle::caption)));
    m_text->setBrush(m_ink.secondary);
}

void RingPlot::makeView()
{
    auto *view = new RingView(m_chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::NoBrush);
    view->setStyleSheet(QStringLiteral("background: transparent"));
    view->setFixedWidth(230);
    view->resized = [this] { placeCentre(); };
    m_view = view;
}

void RingPlot::makeLegend()
{
    // A legend longer than the plot is tall scrolls; a still picture ends it in "and N more".
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ringLegend"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *legend = new QWidget(m_scroll);
    legend->setAutoFillBackground(false);
    legend->setMaximumWidth(440);
    auto *rows = new QVBoxLayout(legend);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // The rows go in before the "more" label so that it stays the last line.
    addLegendRows(legend, rows);
    m_more = new QLabel(legend);
    m_more->setObjectName(QStringLiteral("ringMore"));
    m_more->setFont(PlotFont::of(12));
    // The left margin matches a row's margin, swatch and gap, so the text lines up with the labels
    // above.
    m_more->setContentsMargins(8 + 10 + 9, 0, 8, 0);
    m_more->setFixedHeight(26);
    QPalette secondary = m_more->palette();
    secondary.setColor(QPalette::WindowText, m_ink.secondary);
    m_more->setPalette(secondary);
    m_more->hide();
    rows->addWidget(m_more);
    rows->addStretch(1);
    m_scroll->setWidget(legend);
}

void RingPlot::addLegendRows(QWidget *legend, QVBoxLayout *rows)
{
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        const Slice &slice = m_slices.at(i);
        // With a total of zero the share stays empty, which avoids a division by zero. A slice of
        // 30 in a total of 120 gives 25%.
        const QString share = m_total > 0
                                  ? Numbers::format(slice.value / m_total, u"percent scale/100 .#")
                                  : QString();
        auto *row =
            new Row(this, int(i), {slice.label, Chart::exact(slice.value, m_input.unit), share},
                    m_ink.at(i));
        row->setParent(legend);
        rows->addWidget(row);
        m_rows.append(row);
    }
}

void RingPlot::settle()
{
    // The chart takes the view's size first, since placeCentre reads the plot area that follows
    // from it.
    m_chart->resize(m_view->size());
    fitLegend();
    placeCentre();
}

void RingPlot::beStill()
{
    m_still = true;
    // The number of rows on show depends on m_still, so the legend is fitted again.
    fitLegend();
}

int RingPlot::legendRows() const
{
    // isHidden() tells what fitLegend decided, even while the plot itself isn't on screen;
    // isVisible() would then count none.
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [](const Row *row) { return !row->isHidden(); }));
}

QString RingPlot::moreText() const
{
    // fitLegend sets the text even when no row is left out, so the hidden state decides, not the
    // text.
    return m_more->isHidden() ? QString() : m_more->text();
}

void RingPlot::resizeEvent(QResizeEvent *event)
{
    ChartPlot::resizeEvent(event);
    fitLegend();
}

// With 8 rows and a height of 130, a live plot keeps all 8 and scrolls, as 208 is more than 130. A
// still one has 5 places, shows 4 rows and uses the last for "and 4 more". At least one row stays
// on show, however low the plot is.
void RingPlot::fitLegend()
{
    const int room = std::max(height(), 26);
    const int all = int(m_rows.size());
    // A still picture shows the rows that fit, the last place saying how many more there are.
    const int shown = m_still && all * 26 > room ? std::max(room / 26 - 1, 1) : all;
    for (int at = 0; at < all; ++at)
        m_rows.at(at)->setHidden(at >= shown);
    m_more->setHidden(shown == all);
    //: The last line of a chart's legend that has no room for every slice
    m_more->setText(tr("and %n more", nullptr, all - shown));
    int width = 0;
    // Hidden rows are measured too, so the width doesn't depend on how many fit.
    for (const Row *row : std::as_const(m_rows))
        width = std::max(width, row->sizeHint().width());
    const int lines = shown + (shown == all ? 0 : 1);
    const bool scrolls = lines * 26 > room;
    // Room for the scroll bar is added to the width, so it doesn't cut into the rows.
    const int bar = scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    m_scroll->setFixedWidth(std::min(width, 440) + bar);
    m_scroll->setFixedHeight(std::min(lines * 26, room));
}

// Without a label every slice has its full colour and no row is lit. A label that matches no slice
// dims them all, and the centre falls back to the total.
void RingPlot::setPointed(const std::optional<QString> &label)
{
    m_pointed = label;
    const QList<QPieSlice *> all = m_series->slices();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const bool lit = !label || *label == m_slices.at(i).label;
        // Starts from the ink, not from the slice's current colour, so repeated pointing doesn't
        // fade it further.
        all.at(i)->setColor(faded(m_ink.at(i), lit ? 1 : 0.35));
    }
    for (Row *row : std::as_const(m_rows))
        row->setLit(label && row->texts().at(0) == *label);
    placeCentre();
}

QString RingPlot::centreNumber() const
{
    if (m_pointed)
        for (const Slice &slice : m_slices)
            if (slice.label == *m_pointed)
                return Chart::shortened(slice.value, m_input.unit);
    return Chart::shortened(m_total, m_input.unit);
}

QString RingPlot::centreText() const
{
    if (m_pointed)
        for (const Slice &slice : m_slices)
            if (slice.label == *m_pointed)
                return slice.label;
    if (!m_input.setup.value)
        //: Under the total in the middle of a ring chart of row counts
        return tr("rows");
    //: Under the total in the middle of a ring chart
    return tr("in all");
}

// Includes the rows that fitLegend has hidden.
QList<QStringList> RingPlot::legend() const
{
    QList<QStringList> rows;
    for (const Row *row : m_rows)
        rows.append(row->texts());
    return rows;
}

// Undoes the multiplication in faded(): an ink alpha of 0.8 dimmed to 0.28 gives 0.35 again.
QList<qreal> RingPlot::opacities() const
{
    QList<qreal> list;
    const QList<QPieSlice *> all = m_series->slices();
    for (qsizetype i = 0; i < all.size(); ++i)
        list.append(qreal(all.at(i)->color().alphaF()) / qreal(m_ink.at(i).alphaF()));
    return list;
}

void RingPlot::placeCentre()
{
    const QRectF area = m_chart->plotArea();
    // Before the chart has been laid out its plot area can be empty; the middle of the view stands
    // in for it.
    const QPointF centre =
        area.isEmpty() ? QPointF(m_view->width() / 2.0, m_view->height() / 2.0) : area.center();
    const QFontMetricsF number(m_number->font());
    const QFontMetricsF text(m_text->font());
    // Both texts are set before they are measured, because their sizes decide the positions.
    m_number->setText(number.elidedText(centreNumber(), Qt::ElideRight, 120));
    m_text->setText(text.elidedText(centreText(), Qt::ElideRight, 120));
    const QRectF a = m_number->boundingRect();
    const QRectF b = m_text->boundingRect();
    // The two lines are centred as one block with a gap of 1. Heights of 24 and 14 make 39, so the
    // number starts 19.5 above the centre and the text 5.5 below it.
    const qreal height = a.height() + 1 + b.height();
    m_number->setPos(centre.x() - a.width() / 2, centre.y() - height / 2);
    m_text->setPos(centre.x() - b.width() / 2, centre.y() - height / 2 + a.height() + 1);
}
