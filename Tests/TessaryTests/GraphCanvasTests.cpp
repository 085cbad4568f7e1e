#include "../TessaryModelTests/ModelSupport.h"
#include "GraphSupport.h"
#include "Look/FigureFont.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/GraphCanvas.h"
#include "Structure/GraphModel.h"
#include "TestRegistry.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QWheelEvent>

#include <cmath>

namespace {

using Path = GraphModel::Path;

// An object and a list of records open beside the top card of three rows: the top card at
// (0, 31), a at (384, 0), c at (384, 85), 684 by 173 units in all.
const QByteArray small = R"({"a": {"x": 1}, "b": 2, "c": [{"r": 1}, {"r": 2}]})";

// Twelve open objects stacked beside a top card of 12 rows: 684 by 1,000 units.
QByteArray tallGraph()
{
    return GraphJSON::object(12, GraphJSON::object(1, "1"));
}

QStringList titles(const QMenu &menu)
{
    QStringList all;
    for (const QAction *action : menu.actions())
        all.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return all;
}

QAction *item(const QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

} // namespace

// The canvas of cards on the offscreen platform, driven by synthesized mouse, wheel and key
// events: zooming and panning, clicks and drags on cards, Escape, fitting and centring, the
// mini map, the context menu and Copy, the search's marks and the picture.
class GraphCanvasTests final : public QObject {
    Q_OBJECT

    // A graph of a file and its canvas, shown, after its first drawing (which fits it).
    struct Canvas {
        TestModel m;
        std::shared_ptr<StructureModel> model;
        std::unique_ptr<GraphModel> graph;
        std::unique_ptr<GraphCanvas> canvas;
        bool ready = false;

        explicit Canvas(const QByteArray &json, QSize size = QSize(1000, 700), bool motion = false)
        {
            m.settings->setValue(QStringLiteral("reduceMotion"), !motion);
            model = std::make_shared<StructureModel>(m.file(QStringLiteral("graph.json"), json));
            if (!QTest::qWaitFor(
                    [&] { return model->state().kind == StructureModel::State::Kind::ready; },
                    5000))
                return;
            graph = std::make_unique<GraphModel>(*m.settings);
            graph->start(model->state().root, model->tablePath());
            canvas = std::make_unique<GraphCanvas>(*m.model, graph.get(), model.get(), nullptr);
            canvas->resize(size);
            canvas->show();
            ready = QTest::qWaitForWindowExposed(canvas.get());
            canvas->repaint();
        }
        ~Canvas()
        {
            canvas.reset();
            graph.reset();
        }
        // Where a canvas point shows in the view.
        QPointF view(const QPointF &point) const
        {
            return point * canvas->scale() + canvas->offset();
        }
        QPointF under(const QPointF &view) const
        {
            return (view - canvas->offset()) / canvas->scale();
        }
        // The middle of a card's row, or of its head, in the view.
        QPoint row(const Path &card, std::optional<qsizetype> row) const
        {
            const QRectF frame = cardOf(graph->layout(), card)->frame;
            const qreal y =
                row ? frame.top() + GraphLayout::head + GraphLayout::rowHeight * (*row + 0.5)
                    : frame.top() + 18;
            return view(QPointF(frame.left() + 60, y)).toPoint();
        }
        void wheel(const QPointF &at, QPoint angle, QPoint pixels,
                   Qt::KeyboardModifiers keys = Qt::NoModifier) const
        {
            QWheelEvent event(at, canvas->mapToGlobal(at), pixels, angle, Qt::NoButton, keys,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas.get(), &event);
        }
        void hoverAt(const QPoint &at) const
        {
            QMouseEvent event(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(canvas.get(), &event);
        }
    };

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void wheelZoomKeepsThePointAndStopsAtItsLimits()
    {
        Canvas c(small);
        QVERIFY(c.ready);
        QCOMPARE(c.canvas->scale(), 1.0);
        const QPointF pointer(300, 200);
        const QPointF kept = c.under(pointer);
        for (int step = 0; step < 40; ++step)
            c.wheel(pointer, QPoint(0, 120), QPoint(), Qt::ControlModifier);
        QCOMPARE(c.canvas->scale(), GraphCanvas::largest);
        QVERIFY(QLineF(c.under(pointer), kept).length() < 1e-6);
        QTRY_COMPARE(c.graph->scale(), 2.5);
        for (int step = 0; step < 80; ++step)
            c.wheel(pointer, QPoint(0, -120), QPoint(), Qt::ControlModifier);
        QCOMPARE(c.canvas->scale(), GraphCanvas::smallest);
        QVERIFY(QLineF(c.under(pointer), kept).length() < 1e-6);
        // Changes of 0.001 or less are not reported.
        QTRY_VERIFY(std::abs(c.graph->scale() - 0.08) <= 0.001);
        // Alt zooms too; a trackpad's points zoom by e^(0.01 a point), a wheel's lines by e^0.08.
        c.wheel(pointer, QPoint(0, 120), QPoint(), Qt::AltModifier);
        QCOMPARE(c.canvas->scale(), 0.08 * std::exp(0.08));
        c.wheel(pointer, QPoint(0, 120), QPoint(0, 10), Qt::ControlModifier);
        QVERIFY(std::abs(c.canvas->scale() - 0.08 * std::exp(0.08) * std::exp(0.1)) < 1e-9);
    }

