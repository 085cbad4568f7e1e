#include "../TessaryModelTests/ModelSupport.h"
#include "EngineHold.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>

// A sorted view shows its first rows at once and builds its table behind them. What a person
// does meanwhile, in the shown window with real mouse and key events, lands: a heading dragged
// stays where it was dropped, a typed cell keeps its text, a cleared cell and a deleted row go,
// and each is undone as one step. The engine is held so the build is still waiting when the
// change comes, whatever the machine's load.
class WindowBuildTests final : public QObject {
    Q_OBJECT

    // More than a view's first rows, so its table is built behind them: a view of fewer is
    // made from its first rows at once.
    static constexpr int rows = 300;

    // id 1 … 300, name "n<id>", score a permutation of 0 … 306 without 0: sorted by score the
    // rows come in another order than the file's.
    static int score(int id) { return id * 7 % 307; }
    static QByteArray csv()
    {
        QByteArray bytes = "id,name,score\n";
        for (int id = 1; id <= rows; ++id)
            bytes += QByteArray::number(id) + ",n" + QByteArray::number(id) + ',' +
                     QByteArray::number(score(id)) + '\n';
        return bytes;
    }
    // The ids in the order of ascending score.
    static QList<int> sortedIds()
    {
        QList<int> ids;
        for (int id = 1; id <= rows; ++id)
            ids.append(id);
        std::sort(ids.begin(), ids.end(), [](int a, int b) { return score(a) < score(b); });
        return ids;
    }

    struct Shown {
        TestModel m;
        MainWindow window{*m.model};
        Sheet *sheet = nullptr;
        std::unique_ptr<EngineHold> building;

        Shown()
        {
            window.resize(1100, 700);
            window.show();
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            auto opening = m->openFile(m.file(QStringLiteral("t.csv"), csv()), true, false);
            sheet = await(std::move(opening));
            until([&] { return window.sheetArea() && grid().coordinator().pages().contains(0); });
            table()->setFocus(Qt::OtherFocusReason);
        }
        // Whatever fails, the engine's worker is let go before the model goes.
        ~Shown() { building.reset(); }
        GridView &grid() const { return *window.sheetArea()->grid(); }
        GridTableView *table() const { return grid().table(); }
        QHeaderView *heading() const { return table()->horizontalHeader(); }
        QPoint middleOf(int logical) const
        {
            return {heading()->sectionViewportPosition(logical) +
                        heading()->sectionSize(logical) / 2,
                    heading()->height() / 2};
        }
        void settle() const
        {
            until([&] { return !sheet->busy() && sheet->queued().isFinished(); });
        }
        // A click on the score heading sorts; its first rows land, and the engine is held ahead
        // of the view table's build until released.
        void sortHeld()
        {
            QTest::mouseClick(heading()->viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(3));
            QCOMPARE(sheet->sorts(), (QList<Sort>{{QStringLiteral("score"), true}}));
            building = std::make_unique<EngineHold>(*m->engine());
            until([&] { return sheet->shown().name == sheet->viewTable(); });
            QVERIFY(sheet->busy());
            QVERIFY(sheet->canChangeRows());
        }
        // A heading dragged by the mouse from one section onto another.
        void drag(int from, int onto) const
        {
            QWidget *port = heading()->viewport();
            const QPoint start = middleOf(from);
            const QPoint end = middleOf(onto) + QPoint(heading()->sectionSize(onto) / 4, 0);
            QTest::mousePress(port, Qt::LeftButton, {}, start);
            for (int step = 1; step <= 8; ++step) {
                const QPointF at = QPointF(start) + QPointF(end - start) * (step / 8.0);
                QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(port, &move);
            }
            QTest::mouseRelease(port, Qt::LeftButton, {}, end);
        }
        // The grid's rows as the person sees them, columns in the heading's visual order.
        QStringList visible(int count) const
        {
            QStringList lines;
            for (int row = 0; row < count; ++row) {
                QStringList cells;
                for (int visual = 1; visual < heading()->count(); ++visual) {
                    const QModelIndex at =
                        table()->model()->index(row, heading()->logicalIndex(visual));
                    cells.append(table()->model()->data(at, Qt::DisplayRole).toString());
                }
                lines.append(cells.join(u','));
            }
            return lines;
        }
        QStringList headings() const
        {
            QStringList names;
            for (int visual = 1; visual < heading()->count(); ++visual)
                names.append(heading()
                                 ->model()
                                 ->headerData(heading()->logicalIndex(visual), Qt::Horizontal)
                                 .toString());
            return names;
        }
    };

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, key, modifiers);
    }

    // The first rows of the sorted view, as id,name,score lines in the given column order.
    static QStringList expected(int count, const QStringList &order, int edited = 0,
                                const QString &name = {})
    {
        QStringList lines;
        const QList<int> ids = sortedIds();
        for (int at = 0; at < count; ++at) {
            const int id = ids.at(at);
            const QHash<QString, QString> cells = {
                {QStringLiteral("id"), QString::number(id)},
                {QStringLiteral("name"),
                 id == edited ? name : QStringLiteral("n") + QString::number(id)},
                {QStringLiteral("score"), QString::number(score(id))}};
            QStringList line;
            for (const QString &column : order)
                line.append(cells.value(column));
            lines.append(line.join(u','));
        }
        return lines;
    }

