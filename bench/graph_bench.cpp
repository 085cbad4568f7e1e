// Times the JSON graph on a generated document of 400 open cards: the relayout of them (target
// under 5 ms), a full repaint of the canvas at the zooms 1, 0.3 and 0.1 (target under 16 ms
// each), with and without a search's marks, and the PNG picture at its 12,000-pixel cap beside
// the PNG encoding of the same bitmap alone.
//
//   graph_bench [frames]      default 30 frames a zoom; runs offscreen in a home of its own

#include "BenchSupport.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Structure/StructureModel.h"
#include "Platform/Defaults.h"
#include "Structure/GraphCanvas.h"
#include "Structure/GraphLayout.h"
#include "Structure/GraphModel.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

namespace {

using Path = GraphLayout::Path;

double ms(const QElapsedTimer &timer)
{
    // Taken in nanoseconds and divided, so parts of a millisecond survive: 2,500,000 ns gives 2.5,
    // where elapsed() would give a whole 2.
    return double(timer.nsecsElapsed()) / 1e6;
}

// 30 members, each an object of 30 members, each a small record: every card lists 30 rows.
QByteArray document()
{
    QByteArray record = R"({"id": 1, "name": "a name of some length", "tags": ["x", "y"],)"
                        R"( "score": 12.5, "ok": true})";
    // The comma goes before every member but the first, as JSON allows none after the last: "r0"
    // opens bare, "r1" follows as ,"r1". The outer loop does the same, for 30 × 30 = 900 records
    // in all.
    QByteArray inner = "{";
    for (int at = 0; at < 30; ++at)
        inner += (at ? ",\"r" : "\"r") + QByteArray::number(at) + "\":" + record;
    inner += "}";
    QByteArray outer = "{";
    for (int at = 0; at < 30; ++at)
        outer += (at ? ",\"k" : "\"k") + QByteArray::number(at) + "\":" + inner;
    return outer + "}";
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before the models and the canvas, so it is destroyed after them and the folder
    // outlives whatever still uses it. The variables must be set before QApplication is built,
    // which picks its platform plugin then.
    QTemporaryDir home;
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TMPDIR"})
        qputenv(name, home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;

    Defaults defaults(home.filePath(QStringLiteral("settings.json")));
    Settings settings(defaults);
    settings.setValue(QStringLiteral("reduceMotion"), true);
    NoDialogs dialogs;
    AppModel model(settings, dialogs, false);

    const QString file = home.filePath(QStringLiteral("graph.json"));
    {
        // The block ends the file's life before StructureModel opens the same path: closing it
        // writes out what QFile still buffers, so the reader finds the whole document.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(document()) < 0)
            qFatal("graph_bench: can't write the document");
    }
    StructureModel structure(file);
    // The graph starts from the root in this state, so nothing below may run before the state is
    // ready.
    if (!until([&] { return structure.state().kind == StructureModel::State::Kind::ready; }))
        qFatal("graph_bench: the document didn't read");

    GraphModel graph(settings);
    graph.start(structure.state().root, std::nullopt);
    // Members 12 and 13 are toggled before the loop below reaches their own members. That loop
    // toggles 14 × 30 = 420 cards of the second level, enough to pass 400, and the printed line
    // tells whether the layout was cut.
    for (qsizetype first = 12; first < 14; ++first)
        graph.toggle(Path{first});
    for (qsizetype first = 0; first < 14; ++first)
        for (qsizetype second = 0; second < 30; ++second)
            graph.toggle(Path{first, second});
    std::printf("layout: %lld cards%s\n", qlonglong(graph.layout().cards.size()),
                graph.layout().cut ? ", cut at the limit" : "");

    std::vector<double> relayouts;
    // One timer per run and the median of them all: a single run held up by the system then barely
    // moves the figure, as it would an average.
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer timer;
        timer.start();
        graph.relayout();
        relayouts.push_back(ms(timer));
    }
    std::printf("relayout of %lld cards: %.2f ms (middle of 50; target under 5 ms)\n",
                qlonglong(graph.layout().cards.size()), median(relayouts));

    GraphCanvas canvas(model, &graph, &structure, nullptr);
    canvas.resize(1180, 720);
    canvas.show();
    // windowHandle() is null until the native window exists, hence the check before isExposed().
    // Painting is timed only once the window is exposed.
    if (!until([&] { return canvas.windowHandle() && canvas.windowHandle()->isExposed(); }))
        qFatal("graph_bench: the canvas wasn't shown");
    canvas.repaint();
    const auto frameAt = [&](qreal scale, const char *what) {
        // zoom() takes a factor on the current scale, not the scale itself: going from 1 to 0.3
        // passes 0.3, from 0.3 to 0.1 passes a third, and the second round's return from 0.1 to 1
        // passes 10.
        canvas.zoom(scale / canvas.targetScale(), QPointF(0, 0), false);
        canvas.repaint(); // texts laid out once, as on screen
        std::vector<double> times;
        // repaint() paints before it returns, where update() would only queue a paint, so the
        // timer spans the whole frame.
        for (int frame = 0; frame < frames; ++frame) {
            QElapsedTimer timer;
            timer.start();
            canvas.repaint();
            times.push_back(ms(timer));
        }
        std::printf("paint at %.1f%s: %.2f ms (middle of %d), slowest %.2f ms (target under 16 "
                    "ms)\n",
                    scale, what, median(times), frames,
                    *std::max_element(times.begin(), times.end()));
    };
    for (const qreal scale : {1.0, 0.3, 0.1})
        frameAt(scale, "");
    // The find must have ended before the frames are timed, or they would mix marked and unmarked
    // paints with the search's own work.
    structure.setFind(QStringLiteral("r2"));
    if (!until([&] { return !structure.searching(); }))
        qFatal("graph_bench: the search didn't end");
    std::printf("search: %lld matches, %lld cards hold one\n",
                qlonglong(structure.matches().size()),
                qlonglong(canvas.findings() ? canvas.findings()->cards.size() : 0));
    for (const qreal scale : {1.0, 0.3, 0.1})
        frameAt(scale, ", the others dimmed");
    // Cleared and waited for, so that the pictures below are drawn without a search's marks.
    structure.setFind(QString());
    until([&] { return !structure.searching(); });

    // The picture of these cards: 12,000 pixels along the longer side.
    const auto picture = [&](const char *what) {
        double drawn = 0;
        double encoded = 0;
        QSize size;
        {
            // The bitmap and its encoded bytes live only in this block and are released before
            // png() makes its own below; the size is kept for the printed line. With no picture to
            // be had, the lambda returns before png() is tried.
            QElapsedTimer drawing;
            drawing.start();
            const QImage image = canvas.picture();
            drawn = ms(drawing);
            if (image.isNull()) {
                std::printf("picture %s: none could be made\n", what);
                return;
            }
            size = image.size();
            QElapsedTimer encoding;
            encoding.start();
            // Encoded into memory, so the figure holds no disk time.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            encoded = ms(encoding);
        }
        // This time covers drawing and encoding together, to be read beside the two parts measured
        // above. An empty result prints as 0.0 MB.
        QElapsedTimer whole;
        whole.start();
        const std::optional<QByteArray> png = canvas.png();
        std::printf("png() %s, %d × %d: %.0f ms (drawn in %.0f ms; the PNG encoding of the "
                    "bitmap alone %.0f ms), %.1f MB\n",
                    what, size.width(), size.height(), ms(whole), drawn, encoded,
                    double(png ? png->size() : 0) / 1e6);
    };
    picture("of 400 cards");
    // The cards dragged into a square of 20 by 20: nearly 12,000 by 12,000 pixels, 560 MB of
    // bitmap.
    for (qsizetype at = 0; at < graph.layout().cards.size(); ++at)
        graph.move(at, QPointF(qreal(at % 20) * 290, qreal(at / 20) * 260));
    picture("of the same cards in a square");
    return 0;
}
