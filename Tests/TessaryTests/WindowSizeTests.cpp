/*
 * Opens a real main window on a small table and checks that its least size, its actual size and
 * the widths inside it hold when long texts or the inspector arrive. Shown builds the model, the
 * window and one open table. Its settle() has to run between a change and the reading of sizes,
 * since the layout follows the engine's answers later. The tests change the sheet or the model,
 * settle, and then read the status line, the sidebar or the inspector.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Window/MainWindow.h"
#include "Window/RowPanel.h"
#include "Window/SheetArea.h"
#include "Window/Sidebar.h"
#include "Window/SidebarRow.h"
#include "Window/StatusBar.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

// The window keeps its size whatever it shows: long errors, notices and titles shorten to the
// room they get, and the inspector takes its width from the table, not from the screen.
class WindowSizeTests final : public QObject {
    Q_OBJECT

    static Sheet *open(TestModel &m, const QString &name, int rows = 3)
    {
        // With rows = 3 the file holds the heading, then 1,10 and 2,20 and 3,30: two short columns
        // that ask for little width themselves.
        QByteArray bytes = "id,amount\n";
        for (int at = 1; at <= rows; ++at)
            bytes += QByteArray::number(at) + ',' + QByteArray::number(at * 10) + '\n';
        auto opening = m->openFile(m.file(name, bytes), true, false);
        return await(std::move(opening));
    }

    // A window shown as a person gets it, with one table open.
    struct Shown {
        TestModel m;
        // Declared after the model it refers to, so it is destroyed first and never outlives it.
        MainWindow window{*m.model};
        Sheet *sheet = nullptr;

        explicit Shown(const QString &name = QStringLiteral("t.csv"))
        {
            // The inspector starts hidden, so a test that turns it on can measure what it takes
            // from the table area.
            m->setShowsInspector(false);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                qWarning() << "window not exposed";
            sheet = open(m, name);
            settle();
        }
        // Until the window's least size holds still: pages and figures arrive from the engine
        // in their own time, on a busy machine later than a fixed wait.
        void settle()
        {
            window.sidebar()->settle();
            QSize last = window.minimumSizeHint();
            // Five equal readings in a row, about 100 ms, count as still; a different one sets the
            // count back to 0. The 150 tries end the wait after some 3 seconds if the size keeps
            // changing, and the test's own checks then decide.
            for (int still = 0, tries = 0; still < 5 && tries < 150; ++tries) {
                QTest::qWait(20);
                QCoreApplication::processEvents();
                const QSize now = window.minimumSizeHint();
                still = now == last ? still + 1 : 0;
                last = now;
            }
        }
        StatusBar *status() const { return window.sheetArea()->statusBar(); }
    };

private Q_SLOTS:
    void firstFrameAndLeast()
    {
        Shown s;
        QCOMPARE(s.window.size(), QSize(1180, 720));
        QCOMPARE(s.window.minimumSize(), QSize(760, 440));
        // The window's fixed minimum holds only if the contents don't ask for more, so the
        // layout's own least size must fit inside 760 x 440.
        const QSize least = s.window.minimumSizeHint();
        QVERIFY2(least.width() <= 760 && least.height() <= 440,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    }

    void nothingWidensTheWindow_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("inspector");
        QTest::newRow("a long error") << true << false << false;
        QTest::newRow("a long notice") << false << true << false;
        QTest::newRow("the inspector") << false << false << true;
        // The three together, since pieces that fit alone could still add up to more width.
        QTest::newRow("all of them") << true << true << true;
    }
    void nothingWidensTheWindow()
    {
        QFETCH(bool, error);
        QFETCH(bool, notice);
        QFETCH(bool, inspector);
        Shown s;
        // Both sizes are taken before the long texts arrive, as the measure for what comes after.
        const QSize least = s.window.minimumSizeHint();
        const int grid = s.window.sheetArea()->width();
        if (error)
            s.sheet->setError(QStringLiteral("The file changed on disk and couldn't be read "
                                             "again: ") +
                              QString(400, u'x'));
        if (notice)
            s.m->setNotice(QString(400, u'y'));
        if (inspector)
            s.m->setShowsInspector(true);
        s.settle();
        // The notice's banner adds its lines below; nothing adds width.
        if (notice)
            QVERIFY(s.window.minimumSizeHint().height() <= 440);
        else
            QCOMPARE(s.window.minimumSizeHint(), least);
        QCOMPARE(s.window.minimumSizeHint().width(), least.width());
        QCOMPARE(s.window.size(), QSize(1180, 720));
        QVERIFY(s.window.sheetArea()->width() <= s.window.width());
        if (inspector) {
            // Its width came out of the table area's.
            QVERIFY(s.window.rowInspector()->isVisible());
            QVERIFY(s.window.rowInspector()->width() >= 240);
            QVERIFY(s.window.sheetArea()->width() < grid);
        }
    }

    void aLongErrorShortens()
    {
        Shown s;
        const QString error = QStringLiteral("t.csv changed on disk and couldn't be read again: ") +
                              QString(170, u'e') + QStringLiteral(" end");
        s.sheet->setError(error);
        s.settle();
        // The piece is looked up by the full text, so the label keeps the whole error and shortens
        // just what it draws; the tooltip gives the reader the rest.
        ElidedLabel *piece = s.status()->piece(error);
        QVERIFY(piece);
        QVERIFY(piece->isVisible());
        QVERIFY(piece->isElided());
        QVERIFY(piece->shownText().endsWith(u'…'));
        QCOMPARE(piece->toolTip(), error);
        QVERIFY(s.status()->minimumSizeHint().width() < 300);
    }

    // Short of room the long pieces give way first; a count stays whole.
    void theLongestPieceGivesWay()
    {
        Shown s;
        // The least width the window takes, so the pieces have to compete for room.
        s.window.resize(760, 600);
        const QString search = QStringLiteral("somewhere in here ") + QString(120, u's');
        s.sheet->setSearch(search);
        s.settle();
        // The search is applied after a pause, so its quoted piece is waited for. The settle after
        // it lets the line share out its width before elision is read.
        QTRY_VERIFY(s.status()->piece(QStringLiteral("“") + search + QStringLiteral("”")));
        s.settle();
        // Looked up afresh, because the line may have made its pieces anew while it settled.
        ElidedLabel *quoted = s.status()->piece(QStringLiteral("“") + search + QStringLiteral("”"));
        QVERIFY(quoted->isElided());
        QCOMPARE(quoted->toolTip(), QStringLiteral("Searching every column"));
        for (const QString &whole : {StatusBar::rows(*s.sheet), QStringLiteral("2 columns")}) {
            ElidedLabel *piece = s.status()->piece(whole);
            QVERIFY2(piece, qPrintable(whole));
            QVERIFY2(!piece->isElided(), qPrintable(whole));
        }
    }

    void aLongTitleShortensInTheSidebar()
    {
        const QString name =
            QStringLiteral("Quarterly revenue forecast by region and product line 2024-2025.csv");
        Shown s(name);
        SidebarRow *row = s.window.sidebar()->row(s.sheet->id());
        QVERIFY(row);
        QCOMPARE(row->titleText(), name);
        QVERIFY(row->title()->isElided());
        // The middle gives way: the start and the extension stay.
        QVERIFY(row->title()->shownText().startsWith(QStringLiteral("Quarterly")));
        QVERIFY(row->title()->shownText().endsWith(QStringLiteral(".csv")));
        QCOMPARE(row->title()->toolTip(), QStringLiteral("Double-click to rename"));
        auto *scroll = s.window.sidebar()->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(row->width() <= scroll->viewport()->width());
        // The row count stays whole and inside the row.
        auto *count = row->findChildren<ElidedLabel *>().last();
        QCOMPARE(count->text(), row->countText());
        QVERIFY(!count->isElided());
        // QRect's right() is the last pixel inside, so in a row 200 wide a count that ends at the
        // edge gives 199.
        QVERIFY(count->geometry().right() < row->width());
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is declared in a .cpp and
// not in a header.
TESSARY_TEST(WindowSizeTests);
#include "WindowSizeTests.moc"
