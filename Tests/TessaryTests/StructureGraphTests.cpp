/*
 * Checks the drawn graph of a JSON document end to end, mostly through a real main window that has
 * been shown and given focus. Most tests build a Shown, which opens a small JSON text, switches
 * the sheet to its structure and waits until a graph exists. They then act as a user would, with
 * keys and clicks, and read the result back from the graph model, the canvas or the recorded
 * dialogs. A card is named by a Path, the positions to take from the root, so Path{0, 1} is the
 * second member of the first member. Layout points become canvas points by multiplying by the
 * scale and adding the offset.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "GraphSupport.h"
#include "Look/DynamicColor.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/GraphCanvas.h"
#include "Structure/GraphModel.h"
#include "Structure/StructureGraph.h"
#include "Structure/StructureScreen.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/SheetArea.h"
#include "Window/WidgetDialogs.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace {

using Path = GraphModel::Path;

} // namespace

// The graph face of the structure screen in the shown main window: its bars and their texts,
// the zoom keys sent to the focused canvas, Tidy Up, the mini map's switch, the legend, saving
// the picture, following the find, and the choice between tree and graph.
class StructureGraphTests final : public QObject {
    Q_OBJECT

    // The window, shown and active, with a JSON file open as its graph.
    struct Shown {
        TestModel m;
        // The window is built from the model in m, so m has to be declared first; members are
        // destroyed in reverse order, which also takes the window away before the model it uses.
        MainWindow window{*m.model};
        Sheet *sheet = nullptr;
        StructureGraph *graph = nullptr;

        // Leaves graph null when the sheet doesn't open or no graph appears, instead of failing by
        // itself. That is why each test that builds a Shown checks s.graph before anything else.
        explicit Shown(const QByteArray &json, const QString &name = QStringLiteral("g.json"))
        {
            // Both choices are made before the file is opened, so the structure comes up as a
            // graph at once and with reduced motion already set when the first zoom happens.
            m.settings->setValue(QStringLiteral("reduceMotion"), true);
            m->setStructureGraph(true);
            window.resize(1100, 720);
            window.show();
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            auto opening = m->openFile(m.file(name, json), true, false);
            sheet = await(std::move(opening));
            if (!sheet)
                return;
            sheet->setShowsStructure(true);
            // The screen and its graph may not exist yet when setShowsStructure returns, so both
            // are waited for. The next line asks again and keeps null if there is still no screen.
            until([&] { return screen() && screen()->graph(); });
            graph = screen() ? screen()->graph() : nullptr;
            if (graph && graph->canvas()) {
                // Key presses go to whichever widget has the focus, so the canvas takes it here.
                // The repaint runs at once, not on a later event, so a test can read the scale of
                // a canvas that has been painted.
                graph->canvas()->setFocus(Qt::OtherFocusReason);
                graph->canvas()->repaint();
            }
        }
        StructureScreen *screen() const
        {
            return window.sheetArea() ? window.sheetArea()->structure() : nullptr;
        }
        // Reads through graph without a check, as find does, so both may be called only after the
        // test has verified s.graph.
        GraphCanvas *canvas() const { return graph->canvas(); }
        template <typename T> T *find(const QString &name) const
        {
            return graph->findChild<T *>(name);
        }
        // Sends the key to the focused widget and not straight to the canvas, so a key test also
        // shows that the focus is where it should be. QVERIFY returns from this function only: the
        // failure is recorded, but the calling test runs on to its next line.
        static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, key, modifiers);
        }
    };

private Q_SLOTS:
    // The expected texts hold English digit grouping, such as "1,234 cards", so the locale is
    // fixed for the whole class and given back to the system's at the end.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void cardCount_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("count");
        // Two plain numbers open no cards of their own, which leaves the root's card alone.
        QTest::newRow("one card") << QByteArray(R"({"a": 1, "b": 2})") << "1 card";
        // The root's card and one for each of its 11 members make 12. Each member holds just a
        // number, so nothing further can open below it.
        QTest::newRow("twelve cards")
            << GraphJSON::object(11, GraphJSON::object(1, "1")) << "12 cards";
    }
    void cardCount()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, count);
        Shown s(json);
        QVERIFY(s.graph);
        QCOMPARE(s.graph->cardCount(), count);
        QCOMPARE(s.graph->limitNote(), QString());
        // The text is also checked without a graph, for two counts the documents above don't give:
        // zero takes the plural, and thousands are grouped.
        QCOMPARE(StructureGraph::cards(0), QStringLiteral("0 cards"));
        QCOMPARE(StructureGraph::cards(1234), QStringLiteral("1,234 cards"));
    }

    // At the card limit the bar says so, with why in its tip; under it again, the note goes.
    void limitNote()
    {
        // A root of 30 objects, each holding 30 objects, has far more cards than may be drawn, so
        // the number open decides whether the limit is reached.
        Shown s(GraphJSON::object(30, GraphJSON::object(30, "{\"v\": 1}")));
        QVERIFY(s.graph);
        GraphModel &graph = s.graph->graph();
        // Twelve cards of the top level are open at first.
        graph.toggle(Path{12});
        graph.toggle(Path{13});
        for (qsizetype first = 0; first < 14; ++first)
            for (qsizetype second = 0; second < 30; ++second)
                graph.toggle(Path{first, second});
        // The layout itself knows that it was cut; the count in the bar then gives the cards
        // drawn, 400, and not the 435 asked for.
        QVERIFY(graph.layout().cut);
        QCOMPARE(s.graph->cardCount(), QStringLiteral("400 cards"));
        QCOMPARE(s.graph->limitNote(), QStringLiteral("400 at most"));
        auto *note = s.find<QWidget>(QStringLiteral("graphLimit"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->toolTip(),
                 QStringLiteral(
                     "The graph draws up to 400 cards. Close some, or use the tree for the rest."));
        // Closing one card takes away 31, itself and its 30 members, and 435 - 31 = 404 is still
        // too many. The second brings it to 373, under the limit, so both have to be closed.
        graph.toggle(Path{0});
        graph.toggle(Path{1});
        QVERIFY(!graph.layout().cut);
        QCOMPARE(s.graph->limitNote(), QString());
        QVERIFY(!note->isVisible());
    }

    void zoomKeys()
    {
        Shown s(R"({"a": {"x": 1}})");
        QVERIFY(s.graph);
        QCOMPARE(QApplication::focusWidget(), s.canvas());
        // Remembers the scale the graph was opened with, which is the one Ctrl+0 has to bring back
        // at the end.
        const qreal fitted = s.canvas()->scale();
        // From the real size.
        QTest::mouseClick(s.find<QWidget>(QStringLiteral("graphPercentage")), Qt::LeftButton);
        // The percentage is polled, as the text may follow the click only after some events have
        // run.
        QTRY_COMPARE(s.graph->percentage(), QStringLiteral("100%"));
        Shown::press(Qt::Key_Equal, Qt::ControlModifier);
        // One step multiplies the scale by 1.25 going in and divides by it going out: 100% becomes
        // 125%, and further down 100% / 1.25 = 80%.
        QTRY_COMPARE(s.graph->percentage(), QStringLiteral("125%"));
        // The percentage zooms back to the real size.
        QTest::mouseClick(s.find<QWidget>(QStringLiteral("graphPercentage")), Qt::LeftButton);
        QTRY_COMPARE(s.graph->percentage(), QStringLiteral("100%"));
        Shown::press(Qt::Key_Minus, Qt::ControlModifier);
        QTRY_COMPARE(s.graph->percentage(), QStringLiteral("80%"));
        // Each end holds.
        s.canvas()->zoom(2.4 / s.canvas()->targetScale(), std::nullopt, false);
        Shown::press(Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(s.graph->percentage(), QStringLiteral("250%"));
        Shown::press(Qt::Key_Equal, Qt::ControlModifier);
        // At the upper end another press changes nothing. The scale itself is compared here, since
        // the percentage is a rounded text.
        QCOMPARE(s.canvas()->scale(), 2.5);
        // From 0.1 one step out gives 0.1 / 1.25 = 0.08, shown as 8%.
        s.canvas()->zoom(0.1 / s.canvas()->targetScale(), std::nullopt, false);
        QTest::mouseClick(s.find<QToolButton>(QStringLiteral("graphZoomOut")), Qt::LeftButton);
        QTRY_COMPARE(s.graph->percentage(), QStringLiteral("8%"));
        // Ctrl+0 brings every card back into view.
        Shown::press(Qt::Key_0, Qt::ControlModifier);
        // Painting is forced before the scale is read, as it was when the window was opened, so
        // the two values are taken at the same stage.
        s.canvas()->repaint();
        QCOMPARE(s.canvas()->scale(), fitted);
        QCOMPARE(s.find<QToolButton>(QStringLiteral("graphZoomIn"))->toolTip(),
                 QStringLiteral("Zoom in (Ctrl++)"));
        QCOMPARE(s.find<QToolButton>(QStringLiteral("graphZoomOut"))->toolTip(),
                 QStringLiteral("Zoom out (Ctrl+\u2212)"));
        QCOMPARE(s.find<QToolButton>(QStringLiteral("graphFit"))->toolTip(),
                 QStringLiteral("Bring every card into view (Ctrl+0)"));
    }

    void tidyUp()
    {
        Shown s(R"({"a": {"x": 1}, "b": {"y": 2}})");
        QVERIFY(s.graph);
        auto *tidy = s.find<QToolButton>(QStringLiteral("graphTidy"));
        // Nothing has been moved yet, so there is nothing to tidy; the button follows whether a
        // card is away from its laid out place.
        QVERIFY(!tidy->isEnabled());
        // The frame is copied out of the layout, as the drag and the tidying both change the
        // layout and the old place is needed for comparing afterwards.
        const QRectF laid = cardOf(s.graph->graph().layout(), Path{1})->frame;
        // A point 100 to the right and 10 below the card's top left corner, turned from layout
        // into canvas coordinates. The drag has to begin on the card itself: on the background it
        // would move the whole graph.
        const QPoint head = (QPointF(laid.left() + 100, laid.top() + 10) * s.canvas()->scale() +
                             s.canvas()->offset())
                                .toPoint();
        QTest::mousePress(s.canvas(), Qt::LeftButton, {}, head);
        QTest::mouseMove(s.canvas(), head + QPoint(40, 60));
        QTest::mouseRelease(s.canvas(), Qt::LeftButton, {}, head + QPoint(40, 60));
        QVERIFY(tidy->isEnabled());
        // In the primary colour now, not the dim one it was drawn in while disabled.
        QCOMPARE(tidy->palette().color(QPalette::ButtonText),
                 SystemColor::label().resolve(tidy->parentWidget()));
        QVERIFY(cardOf(s.graph->graph().layout(), Path{1})->frame != laid);
        // Tidying must also ask for a new fit. The version is a counter, so a rise of exactly one
        // shows that a single fit was asked for.
        const int fits = s.graph->graph().fitVersion();
        QTest::mouseClick(tidy, Qt::LeftButton);
        QCOMPARE(cardOf(s.graph->graph().layout(), Path{1})->frame, laid);
        QCOMPARE(s.graph->graph().fitVersion(), fits + 1);
        QVERIFY(!tidy->isEnabled());
    }

    void mapSwitch()
    {
        Shown s(R"({"a": {"x": 1}})");
        QVERIFY(s.graph);
        auto *map = s.find<QToolButton>(QStringLiteral("graphMapSwitch"));
        QCOMPARE(map->toolTip(), QStringLiteral("Hide the small map"));
        // The map is on at first, as the tip offers to hide it. One click has to change three
        // things together: the graph model, the tip and the stored setting.
        QTest::mouseClick(map, Qt::LeftButton);
        QVERIFY(!s.graph->graph().showsMap());
        QCOMPARE(
            map->toolTip(),
            QStringLiteral("Show a small map of the whole graph while part of it is out of view"));
        QCOMPARE(s.m.settings->value(QStringLiteral("graphMap")), QVariant(false));
    }

    void legend()
    {
        Shown s(R"({"a": {"x": 1}})");
        QVERIFY(s.graph);
        auto *help = s.find<QToolButton>(QStringLiteral("graphHelp"));
        QTest::mouseClick(help, Qt::LeftButton);
        QTRY_VERIFY(s.graph->legend() && s.graph->legend()->isVisible());
        // The labels are compared as one list, so their number and order count too: a new, missing
        // or moved line in the legend fails the test.
        QStringList texts;
        for (const QLabel *label : s.graph->legend()->findChildren<QLabel *>())
            texts.append(label->text());
        QCOMPARE(texts, (QStringList{
                            "An object: a card listing its keys",
                            "A list: a card of its items, the first 30 of them",
                            "A row that holds an object or a list: click it to open its card, "
                            "again to close it",
                            "Drag the background or turn the scroll wheel to move the graph; "
                            "Ctrl and the wheel zoom. Drag a card to move it. Ctrl+0 brings every "
                            "card into view."}));
        QCOMPARE(s.graph->legend()->width(), 330);
        s.graph->toggleLegend();
        // Closing is waited for, because the legend may go only once the event loop has run.
        QTRY_VERIFY(!s.graph->legend());
    }

    void pictureName()
    {
        TestModel m;
        // Without a sheet there is no file to name the picture after, so a general name is used.
        // With one, the extension is dropped: orders.json gives "orders graph.png".
        QCOMPARE(StructureGraph::pictureName(nullptr), QStringLiteral("JSON graph.png"));
        auto opening =
            m->openFile(m.file(QStringLiteral("orders.json"), "[{\"a\": 1}]"), true, false);
        Sheet *sheet = await(std::move(opening));
        QVERIFY(sheet);
        QCOMPARE(StructureGraph::pictureName(sheet), QStringLiteral("orders graph.png"));
    }

    void savePicture_data()
    {
        QTest::addColumn<QString>("answer"); // the path the panel answers, "" when cancelled
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("alert");
        QTest::newRow("saved") << "out/picture.png" << true << "";
        QTest::newRow("cancelled") << "" << false << "";
        QTest::newRow("a folder that isn't there")
            << "missing/folder/picture.png" << false << "The file “picture.png” couldn't be saved.";
    }
    void savePicture()
    {
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QFETCH(QString, alert);
        Shown s(R"({"a": {"x": 1}})", QStringLiteral("orders.json"));
        QVERIFY(s.graph);
        // Only "out" is made, so the path through "missing/folder" leads to a folder that doesn't
        // exist and the write has to fail.
        QVERIFY(QDir(s.m.dir.path()).mkpath(QStringLiteral("out")));
        const QString path = answer.isEmpty() ? QString() : s.m.dir.filePath(answer);
        // The answer is queued before the click, since the panel takes it as soon as it is asked.
        // An empty answer becomes nullopt, which stands for cancelling.
        s.m.dialogs.saves.push_back(answer.isEmpty() ? std::nullopt : std::optional(path));
        QTest::mouseClick(s.find<QToolButton>(QStringLiteral("graphPicture")), Qt::LeftButton);
        QTRY_COMPARE(s.m.dialogs.savePanels.size(), qsizetype(1));
        QCOMPARE(s.m.dialogs.savePanels.first().name, QStringLiteral("orders graph.png"));
        QCOMPARE(s.m.dialogs.savePanels.first().extensions, QStringList{"png"});
        QCOMPARE(WidgetDialogs::saveFilter(s.m.dialogs.savePanels.first()),
                 QStringLiteral("PNG Images (*.png)"));
        // A table's own panel still offers tables.
        Dialogs::SavePanel table;
        table.extensions = {QStringLiteral("csv")};
        QCOMPARE(WidgetDialogs::saveFilter(table), QStringLiteral("Tables (*.csv)"));
        if (!alert.isEmpty()) {
            QTRY_COMPARE(s.m.dialogs.alerts.size(), qsizetype(1));
            QCOMPARE(s.m.dialogs.alerts.first().message, alert);
            QVERIFY(!s.m.dialogs.alerts.first().informative.isEmpty());
        }
        if (written) {
            QTRY_VERIFY(QFileInfo::exists(path));
            const QImage image(path);
            // The picture holds the whole graph and not the visible part: 684 + 80 by 65 + 80 is
            // 764 by 145, and doubled that makes 1528 by 290 pixels.
            QCOMPARE(image.size(), QSize(684 + 80, 65 + 80) * 2);
        }
        // Lets waiting events run first, so that an alert that comes late in the saved or
        // cancelled case is still caught by the next line.
        QCoreApplication::processEvents();
        QCOMPARE(s.m.dialogs.alerts.isEmpty(), alert.isEmpty());
        if (!path.isEmpty() && !written)
            QVERIFY(!QFileInfo::exists(path));
    }

    void nothingToDraw()
    {
        TestModel m;
        auto model = std::make_shared<StructureModel>(m.file(QStringLiteral("n.json"), "[]"));
        QVERIFY(QTest::qWaitFor(
            [&] { return model->state().kind == StructureModel::State::Kind::ready; }, 5000));
        // Built directly, with no window and no sheet, over an empty list. As the last local it is
        // destroyed first, before the two models it was made from.
        StructureGraph graph(*m.model, *model, nullptr, model->state().root);
        QVERIFY(!graph.canvas());
        auto *empty = graph.findChild<QLabel *>(QStringLiteral("graphEmpty"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("There is nothing in the file to draw."));
        // With no canvas there is nothing to zoom, so the zoom keys and the summary must be
        // missing altogether and not merely disabled.
        QVERIFY(graph.findChildren<QShortcut *>().isEmpty());
        QVERIFY(!graph.findChild<QWidget *>(QStringLiteral("graphSummary")));
    }

    // Each match the find shows opens the cards down to its parent, is selected and is
    // centred on.
    void followsTheFind()
    {
        Shown s(R"({"a": {"b": {"c": "needle", "d": 1}}, "e": 2})");
        QVERIFY(s.graph);
        QVERIFY(!s.graph->graph().open().contains(Path{0, 0}));
        // Following a match zooms in to at least 0.85 but never out: a graph already drawn larger
        // keeps its scale.
        const qreal scale = std::max(s.canvas()->scale(), 0.85);
        QTest::keyClicks(s.screen()->findField(), QStringLiteral("needle"));
        // "c" is the first member of "b", which is the first of "a", hence Path{0, 0, 0}. It is a
        // plain text without a card, so the card that opens and is centred on is its parent,
        // Path{0, 0}.
        QTRY_COMPARE(s.screen()->model()->selected(), std::optional<Path>(Path{0, 0, 0}));
        QVERIFY(s.graph->graph().open().contains(Path{0, 0}));
        QVERIFY(!s.graph->graph().open().contains(Path{0, 0, 0}));
        const std::optional<qsizetype> focus = s.graph->graph().focus();
        QVERIFY(focus);
        QCOMPARE(s.graph->graph().layout().cards.at(*focus).path, (Path{0, 0}));
        const QRectF card = s.graph->graph().layout().cards.at(*focus).frame;
        // The centre of the card in canvas coordinates has to meet the centre of the canvas. The
        // small tolerance allows for rounding in the floating point sums.
        const QPointF middle = card.center() * s.canvas()->scale() + s.canvas()->offset();
        QVERIFY(QLineF(middle, QRectF(s.canvas()->rect()).center()).length() < 1e-6);
        QCOMPARE(s.canvas()->scale(), scale);
    }

    // The toolbar's choice between tree and graph makes the one or the other; the graph has
    // no open-all buttons, and Edit › Copy copies the value selected on it.
    void treeOrGraph()
    {
        Shown s(R"({"rows": [{"a": "x"}]})");
        QVERIFY(s.graph);
        QVERIFY(!s.screen()->tree());
        auto *openAll = s.screen()->findChild<QToolButton *>(QStringLiteral("openEverything"));
        QVERIFY(!openAll->isVisible());
        s.screen()->model()->setSelected(Path{0, 0, 0});
        QAction *copy = s.window.menus()->item(QStringLiteral("Copy"));
        // A menu emits aboutToShow just before it opens. Emitting it by hand stands for opening
        // Edit, so Copy is checked in the state a user would find it in.
        Q_EMIT qobject_cast<QMenu *>(copy->parent())->aboutToShow();
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QCOMPARE(s.m.dialogs.clipboard, std::optional(QStringLiteral("x")));

        QAction *tree = nullptr;
        for (QAction *action : s.window.findChildren<QAction *>())
            if (action->text() == QLatin1StringView("Tree"))
                tree = action;
        QVERIFY(tree);
        tree->trigger();
        // The choice is stored on the model at once, while the screen may replace the graph a
        // little later, so only the tree is waited for.
        QVERIFY(!s.m->structureGraph());
        QTRY_VERIFY(s.screen()->tree());
        QVERIFY(!s.screen()->graph());
        QVERIFY(openAll->isVisible());
        // The selection stays with the model.
        QCOMPARE(s.screen()->model()->selected(), std::optional<Path>(Path{0, 0, 0}));
        // The way back is taken through the model instead of the toolbar, and the screen has to
        // follow that as well.
        s.m->setStructureGraph(true);
        QTRY_VERIFY(s.screen()->graph());
        QVERIFY(!s.screen()->tree());
    }

    // The list of ISO 639-3 languages: 7,910 records under one key, its card listing 30.
    void isoLanguages()
    {
        const QString source = QStringLiteral("/usr/share/iso-codes/json/iso_639-3.json");
        if (!QFileInfo::exists(source))
            QSKIP("The iso-codes package is not installed.");
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        Shown s(file.readAll(), QStringLiteral("iso_639-3.json"));
        QVERIFY(s.graph);
        // Only the root and the list have cards at first; the records stay closed. The list's card
        // shows 30 rows, and the rest is 7,910 - 30 = 7,880.
        QCOMPARE(s.graph->cardCount(), QStringLiteral("2 cards"));
        const GraphLayout::Card *list = cardOf(s.graph->graph().layout(), Path{0});
        QVERIFY(list);
        QCOMPARE(list->title, QStringLiteral("639-3"));
        QCOMPARE(list->rows.size(), qsizetype(30));
        QCOMPARE(GraphCanvas::moreText(list->more), QStringLiteral("and 7,880 more, in the tree"));
        QVERIFY(s.canvas()->scale() >= 0.55 && s.canvas()->scale() <= 1);
    }
};

// A class with Q_OBJECT in a .cpp needs moc's output for that file included after the class, as
// the next line does.
TESSARY_TEST(StructureGraphTests);
#include "StructureGraphTests.moc"
