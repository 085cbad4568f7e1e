/*
 * Fills single grid cells, reads back what they worked out and paints them into images to check
 * the pixels. The two helpers share one convention: the image starts out opaque white, so any
 * other colour in it was drawn by the cell. The last test takes one cell through typing, Return, a
 * refill that ends the editing, and a second editor in a narrow cell.
 */
#include "Look/GridCell.h"
#include "Look/Look.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QtTest>

namespace {

// Calls the cell's paint directly on an image, so the cell needs a size but no window and no event
// loop. The image takes the cell's size, which makes pixel columns equal to widget coordinates.
QImage shot(GridCell &cell)
{
    QImage image(cell.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    cell.paint(&painter, cell.rect(), lightPalette());
    return image;
}

// One pixel that differs at all from opaque white, such as the faint edge of a smoothed glyph,
// makes the image count as drawn on.
bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

// The grid's cell: what it works out when filled, what it draws, and its in-place editor.
class GridCellTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Touches the shared look before a test builds a cell or compares its fonts and colours with
    // it.
    void initTestCase() { Look::shared(); }

    // Counts from the number alive at the start, so cells held elsewhere do not matter. The inner
    // block ends before the last check, so both destructors have run by then.
    void countsCellsAlive()
    {
        const int before = GridCell::alive();
        {
            GridCell one;
            GridCell two;
            QCOMPARE(GridCell::alive(), before + 2);
        }
        QCOMPARE(GridCell::alive(), before);
    }

    // The grouping comes from the default locale, so the test sets US English, where 1234 reads
    // 1,234, and then returns to the system's locale for the tests that follow.
    void rowNumbersAreGrouped()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        GridCell cell;
        cell.show(1234);
        QVERIFY(cell.text());
        QCOMPARE(cell.text()->plainText(), QStringLiteral("1,234"));
        QCOMPARE(cell.text()->alignment, Qt::AlignRight);
        QCOMPARE(cell.text()->runs.first().color, SystemColor::tertiaryLabel());
        QCOMPARE(cell.text()->runs.first().font.pointSizeF(), 10.5 * 0.75);
        // The style is changed after filling: the runs already made take the new ink without
        // another show().
        cell.setBackgroundStyle(GridCell::BackgroundStyle::emphasized);
        QCOMPARE(cell.text()->runs.first().color,
                 Themes::selectionInk(Look::shared().theme()).withAlpha(0.8));
        QCOMPARE(cell.accessibleValue(), QStringLiteral("1,234"));
        QLocale::setDefault(QLocale::system());
    }

    void chipsAndTexts()
    {
        GridCell cell;
        cell.resize(160, 26);
        cell.show(ValueDisplay(ValueDisplay::Boolean{true}), false);
        QVERIFY(cell.badge());
        QVERIFY(!cell.text());
        QCOMPARE(cell.accessibleValue(), QStringLiteral("true"));
        cell.show(ValueDisplay(ValueDisplay::Number{"42", ""}), true);
        QVERIFY(!cell.badge());
        QCOMPARE(cell.text()->plainText(), QStringLiteral("42"));
        QCOMPARE(cell.text()->alignment, Qt::AlignRight);
        // A cell whose rows have not arrived draws nothing.
        cell.show(std::nullopt, false);
        QVERIFY(!cell.badge() && !cell.text());
        QVERIFY(blank(shot(cell)));
        QCOMPARE(cell.accessibleValue(), QString());
    }

    // Text is drawn 10 points in from the edge it aligns to.
    void textKeepsItsInset()
    {
        GridCell cell;
        cell.resize(120, 26);
        cell.show(ValueDisplay(ValueDisplay::Text{"WWW"}), false);
        QImage image = shot(cell);
        // Starts at the width, 120, so a cell that draws nothing fails the upper bound of 12
        // instead of passing.
        int first = image.width();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    first = std::min(first, x);
        QVERIFY2(first >= 10 && first <= 12, qPrintable(QString::number(first)));
        cell.show(ValueDisplay(ValueDisplay::Number{"888", ""}), true);
        image = shot(cell);
        // Starts at -1, so an empty image fails the lower bound. With 10 points kept free on the
        // right of 120, the ink has to end near 110.
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    last = std::max(last, x);
        QVERIFY2(last <= 110 && last >= 106, qPrintable(QString::number(last)));
    }

    void editingHidesTheValueAndFillingEndsIt()
    {
        QWidget window;
        window.resize(300, 60);
        auto *cell = new GridCell(&window);
        cell->setGeometry(0, 0, 200, 26);
        cell->show(ValueDisplay(ValueDisplay::Boolean{false}), false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!blank(shot(*cell)));
        cell->beginEditing(QStringLiteral("typed"));
        QVERIFY(cell->isEditing());
        QVERIFY(cell->field());
        QCOMPARE(cell->field()->text(), QStringLiteral("typed"));
        QCOMPARE(cell->field()->font(), Look::shared().textFont());
        QCOMPARE(cell->field()->x(), 8);
        // Eight points are left free on either side: 200 − 16 = 184.
        QCOMPARE(cell->field()->width(), 200 - 16);
        QVERIFY(!cell->badge());
        QVERIFY(blank(shot(*cell)));
        QSignalSpy ended(cell, &GridCell::fieldEnded);
        QTest::keyClick(cell->field(), Qt::Key_Return);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toString(), QStringLiteral("typed"));
        // Taken before the refill, because the cell drops its own pointer at once while the widget
        // may live until the event loop runs again.
        QPointer<QLineEdit> field = cell->field();
        cell->show(ValueDisplay(ValueDisplay::Boolean{false}), false);
        QVERIFY(!cell->isEditing());
        QVERIFY(!cell->field());
        QVERIFY(cell->badge());
        QTRY_VERIFY(!field);
        // A narrow cell's editor keeps 20 points.
        cell->resize(24, 26);
        cell->beginEditing(std::nullopt);
        QCOMPARE(cell->field()->text(), QString());
        // 24 − 16 would leave 8 points, which is below the floor, so the floor decides.
        QCOMPARE(cell->field()->width(), 20);
    }
};

TESSARY_TEST(GridCellTests);
#include "GridCellTests.moc"