private Q_SLOTS:
    void changesWhileTheViewBuilds_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("held");
        for (const char *change : {"heading dragged", "cell typed", "cell cleared", "row deleted"})
            QTest::newRow(change) << QString::fromUtf8(change) << true;
        // Once built, the grid's own putting back of its sections is no second move.
        QTest::newRow("heading dragged, view built") << QStringLiteral("heading dragged") << false;
    }
    void changesWhileTheViewBuilds()
    {
        QFETCH(QString, change);
        QFETCH(bool, held);
        Shown s;
        const QStringList order = {QStringLiteral("id"), QStringLiteral("name"),
                                   QStringLiteral("score")};
        s.sortHeld();
        QCOMPARE(s.visible(3), expected(3, order));
        if (!held) {
            s.building->release();
            s.settle();
        }
        const int first = sortedIds().at(0);
        QStringList after = order;
        QStringList rowsAfter = expected(6, order);
        if (change == QStringLiteral("heading dragged")) {
            // id dropped past score: the heading stays where it went while the build waits.
            s.drag(1, 3);
            after = {QStringLiteral("name"), QStringLiteral("score"), QStringLiteral("id")};
            QCOMPARE(s.headings(), after);
            rowsAfter = expected(6, after);
        } else if (change == QStringLiteral("cell typed")) {
            const QRect cell = s.table()->visualRect(s.table()->model()->index(0, 2));
            QTest::mouseClick(s.table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            press(Qt::Key_Z);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ed"));
            QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            press(Qt::Key_Return);
            rowsAfter = expected(6, order, first, QStringLiteral("zed"));
        } else if (change == QStringLiteral("cell cleared")) {
            const QRect cell = s.table()->visualRect(s.table()->model()->index(0, 2));
            QTest::mouseClick(s.table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            press(Qt::Key_Delete);
            rowsAfter = expected(6, order, first, QString());
        } else {
            s.grid().coordinator().selectRows({0});
            press(Qt::Key_Delete);
            rowsAfter = expected(7, order).mid(1);
        }
        // A moved heading and a typed text show at once, before the build lets the change in.
        if (change == QStringLiteral("heading dragged") || change == QStringLiteral("cell typed"))
            QCOMPARE(s.visible(1), rowsAfter.mid(0, 1));
        QCOMPARE(s.sheet->busy(), held);
        s.building->release();
        QTRY_COMPARE(s.sheet->changes().size(), 1);
        s.settle();
        QCOMPARE(s.sheet->sorts(), (QList<Sort>{{QStringLiteral("score"), true}}));
        QCOMPARE(s.sheet->shown().name, s.sheet->viewTable());
        QStringList names;
        for (const ColumnInfo &column : s.sheet->base().columns)
            names.append(column.name);
        QCOMPARE(names, after);
        QCOMPARE(s.headings(), after);
        QTRY_COMPARE(s.visible(6), rowsAfter);
        QCOMPARE(s.sheet->error(), std::nullopt);

        // One step back: the file's columns and rows, still sorted.
        press(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(s.sheet->changes().size(), 0);
        s.settle();
        QCOMPARE(s.headings(), order);
        QTRY_COMPARE(s.visible(6), expected(6, order));
        QCOMPARE(s.sheet->shown().rowCount, rows);
    }
};

TESSARY_TEST(WindowBuildTests);
#include "WindowBuildTests.moc"
