/*
 * Checks how a change of look reaches whole windows, in two stages that the tests keep apart.
 * Palettes and grounds change within the call itself, so they are compared right after it, while
 * the refresh of child widgets waits for the event loop and is counted before and after
 * processEvents(). The first test has a Look of its own; the last one uses the shared Look, whose
 * state outlives it.
 */
#include "Look/Brand.h"
#include "Look/Look.h"
#include "Look/WindowTint.h"
#include "LookSupport.h"
#include "TestRegistry.h"

#include <QMainWindow>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

namespace {

// Stands in for the grid's table: it takes the look when asked.
class LookTaker final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Q_INVOKABLE makes this callable by name through the meta-object, since no other source knows
    // the class.
    Q_INVOKABLE void applyLook() { ++applied; }
    int applied = 0;
};

QColor groundOf(QWidget &window)
{
    // Reads 3 pixels in from the bottom right corner, far from the toolbar; at a scale of 1, a 320
    // by 200 window is read at (317, 197).
    const QImage image = window.grab().toImage();
    return image.pixelColor(image.width() - 3, image.height() - 3);
}

} // namespace

// Carrying the look to whole windows: the theme's ground, the tint and the refresh walk.
class RefresherTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LookRefresher::start(); }

    void themedWindowTakesTheGround()
    {
        TestSettings test;
        Look look(*test.settings);
        QMainWindow window;
        auto *bar = window.addToolBar(QStringLiteral("tools"));
        bar->addAction(QStringLiteral("Go"));
        auto *content = new QWidget;
        window.setCentralWidget(content);
        window.resize(320, 200);
        Themed themed(look, content);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        look.choose(Theme::paper);
        QCOMPARE(groundOf(window), QColor(0xF4, 0xEE, 0xE2));
        QCOMPARE(bar->palette().color(QPalette::Window), QColor(0xF4, 0xEE, 0xE2));
        QCOMPARE(window.palette().color(QPalette::Highlight), QColor(0x1F, 0x3A, 0x5F));

        look.choose(Theme::neon);
        QCOMPARE(groundOf(window), QColor(0x2D, 0x2B, 0x55));
        QCOMPARE(window.palette().color(QPalette::Highlight), QColor(0xFA, 0xD0, 0x00));

        // Light again under the same theme: the light side of the pair.
        look.setAppearance(Appearance::light);
        QCOMPARE(groundOf(window), QColor(0xF1, 0xEF, 0xFA));

        // The default theme gives the window the palette's own ground and the brand tint.
        look.choose(Theme::tessary);
        QCOMPARE(groundOf(window), QGuiApplication::palette().color(QPalette::Window));
        QCOMPARE(window.palette().color(QPalette::Highlight), Brand::blue().resolve(false));
        QCoreApplication::processEvents();
    }

    void tintReachesALaterWindow()
    {
        auto *tint = new WindowTint;
        tint->setColor(DynamicColor(0xEDF4EE, 0x060B07));
        QWidget window;
        window.resize(100, 80);
        // The colour was set while the tint had no window. Gaining a parent applies it, with no
        // show() needed, and gives the window ownership of the tint.
        tint->setParent(&window);
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0xED, 0xF4, 0xEE));
        tint->setColor(std::nullopt);
        QCOMPARE(window.palette().color(QPalette::Window),
                 QGuiApplication::palette().color(QPalette::Window));
    }

    // Every notice refreshes once: grid tables take the look, everything repaints.
    void eachNoticeRefreshes()
    {
        QWidget window;
        auto *grid = new LookTaker(&window);
        auto *inner = new LookTaker(grid);
        // No check reads the two tables: they put one of 1000 rows by 3 columns and one with no
        // cells in the way of the refresh.
        auto *table = new QTableWidget(&window);
        auto *empty = new QTableWidget(0, 0, &window);
        Q_UNUSED(table);
        Q_UNUSED(empty);
        table->setRowCount(1000);
        table->setColumnCount(3);
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Look &look = Look::shared();
        look.choose(Theme::amber);
        // Still 0, because choose() only queues the refresh. One choice then adds 3, and the
        // nested taker gets the same 3, so the walk goes on below a widget that took the look.
        QCOMPARE(grid->applied, 0);
        QCoreApplication::processEvents();
        QCOMPARE(grid->applied, 3);
        QCOMPARE(inner->applied, 3);
        // A second choice adds 3 again, 3 + 3 = 6, and leaves the shared look on the default
        // theme.
        look.choose(Theme::tessary);
        QCoreApplication::processEvents();
        QCOMPARE(grid->applied, 6);
    }
};

TESSARY_TEST(RefresherTests);
#include "RefresherTests.moc"
