/*
 * Builds bar, column, line and ring plots from made-up point lists and reads sizes, texts, colours
 * and slices back through their accessors instead of comparing pixels. Each test starts from
 * input(), changes the fields it is about and passes the result to shown(), where ChartPlot::make
 * picks the plot class. Tests with a matching _data slot run once per row of that table. Expected
 * percentages and texts are written for US English, so the locale is held from before the first
 * test until after the last.
 */
#include "ChartSupport.h"
#include "Charts/ChartBars.h"
#include "Charts/ChartReadOut.h"
#include "Charts/ChartRing.h"
#include "Charts/ChartWords.h"
#include "Look/DynamicColor.h"

#include "TestRegistry.h"

#include <QBarSet>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QScrollBar>

using Kind = ChartSetup::Kind;
using Measure = Engine::ChartSpec::Measure;

// The plots drawn from a point list offscreen: which drawing the data gets, bar and column
// sizes, value annotations, the average rule, labels under the plot, split colours, the ring's
// slices, centre and legend.
class ChartPlotTests final : public QObject {
    Q_OBJECT

    std::optional<LocaleScope> m_locale;

    // Kind goes into both setup.kind and kind, so the requested and the drawn kind start out
    // equal. Without a value the input counts rows and is titled "Rows"; with "amount" it is
    // titled "Sum of amount".
    static PlotInput input(int points, Kind kind, const std::optional<QString> &value = {})
    {
        PlotInput made;
        QStringList labels;
        for (int at = 0; at < points; ++at)
            labels.append(QStringLiteral("g%1").arg(at));
        // Later expectations rest on the values chartData hands out, which count down to one: four
        // groups give g1 the value 3, and seven give g0 7 and g1 6, with a sum of 28.
        made.data = chartData(labels);
        made.points = made.data.points;
        made.setup.group = QStringLiteral("g");
        made.setup.value = value;
        made.setup.kind = kind;
        made.kind = kind;
        made.measured = value ? QStringLiteral("Sum of ") + *value : QStringLiteral("Rows");
        return made;
    }
    // Takes the inks from a throwaway widget with the light palette, then refills the palette from
    // tessaryColors() in its own order. splitColours() compares set colours with positions in this
    // list, so that order matters.
    static ChartInk ink()
    {
        QWidget probe;
        probe.setPalette(lightPalette());
        ChartInk made = ChartInk::of(&probe);
        made.palette = {};
        for (const DynamicColor &color : Chart::tessaryColors())
            made.palette.append(color.resolve(false));
        return made;
    }
    // Asks ChartPlot::make for a plot and returns it only if it is of the class Plot. Null
    // therefore means that the data got another drawing, which is how drawingChosen() tests the
    // choice.
    template <typename Plot> static std::unique_ptr<Plot> shown(const PlotInput &input)
    {
        std::unique_ptr<ChartPlot> plot(ChartPlot::make(input, ink()));
        auto *kind = qobject_cast<Plot *>(plot.get());
        if (!kind)
            return nullptr;
        // The cast pointer and the base pointer name the same object, so the first owner must let
        // go before the second takes over. On the null path above, the first owner still deletes
        // the plot.
        plot.release();
        std::unique_ptr<Plot> owned(kind);
        owned->resize(900, 260);
        owned->show();
        // Runs after the size is set and the widget is shown, so geometry read by the tests
        // belongs to a plot 900 wide and 260 high.
        owned->settle();
        return owned;
    }

private Q_SLOTS:
    void initTestCase() { m_locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { m_locale.reset(); }

    // A ring needs shares of a positive total. One negative value among three, or nothing but
    // zeros, turns a requested donut into bars, and those bars are not split by series.
    void drawingChosen()
    {
        QVERIFY(shown<RingPlot>(input(3, Kind::donut)));
        PlotInput negative = input(3, Kind::donut);
        negative.points[1].value = -1;
        QVERIFY(shown<BarsPlot>(negative));
        PlotInput zeros = input(2, Kind::donut);
        zeros.points[0].value = zeros.points[1].value = 0;
        auto filled = shown<BarsPlot>(zeros);
        QVERIFY(filled);
        QVERIFY(!filled->split());
    }

    // The three bar rows fit the smaller of 22 and 150 / points: one bar stops at 22, seven get
    // about 21.43 and 25 get 6.
    void barThickness_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("thickness");
        QTest::newRow("one bar") << "bar" << 1 << 22.0;
        QTest::newRow("seven bars") << "bar" << 7 << 150.0 / 7;
        QTest::newRow("25 bars") << "bar" << 25 << 6.0;
        QTest::newRow("8 columns") << "column" << 8 << 84.0;
    }
    void barThickness()
    {
        QFETCH(QString, kind);
        QFETCH(int, points);
        QFETCH(double, thickness);
        // The result of fromRawValue is dereferenced unchecked, so every kind string in the tables
        // must be a raw value it knows.
        auto plot = shown<BarsPlot>(input(points, *ChartSetup::fromRawValue(kind)));
        QVERIFY(std::abs(plot->barThickness() - thickness) < 0.01);
    }

