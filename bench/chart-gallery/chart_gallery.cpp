/*
 * Draws the chart pane in nine setups, light and dark, and writes PNG files of them to the folder
 * named on the command line. One engine, one table and one sheet serve the whole run, while each
 * shot stores its setup on the sheet and then builds a pane of its own over it. The pane loads
 * through the event loop, so every step that depends on its data waits by spinning that loop. Each
 * shot that succeeds leaves two files, the pane as shown with a group pointed at and the pane's
 * own picture, 36 in all.
 */
#include "Await.h"
#include "Charts/ChartPane.h"
#include "Look/Look.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Sheet/UndoManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Spins the event loop until the condition holds (ten seconds at most).
template <typename F> bool until(F condition)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // handling any event.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One chart to draw. An empty value, kind or split is handed on empty to the setup, so a shot
// without a kind shows what the chart picks for itself.
struct Shot {
    const char *name;
    QString group;
    std::optional<QString> value;
    std::optional<ChartSetup::Kind> kind;
    std::optional<QString> split;
};

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is made, since Qt picks its platform plugin in that constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: chart_gallery <folder>" << Qt::endl;
        return 2;
    }
    const QDir folder(app.arguments().at(1));
    QDir().mkpath(folder.absolutePath());
    // Automation mode: nothing this run changes is kept.
    Settings::shared().setLaunchArguments(
        {QStringLiteral("-renderWindow"), QStringLiteral("gallery")});
    Look &look = Look::shared();
    look.choose(Theme::tessary);

    Engine engine;
    // Nine regions of different sizes, a year of days, three channels.
    const Relation relation = await(engine.run([](Connection &c) {
        // The square root makes the regions uneven: of each 81 rows, remainder 0 alone gives
        // North, while 64 to 80 give Islands, 17 rows. Amounts run from 10 to 280, and 366 days
        // from 1 January cover the leap year 2024.
        c.execute(QStringLiteral(
            "CREATE TABLE orders AS SELECT "
            "['North', 'South', 'East', 'West', 'Central', 'Harbour', 'Hills', 'Lakes', "
            "'Islands'][1 + CAST(floor(sqrt(i % 81)) AS INTEGER)] AS region, "
            "round(10 + (i * 37) % 250 + (i % 7) * 3.5, 2) AS amount, "
            "DATE '2024-01-01' + INTERVAL (i % 366) DAY AS day, "
            "['web', 'shop', 'phone'][1 + (i % 3)] AS channel FROM range(4000) t(i)"));
        return Engine::describe(QStringLiteral("orders"), c);
    }));
    // Declared before the sheet that gets its address, so it is destroyed after it.
    UndoManager undo;
    Sheet sheet({.kind = Sheet::Kind::file,
                 .title = QStringLiteral("orders.csv"),
                 .url = QStringLiteral("/nowhere/orders.csv"),
                 .base = relation,
                 .engine = engine});
    sheet.setUndoManager(&undo);
    NoDialogs dialogs;

    const QString amount = QStringLiteral("amount");
    const QList<Shot> shots = {
        {"column", QStringLiteral("region"), amount, ChartSetup::Kind::column, std::nullopt},
        {"bar", QStringLiteral("region"), amount, ChartSetup::Kind::bar, std::nullopt},
        {"line", QStringLiteral("day"), amount, ChartSetup::Kind::line, std::nullopt},
        {"area", QStringLiteral("day"), amount, std::nullopt, std::nullopt},
        {"donut", QStringLiteral("region"), std::nullopt, ChartSetup::Kind::donut, std::nullopt},
        {"split-column", QStringLiteral("region"), std::nullopt, ChartSetup::Kind::column,
         QStringLiteral("channel")},
        {"split-bar-average", QStringLiteral("region"), amount, ChartSetup::Kind::bar,
         QStringLiteral("channel")},
        {"split-line", QStringLiteral("day"), amount, ChartSetup::Kind::line,
         QStringLiteral("channel")},
        {"ranges", QStringLiteral("amount"), std::nullopt, std::nullopt, std::nullopt},
    };
    int failures = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        look.setAppearance(appearance);
        for (const Shot &shot : shots) {
            ChartSetup setup;
            setup.group = shot.group;
            setup.value = shot.value;
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            setup.measure = shot.name == QByteArray("split-bar-average")
                                ? Engine::ChartSpec::Measure::average
                                : Engine::ChartSpec::Measure::sum;
            setup.kind = shot.kind;
            setup.split = shot.split;
            // Stored before the pane is built, so the pane finds this shot's setup from its start.
            sheet.setChart(setup);
            ChartPane pane(sheet, dialogs);
            pane.resize(1100, ChartPane::height);
            pane.show();
            // A shot still without an outcome after ten seconds is counted and passed over, so the
            // ones after it are drawn all the same.
            if (!until([&] { return pane.data().has_value() || pane.failed().has_value(); })) {
                err << shot.name << ": no data" << Qt::endl;
                ++failures;
                continue;
            }
            QCoreApplication::processEvents();
            // The middle group pointed at, as the pointer would.
            if (!pane.data()->points.isEmpty() && pane.plot())
                pane.setPointed(
                    pane.plot()->input().points.at(pane.plot()->input().points.size() / 2).label);
            // Lets events posted by the pointing run before the grab. The middle is size / 2: of
            // nine points, index 4, the fifth.
            QCoreApplication::processEvents();
            const QString suffix =
                QStringLiteral("%1-%2.png")
                    .arg(QString::fromLatin1(shot.name), Appearances::raw(appearance));
            pane.grab().save(folder.filePath(QStringLiteral("pane-") + suffix), "PNG");
            // Cleared first, so the picture is taken with no group pointed at.
            pane.setPointed(std::nullopt);
            const std::optional<QImage> picture = pane.picture();
            if (!picture || !picture->save(folder.filePath(QStringLiteral("picture-") + suffix))) {
                err << shot.name << ": no picture" << Qt::endl;
                ++failures;
            }
        }
    }
    engine.discard();
    return failures == 0 ? 0 : 1;
}
