// Times the chart pane on a generated table beside the engine's chart data alone: the load
// from a changed setup to the plot on show, a pointer swept over every group with the repaint
// each move asks for (the target is a repaint within 16 ms), and the picture.
//
//   chart_bench [rows] [groups]      default 10,000,000 rows in 30 groups; runs offscreen

#include "Await.h"
#include "BenchSupport.h"
#include "Charts/ChartBars.h"
#include "Charts/ChartPane.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Sheet/UndoManager.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Taken from nanoseconds to keep the fraction: 1,500,000 ns gives 1.5, where elapsed() would give
// whole milliseconds.
double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Sorts its own copy, so the caller's order stays. It needs at least one value; three give index
// 1, the true middle, and an even count gives the upper of the two.
double middle(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read after the application is made, which takes Qt's own options out of argv. Text that
    // isn't a number becomes 0.
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 10'000'000;
    const int groups = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 30;
    Settings::shared().setLaunchArguments(
        {QStringLiteral("-renderWindow"), QStringLiteral("chart_bench")});

    Engine engine;
    // Group and amount both follow from the row number, so every run times the same table. With 30
    // groups, row 1 gets 7919 % 30 = 29, "group 29", and 104729 % 100003 = 4726, so 47.26. The
    // names hold two digits, enough to tell 100 groups apart.
    await(engine.execute(QStringLiteral("CREATE TABLE bench AS SELECT 'group ' || lpad(CAST((range "
                                        "* 7919) % %1 AS VARCHAR), 2, '0') AS region, ((range * "
                                        "104729) % 100003) / 100.0 AS amount FROM range(%2)")
                             .arg(groups)
                             .arg(rows)));
    const Relation relation = await(
        engine.run([](Connection &c) { return Engine::describe(QStringLiteral("bench"), c); }));
    Sheet sheet({.kind = Sheet::Kind::file,
                 .title = QStringLiteral("bench.csv"),
                 .url = QStringLiteral("/bench/bench.csv"),
                 .base = relation,
                 .engine = engine});
    UndoManager undo;
    sheet.setUndoManager(&undo);
    std::printf("table: %lld rows in %d groups\n", qlonglong(rows), groups);

    // The engine alone, asked as the pane asks: sum of amount by region, at most 24 groups.
    Engine::ChartSpec wanted{relation.columns.at(0), relation.columns.at(1),
                             Engine::ChartSpec::Measure::sum, 24, std::nullopt};
    std::vector<double> alone;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        const Engine::ChartData data = await(engine.chart(sheet.shown().name, wanted));
        alone.push_back(ms(clock));
        // The default 30 groups should come back as 24 points, and 10 groups as 10. Another count
        // is only reported; the timing is kept.
        if (data.points.size() != std::min(groups, 24))
            std::fprintf(stderr, "chart_bench: %lld groups came\n", qlonglong(data.points.size()));
    }
    std::printf("engine chart data alone: %.1f ms (middle of 3)\n", middle(alone));

    NoDialogs dialogs;
    ChartSetup setup;
    setup.group = QStringLiteral("region");
    setup.value = QStringLiteral("amount");
    setup.kind = ChartSetup::Kind::column;
    sheet.setChart(setup);
    ChartPane pane(sheet, dialogs);
    pane.resize(1400, ChartPane::height);
    pane.show();
    // The first load is waited for but not timed, which keeps the pane's start out of the load
    // figures.
    if (!until([&] { return pane.data().has_value(); })) {
        std::fprintf(stderr, "chart_bench: no chart data came\n");
        return 1;
    }
    // A changed measure: from the setup stored to the new plot on show.
    std::vector<double> loads;
    // Each measure differs from the one before it, so the sheet gets a real change each time. Sum
    // comes last and is therefore what the hover and the picture below are timed on.
    for (Engine::ChartSpec::Measure measure :
         {Engine::ChartSpec::Measure::average, Engine::ChartSpec::Measure::most,
          Engine::ChartSpec::Measure::sum}) {
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        // Connected before the setup changes, so a load that ends quickly isn't missed. The lambda
        // holds a reference to this pass's done, so it is disconnected before done goes out of
        // scope.
        const auto connection = QObject::connect(&pane, &ChartPane::loaded, [&] { done = true; });
        setup.measure = measure;
        sheet.setChart(setup);
        until([&] { return done; });
        QObject::disconnect(connection);
        // repaint() paints before it returns, so the time includes the painting; update() would
        // only ask for it later.
        pane.plot()->repaint();
        loads.push_back(ms(clock));
    }
    std::printf("pane load, setup to plot painted: %.1f ms (middle of 3)\n", middle(loads));

    // Fetched once the loads are over. The cast gives null for a missing plot as well as for one
    // of another type.
    auto *plot = qobject_cast<BarsPlot *>(pane.plot());
    if (!plot) {
        std::fprintf(stderr, "chart_bench: no bars plot\n");
        return 1;
    }
    // A chart view is a graphics view, which gets its mouse events through its viewport, so the
    // moves are sent there and that is what is repainted.
    QWidget *view = plot->findChild<QChartView *>()->viewport();
    const QRectF area = plot->plotArea();
    const qsizetype n = plot->input().points.size();
    // The plot's width is shared equally among the groups, and each move aims at the middle of a
    // share. An area 1200 wide starting at 100 with 24 groups has bands of 50, with centres from
    // 125 to 1275.
    const double band = area.width() / double(n);
    std::vector<double> moves;
    // Five passes over 24 groups make 120 moves. Each pass starts again at the first group, so
    // with two or more groups every move lands on a different one from the last.
    for (int pass = 0; pass < 5; ++pass) {
        for (qsizetype at = 0; at < n; ++at) {
            const QPointF centre(area.left() + band * (double(at) + 0.5), area.center().y());
            QElapsedTimer clock;
            clock.start();
            QMouseEvent move(QEvent::MouseMove, centre, view->mapToGlobal(centre), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            // sendEvent() delivers the move before it returns, so the handling falls inside the
            // timing and the event can live on the stack.
            QCoreApplication::sendEvent(view, &move);
            view->repaint();
            moves.push_back(ms(clock));
        }
    }
    // One sort serves both figures: the middle by index, the slowest as the last value.
    std::sort(moves.begin(), moves.end());
    std::printf("hover over %lld groups, move and repaint: middle %.2f ms, slowest %.2f ms "
                "(target 16 ms), %zu moves\n",
                qlonglong(n), moves[moves.size() / 2], moves.back(), moves.size());
    std::printf("pointed group set and drawn items placed: %.2f ms (last move)\n",
                plot->lastPointing());

    std::vector<double> pictures;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<QImage> image = pane.picture();
        // Encoding is part of the time, and is passed over when no image came.
        const std::optional<QByteArray> png = image ? ChartPane::png(*image) : std::nullopt;
        pictures.push_back(ms(clock));
        if (!png)
            std::fprintf(stderr, "chart_bench: no picture\n");
    }
    std::printf("picture, 1920 × 1080 drawn and encoded as PNG: %.1f ms (middle of 3)\n",
                middle(pictures));
    engine.discard();
    return 0;
}