    void wheelPans_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<QPointF>("moved");
        QTest::newRow("a line down") << QPoint(0, -120) << QPoint() << QPointF(0, -12);
        QTest::newRow("two lines up") << QPoint(0, 240) << QPoint() << QPointF(0, 24);
        QTest::newRow("half a line sideways") << QPoint(60, 0) << QPoint() << QPointF(6, 0);
        QTest::newRow("a trackpad's points") << QPoint(24, -40) << QPoint(3, -5) << QPointF(3, -5);
    }
    void wheelPans()
    {
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(QPointF, moved);
        Canvas c(small);
        QVERIFY(c.ready);
        const QPointF before = c.canvas->offset();
        c.wheel(QPointF(300, 200), angle, pixels);
        QCOMPARE(c.canvas->offset() - before, moved);
        QCOMPARE(c.canvas->scale(), 1.0);
    }

    // A press and a release on a row of an open object select the row and close its card; a
    // drag of four points or more moves the card instead, to whole units.
    void dragOrClick_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("3 points: a click") << 3 << true;
        QTest::newRow("4 points: a drag") << 4 << false;
    }
    void dragOrClick()
    {
        QFETCH(int, distance);
        QFETCH(bool, toggles);
        Canvas c(small);
        QVERIFY(c.ready);
        QVERIFY(c.graph->open().contains(Path{0}));
        const QPoint press = c.row({}, 0);
        const QPointF corner = cardOf(c.graph->layout(), {})->frame.topLeft();
        QTest::mousePress(c.canvas.get(), Qt::LeftButton, {}, press);
        QCOMPARE(c.model->selected(), std::optional<Path>(Path{0}));
        QTest::mouseMove(c.canvas.get(), press + QPoint(distance, 0));
        QTest::mouseRelease(c.canvas.get(), Qt::LeftButton, {}, press + QPoint(distance, 0));
        QCOMPARE(!c.graph->open().contains(Path{0}), toggles);
        QCOMPARE(c.graph->moved().contains(Path{}), !toggles);
        if (!toggles)
            QCOMPARE(cardOf(c.graph->layout(), {})->frame.topLeft(), corner + QPointF(distance, 0));
        QVERIFY(!c.canvas->drag());
        // Again on the closed object's row opens its card.
        if (toggles) {
            QTest::mouseClick(c.canvas.get(), Qt::LeftButton, {}, c.row({}, 0));
            QVERIFY(c.graph->open().contains(Path{0}));
        }
    }