    // From nine columns on the width follows the band, at 0.7 of it. Eight columns are outside
    // that rule: even the full 900 / 8 = 112.5 would give only 78.75, not the 84 expected in the
    // table above.
    void nineColumnsTakeTheirBands()
    {
        auto plot = shown<BarsPlot>(input(9, Kind::column));
        const double band = plot->plotArea().width() / 9;
        QVERIFY(std::abs(plot->barThickness() - band * 0.7) < 0.01);
    }

    // The rows sit on both sides of each limit. Columns carry values up to 14 groups and none at
    // 15, while 24 bars still do and a line does not. The average rule appears from four groups,
    // but single rows need six.
    void annotationsAndAverage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("annotations");
        QTest::addColumn<bool>("average");
        QTest::newRow("3 columns") << "column" << 3 << false << 3 << false;
        QTest::newRow("4 columns") << "column" << 4 << false << 4 << true;
        QTest::newRow("5 single rows") << "column" << 5 << true << 5 << false;
        QTest::newRow("6 single rows") << "column" << 6 << true << 6 << true;
        QTest::newRow("14 columns") << "column" << 14 << false << 14 << true;
        QTest::newRow("15 columns") << "column" << 15 << false << 0 << true;
        QTest::newRow("24 bars") << "bar" << 24 << false << 24 << true;
        QTest::newRow("a line") << "line" << 10 << false << 0 << true;
    }
    void annotationsAndAverage()
    {
        QFETCH(QString, kind);
        QFETCH(int, points);
        QFETCH(bool, single);
        QFETCH(int, annotations);
        QFETCH(bool, average);
        PlotInput made = input(points, *ChartSetup::fromRawValue(kind));
        made.data.single = single;
        auto plot = shown<BarsPlot>(made);
        QCOMPARE(plot->annotations().size(), annotations);
        QCOMPARE(plot->showsAverage(), average);
        // A summary drops the average rule whatever the row expected, so this repeats the drawing
        // with only that flag changed.
        made.summary = true;
        QVERIFY(!shown<BarsPlot>(made)->showsAverage());
    }

    // However many groups, bars keep a gap and no two written texts share a place: labels and
    // values that don't fit are left out, the first of each kept.
    void manyGroupsKeepApart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("points");
        QTest::newRow("48 bars") << "bar" << 48;
        QTest::newRow("24 bars") << "bar" << 24;
        QTest::newRow("48 columns") << "column" << 48;
        QTest::newRow("14 columns") << "column" << 14;
        QTest::newRow("8 columns") << "column" << 8;
    }
    void manyGroupsKeepApart()
    {
        QFETCH(QString, kind);
        QFETCH(int, points);
        PlotInput made = input(points, *ChartSetup::fromRawValue(kind));
        // Long names and wide values, which collide first.
        for (qsizetype at = 0; at < made.points.size(); ++at) {
            made.points[at].label = QStringLiteral("Station number %1").arg(at);
            made.points[at].value = 1234567.0 + double(at);
        }
        auto plot = shown<BarsPlot>(made);
        const double band = plot->horizontal() ? plot->plotArea().height() / points
                                               : plot->plotArea().width() / points;
        // A bar may fill at most 0.8 of its band, which leaves a gap of a fifth; the 0.01 absorbs
        // floating-point error.
        QVERIFY2(plot->barThickness() <= band * 0.8 + 0.01,
                 qPrintable(QStringLiteral("%1 of %2").arg(plot->barThickness()).arg(band)));
        // Compares every pair once. Boxes that merely touch do not count as intersecting, and an
        // empty list passes, which is why the category boxes are first checked to be present.
        const auto apart = [](const QList<QRectF> &boxes) {
            for (qsizetype i = 0; i < boxes.size(); ++i)
                for (qsizetype j = i + 1; j < boxes.size(); ++j)
                    if (boxes.at(i).intersects(boxes.at(j)))
                        return false;
            return true;
        };
        QVERIFY(!plot->categoryBoxes().isEmpty());
        QVERIFY(apart(plot->categoryBoxes()));
        QVERIFY(apart(plot->annotationBoxes()));
        QCOMPARE(plot->categoryLabels().first(), made.points.first().label);
        // Columns beyond 14 groups carry no values, so the first annotation can only be asked for
        // with bars or with at most 14 columns.
        if (plot->horizontal() || points <= 14) {
            QVERIFY(!plot->annotations().isEmpty());
            QCOMPARE(plot->annotations().first(), Chart::shortened(made.points.first().value, {}));
        }
    }

    // A ring of 48 slices: its legend keeps rows of their full height and scrolls; drawn into a
    // picture it ends in a line that counts the rows it has no room for.
    void aLongLegendScrollsOrCounts()
    {
        auto ring = shown<RingPlot>(input(48, Kind::donut));
        QVERIFY(ring);
        QScrollArea *legend = ring->legendArea();
        QCOMPARE(ring->legendRows(), 48);
        QCOMPARE(ring->moreText(), QString());
        QVERIFY(legend->height() <= ring->height());
        QVERIFY(legend->verticalScrollBar()->isVisible());
        QVERIFY(legend->verticalScrollBar()->maximum() > 0);
        // findChildren also descends into the rows, so any visible widget nested in one would be
        // held to the same height of 26. The line named ringMore is exempt.
        for (const QWidget *row : legend->widget()->findChildren<QWidget *>())
            if (row->isVisible() && row->objectName() != QLatin1StringView("ringMore"))
                QCOMPARE(row->height(), 26);
        ring->beStill();
        const int rows = ring->legendRows();
        // At a ring height of 260 the check below allows nine rows at most, since the counting
        // line takes a row's height too: (9 + 1) * 26 = 260. The line would then read "and 39
        // more".
        QVERIFY(rows >= 1 && rows < 48);
        QCOMPARE(ring->moreText(), QStringLiteral("and %1 more").arg(48 - rows));
        QVERIFY((rows + 1) * 26 <= ring->height());
        // The scroll bar's visibility may change only once events have been processed, so this
        // polls instead of checking once.
        QTRY_VERIFY(!legend->verticalScrollBar()->isVisible());

        // Eight slices fit: no scrolling, no line after them.
        auto few = shown<RingPlot>(input(8, Kind::donut));
        few->beStill();
        QCOMPARE(few->legendRows(), 8);
        QCOMPARE(few->moreText(), QString());
    }

    void labelsUnderAndBeside()
    {
        // Fifteen columns write every second label.
        auto columns = shown<BarsPlot>(input(15, Kind::column));
        QCOMPARE(columns->categoryLabels().first(), QStringLiteral("g0"));
        // Labels 0, 2, 4 and so on up to 14 make eight, the most that may be written.
        QVERIFY(columns->categoryLabels().size() <= 8);
        // Long names beside bars are cut after 25 characters.
        PlotInput bars = input(2, Kind::bar);
        bars.points[0].label = QString(27, u'x');
        // A name of 26 stays whole, because cutting it to 25 and adding the ellipsis would save
        // nothing. The name of 27 is the first to be shortened.
        bars.points[1].label = QString(26, u'y');
        auto plot = shown<BarsPlot>(bars);
        QCOMPARE(plot->categoryLabels(),
                 (QStringList{QString(25, u'x') + u'…', QString(26, u'y')}));
        // The value axis writes compact numbers.
        PlotInput big = input(3, Kind::column, QStringLiteral("amount"));
        big.points[0].value = 25000;
        auto scaled = shown<BarsPlot>(big);
        // The other two values are tiny, so the tick at 25000 comes from the largest value.
        QVERIFY(scaled->valueTicks().contains(25000));
    }

    void pointedBarsAndReadOut()
    {
        PlotInput made = input(4, Kind::column);
        made.data.whole = 20;
        auto plot = shown<BarsPlot>(made);
        plot->setPointed(QStringLiteral("g1"));
        QVERIFY(plot->readOut());
        // The texts come as label, value, share. The share is taken of the whole, 3 / 20 = 15%,
        // not of the sum of the four columns, which would give 30%.
        QCOMPARE(plot->readOut()->texts(),
                 (QStringList{QStringLiteral("g1"), QStringLiteral("3"), QStringLiteral("15%")}));
        // Kept inside the chart over the first column.
        plot->setPointed(QStringLiteral("g0"));
        QVERIFY(plot->readOut()->pos().x() >= 0);
        // A label that names no group fades every bar and reads out nothing.
        plot->setPointed(QStringLiteral("gone"));
        QVERIFY(!plot->readOut());
        plot->setPointed(std::nullopt);
        QVERIFY(!plot->readOut());
        // A summary's read-out gives no share.
        made.summary = true;
        auto summary = shown<BarsPlot>(made);
        summary->setPointed(QStringLiteral("g1"));
        // Only the label and the value remain.
        QCOMPARE(summary->readOut()->texts().size(), 2);
    }

    void splitColours()
    {
        PlotInput made = input(2, Kind::column);
        // The other series stands in the middle on purpose, so the colour of the series after it
        // shows whether it uses up a palette position.
        made.data.series = {QStringLiteral("a"), Engine::otherSeries(), QStringLiteral("b")};
        for (const QString &series : made.data.series)
            for (const Engine::ChartData::Point &point : made.points)
                made.data.parts.append({point.label, series, 1});
        // A part whose label names no group is not drawn.
        made.data.parts.append({QStringLiteral("nowhere"), QStringLiteral("a"), 5});
        auto plot = shown<BarsPlot>(made);
        QVERIFY(plot->split());
        const QList<QBarSet *> sets = plot->sets();
        QCOMPARE(sets.size(), 3);
        const ChartInk palette = ink();
        QHash<QString, QColor> colours;
        for (QBarSet *set : sets) {
            colours.insert(set->label(), set->color());
            // Two groups with one part of 1 each make 2. Had the stray part been counted, the set
            // for "a" would sum to 7.
            QCOMPARE(set->sum(), 2.0);
        }
        QCOMPARE(colours.value(QStringLiteral("a")), palette.at(0));
        // "b" takes position 2, not 1: colours go by place in the series list, and the other
        // series keeps its place although it is drawn at an alpha of 0.55.
        QCOMPARE(colours.value(QStringLiteral("b")), palette.at(2));
        QCOMPARE(colours.value(Engine::otherSeries()).alphaF(), 0.55f);
        plot->setPointed(QStringLiteral("g0"));
        const QStringList texts = plot->readOut()->texts();
        // Skips the group's label and value; after them come name and value pairs in series order.
        QCOMPARE(texts.mid(2),
                 (QStringList{QStringLiteral("a"), QStringLiteral("1"), Engine::otherSeries(),
                              QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("1")}));
    }

    // The slices add up to 28 of a whole of 40, so Other stands for the remaining 12, while the 5
    // in its label is the number of groups left out. The legend's share is also taken of the
    // whole: 7 / 40 = 17.5%.
    void ring()
    {
        // Seven of twelve groups, counted, with the whole above their sum: an Other slice.
        PlotInput made = input(7, Kind::donut);
        made.data.more = 5;
        made.data.whole = 40;
        auto plot = shown<RingPlot>(made);
        QCOMPARE(plot->series()->count(), 8);
        QCOMPARE(plot->series()->slices().last()->label(), QStringLiteral("Other (5)"));
        QCOMPARE(plot->centreNumber(), QStringLiteral("40"));
        QCOMPARE(plot->centreText(), QStringLiteral("rows"));
        QCOMPARE(plot->legend().first(),
                 (QStringList{QStringLiteral("g0"), QStringLiteral("7"), QStringLiteral("17.5%")}));
        plot->setPointed(QStringLiteral("g1"));
        // Pointing at a slice puts its value and label in the centre in place of the total, and
        // only that slice keeps full opacity.
        QCOMPARE(plot->centreNumber(), QStringLiteral("6"));
        QCOMPARE(plot->centreText(), QStringLiteral("g1"));
        QList<qreal> faded = plot->opacities();
        QCOMPARE(faded.at(1), 1.0);
        QVERIFY(std::abs(faded.at(0) - 0.35) < 0.01);
        // A label of another drawing fades every slice and leaves the total.
        plot->setPointed(QStringLiteral("gone"));
        QCOMPARE(plot->centreText(), QStringLiteral("rows"));
        QVERIFY(std::abs(plot->opacities().at(1) - 0.35) < 0.01);

        // Without a whole, or with nothing left for Other, no Other slice.
        made.data.whole.reset();
        made.setup.value = QStringLiteral("price");
        auto averaged = shown<RingPlot>(made);
        QCOMPARE(averaged->series()->count(), 7);
        QCOMPARE(averaged->centreText(), QStringLiteral("in all"));
        // The whole now equals the sum of the seven slices, so nothing is left for Other even
        // though more is still 5. slices() is static and needs no plot.
        made.data.whole = 28;
        QCOMPARE(RingPlot::slices(made).size(), 7);
        // Nine slices repeat the first colour.
        made = input(9, Kind::donut);
        auto nine = shown<RingPlot>(made);
        QCOMPARE(nine->series()->slices().at(8)->color(), nine->series()->slices().at(0)->color());
    }
};

// The class carries Q_OBJECT inside a source file, so its moc output has to be included here,
// after the class definition.
TESSARY_TEST(ChartPlotTests);
#include "ChartPlotTests.moc"
