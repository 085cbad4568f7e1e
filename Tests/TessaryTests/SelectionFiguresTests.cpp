/*
 * Checks the figures that the status line shows for a number column over the selected rows, from
 * the formatting of one number to the whole path in a real window. The window test opens a small
 * CSV file, selects rows with the mouse and keyboard, and waits for the status bar's text to
 * follow. It then moves from column to column by click and by menu, each step starting from the
 * column the previous one left. The locale and theme are global, so they are set or restored
 * around each test.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Look/Brand.h"
#include "Look/Look.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"
#include "Window/StatusBar.h"

#include <QApplication>
#include <QMenu>

// The sum, average, least and greatest value of a number column over the selected rows, in
// the window's status line: selected with the keys, moved on by a click, in the theme's tint.
class SelectionFiguresTests final : public QObject {
    Q_OBJECT

    static QString figuresOf(StatusBar *bar)
    {
        // The figures are recognised by ": sum " after the column's name, and the full text found
        // also serves as the key for looking up the label with piece(). An empty string means that
        // no figures are shown.
        for (const QString &text : bar->texts())
            if (text.contains(QStringLiteral(": sum ")))
                return text;
        return {};
    }

private Q_SLOTS:
    // Runs before each test and each data row, so the separators expected below don't depend on
    // the machine; a row that sets another locale affects itself alone.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        QLocale::setDefault(QLocale::system());
        Look::shared().setTheme(Theme::tessary);
        QCoreApplication::processEvents();
    }

    void figure_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << 1003.5 << QStringLiteral("en_US") << QStringLiteral("1,003.5");
        QTest::newRow("whole") << 1000.0 << QStringLiteral("en_US") << QStringLiteral("1,000");
        QTest::newRow("half") << 0.5 << QStringLiteral("en_US") << QStringLiteral("0.5");
        QTest::newRow("two") << 2.0 << QStringLiteral("en_US") << QStringLiteral("2");
        // At most two decimals are kept and zeros at the end are dropped, so 3.14159 gives 3.14
        // while 2.0 gives plain 2.
        QTest::newRow("rounded") << 3.14159 << QStringLiteral("en_US") << QStringLiteral("3.14");
        QTest::newRow("negative") << -1234.5 << QStringLiteral("en_US")
                                  << QStringLiteral("-1,234.5");
        // Rounded to two decimals this is zero, and it has to appear without the minus sign.
        QTest::newRow("almost nothing") << -0.001 << QStringLiteral("en_US") << QStringLiteral("0");
        QTest::newRow("German") << 1003.5 << QStringLiteral("de_DE") << QStringLiteral("1.003,5");
    }
    void figure()
    {
        QFETCH(double, value);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(StatusBar::figure(value), text);
    }

    void figuresOfTheSelectedRows()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto opening = m->openFile(
            m.file(QStringLiteral("f.csv"), "id,amount,price\n1,1,5\n2,2.5,6\n3,1000,7\n"), true,
            false);
        Sheet *sheet = await(std::move(opening));
        QVERIFY(sheet);
        StatusBar *bar = window.sheetArea()->statusBar();
        window.sheetArea()->grid()->table()->setFocus();
        // The Ctrl+A further down goes to whichever widget has the focus, so the table must really
        // have it first.
        QTRY_VERIFY(QApplication::focusWidget() == window.sheetArea()->grid()->table());
        QTest::mouseClick(window.sheetArea()->grid()->table()->viewport(), Qt::LeftButton, {},
                          QPoint(20, 10));
        QTRY_COMPARE(sheet->selection().size(), 1);
        // One row has no figures; its count is in the tint.
        QTest::qWait(300);
        QCOMPARE(figuresOf(bar), QString());
        QTRY_VERIFY(bar->piece(QStringLiteral("1 selected")));
        QCOMPARE(bar->piece(QStringLiteral("1 selected"))->ink(),
                 Brand::tint().resolve(bar->palette()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(sheet->selection().size(), 3);
        // 1 + 2.5 + 1000 is 1003.5, and a third of that is 334.5. "amount" comes first here
        // although "id" stands before it in the file.
        const QString amount =
            QStringLiteral("amount: sum 1,003.5 · avg 334.5 · min 1 · max 1,000");
        QTRY_COMPARE(figuresOf(bar), amount);
        ElidedLabel *piece = bar->piece(amount);
        QCOMPARE(piece->toolTip(),
                 QStringLiteral("The selected rows' amount, over the 3 that hold a number. Click "
                                "for the next number column, or right-click to pick one."));
        QCOMPARE(piece->ink(), Brand::tint().resolve(bar->palette()));
        // The tint follows the theme.
        Look::shared().setTheme(Theme::plum);
        // The label found before the theme changed is used again, so it has to be recoloured in
        // place and not replaced.
        QCOMPARE(piece->ink(), Themes::accent(Theme::plum)->resolve(bar->palette()));
        // A click moves on to the next number column, from the last back to the first.
        QTest::mouseClick(piece, Qt::LeftButton);
        QTRY_COMPARE(figuresOf(bar), QStringLiteral("price: sum 18 · avg 6 · min 5 · max 7"));
        // The text has changed with the column, so the label is looked up anew by its current
        // text.
        QTest::mouseClick(bar->piece(figuresOf(bar)), Qt::LeftButton);
        QTRY_COMPARE(figuresOf(bar), QStringLiteral("id: sum 6 · avg 2 · min 1 · max 3"));
        QMenu *menu = bar->figuresMenu();
        QStringList items;
        for (QAction *item : menu->actions())
            items.append(item->text() + (item->isChecked() ? QStringLiteral(" ✓") : QString()));
        QCOMPARE(items, (QStringList{QStringLiteral("id ✓"), QStringLiteral("amount"),
                                     QStringLiteral("price")}));
        menu->actions().at(1)->trigger();
        // The menu is handed over to the caller, who deletes it once the action has been
        // triggered.
        delete menu;
        QTRY_COMPARE(figuresOf(bar), amount);
    }
};

TESSARY_TEST(SelectionFiguresTests);
#include "SelectionFiguresTests.moc"
