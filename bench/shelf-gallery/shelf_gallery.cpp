/*
 * Draws the query shelf without a screen and saves a PNG of it in three states, each in light and
 * dark, six pictures in all. The settings, look, model and library are set up once and shared by
 * the shots, while the shelf is built anew for each. A shot sets the tab, shows the shelf, sets
 * the naming, sends a pointer event if wanted, and then grabs the widget.
 */
#include "Look/Look.h"
#include "Model/App/AppModel.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Queries/QueryLibrary.h"
#include "Workspace/QueryShelf.h"
#include "Workspace/ShelfRow.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: shelf_gallery <folder>" << Qt::endl;
        return 2;
    }
    const QDir folder(app.arguments().at(1));
    QDir().mkpath(folder.absolutePath());
    // Automation mode: the person's lists are neither read nor written, nor the chosen tab.
    Settings::shared().setLaunchArguments(
        {QStringLiteral("-renderWindow"), QStringLiteral("gallery")});
    Look &look = Look::shared();
    look.choose(Theme::tessary);
    NoDialogs dialogs;
    AppModel model(Settings::shared(), dialogs, false);
    QueryLibrary &library = QueryLibrary::shared();
    library.sample();

    struct Shot {
        const char *name;
        QString tab;
        std::optional<QString> naming;
        int hovered; // the row under the pointer, or -1
    };
    const QList<Shot> shots = {
        {"history", QStringLiteral("history"), std::nullopt, 1},
        {"saved", QStringLiteral("saved"), std::nullopt, -1},
        {"naming", QStringLiteral("history"), QStringLiteral("customers"), 0},
    };
    int failures = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        look.setAppearance(appearance);
        for (const Shot &shot : shots) {
            // A new shelf per shot, so that no hover or naming carries over from the one before.
            QueryShelf shelf(model, library);
            shelf.setTab(shot.tab);
            shelf.resize(QueryShelf::fixedWidth, 400);
            shelf.show();
            // Named once shown, as the query pane's Save does it beside an open shelf.
            shelf.setNaming(shot.naming);
            QCoreApplication::processEvents();
            // With fewer rows than asked for, the picture is still taken, only without the hover.
            if (shot.hovered >= 0 && shot.hovered < shelf.rows().size()) {
                ShelfRow *row = shelf.rows().at(shot.hovered);
                // No real pointer exists offscreen, so the event is made by hand, with the same
                // point given in the row's, the shelf's and the screen's coordinates.
                QEnterEvent enter(QPointF(40, 10), row->mapTo(&shelf, QPointF(40, 10)),
                                  row->mapToGlobal(QPointF(40, 10)));
                QCoreApplication::sendEvent(row, &enter);
            }
            // Lets the changes made by the hover take effect before the grab.
            QCoreApplication::processEvents();
            const QString name =
                QStringLiteral("shelf-%1-%2.png")
                    .arg(QString::fromLatin1(shot.name), Appearances::raw(appearance));
            // A failed write is reported and counted but does not stop the other shots; one is
            // enough for exit status 1.
            if (!shelf.grab().save(folder.filePath(name), "PNG")) {
                err << "cannot write " << name << Qt::endl;
                ++failures;
            }
        }
    }
    // The model may have no engine, hence the test.
    if (Engine *engine = model.engine())
        engine->discard();
    return failures == 0 ? 0 : 1;
}
