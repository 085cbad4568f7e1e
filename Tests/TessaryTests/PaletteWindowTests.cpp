#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Palette/PaletteModel.h"
#include "Palette/PaletteView.h"
#include "TestRegistry.h"
#include "Views/FigureLabel.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"

#include <QApplication>
#include <QLineEdit>

// The palette in the shown window: Go to… opens and closes it over the whole window, its keys
// come before the menu bar's, and choosing a table shows it.
class PaletteWindowTests final : public QObject {
    Q_OBJECT

    struct Shown {
        TestModel m;
        MainWindow window{*m.model};
        QList<Sheet *> sheets;
        Shown()
        {
            for (const char *name : {"north.csv", "south.csv"}) {
                auto opening = m->openFile(
                    m.file(QString::fromLatin1(name), "region,amount\nn,1\ns,2\n"), true, false);
                sheets.append(await(std::move(opening)));
            }
            m->show(sheets.first());
            window.resize(1100, 700);
            window.show();
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            until([&] { return window.sheetArea() && window.sheetArea()->grid(); });
            window.sheetArea()->grid()->table()->setFocus(Qt::OtherFocusReason);
        }
        PaletteModel &palette() const { return *window.paletteModel(); }
        static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        }
    };

private Q_SLOTS:
    void goToOpensAndCloses()
    {
        Shown s;
        QWidget *grid = QApplication::focusWidget();
        QVERIFY(qobject_cast<GridTableView *>(grid));
        Shown::press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(s.palette().isOpen());
        PaletteView *view = s.window.paletteView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->geometry(), s.window.rect());
        QTRY_COMPARE(QApplication::focusWidget(), view->field());
        // The keys of Go to… reach the menu bar from the field, which would delete with them.
        QTest::keyClicks(view->field(), QStringLiteral("ab"));
        view->field()->setCursorPosition(0);
        Shown::press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(!s.palette().isOpen());
        QCOMPARE(s.palette().text(), QStringLiteral("ab"));
        QVERIFY(!s.window.paletteView());
        QTRY_COMPARE(QApplication::focusWidget(), grid);
        // Opened again: a fresh panel and an empty field.
        Shown::press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(s.window.paletteView() && s.window.paletteView() != view);
        QCOMPARE(s.palette().text(), QString());
        Shown::press(Qt::Key_Escape);
        QVERIFY(!s.palette().isOpen());
    }

    // While open, Ctrl+N moves down and starts no New Table; once closed it does again.
    void ctrlNIsThePalettes()
    {
        Shown s;
        Shown::press(Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), s.window.paletteView()->field());
        Shown::press(Qt::Key_N, Qt::ControlModifier);
        Shown::press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(s.palette().selected(), 2);
        Shown::press(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(s.palette().selected(), 1);
        QVERIFY(!s.m->newTable());
        Shown::press(Qt::Key_Escape);
        QVERIFY(!s.palette().isOpen());
        Shown::press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(s.m->newTable());
    }

    // Typing ranks both tables alike, in sidebar order; Down and Return show the second.
    void choosingATable()
    {
        Shown s;
        QCOMPARE(s.m->current(), s.sheets.first());
        Shown::press(Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), s.window.paletteView()->field());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("th.csv"));
        QCOMPARE(s.palette().matches().size(), 2);
        QCOMPARE(s.window.paletteView()->count()->text(), QStringLiteral("2 found"));
        Shown::press(Qt::Key_Down);
        Shown::press(Qt::Key_Return);
        QVERIFY(!s.palette().isOpen());
        QCOMPARE(s.m->current(), s.sheets.last());
        QVERIFY(s.window.windowTitle().startsWith(QStringLiteral("south.csv")));
    }
};

TESSARY_TEST(PaletteWindowTests);
#include "PaletteWindowTests.moc"