    void clicksOnAValueOnlySelect()
    {
        Canvas c(small);
        QVERIFY(c.ready);
        const QSet<Path> open = c.graph->open();
        const QPoint value = c.row({}, 1);
        c.hoverAt(value);
        QCOMPARE(c.canvas->hovered(), (std::optional<GraphLayout::Hit>({0, 1})));
        QCOMPARE(c.canvas->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(c.canvas.get(), Qt::LeftButton, {}, value);
        QCOMPARE(c.model->selected(), std::optional<Path>(Path{1}));
        QCOMPARE(c.graph->open(), open);
        c.hoverAt(c.row({}, 0));
        QCOMPARE(c.canvas->cursor().shape(), Qt::PointingHandCursor);
        // The top card's head selects nothing.
        QTest::mouseClick(c.canvas.get(), Qt::LeftButton, {}, c.row({}, std::nullopt));
        QCOMPARE(c.model->selected(), std::nullopt);
        QTest::mouseClick(c.canvas.get(), Qt::LeftButton, {}, c.row({0}, std::nullopt));
        QCOMPARE(c.model->selected(), std::optional<Path>(Path{0}));
    }

    void pressOnTheGroundPansAndEscapeClears()
    {
        Canvas c(small);
        QVERIFY(c.ready);
        QTest::mouseClick(c.canvas.get(), Qt::LeftButton, {}, c.row({}, 1));
        QVERIFY(c.model->selected());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(c.canvas.get(), &escape);
        QVERIFY(escape.isAccepted());
        QCOMPARE(c.model->selected(), std::nullopt);
        // With nothing selected Escape goes on to whoever else takes it.
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(c.canvas.get(), &again);
        QVERIFY(!again.isAccepted());

        QTest::mouseClick(c.canvas.get(), Qt::LeftButton, {}, c.row({0}, 0));
        QVERIFY(c.model->selected());
        const QPointF before = c.canvas->offset();
        const QPoint ground(20, 20);
        QTest::mousePress(c.canvas.get(), Qt::LeftButton, {}, ground);
        QCOMPARE(c.model->selected(), std::nullopt);
        QTest::mouseMove(c.canvas.get(), ground + QPoint(50, 30));
        QTest::mouseRelease(c.canvas.get(), Qt::LeftButton, {}, ground + QPoint(50, 30));
        QCOMPARE(c.canvas->offset() - before, QPointF(50, 30));
        QCOMPARE(c.canvas->scale(), 1.0);
    }

    void fit_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("offset");
        // 684 by 173 units, centred at full size.
        QTest::newRow("small: centred at 1") << small << QSize(1000, 700) << 1.0
                                             << QPointF((1000 - 684) / 2.0, (700 - 40 - 173) / 2.0);
        // 684 by 1,000 units in 400 by 300 points: the smallest fit, 44 points in.
        QTest::newRow("large: 0.55, 44 points in")
            << tallGraph() << QSize(400, 300) << 0.55 << QPointF(44, 44);
    }
    void fit()
    {
        QFETCH(QByteArray, json);
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(QPointF, offset);
        Canvas c(json, size);
        QVERIFY(c.ready);
        QCOMPARE(c.canvas->scale(), scale);
        QCOMPARE(c.canvas->offset(), offset);
        // Moved away and asked again, the fit comes back to the same place.
        c.canvas->zoom(1.7, QPointF(10, 10), false);
        c.graph->fit();
        c.canvas->repaint();
        QCOMPARE(c.canvas->scale(), scale);
        QCOMPARE(c.canvas->offset(), offset);
    }

