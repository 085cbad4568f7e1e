// Times the Agents page as agents ask: the page is on show (drawn offscreen) while requests
// come in, and each request's log entry is one new row on it. At 1, 20 and 200 entries (the log
// full, where every new entry also drops the oldest) it takes the median and the slowest time
// from the log's change through the page's new rows and their showing, its layout and its
// picture, beside one frame at 60 Hz (16 ms), which is the target.
//
//   agents_page_bench [requests per step, default 60]
//
// It runs in a folder of its own: HOME and the XDG folders point there, so nothing of the
// person's is read or written.

#include "Agents/ActivityRow.h"
#include "Agents/AgentsScreen.h"
#include "BenchSupport.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Platform/Defaults.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double frame = 16.0;

QByteArray request(int n)
{
    return QJsonDocument(
               QJsonObject{{QStringLiteral("tool"), QStringLiteral("query")},
                           {QStringLiteral("args"),
                            QJsonObject{{QStringLiteral("sql"),
                                         QStringLiteral("SELECT %1 AS n, 'a longer text "
                                                        "to lay out over two lines' AS t")
                                             .arg(n)}}},
                           {QStringLiteral("client"), QStringLiteral("agents_page_bench")}})
        .toJson(QJsonDocument::Compact);
}

QCoro::Task<void> bench(QString folder, int requests)
{
    Defaults store(folder + QStringLiteral("/settings.json"));
    Settings settings(store);
    NoDialogs dialogs;
    AppModel model(settings, dialogs, false);
    if (!model.engine())
        qFatal("agents_page_bench: the engine didn't start");
    AgentService service(settings, &model, (folder + QStringLiteral("/agent.sock")).toStdString());

    // Started as the log changes, ahead of the page, which follows it.
    QElapsedTimer clock;
    QObject::connect(&service, &AgentService::activityChanged, [&clock] { clock.start(); });
    AgentsScreen page(service);
    page.resize(1000, 800);
    page.show();
    QCoreApplication::processEvents();

    int asked = 0;
    std::printf("the Agents page on show, one request at a time (%d per step); medians\n",
                requests);
    std::printf("  %-8s %9s %9s %9s %10s %10s   %s\n", "entries", "new rows", "layout", "picture",
                "in all", "slowest", "against a frame (16 ms)");
    for (const int entries : {1, 20, 200}) {
        // Up to the step's length first, untimed.
        while (int(service.activity().size()) < entries - 1) {
            auto handling = service.handle(request(++asked));
            co_await std::move(handling);
        }
        QCoreApplication::processEvents();
        std::vector<double> rows, layouts, pictures, times;
        for (int at = 0; at < requests; ++at) {
            // Back to the step's length less one, untimed, unless the log is full: then each
            // new entry drops the oldest, as it does for good.
            if (entries < AgentService::kept) {
                service.setActivity(service.activity().mid(0, entries - 1));
                QCoreApplication::processEvents();
            }
            auto handling = service.handle(request(++asked));
            co_await std::move(handling);
            const double made = double(clock.nsecsElapsed()) / 1e6;
            // The rows' showing (which a layout puts off to the event loop) and the layout it
            // asked for, then the picture of the page after it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const double laid = double(clock.nsecsElapsed()) / 1e6;
            page.repaint();
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            rows.push_back(made);
            layouts.push_back(laid - made);
            pictures.push_back(times.back() - laid);
        }
        const double middle = median(times);
        std::printf("  %-8d %6.2f ms %6.2f ms %6.2f ms %7.2f ms %7.2f ms   %.2f of a frame\n",
                    int(service.activity().size()), median(rows), median(layouts), median(pictures),
                    middle, *std::max_element(times.begin(), times.end()), middle / frame);
        if (int(page.rows().size()) != int(service.activity().size()))
            qFatal("agents_page_bench: %d rows for %d entries", int(page.rows().size()),
                   int(service.activity().size()));
    }
    model.engine()->discard();
}

} // namespace

int main(int argc, char **argv)
{
    const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const QString folder = privateHome("agents-page-bench");
    QApplication app(argc, argv);
    const int code = runBench([folder, requests] { return bench(folder, requests); });
    QDir(folder).removeRecursively();
    return code;
}