    void centring_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("1.2 stays") << 1.2 << 1.2;
        QTest::newRow("0.6 comes to 0.85") << 0.6 << 0.85;
    }
    void centring()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        Canvas c(tallGraph());
        QVERIFY(c.ready);
        c.canvas->zoom(from / c.canvas->targetScale(), std::nullopt, false);
        QVERIFY(std::abs(c.canvas->scale() - from) < 1e-9);
        c.graph->reveal(Path{9, 0});
        QVERIFY(std::abs(c.canvas->scale() - to) < 1e-9);
        const QRectF card = cardOf(c.graph->layout(), Path{9})->frame;
        const QPointF middle = c.view(card.center());
        QVERIFY(QLineF(middle, QPointF(500, 350)).length() < 1e-6);
        // A match no card shows leaves the view where it is.
        const QPointF offset = c.canvas->offset();
        c.graph->reveal(Path{40});
        QCOMPARE(c.canvas->offset(), offset);
    }

    // With motion allowed, the first fit lands at once and later moves glide on the timer to
    // their end, reported once.
    void glides()
    {
        Canvas c(small, QSize(1000, 700), true);
        QVERIFY(c.ready);
        QCOMPARE(c.canvas->scale(), 1.0);
        QVERIFY(!c.canvas->glide());
        c.canvas->zoom(1.25, std::nullopt, true);
        QVERIFY(c.canvas->glide());
        QCOMPARE(c.canvas->targetScale(), 1.25);
        // A second zoom while gliding starts from where the glide heads.
        c.canvas->zoom(1.25, std::nullopt, true);
        QCOMPARE(c.canvas->targetScale(), 1.5625);
        QTRY_VERIFY(!c.canvas->glide());
        QCOMPARE(c.canvas->scale(), 1.5625);
        QTRY_COMPARE(c.graph->scale(), 1.5625);
        // A press stops a glide where it is.
        c.canvas->zoom(0.5, std::nullopt, true);
        QVERIFY(c.canvas->glide());
        QTest::mousePress(c.canvas.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!c.canvas->glide());
        QTest::mouseRelease(c.canvas.get(), Qt::LeftButton, {}, QPoint(5, 5));
    }

    void miniMap()
    {
        Canvas c(tallGraph(), QSize(1000, 700));
        QVERIFY(c.ready);
        // Fitted at 0.55, the whole graph shows: no map.
        QVERIFY(!c.canvas->map());
        c.canvas->zoom(2, std::nullopt, false);
        c.canvas->repaint();
        QVERIFY(c.canvas->map());
        const QRectF frame = c.canvas->map()->frame;
        QCOMPARE(frame.right(), 1000.0 - 14);
        QCOMPARE(frame.bottom(), 700.0 - 56);
        QVERIFY(frame.width() <= 196 + 12 + 1e-9 && frame.height() <= 132 + 12 + 1e-9);
        // A press in the map puts that place in the middle of the view; a drag follows past
        // the map's edge.
        const QPoint at = frame.center().toPoint();
        QTest::mousePress(c.canvas.get(), Qt::LeftButton, {}, at);
        const GraphCanvas::Map map = *c.canvas->map();
        const QPointF place(map.extent.left() + (at.x() - map.frame.left() - 6) / map.scale,
                            map.extent.top() + (at.y() - map.frame.top() - 6) / map.scale);
        QVERIFY(QLineF(c.view(place), QPointF(500, 350)).length() < 1e-6);
        const QPoint outside(int(frame.left()) - 100, at.y());
        QTest::mouseMove(c.canvas.get(), outside);
        const QPointF further(map.extent.left() + (outside.x() - map.frame.left() - 6) / map.scale,
                              place.y());
        QVERIFY(QLineF(c.view(further), QPointF(500, 350)).length() < 1e-6);
        QTest::mouseRelease(c.canvas.get(), Qt::LeftButton, {}, outside);
        // Switched off, or in a view of 520 by 380 points or less, there is none.
        c.graph->setShowsMap(false);
        c.canvas->repaint();
        QVERIFY(!c.canvas->map());
        c.graph->setShowsMap(true);
        c.canvas->resize(520, 600);
        c.canvas->repaint();
        QVERIFY(!c.canvas->map());
    }

    void contextMenu_data()
    {
        QTest::addColumn<QString>("card"); // "ground": the background
        QTest::addColumn<int>("row");      // -1: the head
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("selected"); // "none" or the path
        QTest::newRow("the ground")
            << "ground" << -1 << QStringList{"Copy the Whole File as JSON"} << "none";
        QTest::newRow("the top card's head") << "" << -1 << QStringList{"Copy as JSON"} << "none";
        QTest::newRow("an open object")
            << "" << 0 << QStringList{"Copy as JSON", "Copy Path", "|", "Close Card"} << "0";
        QTest::newRow("a value") << "" << 1 << QStringList{"Copy Value", "Copy Path"} << "1";
        // The file's table is made of c.
        QTest::newRow("the table's list of records")
            << "" << 2
            << QStringList{"Show as Table", "|", "Copy as JSON", "Copy Path", "|", "Close Card"}
            << "2";
        QTest::newRow("a card's head")
            << "0" << -1 << QStringList{"Copy as JSON", "Copy Path"} << "0";
    }
    void contextMenu()
    {
        QFETCH(QString, card);
        QFETCH(int, row);
        QFETCH(QStringList, items);
        QFETCH(QString, selected);
        Canvas c(small);
        QVERIFY(c.ready);
        c.model->setSelected(Path{0, 0});
        const QPoint at = card == QLatin1StringView("ground")
                              ? QPoint(20, 20)
                              : c.row(card.isEmpty() ? Path{} : Path{card.toLongLong()},
                                      row < 0 ? std::nullopt : std::optional<qsizetype>(row));
        const std::unique_ptr<QMenu> menu = c.canvas->menu(at);
        QVERIFY(menu);
        QCOMPARE(titles(*menu), items);
        if (selected == QLatin1StringView("none"))
            QCOMPARE(c.model->selected(), card == QLatin1StringView("ground")
                                              ? std::optional<Path>(Path{0, 0})
                                              : std::nullopt);
        else
            QCOMPARE(c.model->selected(), std::optional<Path>(Path{selected.toLongLong()}));
    }

    // Only the list the sheet's table is made of shows as the table; another opens as one.
    void listsOfRecords()
    {
        Canvas c(R"({"t": [{"r": 1}, {"r": 2}], "u": [{"s": 1}]})");
        QVERIFY(c.ready);
        QVERIFY(c.model->tablePath());
        const qsizetype table = c.model->tablePath()->first();
        const std::unique_ptr<QMenu> shown = c.canvas->menu(c.row({}, table));
        QCOMPARE(titles(*shown).first(), QStringLiteral("Show as Table"));
        const std::unique_ptr<QMenu> other = c.canvas->menu(c.row({}, 1 - table));
        QCOMPARE(titles(*other).first(), QStringLiteral("Open as Table"));
    }

    void copying()
    {
        Canvas c(small);
        QVERIFY(c.ready);
        QVERIFY(!c.canvas->canCopy());
        c.model->setSelected(Path{1});
        QVERIFY(c.canvas->canCopy());
        c.canvas->copy();
        QCOMPARE(c.m.dialogs.clipboard, std::optional<QString>(QStringLiteral("2")));
        c.model->setSelected(Path{0});
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(c.canvas.get(), &copy);
        QCOMPARE(c.m.dialogs.clipboard, std::optional<QString>(QStringLiteral("{\n  \"x\": 1\n}")));
        // A place that leads nowhere copies nothing.
        c.model->setSelected(Path{7});
        QVERIFY(!c.canvas->canCopy());
        const std::unique_ptr<QMenu> ground = c.canvas->menu(QPointF(20, 20));
        item(*ground, QStringLiteral("Copy the Whole File as JSON"))->trigger();
        QVERIFY(c.m.dialogs.clipboard->startsWith(QStringLiteral("{\n  \"a\": {")));
        const std::unique_ptr<QMenu> list = c.canvas->menu(c.row({}, 2));
        item(*list, QStringLiteral("Copy Path"))->trigger();
        QCOMPARE(c.m.dialogs.clipboard, std::optional<QString>(QStringLiteral("c")));
        item(*list, QStringLiteral("Close Card"))->trigger();
        QVERIFY(!c.graph->open().contains(Path{2}));
    }

    // Matches mark the cards that hold them and the rows that are them; a find of spaces, or
    // one without matches, marks nothing.
    void findings()
    {
        Canvas c(R"({"a": {"x": 1}, "b": {"y": 2}, "c": 3})");
        QVERIFY(c.ready);
        const auto searched = [&c](const QString &text) {
            c.model->setFind(text);
            return QTest::qWaitFor([&c] { return !c.model->searching(); }, 5000);
        };
        QVERIFY(searched(QStringLiteral("   ")));
        QVERIFY(!c.canvas->findings());
        QVERIFY(searched(QStringLiteral("y")));
        QTRY_VERIFY(!c.model->matches().isEmpty());
        QVERIFY(c.canvas->findings());
        const qsizetype a = *c.graph->layout().card(Path{0});
        const qsizetype b = *c.graph->layout().card(Path{1});
        QCOMPARE(c.canvas->findings()->places, (QSet<Path>{Path{1, 0}}));
        QCOMPARE(c.canvas->findings()->cards, (QSet<qsizetype>{0, b}));
        QVERIFY(!c.canvas->findings()->cards.contains(a));
        // Closing b leaves its row on the top card: the top card still holds the match.
        c.graph->toggle(Path{1});
        QCOMPARE(c.canvas->findings()->cards, (QSet<qsizetype>{0}));
        c.canvas->repaint();
        QVERIFY(searched(QStringLiteral("nothing like it")));
        QVERIFY(!c.canvas->findings());
    }

    void hoverGoesWithItsCard()
    {
        Canvas c(small);
        QVERIFY(c.ready);
        c.hoverAt(c.row({0}, 0));
        QVERIFY(c.canvas->hovered());
        QCOMPARE(c.canvas->hovered()->card, qsizetype(1));
        // Gone only once the layout holds no card of its index.
        c.graph->toggle(Path{2});
        QVERIFY(c.canvas->hovered());
        c.graph->toggle(Path{0});
        QCOMPARE(c.canvas->hovered(), std::nullopt);
        QEvent leave(QEvent::Leave);
        c.hoverAt(c.row({}, 0));
        QVERIFY(c.canvas->hovered());
        QApplication::sendEvent(c.canvas.get(), &leave);
        QCOMPARE(c.canvas->hovered(), std::nullopt);
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("corners"); // path=x,y;…
        QTest::addColumn<QSize>("size");
        // Cards spanning 300 by 200: twice the size with 40 points around.
        QTest::newRow("small") << QByteArray(R"({"a": {"x": 1}})") << "0=0,135" << QSize(760, 560);
        // 29,920 by 2,000: 12,000 pixels along the longer side.
        QTest::newRow("at the cap") << QByteArray(R"({"a": {"x": 1}, "b": {"y": 1}})")
                                    << "0=29620,0;1=0,1935" << QSize(12000, 832);
    }
    void pictures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, corners);
        QFETCH(QSize, size);
        const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
        if (identify.isEmpty())
            QSKIP("ImageMagick's identify is not installed.");
        Canvas c(json, QSize(800, 600));
        QVERIFY(c.ready);
        c.graph->move(0, QPointF(0, 0));
        for (const QString &one : corners.split(u';')) {
            const QStringList sides = one.split(u'=');
            const QStringList xy = sides.at(1).split(u',');
            c.graph->move(*c.graph->layout().card(Path{sides.at(0).toLongLong()}),
                          QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
        }
        const std::optional<QByteArray> png = c.canvas->png();
        QVERIFY(png);
        const QString path = c.m.file(QStringLiteral("graph.png"), *png);
        QProcess process;
        process.start(identify, {QStringLiteral("-format"), QStringLiteral("%w %h %m"), path});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 QStringLiteral("%1 %2 PNG").arg(size.width()).arg(size.height()));
    }

    // A value one character wide is drawn, in the canvas and in its picture, in the table font
    // and in a narrow one whose digit is less than 6 points wide: ink in the cell at the right
    // end of its row, as under a long value.
    void shortValuesAreDrawn_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("the system's font") << QString();
        QTest::newRow("a narrow family") << QStringLiteral("narrow");
    }
    void shortValuesAreDrawn()
    {
        QFETCH(QString, family);
        auto restore = qScopeGuard([] { AppFont::setCurrent(FigureFont()); });
        if (!family.isEmpty()) {
            const QStringList narrow = FigureFont::installedFamilies().filter(
                QRegularExpression(QStringLiteral("Narrow|Condensed")));
            const auto slim = std::find_if(narrow.begin(), narrow.end(), [](const QString &name) {
                const QFont font = FigureFont::family(name).font(12, QFont::Normal);
                return QFontInfo(font).family() == name &&
                       QFontMetricsF(font).horizontalAdvance(QStringLiteral("8")) < 6;
            });
            if (slim == narrow.end())
                QSKIP("No narrow font is installed.");
            AppFont::setCurrent(FigureFont::family(*slim));
        }
        Canvas c(R"({"Cylinders": 8, "id": 0, "name": "Chevrolet Chevelle Malibu"})");
        QVERIFY(c.ready);
        const GraphLayout::Card *card = cardOf(c.graph->layout(), Path{});
        QVERIFY(card);
        QCOMPARE(card->rows.size(), 3);
        // How many pixels of a card-space rectangle differ from the card's own fill.
        const auto inked = [](const QImage &image, const QRectF &cell, const QTransform &to) {
            const QRect pixels = to.mapRect(cell).toAlignedRect().intersected(image.rect());
            // The card's fill at its left edge, where no text reaches.
            const QRgb ground =
                image.pixel(to.map(QPointF(cell.left() - 270, cell.top())).toPoint());
            int count = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    const QRgb at = image.pixel(x, y);
                    if (std::abs(qGray(at) - qGray(ground)) > 40)
                        ++count;
                }
            return count;
        };
        // The 10 points at the right end of each row's value, where one digit is drawn.
        const auto cellOf = [&](int row) {
            const qreal top = card->frame.top() + GraphLayout::head + GraphLayout::rowHeight * row;
            return QRectF(card->frame.right() - 12 - 10, top + 4, 10, 16);
        };
        const QImage shown = c.canvas->grab().toImage();
        const QTransform view =
            QTransform::fromScale(c.canvas->scale(), c.canvas->scale()) *
            QTransform::fromTranslate(c.canvas->offset().x(), c.canvas->offset().y()) *
            QTransform::fromScale(shown.devicePixelRatio(), shown.devicePixelRatio());
        const QImage picture = c.canvas->picture();
        QVERIFY(!picture.isNull());
        const QRectF whole = c.graph->layout().extent().adjusted(-40, -40, 40, 40);
        const qreal pixels = picture.width() / whole.width();
        const QTransform still = QTransform::fromTranslate(-whole.left(), -whole.top()) *
                                 QTransform::fromScale(pixels, pixels);
        for (int row = 0; row < 3; ++row) {
            QVERIFY2(inked(shown, cellOf(row), view) > 3, qPrintable(QString::number(row)));
            QVERIFY2(inked(picture, cellOf(row), still) > 3, qPrintable(QString::number(row)));
        }
    }

    void nothingToDraw()
    {
        Canvas c("[]");
        QVERIFY(c.ready);
        QVERIFY(c.graph->layout().cards.isEmpty());
        QCOMPARE(c.canvas->scale(), 1.0);
        QCOMPARE(c.canvas->offset(), QPointF());
        QVERIFY(!c.canvas->map());
        QVERIFY(c.canvas->picture().isNull());
        QVERIFY(!c.canvas->png());
        QCOMPARE(c.canvas->accessibleName(), QStringLiteral("Graph of the JSON file: 0 cards"));
    }

    void moreLine()
    {
        QCOMPARE(GraphCanvas::moreText(7880), QStringLiteral("and 7,880 more, in the tree"));
    }
};

TESSARY_TEST(GraphCanvasTests);
#include "GraphCanvasTests.moc"
